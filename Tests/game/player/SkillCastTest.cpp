// The skills on the hero's test level, headless on the fake platform in fixed-frame
// mode (frames of one 20 ms step), with the game's relay prefabs: a cast spawns its
// relay at "CastPivot", the force skills hit the recording dummy once after their
// delay and push the caster back, the relay removes the prefab after its lifespan,
// the boss flame hurts the player on every entry, and the slam's rock rises above
// the slam, flies to the caster's side, lands, hits through its hit box and goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/player/CharacterController.h"
#include "game/player/ForceBlast.h"
#include "game/player/ForceFlame.h"
#include "game/player/FormSlam.h"
#include "game/player/FormSlamChild.h"
#include "game/player/SkillRelay.h"
#include "objects/DataSheet.h"
#include "objects/DatabaseSystem.h"
#include "physics/RigidBody.h"
#include "game/support/CameraRig.h"
#include "game/support/HeroEngine.h"
#include "Content/SkillPrefabs.h"

using namespace Quorvane;
using QuorvaneTest::HeroEngine;
using QuorvaneTest::MessageLog;
using QuorvaneTest::CameraRigDetail::FindBehaviour;
using CC = Quorvane::CharacterController;
using Strings = std::vector<std::string>;

namespace {

constexpr uint16_t kSkillY = 'Z';

class SkillCastTest : public ::testing::Test {
protected:
    void SetUp() override {
        mpEngine = std::make_unique<HeroEngine>(QUORVANE_SOURCE_DIR);
        QuorvaneTest::InstallSkillPrefabs(*mpEngine, QUORVANE_SOURCE_DIR);
        mRig = QuorvaneTest::BuildCameraRig(*mpEngine);
        ASSERT_NE(mRig.mLevel.mpController, nullptr);
        // The hero falls onto the floor and idles.
        for (int i = 0; i < 60 && !(Hero().mbGrounded && Hero().mnCurrentState == CC::eState_Idling); ++i) Frame();
        ASSERT_TRUE(Hero().mbGrounded);
        // Placed exactly on the floor, the hero stands from the first step: let its
        // first half second pass before the casts, as its fall and landing did.
        Frames(30);
        ASSERT_TRUE(Hero().mbGrounded);
        MessageLog::Clear();
    }
    void TearDown() override { mpEngine.reset(); }

    HeroEngine& Engine() { return *mpEngine; }
    CC& Hero() { return *mRig.mLevel.mpController; }
    GameObject* Enemy() { return mRig.mLevel.mpEnemy; }
    void Frame() { mpEngine->Frame(); }
    void Frames(int n) { mpEngine->Frames(n); }
    GameObject* Find(const char* name) { return Engine().Scenes().FindGameObject(OString(name)); }
    GameObject* Child(GameObject* object) {
        const auto& children = object->GetTransform().GetAllChild();
        return children.size() == 1 ? children[0]->GetOwner() : nullptr;
    }
    // Tunes one value of a skill sheet as the designers would; the next prefab reads it.
    void Tune(const char* sheet, const char* key, float value) {
        DataSheet* data = Engine().Database().GetDatabase(OString(sheet));
        ASSERT_NE(data, nullptr);
        data->SetElement<float>(OString(key), value);
    }
    Math::Vector4 CastPivotAt() { return Find("CastPivot")->GetTransform().GetGlobalPosition(); }
    // A skill relay placed and started the way the hero's cast does it.
    GameObject* Cast(const char* prefab, const Math::Vector4& at, bool facingRight) {
        GameObject* relay = Engine().Scenes().Instantiate(OString(prefab), at);
        if (!relay) return nullptr;
        Engine().Behaviours().SendMessage(relay, "SetKnockDirection", Math::Vector2(facingRight ? 1.0f : -1.0f, 0.0f));
        Engine().Behaviours().SendMessage(relay, "SetFacing", facingRight);
        Engine().Behaviours().SendMessage(relay, "StartSkill");
        return relay;
    }
    // Frames until the relay object is gone; the number of frames it took.
    int FramesUntilGone(const char* name, int limit) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (!Find(name)) return i;
        }
        return -1;
    }

    void CastBlast(float knockback, const char* enemyForce, const char* recoil);

    std::unique_ptr<HeroEngine> mpEngine;
    QuorvaneTest::CameraRig mRig;
};

} // namespace

