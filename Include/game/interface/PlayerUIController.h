// The hero's heads-up display ("PlayerUI"): eases the health and stamina bars drawn
// with the shader "Health Bar" on its children "Health" and "Stamina", swaps the mode
// textures of "Mode" and "Stamina" between the Force and Form skill sets, shows and
// fades the combo counter "Combat Counter" (telling the hero how long the combo has
// left) and flashes the hit overlay "UI_Hit_Impact". It only does what the hero's
// messages tell it. The BehaviourSystem owns every instance; it is registered,
// stored in scene files and cloned under its class name "PlayerUIController".
#pragma once

#include <cstdint>

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class PlayerUIController : public GameBehaviour<PlayerUIController, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "PlayerUIController";

    // The defaults and the seven handlers.
    PlayerUIController();

    static MetaData<PlayerUIController> ReflectedFields();

    void Awake() override;
    // Finds the children and the hero, hides the overlay and the counter, applies the mode.
    void Init() override;
    // dt in seconds of scaled time.
    void Update(float dt) override;

    // ---- handlers (fractions of a full bar, clamped to [0, 1]) ----
    // The bar jumps there; any easing stops.
    void SetHealthPercentage(float fraction);
    void SetStaminaPercentage(float fraction);
    // true: the Force set's textures; false: the Form set's.
    void SetForceMode(bool force);
    // The bar eases there.
    void GoToHealthPercentage(float fraction);
    void GoToStaminaPercentage(float fraction);
    // Shows "x<count> COMBO" at full alpha and shakes the counter.
    void SetCounter(unsigned int count);
    // Starts the hit overlay.
    void TakeImpact();

    // Reflected, in their stored order.
    // Bar fractions per second: the health's rise and the red zone's fall.
    float mfSpeed = 1.0f;
    // Bar fractions per second of the stamina's fall.
    float mfStamSpeed = 1.0f;
    // Seconds at full alpha after the last count, then seconds of the fade (also
    // the combo time left that the hero is told).
    float mfCounterDuration = 1.0f;
    float mfCounterFadeDuration = 1.0f;
    // Seconds the hit overlay stays, then fades.
    float mfImpactStay = 1.0f;
    float mfImpactFade = 1.0f;

    // Run-time state (fractions of a full bar; seconds).
    float mfHealth = 1.0f;
    float mfRedZone = 1.0f;
    float mfWave = 0.0f;
    bool mbForceMode = true;
    float mfStamina = 1.0f;
    // Outside [0, 1]: no easing.
    float mfHealthTarget = -1.0f;
    float mfStaminaTarget = -1.0f;
    float mfCounterTimer = 0.0f;
    // Not owned: direct children found at Init, and the hero.
    GameObject* mpHealth = nullptr;
    GameObject* mpMode = nullptr;
    GameObject* mpStamina = nullptr;
    GameObject* mpCounter = nullptr;
    GameObject* mpImpact = nullptr;
    GameObject* mpPlayer = nullptr;
    uint32_t mnCombo = 0;
    bool mbCounterShowing = false;
    bool mbCounterFading = false;
    bool mbImpactShowing = false;
    bool mbImpactFading = false;
    float mfImpactTimer = 0.0f;

private:
    void UpdateCounter(float dt);
    void UpdateImpact(float dt);
};

} // namespace Quorvane

// Exported under its plain name: a default PlayerUIController made with new; the caller owns it.
extern "C" Quorvane::Behaviour* PlayerUIControllerClone();
