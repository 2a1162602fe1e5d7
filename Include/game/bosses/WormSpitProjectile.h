// A projectile spat by the worm boss.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "WormSpitProjectile".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class WormSpitProjectile : public GameBehaviour<WormSpitProjectile, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "WormSpitProjectile";

    void Init() override {}
    void FixedUpdate(float) override {}
    void OnTriggerEnter(GameObject*) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default WormSpitProjectile made with new; the caller owns it.
extern "C" Quorvane::Behaviour* WormSpitProjectileClone();
