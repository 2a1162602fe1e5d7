// The worm boss's hit box: takes the hero's hits and passes them to the worm. The
// hit points live in the application-data sheet between scenes ("WormMaxHP",
// "WormCurHP"): read fresh in Init, written back on every hit. Drives the boss bar,
// flashes the sprite for 0.1 s on a hit, reports "WormDied" to "WormController" once,
// on the hit that takes the points to 0, forwards stuns there, and hurts the hero on
// contact while hostile. The BehaviourSystem owns every instance; it is registered,
// stored in scene files and cloned under its class name "WormHitBox".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class WormHitBox : public GameBehaviour<WormHitBox, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "WormHitBox";

    static constexpr float kFlashSeconds = 0.1f;
    static constexpr float kContactDamage = 25.0f;

    WormHitBox();
    WormHitBox(const WormHitBox& other) = default;
    WormHitBox& operator=(const WormHitBox&) = delete;

    void Awake() override { mbHostile = true; }
    void Init() override;
    void Update(float dt) override;
    void OnTriggerEnter(GameObject* other) override;

    static MetaData<WormHitBox> ReflectedFields();

    // ---- message handlers ----
    void TakeDamage(float damage);
    void TakeStun(float seconds);
    void ToggleHostility(bool hostile) { mbHostile = hostile; }

    bool IsHostile() const { return mbHostile; }
    bool IsFlashing() const { return mbFlash; }
    // Current over maximum; 0 when the maximum is 0 or less.
    float HealthFraction() const;

    float mfMaxHealth = 200.0f;
    float mfCurHealth = 0.0f;
    float mfDamageOverride = -1.0f;

private:
    void ShowHealth() const;

    bool mbHostile = true;
    bool mbFlash = false;
    float mfFlashTimer = 0.0f;
    GameObject* mpController = nullptr;
};

} // namespace Quorvane

// Exported under its plain name: a default WormHitBox made with new; the caller owns it.
extern "C" Quorvane::Behaviour* WormHitBoxClone();
