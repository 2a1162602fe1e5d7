// The game's relay prefabs in Resource/: the committed files are what the prefab
// builder writes through the engine's writers (scripts/write_skill_prefabs.sh
// writes them anew), and the prefab
// reader gives back the objects, components, tags and fields they were built with.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "game/GameLayers.h"
#include "game/player/ForceBlast.h"
#include "game/player/ForceFlame.h"
#include "game/player/FormSlam.h"
#include "game/player/FormSlamChild.h"
#include "game/player/SkillRelay.h"
#include "graphics/SpriteRenderer.h"
#include "physics/Circle.h"
#include "physics/Convex.h"
#include "physics/RigidBody.h"
#include "game/support/CameraRig.h"
#include "game/support/HeroEngine.h"
#include "Content/SkillPrefabs.h"

using namespace Quorvane;
using QuorvaneTest::HeroEngine;

namespace {

// Binary mode keeps line endings as they are, so comparing two results compares exact bytes. A
// file that can't be opened gives an empty string, which then shows up as a mismatch with a
// written prefab.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test gets an engine of its own and builds no level, so the scene holds just what that test
// puts there.
class SkillPrefabsTest : public ::testing::Test {
protected:
    void SetUp() override { mpEngine = std::make_unique<HeroEngine>(QUORVANE_SOURCE_DIR); }
    HeroEngine& Engine() { return *mpEngine; }
    // The prefab is looked up by name, so the tests that use this install the skill prefabs first.
    GameObject* Instantiate(const char* name) {
        return Engine().Scenes().Instantiate(OString(name), Math::Vector4(0.0f, 0.0f, 0.0f, 1.0f));
    }
    // Gives null for no child and for two or more, so a non-null result also proves that there is
    // exactly one.
    static GameObject* OnlyChild(GameObject* object) {
        const auto& children = object->GetTransform().GetAllChild();
        return children.size() == 1 ? children[0]->GetOwner() : nullptr;
    }
    std::unique_ptr<HeroEngine> mpEngine;
};

} // namespace

TEST_F(SkillPrefabsTest, CommittedFilesAreWhatTheBuilderWrites) {
    for (const QuorvaneTest::SkillPrefab& prefab : QuorvaneTest::GameSkillPrefabs()) {
        const std::string committed = std::string(QUORVANE_SOURCE_DIR) + "/Resource/" + prefab.mpFileName;
        // Written to the engine's own folder, so the committed file is compared and not
        // overwritten.
        const std::string fresh = (Engine().Dir().Path() / prefab.mpFileName).string();
        // Stops the test on failure, since there would be no new file to compare.
        ASSERT_TRUE(QuorvaneTest::WriteSkillPrefab(Engine(), prefab, fresh)) << prefab.mpFileName;
        // A second build in the same run gives the same bytes too.
        const std::string again = fresh + ".again";
        ASSERT_TRUE(QuorvaneTest::WriteSkillPrefab(Engine(), prefab, again));
        // Kept apart from the committed comparison: a failure here means that the output depends
        // on what the engine did before, and not that the committed file is stale.
        EXPECT_EQ(ReadFile(fresh), ReadFile(again)) << prefab.mpFileName;
        EXPECT_EQ(ReadFile(fresh), ReadFile(committed))
            << prefab.mpFileName << " is out of date: run scripts/write_skill_prefabs.sh";
    }
    // Building a prefab needs live objects, so this checks that the builder leaves none of them
    // behind in the current scene.
    EXPECT_TRUE(Engine().Scenes().GetCurrentScene().GetAllObjects().IsEmpty());
}