// The hero's ground cast in Force mode with the blast's knock-back tuned to
// knockback: what the dummy and the hero receive, and when the relay goes.
void SkillCastTest::CastBlast(float knockback, const char* enemyForce, const char* recoil) {
    Tune("Force_Skills.qdata", "Blast_Knockback", knockback);
    Hero().mbIsInForce = true;
    Engine().KeyDown(kSkillY);
    GameObject* relay = nullptr;
    for (int i = 0; i < 5 && !relay; ++i) {
        Frame();
        relay = Find("Force_Blast_Relay");
    }
    Engine().KeyUp(kSkillY);
    ASSERT_NE(relay, nullptr);
    // The cast frame's step ran before the cast: the pivot is where the cast saw it.
    const Math::Vector4 at = relay->GetTransform().GetGlobalPosition();
    const Math::Vector4 pivot = CastPivotAt();
    EXPECT_FLOAT_EQ(at[0], pivot[0]);
    EXPECT_FLOAT_EQ(at[1], pivot[1]);
    EXPECT_EQ(MessageLog::ArgsOf("CharacterController", "TakeForce"), Strings{recoil});

    const int gone = FramesUntilGone("Force_Blast_Relay", 60);
    EXPECT_EQ(MessageLog::ArgsOf("Enemy", "TakeDamage"), Strings{"f 30"});
    EXPECT_EQ(MessageLog::ArgsOf("Enemy", "TakeForce"), Strings{enemyForce});
    // 0.6 s of 20 ms frames, removed on the first update below 0.
    EXPECT_GE(gone, 30);
    EXPECT_LE(gone, 32);
}

TEST_F(SkillCastTest, BlastCastWithTheDefaultKnockbackGives200AndRecoil80) {
    CastBlast(20.0f, "f 200, v2 (1, 0)", "f 80, v2 (-1, -0)");
}

TEST_F(SkillCastTest, BlastCastWithTheCommittedSheetScalesBothPushes) {
    CastBlast(8.0f, "f 80, v2 (1, 0)", "f 32, v2 (-1, -0)");
}

TEST_F(SkillCastTest, AnEnemyLeavingBeforeTheBlastDelayIsNotHit) {
    GameObject* relay = Cast("Force_Blast_Relay", CastPivotAt(), true);
    ASSERT_NE(relay, nullptr);
    auto* blast = FindBehaviour<ForceBlast>(Child(relay));
    ASSERT_NE(blast, nullptr);
    for (int i = 0; i < 3 && blast->GetEnemyIDs().size() == 0; ++i) Frame();
    ASSERT_EQ(blast->GetEnemyIDs().size(), 1u);
    ASSERT_FALSE(blast->mbBlastApplied);
    Enemy()->GetTransform().SetGlobalPosition(Math::Vector4(2000.0f, 50.0f, 0.0f, 1.0f));
    Frames(10);
    EXPECT_TRUE(blast->mbBlastApplied);
    EXPECT_EQ(MessageLog::Count("Enemy", "TakeDamage"), 0u);
    EXPECT_EQ(MessageLog::Count("Enemy", "TakeForce"), 0u);
    // Back inside after the blast: still nothing.
    Enemy()->GetTransform().SetGlobalPosition(Math::Vector4(110.0f, 50.0f, 0.0f, 1.0f));
    Frames(5);
    EXPECT_EQ(MessageLog::Count("Enemy", "TakeDamage"), 0u);
}

