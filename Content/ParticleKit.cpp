/*
 * Turns a plain description of a particle effect into a configured emitter, and holds the
 * descriptions of the game's effects. A look is a plain value: an effect function sets what
 * differs from the defaults and returns it, and AddEmitter reads it once, writing its numbers into
 * affectors found by id. Optional affectors such as gravity, spin and growth are left out when
 * their value is zero. The order of the adds matters: spawn affectors first, then emission, fade
 * and growth. No state is kept between calls.
 */
#include "Content/ParticleKit.h"

#include <cmath>

#include "graphics/particles/ColourFade.h"
#include "graphics/particles/Emission.h"
#include "graphics/particles/Emitter.h"
#include "graphics/particles/ParticleAffector.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/particles/SizeOverTime.h"
#include "graphics/particles/SpawnAcceleration.h"
#include "graphics/particles/SpawnArea.h"
#include "graphics/particles/SpawnColour.h"
#include "graphics/particles/SpawnLifetime.h"
#include "graphics/particles/SpawnRotationalVelocity.h"
#include "graphics/particles/SpawnSize.h"
#include "graphics/particles/SpawnVelocity.h"

namespace QuorvaneTest {

using namespace Quorvane;

namespace {

ParticleAffector& Add(Emitter& emitter, uint32_t id) {
    // Each kind once per emitter: the lists here are fresh, so the add succeeds.
    return *ParticleAffector::AddToEmitter(emitter, id);
}

// Room for two bursts in flight and half as many again as the rate keeps alive.
uint64_t CapacityOf(const ParticleLook& look) {
    // Rounded up, so a fraction of a particle still gets a slot. TremorDust has rate 60, longest
    // life 0.8 and burst 20: 0.8f is slightly above 0.8, so 1.5 * 60 * 0.8 becomes 73 rather than
    // 72, and the capacity is 40 + 73 = 113. A look with only a burst, such as SlamDust with 30,
    // gets 60.
    const double alive = std::ceil(1.5 * double(look.mnRate) * double(look.mfMaxLife));
    return 2u * uint64_t(look.mnBurst) + uint64_t(alive);
}

} // namespace

Emitter& AddEmitter(ParticleEmitter& component, const ParticleLook& look) {
    Emitter& emitter = component.GetEmitters().EmplaceBack(&component);
    emitter.SetTextureName(OString(look.mStrTexture.c_str()));
    // A capacity given in the look wins as it is, even if it is too small for the rate and burst;
    // only 0 asks for the derived one.
    emitter.SetMaxParticles(look.mnMaxParticles != 0 ? look.mnMaxParticles : CapacityOf(look));
    // Only the stopped case needs a call, which relies on a new emitter being in the emitting
    // state.
    if (!look.mbEmitting) emitter.StopEmission();

    // Spawn list, in the order the template is shaped.
    if (look.mnAreaWidth > 0 && look.mnAreaHeight > 0) {
        // The box wins if a look sets both shapes. With just one of its sides above zero the box
        // is skipped and the radius decides; with no radius either, no area affector is added.
        ParticleAffector& a = Add(emitter, SpawnArea::kID);
        a.Write<uint16_t>(SpawnArea::kBoxWidth, look.mnAreaWidth);
        a.Write<uint16_t>(SpawnArea::kBoxHeight, look.mnAreaHeight);
        a.SetFlags(SpawnArea::eFlag_Box);
    } else if (look.mnAreaRadius > 0) {
        ParticleAffector& a = Add(emitter, SpawnArea::kID);
        a.Write<uint16_t>(SpawnArea::kRadius, look.mnAreaRadius);
        a.SetFlags(SpawnArea::eFlag_Circle);
    }
    {
        ParticleAffector& a = Add(emitter, SpawnLifetime::kID);
        a.Write<float>(SpawnLifetime::kMinimum, look.mfMinLife);
        a.Write<float>(SpawnLifetime::kMaximum, look.mfMaxLife);
    }
    {
        ParticleAffector& a = Add(emitter, SpawnVelocity::kID);
        a.Write<float>(SpawnVelocity::kX, look.mfMinVX);
        a.Write<float>(SpawnVelocity::kY, look.mfMinVY);
        a.Write<float>(SpawnVelocity::kMaximumX, look.mfMaxVX);
        a.Write<float>(SpawnVelocity::kMaximumY, look.mfMaxVY);
        a.SetFlags(SpawnVelocity::eFlag_Random);
    }
    // Looks give gravity as a positive downward pull while Y points up, hence the sign: 600 is
    // written as -600.
    if (look.mfGravity != 0.0f) Add(emitter, SpawnAcceleration::kID).Write<float>(SpawnAcceleration::kY, -look.mfGravity);
    {
        ParticleAffector& a = Add(emitter, SpawnSize::kID);
        a.Write<float>(SpawnSize::kWidth, look.mfMinSize);
        a.Write<float>(SpawnSize::kHeight, look.mfMinSize);
        a.Write<float>(SpawnSize::kMaximumWidth, look.mfMaxSize);
        a.Write<float>(SpawnSize::kMaximumHeight, look.mfMaxSize);
        a.SetFlags(SpawnSize::eFlag_Random);
    }
    {
        ParticleAffector& a = Add(emitter, SpawnColour::kID);
        // The four channels lie next to each other as 16-bit values, so channel c is 2 * c bytes
        // in and alpha, c = 3, is at offset 6. The colour fade's target below is laid out the same
        // way.
        for (size_t c = 0; c < 4; ++c) a.Write<uint16_t>(SpawnColour::kColour + 2 * c, look.maColour[c]);
    }
    if (look.mfSpin != 0.0f) {
        ParticleAffector& a = Add(emitter, SpawnRotationalVelocity::kID);
        // The range is symmetric so that particles turn both ways: a spin of 2 draws from -2 to 2.
        a.Write<float>(SpawnRotationalVelocity::kVelocity, -look.mfSpin);
        a.Write<float>(SpawnRotationalVelocity::kMaximum, look.mfSpin);
        a.SetFlags(SpawnRotationalVelocity::eFlag_Random);
    }

    // Update list: emission first, so that new particles take this frame's fade.
    {
        ParticleAffector& a = Add(emitter, Emission::kID);
        // Collected first and set once, because a look may ask for both kinds: TremorDust has a
        // rate and a burst and needs both bits. With neither, the affector is still added but with
        // no flag set.
        uint8_t flags = 0;
        if (look.mnRate > 0) {
            a.Write<uint16_t>(Emission::kRate, look.mnRate);
            flags |= Emission::eFlag_Continuous;
        }
        if (look.mnBurst > 0) {
            a.Write<uint16_t>(Emission::kBurstCount, look.mnBurst);
            flags |= Emission::eFlag_Burst;
        }
        a.SetFlags(flags);
    }
    if (look.mbFade) {
        ParticleAffector& a = Add(emitter, ColourFade::kID);
        for (size_t c = 0; c < 4; ++c) a.Write<uint16_t>(ColourFade::kTarget + 2 * c, look.maFadeTo[c]);
        a.Write<float>(ColourFade::kThreshold, 0.0f);
    }
    // Tested against zero rather than for being positive, since a negative growth is valid and
    // shrinks the particles.
    if (look.mfGrowth != 0.0f) {
        ParticleAffector& a = Add(emitter, SizeOverTime::kID);
        a.Write<float>(SizeOverTime::kWidthChange, look.mfGrowth);
        a.Write<float>(SizeOverTime::kHeightChange, look.mfGrowth);
    }
    return emitter;
}

// ---- the game's effects ------------------------------------------------------------

namespace {

// Sets all four fade channels as well as the colour, so a look that wants another fade colour must
// change maFadeTo after this call; an earlier change would be overwritten.
void Colour(ParticleLook& look, uint16_t r, uint16_t g, uint16_t b, uint16_t a) {
    look.maColour[0] = r;
    look.maColour[1] = g;
    look.maColour[2] = b;
    look.maColour[3] = a;
    // Fading keeps the hue and loses the alpha unless a look says otherwise.
    look.maFadeTo[0] = r;
    look.maFadeTo[1] = g;
    look.maFadeTo[2] = b;
    look.maFadeTo[3] = 0;
}

} // namespace

ParticleLook TremorDust() {
    ParticleLook look;
    look.mStrTexture = "Dust.png";
    // Started and stopped with the tremor: a burst as it starts, dust while it lasts.
    look.mbEmitting = false;
    look.mnRate = 60;
    look.mnBurst = 20;
    look.mfMinLife = 0.4f;
    look.mfMaxLife = 0.8f;
    look.mfMinVX = -320.0f;
    look.mfMaxVX = 320.0f;
    look.mfMinVY = 40.0f;
    look.mfMaxVY = 260.0f;
    // The fastest particle rises 260 * 260 / (2 * 600), about 56 units, and after its longest life
    // of 0.8 s is still about 16 above its start. Raising gravity or life lets more of the dust
    // sink below the ground line.
    look.mfGravity = 600.0f;
    look.mfMinSize = 24.0f;
    look.mfMaxSize = 48.0f;
    look.mfGrowth = 40.0f;
    look.mfSpin = 2.0f;
    look.mnAreaWidth = 160;
    look.mnAreaHeight = 10;
    Colour(look, 176, 152, 120, 220);
    return look;
}

ParticleLook SlamDust() {
    ParticleLook look;
    look.mStrTexture = "Dust.png";
    // No rate and no area: the whole effect is one burst from the owner's centre, and mbEmitting
    // keeps its default of true.
    look.mnBurst = 30;
    look.mfMinLife = 0.5f;
    look.mfMaxLife = 1.0f;
    look.mfMinVX = -500.0f;
    look.mfMaxVX = 500.0f;
    look.mfMinVY = 40.0f;
    look.mfMaxVY = 400.0f;
    look.mfGravity = 900.0f;
    look.mfMinSize = 28.0f;
    look.mfMaxSize = 56.0f;
    look.mfGrowth = 50.0f;
    look.mfSpin = 3.0f;
    Colour(look, 170, 146, 112, 230);
    return look;
}

ParticleLook ImpactSparks() {
    ParticleLook look;
    look.mStrTexture = "Spark.png";
    look.mnBurst = 16;
    look.mfMinLife = 0.25f;
    look.mfMaxLife = 0.5f;
    look.mfMinVX = -700.0f;
    look.mfMaxVX = 700.0f;
    look.mfMinVY = 100.0f;
    look.mfMaxVY = 700.0f;
    look.mfGravity = 1600.0f;
    look.mfMinSize = 8.0f;
    look.mfMaxSize = 16.0f;
    Colour(look, 255, 224, 140, 255);
    // Red stays at 255 and alpha at 0 from Colour, so the sparks cool from pale yellow to orange
    // while they vanish.
    look.maFadeTo[1] = 120;
    look.maFadeTo[2] = 40;
    return look;
}

ParticleLook CheckpointGlow() {
    ParticleLook look;
    look.mStrTexture = "EditorStartup.png";
    // Its object is switched off until the checkpoint is reached.
    look.mnRate = 30;
    look.mfMinLife = 1.0f;
    look.mfMaxLife = 1.8f;
    look.mfMinVX = -30.0f;
    look.mfMaxVX = 30.0f;
    look.mfMinVY = 60.0f;
    look.mfMaxVY = 140.0f;
    look.mfMinSize = 10.0f;
    look.mfMaxSize = 22.0f;
    // Shrinking must not outrun the smallest size: a mote of side 10 that lives the full 1.8 s
    // loses 7.2 and ends at 2.8. A longer life or faster shrink needs a larger minimum.
    look.mfGrowth = -4.0f;
    look.mnAreaRadius = 70;
    Colour(look, 150, 220, 255, 255);
    look.maFadeTo[0] = 80;
    look.maFadeTo[1] = 160;
    return look;
}

// Width and rate come from the caller. A width of 0 drops the spawn box, as its height alone is
// not enough, and everything then starts at the owner's centre; a rate of 0 leaves an emitter that
// emits nothing, since this look has no burst.
ParticleLook RockFallDust(uint16_t width, uint16_t rate) {
    ParticleLook look;
    look.mStrTexture = "Dust.png";
    // Its controller starts and stops it.
    look.mbEmitting = false;
    look.mnRate = rate;
    look.mfMinLife = 1.6f;
    look.mfMaxLife = 2.2f;
    look.mfMinVX = -20.0f;
    look.mfMaxVX = 20.0f;
    // Both ends are negative, so nothing rises first. The fastest particle falls 120 * 2.2 + 250 *
    // 2.2 * 2.2, about 1470 units, in its longest life; that is the reach to keep in mind when
    // placing the strip.
    look.mfMinVY = -120.0f;
    look.mfMaxVY = -40.0f;
    look.mfGravity = 500.0f;
    look.mfMinSize = 12.0f;
    look.mfMaxSize = 32.0f;
    look.mfSpin = 2.0f;
    look.mnAreaWidth = width;
    look.mnAreaHeight = 20;
    Colour(look, 150, 132, 112, 255);
    return look;
}

ParticleLook IceShards() {
    ParticleLook look;
    look.mStrTexture = "Ice_Shard.png";
    // Its behaviour starts it when the ice breaks.
    look.mbEmitting = false;
    look.mnBurst = 12;
    look.mfMinLife = 0.4f;
    look.mfMaxLife = 0.8f;
    look.mfMinVX = -260.0f;
    look.mfMaxVX = 260.0f;
    look.mfMinVY = 50.0f;
    look.mfMaxVY = 380.0f;
    look.mfGravity = 1200.0f;
    look.mfMinSize = 8.0f;
    look.mfMaxSize = 18.0f;
    look.mfSpin = 6.0f;
    Colour(look, 220, 240, 255, 255);
    return look;
}

ParticleLook IceShatter() {
    // Starts from the small burst, so the texture, the colours with their fade and the spin of 6
    // are shared: changing those in IceShards changes this look too.
    ParticleLook look = IceShards();
    // Its component is switched on when the ice breaks.
    look.mbEmitting = true;
    look.mnBurst = 30;
    look.mfMinLife = 0.6f;
    look.mfMaxLife = 1.2f;
    look.mfMinVX = -420.0f;
    look.mfMaxVX = 420.0f;
    look.mfMinVY = 100.0f;
    look.mfMaxVY = 700.0f;
    look.mfGravity = 1500.0f;
    look.mfMinSize = 14.0f;
    look.mfMaxSize = 30.0f;
    look.mnAreaWidth = 120;
    look.mnAreaHeight = 240;
    return look;
}

ParticleLook Rubble() {
    ParticleLook look;
    look.mStrTexture = "Dust.png";
    look.mnBurst = 24;
    look.mfMinLife = 0.5f;
    look.mfMaxLife = 1.0f;
    look.mfMinVX = -300.0f;
    look.mfMaxVX = 300.0f;
    look.mfMinVY = 0.0f;
    look.mfMaxVY = 420.0f;
    look.mfGravity = 1200.0f;
    look.mfMinSize = 14.0f;
    look.mfMaxSize = 30.0f;
    look.mfSpin = 4.0f;
    look.mnAreaRadius = 60;
    Colour(look, 140, 128, 150, 255);
    return look;
}

ParticleLook DeathPuff() {
    ParticleLook look;
    look.mStrTexture = "Dust.png";
    look.mnBurst = 40;
    look.mfMinLife = 0.8f;
    look.mfMaxLife = 1.5f;
    look.mfMinVX = -300.0f;
    look.mfMaxVX = 300.0f;
    look.mfMinVY = -100.0f;
    look.mfMaxVY = 300.0f;
    // With no gravity set, each particle keeps its spawn velocity. Growth does the rest: a puff of
    // side 90 that lives 1.5 s gains 120 and ends at 210.
    look.mfMinSize = 40.0f;
    look.mfMaxSize = 90.0f;
    look.mfGrowth = 80.0f;
    look.mfSpin = 1.5f;
    look.mnAreaRadius = 100;
    Colour(look, 210, 224, 232, 230);
    return look;
}

ParticleLook FlameBurst() {
    ParticleLook look;
    look.mStrTexture = "Flame.png";
    look.mnBurst = 60;
    look.mfMinLife = 0.6f;
    look.mfMaxLife = 1.4f;
    look.mfMinVX = -600.0f;
    look.mfMaxVX = 600.0f;
    look.mfMinVY = -200.0f;
    look.mfMaxVY = 700.0f;
    look.mfGravity = 300.0f;
    look.mfMinSize = 30.0f;
    look.mfMaxSize = 70.0f;
    look.mfGrowth = 40.0f;
    look.mfSpin = 3.0f;
    look.mnAreaRadius = 120;
    Colour(look, 255, 170, 60, 255);
    // Set after Colour, which would otherwise put the start colour's green and blue back.
    look.maFadeTo[1] = 40;
    look.maFadeTo[2] = 20;
    return look;
}

ParticleLook FlameSparks() {
    ParticleLook look;
    look.mStrTexture = "Spark.png";
    // The boss's death stops it after its first seconds.
    look.mnRate = 80;
    // Without a burst, the capacity follows from rate and life alone: 1.5 * 80 * 1.0 = 120.
    look.mfMinLife = 0.5f;
    look.mfMaxLife = 1.0f;
    look.mfMinVX = -250.0f;
    look.mfMaxVX = 250.0f;
    look.mfMinVY = 100.0f;
    look.mfMaxVY = 500.0f;
    look.mfGravity = 200.0f;
    look.mfMinSize = 8.0f;
    look.mfMaxSize = 16.0f;
    look.mnAreaRadius = 120;
    Colour(look, 255, 230, 120, 255);
    look.maFadeTo[1] = 120;
    look.maFadeTo[2] = 30;
    return look;
}

} // namespace QuorvaneTest
