// The sixteen affector kinds over their raw parameter bytes, and the affector table:
// emission timing and bursts, spawn shaping within its ranges (swapped when given
// the wrong way round), per-particle changes, and the owner-based kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "graphics/particles/CircleCollision.h"
#include "graphics/particles/ColourFade.h"
#include "graphics/particles/DistanceEmission.h"
#include "graphics/particles/Emission.h"
#include "graphics/particles/Emitter.h"
#include "graphics/particles/ParticleAffector.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/ParticleTestWorld.h"
#include "graphics/particles/PointForce.h"
#include "graphics/particles/SizeOverTime.h"
#include "graphics/particles/SpawnAcceleration.h"
#include "graphics/particles/SpawnArea.h"
#include "graphics/particles/SpawnColour.h"
#include "graphics/particles/SpawnLifetime.h"
#include "graphics/particles/SpawnRotation.h"
#include "graphics/particles/SpawnRotationalVelocity.h"
#include "graphics/particles/SpawnSize.h"
#include "graphics/particles/SpawnVelocity.h"
#include "graphics/particles/StopZone.h"
#include "objects/GameObject.h"

using namespace Quorvane;
using QuorvaneTest::ParticleTestWorld;

namespace {

class ParticleAffectorTest : public ::testing::Test {
protected:
    // Every call makes a component of its own at (x, y), and mpComponent then points to the latest
    // one. Tests that move the owner do so through that pointer.
    Emitter& NewEmitter(float x = 0.0f, float y = 0.0f, uint64_t max = 10000) {
        mpComponent = &mWorld.MakeComponent(x, y);
        return ParticleTestWorld::AddEmitter(*mpComponent, max);
    }
    // Runs the emitter's update list once, as a frame does.
    static uint64_t Frame(Emitter& emitter, float dt) {
        // The result is the difference of two counts, so particles from earlier frames are left
        // out.
        const uint64_t before = emitter.GetSpawnCount();
        for (ParticleAffector& affector : emitter.GetUpdateAffectors()) affector.Update(emitter, dt);
        return emitter.GetSpawnCount() - before;
    }
    // Runs the fixed-step affectors alone. Nothing here moves the particles, so any change in a
    // position comes from an affector.
    static void FixedStep(Emitter& emitter, float dt) {
        for (ParticleAffector& affector : emitter.GetFixedUpdateAffectors()) affector.Update(emitter, dt);
    }

    ParticleTestWorld mWorld;
    ParticleEmitter* mpComponent = nullptr;
};

} // namespace

// ---- the table --------------------------------------------------------------------

TEST_F(ParticleAffectorTest, TableGivesEachKindItsPhaseAndDefaults) {
    const eAffectorPhase S = eAffectorPhase::Spawn, U = eAffectorPhase::Update, F = eAffectorPhase::FixedUpdate;
    // Indexed by affector id, so the order of the entries matters.
    const eAffectorPhase phases[16] = {U, S, S, S, U, S, U, S, U, S, F, S, S, F, F, F};
    for (uint32_t id = 0; id < 16; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(ParticleAffector::GetPhase(id), phases[id]);
        const ParticleAffector affector = ParticleAffector::MakeDefault(id);
        EXPECT_EQ(affector.GetID(), static_cast<int>(id));
        EXPECT_NE(affector.GetFunction(), nullptr);
        // The defaults are sixteen zero bytes except for the two kinds below.
        uint8_t expected[16] = {};
        if (id == SpawnLifetime::kID) {
            const float one = 1.0f;
            // Two floats of 1 at bytes 4 and 8, so an untouched lifetime affector does not hand
            // out a lifetime of zero.
            std::memcpy(expected + 4, &one, 4);
            std::memcpy(expected + 8, &one, 4);
        } else if (id == SpawnColour::kID) {
            // Sets the low byte of each of the eight 16-bit channels, which makes every one 255 on
            // a little-endian machine: opaque white for both the minima and the maxima.
            for (int i = 0; i < 16; i += 2) expected[i] = 0xFF;
        }
        EXPECT_EQ(std::memcmp(affector.GetData(), expected, 16), 0);
        EXPECT_EQ(affector.ReadReserve<uint32_t>(0), 0u);
    }
    EXPECT_FALSE(ParticleAffector::IsKnownID(16));
}

TEST_F(ParticleAffectorTest, AddingAKindTwiceLeavesOneAndUnknownIdsAddNothing) {
    Emitter& emitter = NewEmitter();
    EXPECT_NE(ParticleAffector::AddToEmitter(emitter, SpawnSize::kID), nullptr);
    // Null means that nothing was added; the affector from the first call stays in the list.
    EXPECT_EQ(ParticleAffector::AddToEmitter(emitter, SpawnSize::kID), nullptr);
    EXPECT_EQ(ParticleAffector::AddToEmitter(emitter, 16), nullptr);
    // The largest 32-bit id, to go with 16, the first one past the table.
    EXPECT_EQ(ParticleAffector::AddToEmitter(emitter, 0xFFFFFFFFu), nullptr);
    EXPECT_EQ(emitter.GetSpawnAffectors().size(), 1u);
    EXPECT_TRUE(emitter.GetUpdateAffectors().IsEmpty());
}

