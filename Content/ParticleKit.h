// What the game's particle effects are made of, and the one place that turns such
// a description into an Emitter with its affectors: the scene builders (through
// SceneKit::Particles) and the prefab builders share it, so every effect is set up
// the same way and an effect used in several scenes is named once here. Emitters
// take their texture by file name, so nothing needs a GL context or the texture's
// file to be built. World units, seconds, colours as 0-255 channels.
#pragma once

#include <cstdint>
#include <string>

namespace Quorvane {
class Emitter;
class ParticleEmitter;
} // namespace Quorvane

namespace QuorvaneTest {

struct ParticleLook {
    // A texture below Resource/ by file name ("Dust.png").
    std::string mStrTexture = "EditorStartup.png";
    // Emission: a continuous rate (particles per second, 0 none) and/or one burst
    // each time the emitter is started or its component switched on (0 none).
    uint16_t mnRate = 0;
    uint16_t mnBurst = 0;
    // Whether the emitter is emitting as the scene starts. An effect that its
    // behaviour starts with StartEmission is stored stopped; one that its
    // behaviour switches on by its object or component is stored emitting.
    bool mbEmitting = true;
    // Capacity; 0: what the rate and burst can keep alive at once, with room.
    uint64_t mnMaxParticles = 0;
    float mfMinLife = 1.0f, mfMaxLife = 1.0f;
    // Spawn velocity, drawn per axis between the two (world units per second).
    float mfMinVX = 0.0f, mfMaxVX = 0.0f, mfMinVY = 0.0f, mfMaxVY = 0.0f;
    // Downward acceleration (world units per second squared); 0 none.
    float mfGravity = 0.0f;
    // Square particles, the side drawn between the two (world units).
    float mfMinSize = 16.0f, mfMaxSize = 16.0f;
    // Growth of the side while alive (world units per second; negative shrinks).
    float mfGrowth = 0.0f;
    // Spin drawn between -mfSpin and mfSpin (radians per second); 0 none.
    float mfSpin = 0.0f;
    // Where particles start, around the owner: a box (both sides above 0) or a
    // circle (radius above 0), in the owner's units; neither: at its centre. An
    // owner with a scale multiplies them, so give spread owners a scale of 1.
    uint16_t mnAreaWidth = 0, mnAreaHeight = 0, mnAreaRadius = 0;
    uint16_t maColour[4] = {255, 255, 255, 255};
    // The colour the particles ease toward as they age (transparent for a fade);
    // without mbFade the colour stays.
    bool mbFade = true;
    uint16_t maFadeTo[4] = {255, 255, 255, 0};
};

// Appends one emitter of that look to the component and returns it.
Quorvane::Emitter& AddEmitter(Quorvane::ParticleEmitter& component, const ParticleLook& look);

// ---- the game's effects ----
// The hero's tremor: dust thrown along the ground while the tremor lasts.
ParticleLook TremorDust();
// The slam rock's impact: a burst of dust, and one of sparks.
ParticleLook SlamDust();
ParticleLook ImpactSparks();
// A checkpoint's glow: soft motes rising around it once it is reached.
ParticleLook CheckpointGlow();
// Rocks and dust trickling down from a ceiling strip of the given width.
ParticleLook RockFallDust(uint16_t width, uint16_t rate);
// Ice breaking: a small burst (an icicle, an icicle zone) and a large one (a
// pillar, the worm's ice).
ParticleLook IceShards();
ParticleLook IceShatter();
// Rubble of a broken stone.
ParticleLook Rubble();
// A death: a soft puff of dust.
ParticleLook DeathPuff();
// The Salamander's death: a burst of flame, and sparks that go on until stopped.
ParticleLook FlameBurst();
ParticleLook FlameSparks();

} // namespace QuorvaneTest
