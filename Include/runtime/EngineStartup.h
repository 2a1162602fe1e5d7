// What a game hands the engine before it starts: the registration functions of its
// behaviour classes, the names of its tag bits and collision layers, and the scene
// it opens with. The engine knows no game by name; Source/Main.cpp passes the
// game's description, and each test engine passes one of its own. Every pointer
// refers to static data that outlives the engine.
#pragma once

#include <cstddef>

namespace Quorvane {

// Makes one behaviour prototype and hands it to BehaviourSystem::RegisterPrototype.
using BehaviourRegistration = void (*)();

struct EngineStartup {
    // Called in this order by BehaviourSystem::Init; a registration's position is
    // its class's place in the prototype and class lists. Null entries are skipped.
    const BehaviourRegistration* mpBehaviours = nullptr;
    size_t mnBehaviourCount = 0;
    // Names of tag bits 0, 1, ... (bit i is 1 << i); bits past the list, and null
    // entries, are named "Tag_<i>".
    const char* const* mpTagNames = nullptr;
    size_t mnTagNameCount = 0;
    // Names of collision layer bits 0, 1, ...; bits past the list are named
    // "Layer <i + 1>". They name layers for people; nothing looks them up in play.
    const char* const* mpLayerNames = nullptr;
    size_t mnLayerNameCount = 0;
    // The scene file ExecuteGame opens first; null or "" opens none.
    const char* mpFirstScene = nullptr;
};

} // namespace Quorvane
