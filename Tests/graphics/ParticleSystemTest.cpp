// ParticleSystem and the ParticleEmitter component without a GL context: the fixed
// step (affectors, then integration), the frame (affectors, lifetimes), the active
// bit, components without an owner, removal, and the component's scene record.
#include <gtest/gtest.h>

#include <string>

#include "graphics/particles/Emission.h"
#include "graphics/particles/Emitter.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/ParticleTestWorld.h"
#include "graphics/particles/SpawnLifetime.h"
#include "graphics/particles/StopZone.h"
#include "objects/ComponentDonor.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "objects/SceneSystem.h"

using namespace Quorvane;
using QuorvaneTest::ParticleTestWorld;

namespace {

// Counts by walking the pool's iterator, so a component with no owner is counted too; the removal
// tests rely on that.
uint64_t PoolCount(ParticleSystem& system) {
    uint64_t n = 0;
    for (ParticleEmitter& component : system.GetComponentPool()) {
        (void)component;
        ++n;
    }
    return n;
}

// Googletest builds a new fixture for each test, so every test starts with its own world and an
// empty pool, and the exact pool counts below hold in whatever order the tests run.
class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleTestWorld mWorld;
};

} // namespace

// The lifetimes and the 0.25 step are exact binary fractions, so 0.5 - 0.25 - 0.25 is exactly 0
// and the boundary is really hit. A step such as 0.1 would leave a rounding remainder and test
// something else.
TEST_F(ParticleSystemTest, LifetimeReachingExactlyZeroKillsAndANegativeBirthLifetimeNever) {
    Emitter& emitter = ParticleTestWorld::AddEmitter(mWorld.MakeComponent());
    // The defaults are read at the spawn, so each pass sets the lifetime first. After one update
    // the four hold 0.25, -1.25, -0.25 and 0.5: nobody has died, though two are below zero.
    for (float life : {0.5f, -1.0f, 0.0f, 0.75f}) {
        emitter.GetSpawnDefaults().mfLifetime = life;
        emitter.SpawnParticleGlobal();
    }
    mWorld.Particles().Update(0.25f);
    EXPECT_EQ(emitter.GetSpawnCount(), 4u);
    mWorld.Particles().Update(0.25f); // 0.5 is now exactly 0
    ASSERT_EQ(emitter.GetSpawnCount(), 3u);
    // The 0.75 particle reaches 0 in the first of these frames. The rest show that a count already
    // below zero never kills.
    for (int frame = 0; frame < 100; ++frame) mWorld.Particles().Update(0.25f);
    // The two born with no positive lifetime remain, their lifetimes still counting down.
    ASSERT_EQ(emitter.GetSpawnCount(), 2u);
    for (uint64_t i = 0; i < 2; ++i) {
        EXPECT_LE(emitter.GetInitialLifetime()[i], 0.0f);
        // 102 updates take off 25.5 in all, so the particle born with 0 ends at -25.5 and the one
        // born with -1 at -26.5.
        EXPECT_LT(emitter.GetLifetime()[i], -25.0f);
    }
}

