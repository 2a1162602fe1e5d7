// Emitter: structure-of-arrays storage, spawning through the owner's matrix, the
// swap-remove kill, the plain and trail fixed steps, copies, and the "Emitter"
// block with its affector lists (round trips, bounded numbers, damaged lists).
#include <gtest/gtest.h>
#include <lodepng.h>

#include <string>
#include <vector>

#include "graphics/particles/Emitter.h"
#include "graphics/particles/ParticleAffector.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/particles/SpawnLifetime.h"
#include "graphics/ParticleTestWorld.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"

using Quorvane::Emitter;
using Quorvane::ParticleAffector;
using Quorvane::ParticleEmitter;
using Quorvane::TextSerialiser;
using QuorvaneTest::ParticleTestWorld;

namespace {

// Kept at file scope because the logger is given a plain function pointer, which can't carry a
// reference to the fixture. Tests count its entries to see how many problems a read reported.
std::vector<std::string> gLog;
void CaptureLog(const std::string& text) { gLog.push_back(text); }

class EmitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Messages from an earlier test would spoil the counts, so the log is emptied before the
        // capture is installed.
        gLog.clear();
        Quorvane::LoggerSystem::GetInstance()->SetOutput(&CaptureLog);
    }

    // The emitter's blocks as Serialise writes them.
    std::string Written(const Emitter& emitter) {
        const std::string path = (mWorld.Dir().Path() / "Written.txt").string();
        {
            // The inner scope ends the serialiser's life before the file is read back, so its
            // output is complete by then.
            TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Write);
            emitter.Serialise(serial);
        }
        return mWorld.Read("Written.txt");
    }
    // Reads the text into the emitter.
    void ReadInto(Emitter& emitter, const std::string& text) {
        // Uses a different file name from Written, so a test can read a text and write the emitter
        // out again without one overwriting the other.
        const std::string path = mWorld.Write("Read.txt", text);
        TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Read);
        emitter.Unserialise(serial);
    }

    // The test framework builds a new fixture for each test, so components and files made through
    // this world aren't shared between tests.
    ParticleTestWorld mWorld;
};

// The blocks of a default emitter with the given list blocks after it.
std::string EmitterText(const std::string& values, const std::string& lists) {
    return "[START_Emitter]\n" + values + "\n[END_Emitter]\n" + lists;
}
// A list block holds a count and then that many ids, each followed by a comma. With a count of 0,
// no affector block comes after it.
const std::string kEmptyLists =
    "[START_Spawn affectors]\n0,\n[END_Spawn affectors]\n"
    "[START_Update affectors]\n0,\n[END_Update affectors]\n"
    "[START_Fixed Update affectors]\n0,\n[END_Fixed Update affectors]\n";

// Spawns one particle at a world position with attributes derived from tag.
void SpawnTagged(Emitter& emitter, float tag) {
    // This is a reference to the emitter's own template, so the tagged values stay in it after the
    // call and later spawns start from them. The global spawn keeps the position exactly as
    // tagged, whatever the owner's matrix is.
    Quorvane::GfxParticle& t = emitter.GetSpawnDefaults();
    t.mPosition = Math::Vector3(tag, tag + 0.5f, 0.0f);
    t.mColour = Math::Vector4(tag, 0.0f, 0.0f, 1.0f);
    t.mSize = Math::Vector2(tag, tag);
    t.mVelocity = Math::Vector3(0.0f, tag, 0.0f);
    t.mfLifetime = tag;
    t.mfRotation = tag;
    emitter.SpawnParticleGlobal();
}

} // namespace

