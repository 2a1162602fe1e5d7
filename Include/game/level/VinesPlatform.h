// A platform held up by burning vines. The hero's hits ("TakeForce") shake the vines
// and the platform; the force blast ("ExecuteMechanic") sets the vines alight: they
// play their burn sheet and fade out once it has run, while the platform (the child
// named "Platform", with its sprite, polygon collider and body) is released to fall
// with its collider rescaled. The platform glows with a slow pulse. It sits on the
// vines' object, whose children named "Vines" are further vine sprites. The shake
// tuning comes from the sheet "Interactable" when it opens. The BehaviourSystem owns
// every instance; it is registered, stored in scene files and cloned under its class
// name "VinesPlatform".
#pragma once

#include "behaviours/GameBehaviour.h"
#include "foundation/Vector2.h"
#include "game/level/PropShake.h"

namespace Quorvane {

class SpriteRenderer;

class VinesPlatform : public GameBehaviour<VinesPlatform, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "VinesPlatform";
    // Seconds a frame of the burn sheet (sheet 1) is shown.
    static constexpr float kBurnSecondsPerFrame = 0.032f;

    // The defaults below and the two handlers.
    VinesPlatform();

    static MetaData<VinesPlatform> ReflectedFields();

    // Flags cleared, platform forgotten.
    void Awake() override;
    // Flags cleared, the sheet's three values when it opens, the first direct child
    // named "Platform" remembered, pulse 0.
    void Init() override;
    // dt: seconds of frame time times the time scale. The pulse, then the shake step
    // while shaking, else the burn glow and the fading of burnt-out vines.
    void Update(float dt) override;

    // ---- handlers ----
    // Starts a shake, to the right when direction.x > 0; ignored while shaking or
    // once released. The force plays no part.
    void TakeForce(float force, Math::Vector2 direction);
    // Once only: drops the platform and burns the vines.
    void ExecuteMechanic();

    const PropShake& GetShake() const { return mShake; }
    GameObject* GetPlatform() const { return mpPlatform; }

    // Fields in their stored order; the reflected ones keep these names in files.
    bool mbFall = false;
    bool mbShake = false;
    float mfShakeDuration = 0.0f;
    float mfShakeIntensity = 0.0f;
    float mfFrequency = 0.0f;
    // Seconds: the shake clock.
    float mfAccuDt = 0.0f;
    // Radians per second of the platform's glow.
    float mfPulseRate = 1.0f;
    float mfPulseIntensity = 1.0f;
    // "VineShearBloom" of the vine sprites once alight.
    float mfBurnIntensity = 1.0f;

private:
    void ShakeStep(float dt);
    float BurnGlow() const { return mbFall ? mfBurnIntensity : 0.0f; }
    // Burnt out (alight and its sheet has run): fully transparent.
    void FadeWhenBurnt(SpriteRenderer* sprite) const;
    static void Burn(SpriteRenderer* sprite);

    float mfPulsePhase = 0.0f;
    PropShake mShake;
    bool mbShakeRight = false;
    // The child "Platform"; not owned.
    GameObject* mpPlatform = nullptr;
};

} // namespace Quorvane

// Exported under its plain name: a default VinesPlatform made with new; the caller owns it.
extern "C" Quorvane::Behaviour* VinesPlatformClone();
