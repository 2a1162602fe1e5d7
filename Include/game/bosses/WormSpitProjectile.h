// The worm's spit: dormant (body, circle and sprite off) until "Activate"; then it
// flies on its rigid body under gravity with the velocity its launcher gave it. On
// touching the hero it hurts once (15), goes inert, shows its "SpitImpactVfx" child
// and removes itself 2 s later; whatever happens it is gone 10 s after Init. The
// BehaviourSystem owns every instance; it is registered, stored in scene files and
// cloned under its class name "WormSpitProjectile".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class WormSpitProjectile : public GameBehaviour<WormSpitProjectile, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "WormSpitProjectile";

    static constexpr float kLifetime = 10.0f;
    static constexpr float kImpactSeconds = 2.0f;
    static constexpr float kDamage = 15.0f;

    WormSpitProjectile();
    WormSpitProjectile(const WormSpitProjectile& other) = default;
    WormSpitProjectile& operator=(const WormSpitProjectile&) = delete;

    void Init() override;
    void FixedUpdate(float dt) override;
    void OnTriggerEnter(GameObject* other) override;

    // ---- message handlers ----
    void Activate() { SwitchParts(true); }

    bool HasImpacted() const { return mbImpacted; }
    float GetLifetime() const { return mfLifetime; }
    float GetImpactTimer() const { return mfImpactTimer; }

private:
    // The body, the circle and the sprite on or off (each unless it is being removed).
    void SwitchParts(bool on);

    float mfImpactTimer = 1.0f;
    float mfLifetime = kLifetime;
    bool mbImpacted = false;
};

} // namespace Quorvane

// Exported under its plain name: a default WormSpitProjectile made with new; the caller owns it.
extern "C" Quorvane::Behaviour* WormSpitProjectileClone();