// ---- 0 Emission ---------------------------------------------------------------------

TEST_F(ParticleAffectorTest, EmissionAtRateFourKeepsTheRemainderAcrossFrames) {
    Emitter& emitter = NewEmitter();
    ParticleAffector& emission = ParticleTestWorld::Add(emitter, Emission::kID);
    emission.Write<uint16_t>(Emission::kRate, 4);
    emission.SetFlags(Emission::eFlag_Continuous);
    std::vector<uint64_t> spawned;
    // Rate 4 means one particle per 0.25 seconds. The first frame spawns 1 and keeps 0.125; with
    // the next 0.375 that makes 0.5, so 2 spawn and nothing is left. Then the pattern repeats. All
    // these times are exact in binary, so no rounding can shift a spawn.
    for (int frame = 0; frame < 4; ++frame) spawned.push_back(Frame(emitter, 0.375f));
    EXPECT_EQ(spawned, (std::vector<uint64_t>{1, 2, 1, 2}));
}

TEST_F(ParticleAffectorTest, StartDelayHoldsBackTheFirstFourQuarterSecondFrames) {
    Emitter& emitter = NewEmitter();
    ParticleAffector& emission = ParticleTestWorld::Add(emitter, Emission::kID);
    emission.Write<uint16_t>(Emission::kRate, 4);
    emission.Write<float>(Emission::kStartDelay, 1.0f);
    emission.SetFlags(Emission::eFlag_Continuous);
    std::vector<uint64_t> spawned;
    // Four frames of 0.25 use up the delay of 1 second. The fifth is the first to count towards
    // emission, and it reaches the period of 0.25 exactly.
    for (int frame = 0; frame < 5; ++frame) spawned.push_back(Frame(emitter, 0.25f));
    EXPECT_EQ(spawned, (std::vector<uint64_t>{0, 0, 0, 0, 1}));
    // It counts down once: stopping and starting does not bring it back.
    emitter.StopEmission();
    Frame(emitter, 0.25f);
    emitter.StartEmission();
    // One and not two: the quarter second spent stopped is not made up for.
    EXPECT_EQ(Frame(emitter, 0.25f), 1u);
}

TEST_F(ParticleAffectorTest, BurstHappensOnceAndReArmsAfterAStoppedFrame) {
    Emitter& emitter = NewEmitter();
    ParticleAffector& emission = ParticleTestWorld::Add(emitter, Emission::kID);
    emission.Write<uint16_t>(Emission::kBurstCount, 7);
    emission.SetFlags(Emission::eFlag_Burst);
    EXPECT_EQ(Frame(emitter, 0.1f), 7u);
    // The done flag holds the burst back while emission stays on.
    EXPECT_EQ(Frame(emitter, 0.1f), 0u);
    emitter.StopEmission();
    // A stopped frame spawns nothing, and by its end the done flag is cleared, which arms the next
    // burst.
    EXPECT_EQ(Frame(emitter, 0.1f), 0u);
    EXPECT_FALSE(emission.HasFlag(Emission::eFlag_BurstDone));
    emitter.StartEmission();
    EXPECT_EQ(Frame(emitter, 0.1f), 7u);
    // Switching off does not remove what lives.
    EXPECT_EQ(emitter.GetSpawnCount(), 14u);
}

TEST_F(ParticleAffectorTest, RandomBurstCountStaysInItsRangeEvenWhenGivenBackwards) {
    // In order, backwards, and a range of a single value.
    for (auto [lo, hi] : {std::pair<uint16_t, uint16_t>{3, 9}, {9, 3}, {5, 5}}) {
        Emitter& emitter = NewEmitter();
        ParticleAffector& emission = ParticleTestWorld::Add(emitter, Emission::kID);
        emission.Write<uint16_t>(Emission::kBurstMinimum, lo);
        // With the random flag the burst count serves as the other end of the range.
        emission.Write<uint16_t>(Emission::kBurstCount, hi);
        for (int round = 0; round < 40; ++round) {
            // SetFlags replaces the whole flag byte, so the done flag is wiped and each round
            // bursts again. Forty rounds of at most 9 stay far below the emitter's maximum of
            // 10000, which therefore cannot cut a burst short.
            emission.SetFlags(Emission::eFlag_Burst | Emission::eFlag_RandomBurst);
            const uint64_t n = Frame(emitter, 0.1f);
            EXPECT_GE(n, std::min(lo, hi));
            EXPECT_LE(n, std::max(lo, hi));
        }
    }
}

