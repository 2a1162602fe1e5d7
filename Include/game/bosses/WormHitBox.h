// The worm boss's hit box: takes the hero's hits and passes them to the worm.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "WormHitBox".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class WormHitBox : public GameBehaviour<WormHitBox, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "WormHitBox";

    void Awake() override {}
    void Init() override {}
    void Update(float) override {}
    void OnTriggerEnter(GameObject*) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default WormHitBox made with new; the caller owns it.
extern "C" Quorvane::Behaviour* WormHitBoxClone();
