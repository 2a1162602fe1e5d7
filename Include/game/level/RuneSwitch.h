// A rune switch: struck by the hero, it opens its rune walls.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "RuneSwitch".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class RuneSwitch : public GameBehaviour<RuneSwitch, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "RuneSwitch";

    void Init() override {}
    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    void Update(float) override {}
    void OnCollisionEnter(const CollisionEvent&) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default RuneSwitch made with new; the caller owns it.
extern "C" Quorvane::Behaviour* RuneSwitchClone();