TEST_F(ParticleAffectorTest, AHugeStoredAccumulatorFillsTheEmitterAndEnds) {
    // At a period of 1/60 the finite value stands for about 6e31 particles, and taking 1/60 away
    // from 1e30 does not even change the float. The loop must therefore end by the emitter's
    // maximum and not by using up the time.
    for (float stored : {1e30f, INFINITY, NAN}) {
        SCOPED_TRACE(stored);
        Emitter& emitter = NewEmitter(0.0f, 0.0f, 100);
        ParticleAffector& emission = ParticleTestWorld::Add(emitter, Emission::kID);
        emission.Write<uint16_t>(Emission::kRate, 60);
        emission.Write<float>(Emission::kAccumulator, stored);
        emission.SetFlags(Emission::eFlag_Continuous);
        Frame(emitter, 0.1f);
        // A value that is not finite spawns nothing at all, not even the six particles that 0.1
        // seconds at rate 60 would give.
        EXPECT_EQ(emitter.GetSpawnCount(), std::isfinite(stored) ? 100u : 0u);
        // Less than one period may remain. Any comparison with NaN is false, so this also shows
        // that a stored NaN has been replaced.
        EXPECT_LT(emission.Read<float>(Emission::kAccumulator), 1.0f / 60.0f);
    }
}

// ---- spawn kinds ----------------------------------------------------------------

TEST_F(ParticleAffectorTest, SpawnAreaCircleEdgeLiesOnTheCircleAndTheInsideWithinIt) {
    Emitter& emitter = NewEmitter();
    ParticleAffector& area = ParticleTestWorld::Add(emitter, SpawnArea::kID);
    area.Write<uint16_t>(SpawnArea::kRadius, 10);
    // The area sets x and y only; z has to come through unchanged.
    emitter.GetSpawnDefaults().mPosition.z = 3.0f;
    // The casts give the list a single element type, as combining two enum flags yields an int.
    for (uint8_t flags : {uint8_t(SpawnArea::eFlag_Circle | SpawnArea::eFlag_EdgeOnly), uint8_t(SpawnArea::eFlag_Circle)}) {
        area.SetFlags(flags);
        for (int i = 0; i < 200; ++i) {
            // Spawn kinds write to the emitter's spawn defaults, the template for new particles,
            // so the result can be read without spawning anything.
            area.Update(emitter, 0.0f);
            const Math::Vector3& p = emitter.GetSpawnDefaults().mPosition;
            const float length = std::sqrt(p.x * p.x + p.y * p.y);
            if (flags & SpawnArea::eFlag_EdgeOnly)
                EXPECT_NEAR(length, 10.0f, 1e-4f);
            else
                EXPECT_LE(length, 10.0f * std::sqrt(2.0f) + 1e-4f);
            EXPECT_EQ(p.z, 3.0f);
        }
    }
}

TEST_F(ParticleAffectorTest, SpawnAreaBoxEdgeLiesOnTheOutlineAndTheInsideWithinTheBox) {
    Emitter& emitter = NewEmitter();
    ParticleAffector& area = ParticleTestWorld::Add(emitter, SpawnArea::kID);
    area.Write<uint16_t>(SpawnArea::kBoxWidth, 40);
    area.Write<uint16_t>(SpawnArea::kBoxHeight, 20);
    int sides[4] = {};
    area.SetFlags(SpawnArea::eFlag_Box | SpawnArea::eFlag_EdgeOnly);
    for (int i = 0; i < 400; ++i) {
        area.Update(emitter, 0.0f);
        const Math::Vector3& p = emitter.GetSpawnDefaults().mPosition;
        // The box is centred on the origin, so its sides lie at x = ±20 and y = ±10. An edge
        // coordinate is exactly the half extent, hence no tolerance.
        const bool onX = std::fabs(p.x) == 20.0f && std::fabs(p.y) <= 10.0f;
        const bool onY = std::fabs(p.y) == 10.0f && std::fabs(p.x) <= 20.0f;
        EXPECT_TRUE(onX || onY) << p.x << "," << p.y;
        // A corner counts for its left or right side, because x is tested first.
        sides[(p.x == -20.0f) ? 0 : (p.x == 20.0f) ? 1 : (p.y == -10.0f) ? 2 : 3]++;
    }
    // An even share would be 100 per side. The limit of 40 leaves room for chance but still
    // catches a side that is missed or rarely drawn.
    for (int count : sides) EXPECT_GT(count, 40);
    area.SetFlags(SpawnArea::eFlag_Box);
    for (int i = 0; i < 200; ++i) {
        area.Update(emitter, 0.0f);
        const Math::Vector3& p = emitter.GetSpawnDefaults().mPosition;
        EXPECT_LE(std::fabs(p.x), 20.0f);
        EXPECT_LE(std::fabs(p.y), 10.0f);
    }
    // With neither shape nothing changes.
    area.SetFlags(0);
    emitter.GetSpawnDefaults().mPosition = Math::Vector3(5.0f, 6.0f, 7.0f);
    area.Update(emitter, 0.0f);
    EXPECT_EQ(emitter.GetSpawnDefaults().mPosition, Math::Vector3(5.0f, 6.0f, 7.0f));
}