TEST_F(EmitterTest, PlainFixedStepIsSemiImplicitEuler) {
    Emitter& emitter = ParticleTestWorld::AddEmitter(mWorld.MakeComponent());
    // The template is copied when a particle is spawned, so the accelerations must be set before
    // the spawn to reach it.
    emitter.GetSpawnDefaults().mAcceleration = Math::Vector3(0.0f, -10.0f, 0.0f);
    emitter.GetSpawnDefaults().mfRotationalAcceleration = 2.0f;
    emitter.SpawnParticleGlobal();
    emitter.FixedUpdate(0.02f);
    // Velocity is updated first and the new value moves the particle: -10 * 0.02 = -0.2, then -0.2
    // * 0.02 = -0.004. With the old velocity the position would still be 0 after this step.
    // Rotation goes the same way: 2 * 0.02 = 0.04, then 0.04 * 0.02 = 0.0008.
    EXPECT_FLOAT_EQ(emitter.GetVelocity()[0].y, -0.2f);
    EXPECT_FLOAT_EQ(emitter.GetPosition()[0].y, -0.004f);
    EXPECT_FLOAT_EQ(emitter.GetRotationalVelocity()[0], 0.04f);
    EXPECT_FLOAT_EQ(emitter.GetRotation()[0], 0.0008f);
    EXPECT_TRUE(emitter.ArePositionsChanged());
}

TEST_F(EmitterTest, TrailPointsShiftOnTheSecondStepAndPointOneFollowsTheHead) {
    Emitter& emitter = ParticleTestWorld::AddEmitter(mWorld.MakeComponent(), 100, Emitter::kTrailStride);
    ASSERT_TRUE(emitter.IsTrail());
    EXPECT_EQ(emitter.GetDrawMode(), Emitter::kModeLineStripAdjacency);
    EXPECT_EQ(std::string(emitter.GetShaderName().c_str()), "Def Trail Particle");
    emitter.GetSpawnDefaults().mVelocity = Math::Vector3(10.0f, 0.0f, 0.0f);
    emitter.SpawnParticleGlobal();
    // One trail particle takes 32 consecutive positions, with the head at index 0. The indexing
    // below relies on this size.
    ASSERT_EQ(emitter.GetPosition().size(), 32u);
    // The pointer is kept across both steps, which works because a step changes the points in
    // place and spawns nothing.
    const Math::Vector3* points = emitter.GetPosition().begin();

    emitter.FixedUpdate(0.02f);
    EXPECT_FLOAT_EQ(points[0].x, 0.2f);
    // Point one is set to the head after the head has moved, so the two are equal after every
    // step, with or without a shift.
    EXPECT_EQ(points[1], points[0]);
    EXPECT_FLOAT_EQ(points[2].x, 0.0f); // no shift yet: timer 0.02
    // A trail uses its rotation value as the shift timer. It stands at 0.02 here, and the next
    // step brings it to 0.04, enough for a shift.
    EXPECT_FLOAT_EQ(emitter.GetRotation()[0], 0.02f);

    emitter.FixedUpdate(0.02f);
    EXPECT_FLOAT_EQ(points[0].x, 0.4f);
    EXPECT_EQ(points[1], points[0]);
    EXPECT_FLOAT_EQ(points[2].x, 0.2f); // the head of the step before
    EXPECT_FLOAT_EQ(points[3].x, 0.0f);
    // The shift takes 0.03125, which is 1/32, off the timer and keeps the rest: 0.04 - 0.03125 =
    // 0.00875. Resetting it to zero would lose that remainder and slow the trail down.
    EXPECT_NEAR(emitter.GetRotation()[0], 0.00875f, 1e-6f);
}