TEST_F(ParticleSystemTest, FixedStepRunsTheFixedAffectorsBeforeIntegrating) {
    ParticleEmitter& component = mWorld.MakeComponent();
    Emitter& emitter = ParticleTestWorld::AddEmitter(component);
    ParticleTestWorld::Add(emitter, StopZone::kID).Write<float>(StopZone::kWidth, 2.0f);
    // One step at this speed covers 50 * 0.02 = 1 unit, so integrating first would leave x at 1
    // and fail the position check.
    emitter.GetSpawnDefaults().mVelocity = Math::Vector3(50.0f, 0.0f, 0.0f);
    emitter.SpawnParticle();
    mWorld.Particles().FixedUpdate(0.02f);
    // Stopped inside the zone before it could move out of it.
    EXPECT_EQ(emitter.GetPosition()[0], Math::Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(emitter.GetVelocity()[0], Math::Vector3(0.0f, 0.0f, 0.0f));
}

// Both clocks must stop for an inactive component: the fixed step that moves particles and the
// frame that ages and emits them.
TEST_F(ParticleSystemTest, InactiveComponentFreezesAndResumesWhereItStopped) {
    ParticleEmitter& component = mWorld.MakeComponent();
    Emitter& emitter = ParticleTestWorld::AddEmitter(component);
    ParticleAffector& emission = ParticleTestWorld::Add(emitter, Emission::kID);
    emission.Write<uint16_t>(Emission::kRate, 10);
    emission.SetFlags(Emission::eFlag_Continuous);
    ParticleTestWorld::Add(emitter, SpawnLifetime::kID);
    emitter.GetSpawnDefaults().mVelocity = Math::Vector3(0.0f, 10.0f, 0.0f);
    // Ten a second over 0.1 s gives one particle. The frame has to come before the fixed step,
    // which would otherwise have nothing to move.
    mWorld.Particles().Update(0.1f);
    ASSERT_EQ(emitter.GetSpawnCount(), 1u);
    mWorld.Particles().FixedUpdate(0.02f);
    const Math::Vector3 position = emitter.GetPosition()[0];
    const float lifetime = emitter.GetLifetime()[0];

    component.SetActive(false);
    // Five seconds of frames, enough for 50 more particles if emission went on running.
    for (int i = 0; i < 50; ++i) {
        mWorld.Particles().FixedUpdate(0.02f);
        mWorld.Particles().Update(0.1f);
    }
    EXPECT_EQ(emitter.GetSpawnCount(), 1u);
    EXPECT_EQ(emitter.GetPosition()[0], position);
    EXPECT_EQ(emitter.GetLifetime()[0], lifetime);

    component.SetActive(true);
    mWorld.Particles().FixedUpdate(0.02f);
    mWorld.Particles().Update(0.1f);
    // One step's travel, 10 * 0.02 = 0.2, and below it one frame's ageing: the time spent inactive
    // is not caught up on.
    EXPECT_FLOAT_EQ(emitter.GetPosition()[0].y, position.y + 0.2f);
    EXPECT_FLOAT_EQ(emitter.GetLifetime()[0], lifetime - 0.1f);
    // Just one more particle, so the pause built up no backlog of emission.
    EXPECT_EQ(emitter.GetSpawnCount(), 2u);
}

TEST_F(ParticleSystemTest, ComponentWithoutAnOwnerIsLeftAlone) {
    // Taken straight from the system and never added to an object, so its owner stays null. The
    // active flag is set so that the missing owner is the only reason for it to be skipped.
    ParticleEmitter& component = *mWorld.Particles().CreateComponent();
    component.SetFlags(eObjFlag_Active);
    Emitter& emitter = ParticleTestWorld::AddEmitter(component);
    ParticleAffector& emission = ParticleTestWorld::Add(emitter, Emission::kID);
    emission.Write<uint16_t>(Emission::kBurstCount, 3);
    emission.SetFlags(Emission::eFlag_Burst);
    mWorld.Particles().Update(0.1f);
    EXPECT_EQ(emitter.GetSpawnCount(), 0u);
    emitter.GetSpawnDefaults().mVelocity = Math::Vector3(1.0f, 0.0f, 0.0f);
    // Spawned by hand because the burst gave nothing; the fixed step needs a live particle to
    // leave unmoved. Integrated, it would reach x = 0.02.
    emitter.SpawnParticleGlobal();
    mWorld.Particles().FixedUpdate(0.02f);
    EXPECT_EQ(emitter.GetPosition()[0].x, 0.0f);
    // Nor is it freed by the removal pass: nothing owns it to be removed from.
    component.GameObjectDestroy();
    mWorld.Particles().PostUpdate();
    EXPECT_EQ(PoolCount(mWorld.Particles()), 1u);
}

TEST_F(ParticleSystemTest, ComponentMarkedForRemovalIsGoneAtTheEndOfTheFrame) {
    ParticleEmitter& kept = mWorld.MakeComponent();
    ParticleEmitter& removed = mWorld.MakeComponent();
    ParticleTestWorld::AddEmitter(removed).SpawnParticle();
    removed.DestroyComponent();
    mWorld.Particles().Update(0.1f);
    // Marking only requests the removal: the component stays in the pool through the update and
    // goes in EndFrame, after which the reference to it must not be used.
    EXPECT_EQ(PoolCount(mWorld.Particles()), 2u);
    mWorld.Engine().EndFrame();
    ASSERT_EQ(PoolCount(mWorld.Particles()), 1u);
    // The survivor is compared by address, so removing its neighbour must not move it: references
    // to other components stay valid.
    EXPECT_EQ(&*mWorld.Particles().GetComponentPool().begin(), &kept);
}

TEST_F(ParticleSystemTest, CopiedComponentOwnsCopiesOfItsEmitters) {
    ParticleEmitter& component = mWorld.MakeComponent();
    // The 4 is the stride, which makes this emitter a trail; the second keeps the defaults. The
    // copy must preserve both the kind and the order.
    ParticleTestWorld::AddEmitter(component, 100, 4);
    ParticleTestWorld::AddEmitter(component);
    auto* copy = static_cast<ParticleEmitter*>(component.Duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetID(), component.GetID());
    EXPECT_EQ(copy->GetOwner(), nullptr);
    ASSERT_EQ(copy->GetEmitters().size(), 2u);
    // The copied emitter has to point at the new component. A pointer carried over unchanged would
    // still name the original.
    EXPECT_EQ(copy->GetEmitter(0)->GetOwner(), copy);
    EXPECT_TRUE(copy->GetEmitter(0)->IsTrail());
    EXPECT_EQ(copy->GetEmitter(2), nullptr);
}

// A scene of one object whose component holds a trail emitter and a plain one,
// saved, loaded headless and saved again.
TEST_F(ParticleSystemTest, SceneRecordLoadsEmittersInFileOrderAndSavesBackTheSameText) {
    ParticleEmitter& component = mWorld.MakeComponent(3.0f, 4.0f);
    Emitter& trail = ParticleTestWorld::AddEmitter(component, 300, Emitter::kTrailStride);
    ParticleTestWorld::Add(trail, SpawnLifetime::kID).Write<float>(SpawnLifetime::kMaximum, 2.0f);
    Emitter& plain = ParticleTestWorld::AddEmitter(component, 40);
    plain.StopEmission();
    ParticleTestWorld::Add(plain, Emission::kID).Write<uint16_t>(Emission::kRate, 12);
    ParticleTestWorld::Add(plain, StopZone::kID).Write<float>(StopZone::kHeight, 8.0f);

    const std::string first = (mWorld.Dir().Path() / "Resource/First.qscene").string();
    ASSERT_TRUE(mWorld.Engine().Scenes().SaveScene(first, "Particles"));
    const std::string text = mWorld.Read("Resource/First.qscene");
    // Comparing two saves alone would miss a field lost in both, so the trail's record is also
    // checked literally. It follows the component's own record directly, with its limit of 300,
    // which shows that the first emitter added is written first.
    EXPECT_NE(text.find(",2,\n[END_Particle Emitter]\n[START_Emitter]\n"
                        "\"Def Trail Particle\",\"EditorStartup.png\",300,1,11,32,\n[END_Emitter]\n"),
              std::string::npos)
        << text;

    // Loading replaces the scene, and after EndFrame the pool holds only the loaded component. The
    // references to the first component and its emitters are dead from here on.
    mWorld.Engine().Scenes().LoadScene(first);
    mWorld.Engine().EndFrame();
    ParticleSystem& particles = mWorld.Particles();
    ASSERT_EQ(PoolCount(particles), 1u);
    ParticleEmitter& loaded = *particles.GetComponentPool().begin();
    ASSERT_NE(loaded.GetOwner(), nullptr);
    ASSERT_EQ(loaded.GetEmitters().size(), 2u);
    EXPECT_TRUE(loaded.GetEmitter(0)->IsTrail());
    // The limit of 40 and the stopped emission identify the second emitter as the plain one, so
    // file order was kept.
    EXPECT_EQ(loaded.GetEmitter(1)->GetMaxParticles(), 40u);
    EXPECT_FALSE(loaded.GetEmitter(1)->IsAlive());
    EXPECT_EQ(loaded.GetEmitter(2), nullptr);
    for (Emitter& emitter : loaded.GetEmitters()) {
        EXPECT_EQ(emitter.GetOwner(), &loaded);
        EXPECT_FALSE(emitter.HasGLObjects());
        EXPECT_NE(emitter.GetOwnerTransform(), nullptr); // initialised with the scene
    }

    // Another path but the same scene name, since the two texts must match in full.
    const std::string second = (mWorld.Dir().Path() / "Second.qscene").string();
    ASSERT_TRUE(mWorld.Engine().Scenes().SaveScene(second, "Particles"));
    // This also covers the affector values not checked one by one above: the lifetime maximum, the
    // rate and the zone height.
    EXPECT_EQ(mWorld.Read("Second.qscene"), text);
}