// A spawn kind with a fixed value, or a range read at two offsets.
struct RangeCase {
    uint32_t mnID;
    // Byte offset into the affector's parameters. Without the random flag the value at this offset
    // is the fixed one.
    size_t mnMinimum;
    size_t mnMaximum;
    // 0xFF marks a kind without such a flag, which draws from its range at all times.
    uint8_t mnRandomFlag;
    // A plain function pointer; the lambdas in the table convert to it because they capture
    // nothing.
    float (*mpRead)(Emitter&);
};

TEST_F(ParticleAffectorTest, SpawnKindsDrawWithinTheirRangesEvenWhenGivenBackwards) {
    // Each row reads back one component of the spawn defaults. Rotation is given in degrees but
    // kept in radians, so its reader divides by pi / 180 to compare with the same 2 to 6 as the
    // others.
    const RangeCase cases[] = {
        {SpawnLifetime::kID, SpawnLifetime::kMinimum, SpawnLifetime::kMaximum, 0xFF,
         [](Emitter& e) -> float { return e.GetSpawnDefaults().mfLifetime; }},
        {SpawnVelocity::kID, SpawnVelocity::kX, SpawnVelocity::kMaximumX, SpawnVelocity::eFlag_Random,
         [](Emitter& e) -> float { return e.GetSpawnDefaults().mVelocity.x; }},
        {SpawnVelocity::kID, SpawnVelocity::kY, SpawnVelocity::kMaximumY, SpawnVelocity::eFlag_Random,
         [](Emitter& e) -> float { return e.GetSpawnDefaults().mVelocity.y; }},
        {SpawnAcceleration::kID, SpawnAcceleration::kX, SpawnAcceleration::kMaximumX, SpawnAcceleration::eFlag_Random,
         [](Emitter& e) -> float { return e.GetSpawnDefaults().mAcceleration.x; }},
        {SpawnSize::kID, SpawnSize::kWidth, SpawnSize::kMaximumWidth, SpawnSize::eFlag_Random,
         [](Emitter& e) -> float { return e.GetSpawnDefaults().mSize.x; }},
        {SpawnSize::kID, SpawnSize::kHeight, SpawnSize::kMaximumHeight, SpawnSize::eFlag_Random,
         [](Emitter& e) -> float { return e.GetSpawnDefaults().mSize.y; }},
        {SpawnRotationalVelocity::kID, SpawnRotationalVelocity::kVelocity, SpawnRotationalVelocity::kMaximum,
         SpawnRotationalVelocity::eFlag_Random, [](Emitter& e) -> float { return e.GetSpawnDefaults().mfRotationalVelocity; }},
        {SpawnRotation::kID, SpawnRotation::kDegrees, SpawnRotation::kMaximum, SpawnRotation::eFlag_Random,
         [](Emitter& e) -> float { return e.GetSpawnDefaults().mfRotation / 0.017453292f; }},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.mnID);
        // The same range in both orders; the limits checked below do not change.
        for (auto [a, b] : {std::pair<float, float>{2.0f, 6.0f}, {6.0f, 2.0f}}) {
            Emitter& emitter = NewEmitter();
            ParticleAffector& affector = ParticleTestWorld::Add(emitter, c.mnID);
            affector.Write<float>(c.mnMinimum, a);
            affector.Write<float>(c.mnMaximum, b);
            if (c.mnRandomFlag != 0xFF) {
                // Fixed: the first value as it is.
                affector.Update(emitter, 0.0f);
                // No swapping here: for the pair 6 and 2 the fixed value is 6.
                EXPECT_NEAR(c.mpRead(emitter), a, 1e-4f);
                affector.SetFlags(c.mnRandomFlag);
            }
            // Both start outside the range, so the first draw replaces them.
            float lowest = 100.0f, highest = -100.0f;
            for (int i = 0; i < 300; ++i) {
                affector.Update(emitter, 0.0f);
                const float value = c.mpRead(emitter);
                lowest = std::min(lowest, value);
                highest = std::max(highest, value);
            }
            EXPECT_GE(lowest, 2.0f - 1e-4f);
            EXPECT_LT(highest, 6.0f + 1e-4f);
            // This and the next check ask for a value in the lowest and in the highest eighth of
            // the range. Three hundred even draws miss an eighth with a chance of about 4e-18, so
            // a failure means the range is not fully used.
            EXPECT_LT(lowest, 2.5f);
            EXPECT_GT(highest, 5.5f);
        }
    }
}