TEST_F(SkillCastTest, FlameHitsTheDummyOnceWithItsAmountsAndRecoilsTheCaster) {
    Tune("Force_Skills.qdata", "Flame_Knockback", 20.0f);
    GameObject* relay = Cast("Force_Flame_Relay", CastPivotAt(), true);
    ASSERT_NE(relay, nullptr);
    EXPECT_EQ(MessageLog::ArgsOf("CharacterController", "TakeForce"), Strings{"f 40, v2 (-1, -0)"});
    Frames(20);
    EXPECT_EQ(MessageLog::ArgsOf("Enemy", "TakeDamage"), Strings{"f 5"});
    EXPECT_EQ(MessageLog::ArgsOf("Enemy", "TakeForce"), Strings{"f 60, v2 (1, 0)"});
    EXPECT_GT(FramesUntilGone("Force_Flame_Relay", 60), 0);
}

TEST_F(SkillCastTest, BossFlameHurtsThePlayerOnEveryEntryAndRecoilsTheSalamander) {
    Tune("Force_Skills.qdata", "Flame_Knockback", 20.0f);
    GameObject& salamander = QuorvaneTest::HeroLevelDetail::MakeObject(Engine().Scenes().GetCurrentScene(),
                                                                       "Salamander", 800.0f, 100.0f, 0.0f, 1.0f, 1.0f);
    QuorvaneTest::HeroLevelDetail::AddRecorder(Engine().Engine(), salamander);
    // The flame's area (150 ahead of the root, 300 x 100) over the hero, the dummy inside too.
    const Math::Vector4 over(-100.0f, 100.0f, 0.0f, 1.0f);
    GameObject* relay = Engine().Scenes().Instantiate(OString("Boss_Flame_Relay"), over);
    ASSERT_NE(relay, nullptr);
    // The boss's order: start first, then direction and facing.
    Engine().Behaviours().SendMessage(relay, "StartSkill");
    Engine().Behaviours().SendMessage(relay, "SetKnockDirection", Math::Vector2(-1.0f, 0.0f));
    Engine().Behaviours().SendMessage(relay, "SetFacing", true);
    // Started with the direction it held until then.
    EXPECT_EQ(MessageLog::ArgsOf("Salamander", "TakeForce"), Strings{"f 40, v2 (-1, -0)"});
    EXPECT_EQ(MessageLog::Count("CharacterController", "TakeForce"), 0u);
    Frames(3);
    EXPECT_EQ(MessageLog::ArgsOf("CharacterController", "TakeDamage"), Strings{"f 5, f 0.8"});
    EXPECT_EQ(MessageLog::ArgsOf("CharacterController", "TakeForce"), Strings{"f 60, v2 (-1, 0)"});

    // Out and in again: hurt again; staying inside hurts no more.
    relay->GetTransform().SetGlobalPosition(Math::Vector4(-2000.0f, 100.0f, 0.0f, 1.0f));
    Frames(2);
    relay->GetTransform().SetGlobalPosition(over);
    Frames(8);
    EXPECT_EQ(MessageLog::ArgsOf("CharacterController", "TakeDamage"), (Strings{"f 5, f 0.8", "f 5, f 0.8"}));
    // It never records the dummy, so its delayed hit reaches nobody.
    auto* flame = FindBehaviour<ForceFlame>(Find("Boss_Flame"));
    ASSERT_NE(flame, nullptr);
    EXPECT_TRUE(flame->mbBlastApplied);
    EXPECT_EQ(flame->GetEnemyIDs().size(), 0u);
    EXPECT_EQ(MessageLog::Count("Enemy", "TakeDamage"), 0u);
}

TEST_F(SkillCastTest, SlamRockRisesAboveTheSlamByItsWorldHeight) {
    GameObject* relay = Engine().Scenes().Instantiate(OString("Form_Slam_Relay"), Math::Vector4(0, 0, 0, 1));
    ASSERT_NE(relay, nullptr);
    GameObject* slamObject = Child(relay);
    ASSERT_NE(slamObject, nullptr);
    slamObject->GetTransform().SetGlobalPosition(Math::Vector4(100.0f, 50.0f, 0.0f, 1.0f));
    slamObject->GetTransform().SetGlobalScale(Math::Vector4(2.0f, 2.0f, 1.0f, 0.0f));
    Engine().Behaviours().SendMessage(relay, "StartSkill");
    GameObject* rock = nullptr;
    for (int i = 0; i < 30 && !rock; ++i) {
        Frame();
        rock = Find("Form_Slam_Child");
    }
    ASSERT_NE(rock, nullptr);
    const Math::Vector4 at = rock->GetTransform().GetGlobalPosition();
    EXPECT_FLOAT_EQ(at[0], 100.0f);
    EXPECT_FLOAT_EQ(at[1], 50.532f);
    EXPECT_FLOAT_EQ(at[2], -0.5f);
    EXPECT_TRUE(FindBehaviour<FormSlam>(slamObject)->mbRockSpawned);
}

