// The worm boss's cave stage: where the worm surfaces and attacks.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "WormCave".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class WormCave : public GameBehaviour<WormCave, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "WormCave";

    void Init() override {}
    void Update(float) override {}
    void OnTriggerEnter(GameObject*) override {}
    void OnTriggerStay(GameObject*) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default WormCave made with new; the caller owns it.
extern "C" Quorvane::Behaviour* WormCaveClone();