TEST_F(ParticleAffectorTest, SpawnColourScalesChannelsAndDrawsEachInItsRange) {
    Emitter& emitter = NewEmitter();
    ParticleAffector& colour = ParticleTestWorld::Add(emitter, SpawnColour::kID);
    // Minima then maxima; red is given backwards, alpha beyond 255.
    const uint16_t values[8] = {200, 0, 51, 300, 100, 0, 102, 300};
    // Eight 16-bit channels, two bytes apart.
    for (int i = 0; i < 8; ++i) colour.Write<uint16_t>(i * 2, values[i]);
    colour.Update(emitter, 0.0f);
    // A reference to the template, so c shows the result of each later Update as well.
    const Math::Vector4& c = emitter.GetSpawnDefaults().mColour;
    // Without the random flag the first four values are used: 51 / 255 gives 0.2, and an alpha of
    // 300 is held at 1.
    EXPECT_EQ(c, Math::Vector4(200.0f / 255.0f, 0.0f, 0.2f, 1.0f));
    colour.SetFlags(SpawnColour::eFlag_Random);
    for (int i = 0; i < 100; ++i) {
        colour.Update(emitter, 0.0f);
        // Red was given as 200 to 100 and is drawn between 100 and 200.
        EXPECT_GE(c[0], 100.0f / 255.0f);
        EXPECT_LE(c[0], 200.0f / 255.0f);
        // Both ends of green are 0, so the draw has no room to vary.
        EXPECT_EQ(c[1], 0.0f);
        EXPECT_GE(c[2], 0.2f);
        EXPECT_LE(c[2], 0.4f);
        // Both ends of alpha are 300, and the result still stops at 1.
        EXPECT_EQ(c[3], 1.0f);
    }
}

// ---- per-particle kinds -----------------------------------------------------------