TEST_F(SkillPrefabsTest, ForceRelaysReadBackWithTheirSkillChild) {
    QuorvaneTest::InstallSkillPrefabs(Engine(), QUORVANE_SOURCE_DIR);
    struct Case {
        const char* mpFile;
        const char* mpChild;
        // Chooses the behaviour expected on the child: ForceBlast when true, ForceFlame when
        // false. The boss's flame takes the false branch too, as it shares the flame behaviour.
        bool mbBlast;
    };
    // The roots of earlier cases stay in the scene, so each check starts from the root just
    // returned and doesn't search the scene by name.
    for (const Case& c : {Case{"Force_Blast_Relay", "Force_Blast", true}, Case{"Force_Flame_Relay", "Force_Flame", false},
                          Case{"Boss_Flame_Relay", "Boss_Flame", false}}) {
        SCOPED_TRACE(c.mpFile);
        GameObject* root = Instantiate(c.mpFile);
        ASSERT_NE(root, nullptr);
        auto* relay = QuorvaneTest::CameraRigDetail::FindBehaviour<SkillRelay>(root);
        ASSERT_NE(relay, nullptr);
        EXPECT_FLOAT_EQ(relay->mfLifespan, QuorvaneTest::kForceRelayLifespan);
        // No frame has run since Instantiate, so the countdown must still hold the full lifespan.
        EXPECT_FLOAT_EQ(relay->mfCountdown, relay->mfLifespan);
        // The relay sits on the root while the area, sprite and skill behaviour sit on its single
        // child, so the remaining checks go through that child.
        GameObject* child = OnlyChild(root);
        ASSERT_NE(child, nullptr);
        EXPECT_STREQ(child->GetNamePtr(), c.mpChild);
        const Convex* area = child->GetComponent<Convex>();
        ASSERT_NE(area, nullptr);
        EXPECT_TRUE(area->IsTrigger());
        EXPECT_EQ(area->GetColLayer(), kForceSkillLayer);
        const SpriteRenderer* sprite = child->GetComponent<SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->GetAnimationsSize(), 1u);
        if (c.mbBlast)
            EXPECT_NE(QuorvaneTest::CameraRigDetail::FindBehaviour<ForceBlast>(child), nullptr);
        else
            EXPECT_NE(QuorvaneTest::CameraRigDetail::FindBehaviour<ForceFlame>(child), nullptr);
    }
}

// The slam and its rock are separate prefabs. The rock is instantiated directly here, without
// casting the slam, so its state is what the file gave it and not what a launch would set.
TEST_F(SkillPrefabsTest, SlamRelayAndRockReadBack) {
    QuorvaneTest::InstallSkillPrefabs(Engine(), QUORVANE_SOURCE_DIR);
    GameObject* relay = Instantiate("Form_Slam_Relay");
    ASSERT_NE(relay, nullptr);
    GameObject* slam = OnlyChild(relay);
    ASSERT_NE(slam, nullptr);
    EXPECT_STREQ(slam->GetNamePtr(), "Form_Slam");
    EXPECT_NE(QuorvaneTest::CameraRigDetail::FindBehaviour<FormSlam>(slam), nullptr);
    // Hidden until the skill starts.
    ASSERT_NE(slam->GetComponent<SpriteRenderer>(), nullptr);
    // Read before StartSkill is sent and before any frame runs, so the inactive state comes from
    // the prefab.
    EXPECT_FALSE(slam->GetComponent<SpriteRenderer>()->IsActive());

    GameObject* rock = Instantiate("Form_Slam_Child");
    ASSERT_NE(rock, nullptr);
    EXPECT_TRUE(rock->HasTag("Form_Slam_Rock"));
    ASSERT_NE(rock->GetComponent<RigidBody>(), nullptr);
    EXPECT_FALSE(rock->GetComponent<RigidBody>()->IsActive()); // hangs still until launched
    ASSERT_NE(rock->GetComponent<Circle>(), nullptr);
    EXPECT_EQ(rock->GetComponent<Circle>()->GetColLayer(), kFormSkillLayer);
    auto* behaviour = QuorvaneTest::CameraRigDetail::FindBehaviour<FormSlamChild>(rock);
    ASSERT_NE(behaviour, nullptr);
    GameObject* hitBox = OnlyChild(rock);
    ASSERT_NE(hitBox, nullptr);
    // Comparing pointers shows that the behaviour's reference leads to the hit box of this very
    // instance, already linked when Instantiate returns.
    EXPECT_EQ(behaviour->mpSlamHitBox, hitBox);
    EXPECT_STREQ(hitBox->GetNamePtr(), "Slam_HitBox");
    EXPECT_NE(hitBox->GetComponent<AudioSource>(), nullptr);
    ASSERT_NE(hitBox->GetComponent<ParticleEmitter>(), nullptr);
    // The emitter must exist but be inactive at first, so a rock that has just appeared emits
    // nothing.
    EXPECT_FALSE(hitBox->GetComponent<ParticleEmitter>()->IsActive());
}