TEST_F(SkillCastTest, SlamRockFliesToTheFacingSideLandsHitsThroughItsHitBoxAndGoesFourSecondsLater) {
    Tune("Form_Skills.qdata", "Slam_Launch_Force", 0.1f); // 100 units per second
    for (const bool facingRight : {true, false}) {
        SCOPED_TRACE(facingRight);
        MessageLog::Clear();
        const float side = facingRight ? 1.0f : -1.0f;
        // The dummy waits where the rock comes down, clear of its circle.
        Enemy()->GetTransform().SetGlobalPosition(Math::Vector4(-400.0f + side * 100.0f, 50.0f, 0.0f, 1.0f));
        ASSERT_NE(Cast("Form_Slam_Relay", Math::Vector4(-400.0f, 30.0f, 0.0f, 1.0f), facingRight), nullptr);
        GameObject* rock = nullptr;
        for (int i = 0; i < 30 && !rock; ++i) {
            Frame();
            rock = Find("Form_Slam_Child");
        }
        ASSERT_NE(rock, nullptr);
        auto* child = FindBehaviour<FormSlamChild>(rock);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->mbFacingRight, facingRight);
        const float vx = rock->GetComponent<RigidBody>()->GetLinearVelocity()[0];
        EXPECT_GT(vx * side, 0.0f);
        EXPECT_EQ(MessageLog::ArgsOf("CharacterController", "FormT2Audio"), Strings{"s FormT2_FlingOnly.wav"});

        int impact = 0;
        while (!child->mbImpacted && impact < 100) {
            Frame();
            ++impact;
        }
        ASSERT_TRUE(child->mbImpacted);
        EXPECT_GT((rock->GetTransform().GetGlobalPosition()[0] + 400.0f) * side, 0.0f);
        EXPECT_EQ(MessageLog::ArgsOf("Main Camera", "InvokeShake"), Strings{"f 0.1, f 80, f 40, f 4"});
        // The hit box passes half the damage and the upward push to the dummy.
        EXPECT_EQ(MessageLog::ArgsOf("Enemy", "TakeDamage"), Strings{"f 20"});
        EXPECT_EQ(MessageLog::ArgsOf("Enemy", "TakeForce"), Strings{"f 100, v2 (0, 1)"});
        EXPECT_FALSE(rock->GetComponent<RigidBody>()->IsActive());

        Frames(199);
        EXPECT_NE(Find("Form_Slam_Child"), nullptr);
        Frames(3);
        EXPECT_EQ(Find("Form_Slam_Child"), nullptr);
        EXPECT_EQ(Find("Slam_HitBox"), nullptr);
    }
}

TEST_F(SkillCastTest, ASecondSlamRemovesTheFirstRockWhenItsOwnSpawns) {
    Tune("Form_Skills.qdata", "Slam_Launch_Force", 0.0f);
    ASSERT_NE(Cast("Form_Slam_Relay", Math::Vector4(-600.0f, 300.0f, 0.0f, 1.0f), true), nullptr);
    Frames(20);
    GameObject* first = Find("Form_Slam_Child");
    ASSERT_NE(first, nullptr);
    const uint64_t firstID = first->GetID();
    ASSERT_NE(Cast("Form_Slam_Relay", Math::Vector4(-900.0f, 300.0f, 0.0f, 1.0f), true), nullptr);
    Frames(20);
    EXPECT_EQ(Engine().Scenes().GetCurrentScene().FindGameObject(firstID), nullptr);
    EXPECT_EQ(Engine().Scenes().FindGameObjectByTag(OString("Form_Slam_Rock")).size(), 1u);
}