TEST_F(EmitterTest, KillingIndexTwoOfFiveMovesTheLastParticleIntoIt) {
    // Positions hold stride entries per particle while the other arrays hold one, so the kill has
    // to move a whole run of points. Stride 1 covers the plain case and 4 the trail case.
    for (int stride : {1, 4}) {
        SCOPED_TRACE(stride);
        Emitter& emitter = ParticleTestWorld::AddEmitter(mWorld.MakeComponent(), 100, stride);
        for (int i = 0; i < 5; ++i) SpawnTagged(emitter, static_cast<float>(i));
        // Give particle 4 distinct trail points, to see their order kept.
        for (int k = 0; k < stride; ++k) emitter.GetPosition()[4 * stride + k] = Math::Vector3(40.0f + k, 0.0f, 0.0f);
        // The last particle, 4, is copied over slot 2 and the count drops to 4; slots 0, 1 and 3
        // stay as they were. Order is not kept, and a loop that kills while walking forward must
        // look at the same index again, as it now holds a particle not yet visited.
        emitter.KillParticle(2);
        ASSERT_EQ(emitter.GetSpawnCount(), 4u);
        EXPECT_EQ(emitter.GetPosition().size(), 4u * stride);
        EXPECT_FLOAT_EQ(emitter.GetColour()[2][0], 4.0f);
        EXPECT_FLOAT_EQ(emitter.GetSize()[2].x, 4.0f);
        EXPECT_FLOAT_EQ(emitter.GetVelocity()[2].y, 4.0f);
        EXPECT_FLOAT_EQ(emitter.GetLifetime()[2], 4.0f);
        // The initial lifetime is a separate array filled from the same template value at spawn,
        // so it must move along with the remaining lifetime.
        EXPECT_FLOAT_EQ(emitter.GetInitialLifetime()[2], 4.0f);
        EXPECT_FLOAT_EQ(emitter.GetRotation()[2], 4.0f);
        for (int k = 0; k < stride; ++k) EXPECT_FLOAT_EQ(emitter.GetPosition()[2 * stride + k].x, 40.0f + k);
        // The neighbour after the killed slot must stay in place; a kill that shifted everything
        // down would put tag 4 here.
        EXPECT_FLOAT_EQ(emitter.GetColour()[3][0], 3.0f);
        EXPECT_FLOAT_EQ(emitter.GetPosition()[3 * stride].x, 3.0f);
        // SpawnTagged sets none of these attributes, so only their sizes are checked. Every array
        // must shrink together, or one index would stop meaning the same particle in all of them.
        for (uint64_t size : {emitter.GetRotationalVelocity().size(), emitter.GetRotationalAcceleration().size(),
                              emitter.GetUV().size(), emitter.GetAcceleration().size()})
            EXPECT_EQ(size, 4u);
    }
}

TEST_F(EmitterTest, SpawnTakesTheTemplateThroughTheOwnersMatrixAndGlobalSpawnDoesNot) {
    Emitter& emitter = ParticleTestWorld::AddEmitter(mWorld.MakeComponent(10.0f, 20.0f, 0.0f));
    emitter.GetSpawnDefaults().mPosition = Math::Vector3(1.0f, 2.0f, 0.0f);
    emitter.SpawnParticle();
    emitter.SpawnParticleGlobal();
    // The owner stands at (10, 20, 0), so the template's (1, 2, 0) becomes (11, 22, 0). The global
    // spawn below takes (1, 2, 0) as a world position already.
    EXPECT_EQ(emitter.GetPosition()[0], Math::Vector3(11.0f, 22.0f, 0.0f));
    EXPECT_EQ(emitter.GetPosition()[1], Math::Vector3(1.0f, 2.0f, 0.0f));
    // Both copy the rest of the template.
    EXPECT_FLOAT_EQ(emitter.GetSize()[0].x, 100.0f);
    EXPECT_FLOAT_EQ(emitter.GetLifetime()[1], -1.0f);
    EXPECT_EQ(emitter.GetUV()[0][2], 1.0f);
}

TEST_F(EmitterTest, SpawningStopsAtTheMaximumWithoutReallocating) {
    for (uint64_t max : {0ull, 1ull, 64ull}) {
        SCOPED_TRACE(max);
        Emitter& emitter = ParticleTestWorld::AddEmitter(mWorld.MakeComponent(), max, 3);
        // Both addresses are taken before the first spawn. If they still hold once the emitter is
        // full, the storage was reserved up front for max particles, including three positions for
        // each.
        const Math::Vector3* positions = emitter.GetPosition().begin();
        const float* lifetimes = emitter.GetLifetime().begin();
        // Five spawns more than fit: the surplus ones must be ignored rather than grow the arrays
        // or overwrite live particles.
        for (uint64_t i = 0; i < max + 5; ++i) emitter.SpawnParticle();
        EXPECT_EQ(emitter.GetSpawnCount(), max);
        EXPECT_EQ(emitter.GetColour().size(), max);
        // With no room for a particle the addresses prove nothing, so only the counts are checked.
        if (max == 0) continue;
        EXPECT_EQ(emitter.GetPosition().begin(), positions);
        EXPECT_EQ(emitter.GetLifetime().begin(), lifetimes);
    }
}

