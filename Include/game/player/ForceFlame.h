// The force-flame skill: a stream of flame that hurts what it touches.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "ForceFlame".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class ForceFlame : public GameBehaviour<ForceFlame, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "ForceFlame";

    void Awake() override {}
    void Init() override {}
    void Update(float) override {}
    void OnTriggerEnter(GameObject*) override {}
    void OnTriggerExit(GameObject*) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default ForceFlame made with new; the caller owns it.
extern "C" Quorvane::Behaviour* ForceFlameClone();
