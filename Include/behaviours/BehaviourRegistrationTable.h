// The list of registration functions that fills the BehaviourSystem with the
// behaviour classes at start-up. The engine declares how to ask for it; the game
// defines GetGameBehaviourTable (Source/game/GameBehaviourTable.cpp), so that a new
// game class is added there and not in engine code.
#pragma once

#include <cstddef>

namespace Quorvane {

// Each makes one prototype and hands it to BehaviourSystem::RegisterPrototype.
using BehaviourRegistration = void (*)();

struct BehaviourRegistrationTable {
    // Called in this order; the position of a registration is its class's place.
    const BehaviourRegistration* mpEntries = nullptr;
    size_t mnCount = 0;
};

// The game's table; the BehaviourSystem calls it from Init.
BehaviourRegistrationTable GetGameBehaviourTable();

} // namespace Quorvane
