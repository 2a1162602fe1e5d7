// Tells the boss battle which stage the hero has entered.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "StageRelay".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class StageRelay : public GameBehaviour<StageRelay> {
public:
    static constexpr const char kBehaviourName[] = "StageRelay";

    void OnTriggerEnter(GameObject*) override {}
    void OnTriggerExit(GameObject*) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default StageRelay made with new; the caller owns it.
extern "C" Quorvane::Behaviour* StageRelayClone();