TEST_F(ParticleAffectorTest, ColourFadeSnapsPastTheThresholdEasesBeforeAndSnapsAtLifetimeZero) {
    Emitter& emitter = NewEmitter();
    ParticleAffector& fade = ParticleTestWorld::Add(emitter, ColourFade::kID);
    // The four target channels together are opaque green, while the particles start out white.
    fade.Write<uint16_t>(ColourFade::kTarget, 0);
    fade.Write<uint16_t>(ColourFade::kTarget + 2, 255);
    fade.Write<uint16_t>(ColourFade::kTarget + 4, 0);
    fade.Write<uint16_t>(ColourFade::kTarget + 6, 255);
    fade.Write<float>(ColourFade::kThreshold, 0.5f);
    // The third particle has no lifetime, so the share of life left cannot be worked out by
    // division.
    const float lifetimes[3] = {4.0f, 4.0f, 0.0f};
    for (float life : lifetimes) {
        emitter.GetSpawnDefaults().mfLifetime = life;
        emitter.SpawnParticleGlobal();
    }
    emitter.GetLifetime()[0] = 3.0f; // 0.75 of its life left: f = 0.25
    emitter.GetLifetime()[1] = 2.0f; // exactly half: snaps
    fade.Update(emitter, 0.5f);
    const AutoArray<Math::Vector4>& colours = emitter.GetColour();
    // One easing step is the distance to the target times dt times f. Red goes from 1 towards 0 by
    // 1 * 0.5 * 0.25, which leaves 0.875.
    EXPECT_FLOAT_EQ(colours[0][0], 1.0f - 1.0f * 0.5f * 0.25f);
    // Green starts at its target, so the distance is zero and it stays.
    EXPECT_FLOAT_EQ(colours[0][1], 1.0f);
    // The threshold itself counts as passed: 2 of 4 seconds is exactly 0.5.
    EXPECT_EQ(colours[1], Math::Vector4(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(colours[2], Math::Vector4(0.0f, 1.0f, 0.0f, 1.0f));
}

TEST_F(ParticleAffectorTest, SizeOverTimeNeverMakesASizeNegative) {
    Emitter& emitter = NewEmitter();
    ParticleAffector& size = ParticleTestWorld::Add(emitter, SizeOverTime::kID);
    size.Write<float>(SizeOverTime::kWidthChange, -50.0f);
    size.Write<float>(SizeOverTime::kHeightChange, 20.0f);
    emitter.GetSpawnDefaults().mSize = Math::Vector2(30.0f, 10.0f);
    emitter.SpawnParticleGlobal();
    size.Update(emitter, 0.5f);
    // 30 - 50 * 0.5 is 5, while the height grows from 10 to 20 in the same step.
    EXPECT_FLOAT_EQ(emitter.GetSize()[0].x, 5.0f);
    EXPECT_FLOAT_EQ(emitter.GetSize()[0].y, 20.0f);
    size.Update(emitter, 0.5f);
    // Another 25 would bring the width to -20; it stops at 0.
    EXPECT_FLOAT_EQ(emitter.GetSize()[0].x, 0.0f);
}

TEST_F(ParticleAffectorTest, PointForceSetsTheAccelerationOfParticlesWithinItsRadius) {
    for (uint8_t flag : {uint8_t(PointForce::eFlag_Attract), uint8_t(PointForce::eFlag_Repel)}) {
        SCOPED_TRACE(int(flag));
        Emitter& emitter = NewEmitter(100.0f, 0.0f);
        ParticleAffector& force = ParticleTestWorld::Add(emitter, PointForce::kID);
        force.Write<uint16_t>(PointForce::kStrength, 30);
        force.Write<uint16_t>(PointForce::kRadius, 50);
        // The offset is added to the owner's position (100, 0), which puts the point at (100, 10).
        force.Write<float>(PointForce::kOffsetY, 10.0f);
        force.SetFlags(flag);
        // 40, 60 and 0 units from the point, against a radius of 50.
        const Math::Vector3 starts[3] = {{100.0f, 50.0f, 0.0f}, {100.0f, 70.0f, 0.0f}, {100.0f, 10.0f, 0.0f}};
        // Three different values, so that an acceleration left alone can be told from one that was
        // set.
        emitter.GetSpawnDefaults().mAcceleration = Math::Vector3(1.0f, 2.0f, 3.0f);
        for (const Math::Vector3& p : starts) {
            emitter.GetSpawnDefaults().mPosition = p;
            emitter.SpawnParticleGlobal();
        }
        FixedStep(emitter, 0.02f);
        const float sign = flag == PointForce::eFlag_Attract ? -1.0f : 1.0f;
        // The acceleration is replaced, not added to: y loses its 2 and x its 1. The full strength
        // applies at 40 of 50 units, so it does not fall off with distance.
        EXPECT_FLOAT_EQ(emitter.GetAcceleration()[0].y, sign * 30.0f); // 40 units from (100, 10)
        EXPECT_FLOAT_EQ(emitter.GetAcceleration()[0].x, 0.0f);
        EXPECT_EQ(emitter.GetAcceleration()[1], Math::Vector3(1.0f, 2.0f, 3.0f)); // 60: outside
        // At the point itself there is no direction to push in, and normalising a zero vector
        // would divide by zero, so the particle is left as it was.
        EXPECT_EQ(emitter.GetAcceleration()[2], Math::Vector3(1.0f, 2.0f, 3.0f)); // at the point itself
        EXPECT_FLOAT_EQ(force.Read<float>(PointForce::kPhaseTime), 0.02f);
    }
}

TEST_F(ParticleAffectorTest, DistanceEmissionSpawnsOneGroupPerSpacingAlongThePath) {
    Emitter& emitter = NewEmitter(0.0f, 0.0f);
    ParticleAffector& distance = ParticleTestWorld::Add(emitter, DistanceEmission::kID);
    distance.Write<uint16_t>(DistanceEmission::kCountPerPoint, 2);
    distance.Write<float>(DistanceEmission::kSpacing, 10.0f);
    // Spawning at path points needs other positions than this one; the check further down makes
    // sure the template has it back afterwards.
    emitter.GetSpawnDefaults().mPosition = Math::Vector3(7.0f, 7.0f, 7.0f);
    // The stored last position starts as zero bytes, which matches an owner at the origin, so no
    // distance has been covered.
    FixedStep(emitter, 0.02f); // from (0, 0) to (0, 0): nothing
    EXPECT_EQ(emitter.GetSpawnCount(), 0u);
    mpComponent->GetOwner()->GetTransform().SetPosition(15.0f, 20.0f, 4.0f); // 25 units away
    FixedStep(emitter, 0.02f);
    // 25 units hold two whole spacings of 10, giving two points with two particles each.
    ASSERT_EQ(emitter.GetSpawnCount(), 4u);
    // The first group lies at the start of the path. Its z is the owner's, since only x and y are
    // followed.
    EXPECT_EQ(emitter.GetPosition()[0], Math::Vector3(0.0f, 0.0f, 4.0f));
    EXPECT_EQ(emitter.GetPosition()[1], Math::Vector3(0.0f, 0.0f, 4.0f));
    // The path direction is (15, 20) / 25 = (0.6, 0.8), so ten units along it is (6, 8).
    EXPECT_NEAR(emitter.GetPosition()[2].x, 6.0f, 1e-5f);
    EXPECT_NEAR(emitter.GetPosition()[2].y, 8.0f, 1e-5f);
    EXPECT_EQ(emitter.GetSpawnDefaults().mPosition, Math::Vector3(7.0f, 7.0f, 7.0f));
    // The owner's own position is stored, not that of the last group.
    EXPECT_EQ(distance.Read<float>(DistanceEmission::kLastX), 15.0f);
    // Stopped: the owner's moves are only followed.
    emitter.StopEmission();
    mpComponent->GetOwner()->GetTransform().SetPosition(100.0f, 20.0f, 4.0f);
    FixedStep(emitter, 0.02f);
    EXPECT_EQ(emitter.GetSpawnCount(), 4u);
    // The position is still followed while stopped, so starting again does not fill the 85 units
    // moved in the meantime.
    EXPECT_EQ(distance.Read<float>(DistanceEmission::kLastX), 100.0f);
}

TEST_F(ParticleAffectorTest, DistanceEmissionFromAFarStoredPositionStopsAtTheMaximum) {
    Emitter& emitter = NewEmitter(0.0f, 0.0f, 50);
    ParticleAffector& distance = ParticleTestWorld::Add(emitter, DistanceEmission::kID);
    distance.Write<uint16_t>(DistanceEmission::kCountPerPoint, 1);
    distance.Write<float>(DistanceEmission::kSpacing, 0.5f);
    // At a spacing of 0.5 this is a path of about 6e37 points, and the square of the distance is
    // too large for a float. The step has to end when the 50 particles are reached.
    distance.Write<float>(DistanceEmission::kLastX, 3e37f);
    FixedStep(emitter, 0.02f);
    EXPECT_EQ(emitter.GetSpawnCount(), 50u);
}

TEST_F(ParticleAffectorTest, CircleCollisionReflectsParticlesEnteringTheCircle) {
    Emitter& emitter = NewEmitter(0.0f, 0.0f);
    ParticleAffector& circle = ParticleTestWorld::Add(emitter, CircleCollision::kID);
    circle.Write<uint16_t>(CircleCollision::kRadius, 10);
    circle.SetFlags(CircleCollision::eFlag_Enabled);
    // At 100 units per second a step of 0.02 covers 2 units, from -11 to -9, which is inside the
    // radius of 10.
    emitter.GetSpawnDefaults().mPosition = Math::Vector3(-11.0f, 0.0f, 0.0f);
    emitter.GetSpawnDefaults().mVelocity = Math::Vector3(100.0f, 0.0f, 0.0f);
    emitter.SpawnParticleGlobal(); // heading into the circle
    emitter.GetSpawnDefaults().mPosition = Math::Vector3(-30.0f, 0.0f, 0.0f);
    emitter.SpawnParticleGlobal(); // still far after the step
    FixedStep(emitter, 0.02f);
    // The particle is put on the circle's edge, and its velocity is turned back at the same speed.
    EXPECT_NEAR(emitter.GetPosition()[0].x, -10.0f, 1e-4f);
    EXPECT_NEAR(emitter.GetVelocity()[0].x, -100.0f, 1e-3f);
    // One step would only take it to -28, so it is not touched. It also stays at -30, as the
    // affector does not carry out the motion itself.
    EXPECT_EQ(emitter.GetPosition()[1].x, -30.0f);
    EXPECT_EQ(emitter.GetVelocity()[1].x, 100.0f);
}

TEST_F(ParticleAffectorTest, CircleCollisionIsSkippedAtFiveThousandParticles) {
    Emitter& emitter = NewEmitter(0.0f, 0.0f);
    ParticleAffector& circle = ParticleTestWorld::Add(emitter, CircleCollision::kID);
    circle.Write<uint16_t>(CircleCollision::kRadius, 10);
    circle.SetFlags(CircleCollision::eFlag_Enabled);
    emitter.GetSpawnDefaults().mPosition = Math::Vector3(-11.0f, 0.0f, 0.0f);
    emitter.GetSpawnDefaults().mVelocity = Math::Vector3(100.0f, 0.0f, 0.0f);
    // One below the limit, where the collision still works.
    for (int i = 0; i < 4999; ++i) emitter.SpawnParticleGlobal();
    FixedStep(emitter, 0.02f);
    EXPECT_NEAR(emitter.GetVelocity()[0].x, -100.0f, 1e-3f);
    // Puts particle 0 back on its collision course, so that the particle count is the only thing
    // that differs in the second step.
    emitter.GetVelocity()[0] = Math::Vector3(100.0f, 0.0f, 0.0f);
    emitter.GetPosition()[0] = Math::Vector3(-11.0f, 0.0f, 0.0f);
    emitter.SpawnParticleGlobal();
    ASSERT_EQ(emitter.GetSpawnCount(), 5000u);
    FixedStep(emitter, 0.02f);
    // At 5000 the whole step is skipped, including particle 0, which would have been reflected
    // with one particle fewer.
    EXPECT_EQ(emitter.GetVelocity()[0].x, 100.0f);
    EXPECT_EQ(emitter.GetPosition()[0].x, -11.0f);
}

TEST_F(ParticleAffectorTest, StopZoneStopsParticlesInsideIncludingTheEdges) {
    Emitter& emitter = NewEmitter(10.0f, 0.0f);
    ParticleAffector& zone = ParticleTestWorld::Add(emitter, StopZone::kID);
    // The owner stands at x = 10, so the zone is centred on 15 and its width of 10 spans 10 to 20.
    zone.Write<float>(StopZone::kOffsetX, 5.0f);
    zone.Write<float>(StopZone::kWidth, 10.0f);
    zone.Write<float>(StopZone::kHeight, 4.0f);
    const float xs[4] = {15.0f, 20.0f, 10.0f, 20.5f}; // centre, right edge, left edge, outside
    emitter.GetSpawnDefaults().mVelocity = Math::Vector3(1.0f, 1.0f, 0.0f);
    emitter.GetSpawnDefaults().mAcceleration = Math::Vector3(0.0f, -9.0f, 0.0f);
    for (float x : xs) {
        // The height of 4 reaches from -2 to 2, so y = 2 puts every particle on the upper edge as
        // well.
        emitter.GetSpawnDefaults().mPosition = Math::Vector3(x, 2.0f, 0.0f);
        emitter.SpawnParticleGlobal();
    }
    FixedStep(emitter, 0.02f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(emitter.GetVelocity()[i], Math::Vector3(0.0f, 0.0f, 0.0f));
        // The acceleration is cleared too; otherwise it would set the stopped particle moving
        // again.
        EXPECT_EQ(emitter.GetAcceleration()[i], Math::Vector3(0.0f, 0.0f, 0.0f));
    }
    EXPECT_EQ(emitter.GetVelocity()[3], Math::Vector3(1.0f, 1.0f, 0.0f));
}

TEST_F(ParticleAffectorTest, OwnerBasedKindsSkipAnEmitterWhoseComponentHasNoObject) {
    ParticleEmitter loose;
    // The emitter is given its component by hand. That component belongs to no game object, so
    // there is no transform to find.
    Emitter& emitter = loose.GetEmitters().EmplaceBack(&loose);
    emitter.Init();
    EXPECT_EQ(emitter.GetOwnerTransform(), nullptr);
    ParticleAffector& force = ParticleTestWorld::Add(emitter, PointForce::kID);
    // The values here and below are chosen so that each kind would visibly act if it took the
    // origin in place of the missing owner: the particle at (5, 0) lies within both radii.
    force.Write<uint16_t>(PointForce::kRadius, 1000);
    force.Write<uint16_t>(PointForce::kStrength, 10);
    force.SetFlags(PointForce::eFlag_Attract);
    ParticleAffector& distance = ParticleTestWorld::Add(emitter, DistanceEmission::kID);
    distance.Write<uint16_t>(DistanceEmission::kCountPerPoint, 1);
    distance.Write<float>(DistanceEmission::kSpacing, 1.0f);
    // Measured from the origin, this would be a path of 50 units and would spawn particles.
    distance.Write<float>(DistanceEmission::kLastX, 50.0f);
    ParticleAffector& circle = ParticleTestWorld::Add(emitter, CircleCollision::kID);
    circle.Write<uint16_t>(CircleCollision::kRadius, 1000);
    circle.SetFlags(CircleCollision::eFlag_Enabled);
    // The height stays 0, but the particle has y = 0 and edges count as inside, so a zone at the
    // origin would stop it.
    ParticleTestWorld::Add(emitter, StopZone::kID).Write<float>(StopZone::kWidth, 1000.0f);
    emitter.GetSpawnDefaults().mPosition = Math::Vector3(5.0f, 0.0f, 0.0f);
    emitter.GetSpawnDefaults().mVelocity = Math::Vector3(1.0f, 0.0f, 0.0f);
    emitter.SpawnParticle(); // spawned at the template position, as there is no matrix
    FixedStep(emitter, 0.02f);
    // Only the particle spawned by hand: distance emission added none.
    EXPECT_EQ(emitter.GetSpawnCount(), 1u);
    EXPECT_EQ(emitter.GetPosition()[0], Math::Vector3(5.0f, 0.0f, 0.0f));
    // Still moving as it was spawned, so neither the circle nor the stop zone has changed it.
    EXPECT_EQ(emitter.GetVelocity()[0], Math::Vector3(1.0f, 0.0f, 0.0f));
    // The point force would have set a nonzero value here.
    EXPECT_EQ(emitter.GetAcceleration()[0], Math::Vector3(0.0f, 0.0f, 0.0f));
}
