// Tells the boss battle which stage the hero has entered: the hero walking into or
// out of this object's trigger becomes "Stage"(entered, "Player", mnStageCall) to the
// parent object. With mbOnlyOnce the relay switches its own collider off after
// relaying, so it fires once per activation. The BehaviourSystem owns every
// instance; it is registered, stored in scene files and cloned under its class name
// "StageRelay".
#pragma once

#include <cstdint>

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class StageRelay : public GameBehaviour<StageRelay> {
public:
    static constexpr const char kBehaviourName[] = "StageRelay";

    void OnTriggerEnter(GameObject* other) override { Relay(other, true); }
    void OnTriggerExit(GameObject* other) override { Relay(other, false); }

    static MetaData<StageRelay> ReflectedFields();

    bool mbOnlyOnce = true;
    int32_t mnStageCall = 0;

private:
    void Relay(GameObject* other, bool entered);
};

} // namespace Quorvane

// Exported under its plain name: a default StageRelay made with new; the caller owns it.
extern "C" Quorvane::Behaviour* StageRelayClone();