TEST_F(EmitterTest, InitDropsLiveParticlesAndStoppingEmissionKeepsThem) {
    Emitter& emitter = ParticleTestWorld::AddEmitter(mWorld.MakeComponent());
    for (int i = 0; i < 3; ++i) emitter.SpawnParticle();
    emitter.StopEmission();
    // Alive means that the emitter is emitting, not that it has particles: the three spawned ones
    // are still there.
    EXPECT_FALSE(emitter.IsAlive());
    EXPECT_EQ(emitter.GetSpawnCount(), 3u);
    emitter.Init();
    EXPECT_EQ(emitter.GetSpawnCount(), 0u);
    EXPECT_TRUE(emitter.GetPosition().IsEmpty());
    // With no positions left there is nothing to send to the graphics card, so Init also leaves
    // the changed flag down.
    EXPECT_FALSE(emitter.ArePositionsChanged());
}

TEST_F(EmitterTest, CopyKeepsSettingsAndListsButNoParticles) {
    ParticleEmitter& component = mWorld.MakeComponent();
    Emitter& source = ParticleTestWorld::AddEmitter(component, 50, 8);
    ParticleTestWorld::Add(source, Quorvane::SpawnLifetime::kID);
    // Kind 0 ends up in the update list, so both the spawn and the update list have an entry to
    // copy.
    ParticleTestWorld::Add(source, 0);
    source.StopEmission();
    // Gives the source a live particle, so that a count of zero in the copy shows that particles
    // are left behind.
    source.SpawnParticle();
    const Emitter copy(source);
    EXPECT_TRUE(copy.IsTrail());
    EXPECT_EQ(copy.GetStride(), 8);
    EXPECT_FALSE(copy.IsAlive());
    EXPECT_EQ(copy.GetOwner(), nullptr);
    EXPECT_EQ(copy.GetSpawnCount(), 0u);
    // The maximum is not carried over: the source has 50, yet the copy falls back to the default.
    // Code that needs the same limit has to set it again on the copy.
    EXPECT_EQ(copy.GetMaxParticles(), Emitter::kDefaultMaxParticles);
    // The list getters are called on a non-const emitter. The copy itself is const, so the lists
    // may only be read through this reference.
    Emitter& c = const_cast<Emitter&>(copy);
    ASSERT_EQ(c.GetSpawnAffectors().size(), 1u);
    EXPECT_EQ(c.GetSpawnAffectors()[0].GetID(), 2);
    ASSERT_EQ(c.GetUpdateAffectors().size(), 1u);
    EXPECT_EQ(std::string(copy.GetShaderName().c_str()), "Def Trail Particle");
}

TEST_F(EmitterTest, HeadlessEmittersMakeNoGLObjects) {
    // The rest of the test means something only without a GL context, so it stops here if there is
    // one.
    ASSERT_FALSE(Emitter::HasGLContext());
    Emitter& emitter = ParticleTestWorld::AddEmitter(mWorld.MakeComponent());
    emitter.SpawnParticle();
    emitter.UploadBuffers(); // nothing to upload to
    EXPECT_FALSE(emitter.HasGLObjects());
    // The upload left the flag up because nothing was sent, so the positions still count as
    // waiting.
    EXPECT_TRUE(emitter.ArePositionsChanged());
}

// ---- the "Emitter" block ----------------------------------------------------------

TEST_F(EmitterTest, DefaultEmitterWritesTheDefaultNames) {
    const Emitter emitter(nullptr);
    // The first number is the maximum, the second the alive flag and the last the stride. An
    // emitter without an owner can be written, and all three list blocks appear even when they are
    // empty.
    EXPECT_EQ(Written(emitter),
              EmitterText("\"Default Particle\",\"EditorStartup.png\",10000,1,0,1,", kEmptyLists));
}

