// The boss health bar ("BossUI"): eases the shown health toward the fraction the
// boss sends, with a trailing damage zone, and draws both with the shader "Health
// Bar" on its child "B_Health" in colours that carry that sprite's alpha; fades
// itself in and out through the faders of "B_Health", "B_UI_BG" and "B_Name". The
// BehaviourSystem owns every instance; it is registered, stored in scene files and
// cloned under its class name "BossUI".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class BossUI : public GameBehaviour<BossUI, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "BossUI";

    // The defaults and the three handlers.
    BossUI();

    static MetaData<BossUI> ReflectedFields();

    void Awake() override;
    // Takes the last direct child "B_Health"; inactive.
    void Init() override;
    // dt in seconds of scaled time.
    void Update(float dt) override;

    // ---- handlers (fractions of a full bar, clamped to [0, 1]) ----
    // The bar jumps there; any easing stops.
    void BossSetHealthPercentage(float fraction);
    // Active; the bar eases there.
    void BossGoToHealthPercentage(float fraction);
    // Fades in (once, when inactive) or out (when active; the bar stays active).
    void FadeHealth(bool show);

    // Reflected, in their stored order.
    // Bar fractions per second: the health's rise and the damage zone's fall.
    float mfSpeed = 1.0f;
    // Outside [0, 1]: no easing.
    float mfTargetHealth = -1.0f;

    // Run-time state (fractions of a full bar; the wave phase in seconds).
    float mfHealth = 1.0f;
    float mfDamageZone = 1.0f;
    float mfWave = 0.0f;
    // Not owned.
    GameObject* mpBar = nullptr;
    // Drawn every frame while set.
    bool mbActive = false;
};

} // namespace Quorvane

// Exported under its plain name: a default BossUI made with new; the caller owns it.
extern "C" Quorvane::Behaviour* BossUIClone();
