// A checkpoint: the first time the hero ("CharacterController") walks into its
// trigger it stores its own position as the hero's spawn, switches its "Particles"
// on, holds the hero and points the camera at itself while the ring "Ring_Glow"
// fills, then gives both back, starts the interface's white fade and pulses its two
// glyphs ("GlyphBlue", "GlyphRed") in turn for the rest of the scene. The
// BehaviourSystem owns every instance; it is registered, stored in scene files and
// cloned under its class name "CheckPoint".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class CheckPoint : public GameBehaviour<CheckPoint> {
public:
    static constexpr const char kBehaviourName[] = "CheckPoint";
    // The glyphs' highest alpha (200/255).
    static constexpr float kGlyphAlpha = 0.78431374f;

    static MetaData<CheckPoint> ReflectedFields();

    // Finds the four children; the particles off, the glyphs transparent.
    void Init() override;
    // dt in seconds of scaled time.
    void Update(float dt) override;
    // Only the hero's first entry counts.
    void OnTriggerEnter(GameObject* other) override;

    // on: the hero stops and the camera follows this checkpoint; off: both are released.
    void HoldCamera(bool on);

    // Reflected, in their stored order. Seconds.
    // The ring's fill time, for which the hero is held.
    float mfDuration = 1.0f;
    // One glyph's fade in, and again its fade out.
    float mfIntervals = 1.0f;
    // The running timer of the current phase.
    float mfAccDt = 0.0f;

    // Run-time state.
    bool mbActivated = false;
    bool mbRingDone = false;
    // Which glyph pulses now: true "GlyphBlue", false "GlyphRed".
    bool mbBlueGlyph = false;
    bool mbRising = false;
    // Not owned: direct children found at Init.
    GameObject* mpRingGlow = nullptr;
    GameObject* mpParticles = nullptr;
    GameObject* mpGlyphRed = nullptr;
    GameObject* mpGlyphBlue = nullptr;

private:
    void UpdateRing(float dt);
    void UpdateGlyphs(float dt);
};

} // namespace Quorvane

// Exported under its plain name: a default CheckPoint made with new; the caller owns it.
extern "C" Quorvane::Behaviour* CheckPointClone();