TEST_F(EmitterTest, SpawnLifetimeOfOneToTwoIsStoredAsItsFloatBits) {
    Emitter emitter(nullptr);
    ParticleAffector& lifetime = ParticleTestWorld::Add(emitter, Quorvane::SpawnLifetime::kID);
    lifetime.Write<float>(Quorvane::SpawnLifetime::kMinimum, 1.0f);
    lifetime.Write<float>(Quorvane::SpawnLifetime::kMaximum, 2.0f);
    const std::string text = Written(emitter);
    // Affector data is written as whole integers, two of 64 bits and one of 32. The bits of 1.0f
    // are 1065353216 and fill the upper half of the first integer: 1065353216 * 2^32 =
    // 4575657221408423936. The bits of 2.0f are 1073741824 and start the second. Integers keep a
    // float exact where decimal text might round it.
    EXPECT_NE(text.find("[START_Spawn affectors]\n1,2,\n[END_Spawn affectors]\n"
                        "[START_Affector]\n4575657221408423936,1073741824,0,\n[END_Affector]\n"),
              std::string::npos)
        << text;
    Emitter back(nullptr);
    ReadInto(back, text);
    ASSERT_EQ(back.GetSpawnAffectors().size(), 1u);
    EXPECT_EQ(back.GetSpawnAffectors()[0].Read<float>(Quorvane::SpawnLifetime::kMinimum), 1.0f);
    EXPECT_EQ(back.GetSpawnAffectors()[0].Read<float>(Quorvane::SpawnLifetime::kMaximum), 2.0f);
}

TEST_F(EmitterTest, BlocksWithAffectorsInEveryListRoundTripByteForByte) {
    // The ids are out of numeric order, and one block has every bit set. Order must therefore be
    // kept, and the integers need their full unsigned range; a signed 64-bit read could not hold
    // 13835058055282163712.
    const std::string text = EmitterText(
        "\"Def Trail Particle\",\"EditorStartup.png\",250,0,11,16,",
        "[START_Spawn affectors]\n3,2,3,1,\n[END_Spawn affectors]\n"
        "[START_Affector]\n4575657221408423936,1073741824,0,\n[END_Affector]\n"
        "[START_Affector]\n71777214294589695,71777214294589695,1,\n[END_Affector]\n"
        "[START_Affector]\n1310720,655360,6,\n[END_Affector]\n"
        "[START_Update affectors]\n3,0,4,8,\n[END_Update affectors]\n"
        "[START_Affector]\n4539628424389459968,1065353216,3,\n[END_Affector]\n"
        "[START_Affector]\n18446744073709551615,18446744073709551615,4294967295,\n[END_Affector]\n"
        "[START_Affector]\n13835058055282163712,0,0,\n[END_Affector]\n"
        "[START_Fixed Update affectors]\n2,15,13,\n[END_Fixed Update affectors]\n"
        "[START_Affector]\n0,4666723172467343360,0,\n[END_Affector]\n"
        "[START_Affector]\n2684354570,0,0,\n[END_Affector]\n");
    Emitter emitter(nullptr);
    ReadInto(emitter, text);
    EXPECT_TRUE(emitter.IsTrail());
    EXPECT_FALSE(emitter.IsAlive());
    EXPECT_EQ(emitter.GetMaxParticles(), 250u);
    EXPECT_EQ(emitter.GetSpawnAffectors().size(), 3u);
    EXPECT_EQ(emitter.GetUpdateAffectors().size(), 3u);
    EXPECT_EQ(emitter.GetFixedUpdateAffectors().size(), 2u);
    EXPECT_EQ(Written(emitter), text);
    // Every id and number here is acceptable, so reading must not report anything.
    EXPECT_TRUE(gLog.empty());
}

struct BoundedCase {
    // The inputs are text because they are pasted into the block as they stand, including values
    // too large for an int.
    const char* mMax;
    const char* mStride;
    uint64_t mnMax;
    int mnStride;
};

TEST_F(EmitterTest, NumbersFromTheBlockAreBounded) {
    // The maximum is held to 0 to 1000000 and the stride to 1 to 64. A second limit covers the two
    // together: 1000000 particles at stride 64 come down to 62500, which makes 4000000 points in
    // all.
    const BoundedCase cases[] = {
        {"10000", "1", 10000, 1},       {"10000", "32", 10000, 32},    {"-1", "1", 0, 1},
        {"-2147483648", "1", 0, 1},     {"2000000", "1", 1000000, 1},  {"3000000000", "1", 1000000, 1},
        {"1000", "0", 1000, 1},         {"1000", "-7", 1000, 1},       {"1000", "65", 1000, 64},
        {"1000000", "64", 62500, 64},   {"0", "1", 0, 1},
    };
    for (const BoundedCase& c : cases) {
        SCOPED_TRACE(std::string(c.mMax) + " " + c.mStride);
        // SetUp ran only once for the whole table, so the log must be emptied for each row.
        gLog.clear();
        Emitter emitter(nullptr);
        ReadInto(emitter, EmitterText(std::string("\"Default Particle\",\"EditorStartup.png\",") + c.mMax + ",1,0," +
                                          c.mStride + ",",
                                      kEmptyLists));
        EXPECT_EQ(emitter.GetMaxParticles(), c.mnMax);
        EXPECT_EQ(emitter.GetStride(), c.mnStride);
        EXPECT_EQ(emitter.IsTrail(), c.mnStride > 1);
        // A row counts as changed when the emitter's values differ from the written ones, and the
        // log must have an entry in exactly those rows. The maximum is parsed as long long because
        // 3000000000 doesn't fit in an int.
        const bool changed = c.mnMax != static_cast<uint64_t>(std::stoll(c.mMax)) || c.mnStride != std::stoi(c.mStride);
        EXPECT_EQ(!gLog.empty(), changed);
    }
}

TEST_F(EmitterTest, EveryListedIdConsumesExactlyOneAffectorBlock) {
    // 16 and 99 are no kind, the second 2 is listed twice, 7 follows them: its own
    // block must still reach it. 4 (an update kind) in the spawn block joins the
    // update list.
    const std::string text = EmitterText(
        "\"Default Particle\",\"EditorStartup.png\",100,1,0,1,",
        "[START_Spawn affectors]\n6,2,16,2,99,4,7,\n[END_Spawn affectors]\n"
        "[START_Affector]\n4575657221408423936,1073741824,0,\n[END_Affector]\n"
        "[START_Affector]\n11,11,11,\n[END_Affector]\n"
        "[START_Affector]\n22,22,22,\n[END_Affector]\n"
        "[START_Affector]\n33,33,33,\n[END_Affector]\n"
        "[START_Affector]\n44,44,44,\n[END_Affector]\n"
        "[START_Affector]\n77,77,77,\n[END_Affector]\n"
        "[START_Update affectors]\n1,8,\n[END_Update affectors]\n"
        "[START_Affector]\n88,88,88,\n[END_Affector]\n"
        "[START_Fixed Update affectors]\n0,\n[END_Fixed Update affectors]\n");
    Emitter emitter(nullptr);
    ReadInto(emitter, text);
    auto& spawn = emitter.GetSpawnAffectors();
    auto& update = emitter.GetUpdateAffectors();
    ASSERT_EQ(spawn.size(), 2u);
    EXPECT_EQ(spawn[0].GetID(), 2);
    EXPECT_EQ(spawn[0].Read<float>(Quorvane::SpawnLifetime::kMaximum), 2.0f);
    EXPECT_EQ(spawn[1].GetID(), 7);
    EXPECT_EQ(spawn[1].Read<uint64_t>(0), 77u);
    // Kind 4 arrived while the spawn block was read and comes first. Reading the update block adds
    // 8 after it, so that read must not empty the list.
    ASSERT_EQ(update.size(), 2u);
    EXPECT_EQ(update[0].GetID(), 4);
    EXPECT_EQ(update[0].Read<uint64_t>(0), 44u);
    EXPECT_EQ(update[1].GetID(), 8);
    EXPECT_EQ(update[1].Read<uint64_t>(0), 88u);
    EXPECT_TRUE(emitter.GetFixedUpdateAffectors().IsEmpty());
    EXPECT_EQ(gLog.size(), 3u); // 16, the second 2, 99
}

TEST_F(EmitterTest, ACountBeyondTheListedIdsStopsAtTheLineEnd) {
    Emitter emitter(nullptr);
    // The count is the largest 64-bit value, but the line holds a single id. Reading must stop
    // where the ids end; trusting the count would loop practically for ever or reserve far too
    // much. The one id found still gets its block.
    ReadInto(emitter, EmitterText("\"Default Particle\",\"EditorStartup.png\",100,1,0,1,",
                                  "[START_Spawn affectors]\n18446744073709551615,7,\n[END_Spawn affectors]\n"
                                  "[START_Affector]\n77,0,0,\n[END_Affector]\n"
                                  "[START_Update affectors]\n0,\n[END_Update affectors]\n"
                                  "[START_Fixed Update affectors]\n0,\n[END_Fixed Update affectors]\n"));
    ASSERT_EQ(emitter.GetSpawnAffectors().size(), 1u);
    EXPECT_EQ(emitter.GetSpawnAffectors()[0].Read<uint64_t>(0), 77u);
    // One message for the whole wrong count, not one for each missing id.
    EXPECT_EQ(gLog.size(), 1u);
}

TEST_F(EmitterTest, ATruncatedBlockReadsAsDefaults) {
    const std::string full = EmitterText("\"Def Trail Particle\",\"EditorStartup.png\",500,1,11,32,",
                                         "[START_Spawn affectors]\n1,2,\n[END_Spawn affectors]\n"
                                         "[START_Affector]\n4575657221408423936,1073741824,0,\n[END_Affector]\n");
    // Tries every length from the empty text to the full one. Even the full text has no update or
    // fixed update list, so each read runs into the end of the file somewhere.
    for (size_t cut = 0; cut <= full.size(); ++cut) {
        Emitter emitter(nullptr);
        ReadInto(emitter, full.substr(0, cut));
        // A cut inside the number may leave 5 or 50, which is still within the limit. The empty
        // text must also give 500 or less, so the 10000 that a new emitter writes does not stay.
        EXPECT_LE(emitter.GetMaxParticles(), 500u);
        // The stride must be at least 1 even when the text ends before it, since each particle
        // needs at least one position.
        EXPECT_GE(emitter.GetStride(), 1);
        EXPECT_LE(emitter.GetSpawnAffectors().size(), 1u);
    }
}

TEST_F(EmitterTest, FallbackTextureIsASoftWhiteDot) {
    std::vector<unsigned char> pixels;
    unsigned width = 0, height = 0;
    // The decoder returns 0 on success and by default gives four bytes per pixel: red, green, blue
    // and alpha.
    ASSERT_EQ(lodepng::decode(pixels, width, height, std::string(QUORVANE_SOURCE_DIR) + "/Resource/EditorStartup.png"),
              0u);
    ASSERT_EQ(width, 64u);
    ASSERT_EQ(height, 64u);
    // Rows follow one another without padding, and alpha is the fourth byte: (32, 12) is pixel 12
    // * 64 + 32 = 800, so its alpha is byte 3203.
    auto alpha = [&](unsigned x, unsigned y) { return pixels[(y * width + x) * 4 + 3]; };
    EXPECT_EQ(alpha(32, 32), 255);
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_GT(alpha(32, 12), 0);
    // Both points lie above the centre, 20 and 8 pixels away, so opacity has to fall towards the
    // edge.
    EXPECT_LT(alpha(32, 12), alpha(32, 24));
    // The AND of the three channels is 255 only if each of them is 255. Fully transparent pixels
    // must be white too, since texture filtering could otherwise blend a dark rim into the dot.
    for (size_t i = 0; i < pixels.size(); i += 4) EXPECT_EQ(pixels[i] & pixels[i + 1] & pixels[i + 2], 255);
}
