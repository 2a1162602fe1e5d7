// Enemy hit points and damage through the engine loop: the damage model as a table
// with the 15-bit draw held at its extremes (the floor of an enemy taken by
// surprise, none when alert or on the "Salamander", rolled and exact damage, the
// shown number and its sign, the big hit), the slash mark and the number's jump,
// death once with the white flash in order and silence after it, the reset when the
// player dies, the boss bar, knock-back on a floor and in the air, and the push out
// of the trigger. The hero, the camera, the fader and the boss bar are recorders.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "behaviours/AiController.h"
#include "game/GameLayers.h"
#include "game/enemies/PrimativeEnemy.h"
#include "game/interface/Fader.h"
#include "graphics/TextRenderer.h"
#include "objects/AudioSource.h"
#include "physics/RigidBody.h"
#include "game/support/EnemyTestScenes.h"
#include "game/support/GameTestWorld.h"

using Quorvane::AiController;
using Quorvane::GameObject;
using Quorvane::PrimativeEnemy;
using Quorvane::RigidBody;
using Quorvane::TextRenderer;
using namespace QuorvaneTest;

namespace {

using Lines = std::vector<std::string>;

class PrimativeEnemyTest : public ::testing::Test {
protected:
    // The hero at (300, 0), the camera, the white fader, and the enemy "Goblin" (or
    // the name given) at (0, 100) with an AiController, an audio source and its
    // health; the scene started and one frame run.
    PrimativeEnemy& Build(float maxHealth = 100.0f, const char* name = "Goblin", bool bossBar = false) {
        WriteEnemyPrefabs(mWorld);
        WriteSounds(mWorld, {"goblin_flinch.wav"});
        mpHero = &mWorld.MakeHero(300.0f, 0.0f);
        mpCamera = &mWorld.MakeObject("Main Camera");
        mWorld.AttachRecorder(*mpCamera);
        mpFader = &mWorld.MakeObject("White_Fader");
        mWorld.AttachRecorder(*mpFader);
        if (bossBar) {
            mpBossBar = &mWorld.MakeObject("BossUI");
            mWorld.AttachRecorder(*mpBossBar);
        }
        mpEnemy = &mWorld.MakeObject(name, nullptr, 0.0f, 100.0f);
        mpController = &mWorld.Attach<AiController>(*mpEnemy);
        mpAudio = &AttachAudio(mWorld, *mpEnemy);
        PrimativeEnemy& enemy = mWorld.AttachBehaviour<PrimativeEnemy>(*mpEnemy);
        enemy.mfMaximumHealth = maxHealth;
        mWorld.StartScene();
        mWorld.Frame();
        return enemy;
    }
    void Hit(float damage) { mWorld.Behaviours().SendMessage(mpEnemy, "TakeDamage", damage); }
    Quorvane::NeuralTree::Blackboard& Board() { return *mpController->GetBlackboard(); }
    void SetAlert(bool alert) { Board().SetBool(OString("IsAlert"), alert); }
    // The damage numbers made so far, oldest first.
    std::vector<GameObject*> Counters() { return ObjectsNamed(mWorld, "DamageCounter"); }
    // The object's recorded messages, less the broadcasts of the player's death.
    Lines Log(const GameObject* object) {
        Lines lines;
        for (const std::string& line : GameTestWorld::MessageLogFor(*object))
            if (line.rfind("SetPlayerDeath", 0) != 0) lines.push_back(line);
        return lines;
    }

    GameTestWorld mWorld;
    GameObject* mpHero = nullptr;
    GameObject* mpCamera = nullptr;
    GameObject* mpFader = nullptr;
    GameObject* mpBossBar = nullptr;
    GameObject* mpEnemy = nullptr;
    AiController* mpController = nullptr;
    Quorvane::AudioSource* mpAudio = nullptr;
};

} // namespace

TEST_F(PrimativeEnemyTest, InitPublishesItsValuesAndHidesItsHealthInterface) {
    WriteEnemyPrefabs(mWorld);
    GameObject& enemy = mWorld.MakeObject("Goblin");
    GameObject& ui = mWorld.MakeObject("PrimitiveHealthUI", &enemy);
    AiController& controller = mWorld.Attach<AiController>(enemy);
    PrimativeEnemy& health = mWorld.AttachBehaviour<PrimativeEnemy>(enemy);
    health.mfMaximumHealth = 80.0f;
    health.mfCurrentHealth = 3.0f;
    health.mfAttackDamage = 7.0f;
    health.mfAttackKnockback = 12.0f;
    mWorld.StartScene();
    EXPECT_FALSE(ui.IsActive());
    EXPECT_EQ(health.mfCurrentHealth, 80.0f);
    EXPECT_FALSE(health.mbIsDead);
    auto& board = *controller.GetBlackboard();
    EXPECT_EQ(board.GetFloat(OString("AttackDamage")), 7.0f);
    EXPECT_EQ(board.GetFloat(OString("AttackKnockback")), 12.0f);
    EXPECT_EQ(board.GetFloat(OString("MaxHealth")), 80.0f);
    EXPECT_EQ(board.GetFloat(OString("Health")), 80.0f);
    EXPECT_TRUE(board.HasBool(OString("IsFlinching")));
    EXPECT_FALSE(board.GetBool(OString("IsFlinching")));
    EXPECT_FALSE(board.HasBool(OString("IsDead")));
}

// One world per case.
TEST(PrimativeEnemyDamage, ModelWithTheDrawAtItsExtremes) {
    struct Case {
        const char* mpName;
        const char* mpObject;
        bool mbAlert;
        float mfMax;
        float mfDamage;
        int mnDraw;
        float mfDealt;
        const char* mpShown;
        bool mbBig;
    };
    const Case cases[] = {
        {"surprised: floor of half the health, lowest roll", "Goblin", false, 100, 10, 0, 37.5f, "37", false},
        {"surprised: floor, highest roll is a big hit (62 >= 1.2 x 50)", "Goblin", false, 100, 10, 32767, 62.5f, "62",
         true},
        {"surprised: a hit above the floor keeps its size", "Goblin", false, 100, 80, 0, 60.0f, "60", true},
        {"alert: no floor, lowest roll", "Goblin", true, 100, 10, 0, 7.5f, "7", false},
        {"alert: highest roll reaches 1.2 x the damage", "Goblin", true, 100, 10, 32767, 12.5f, "12", true},
        {"the Salamander has no floor", "Salamander", false, 100, 10, 0, 7.5f, "7", false},
        {"9999 is still rolled", "Goblin", true, 100000, 9999, 0, 7499.25f, "7499", false},
        {"10000 is dealt exactly", "Goblin", true, 100000, 10000, 0, 10000.0f, "10000", false},
        {"half the maximum health is a big hit", "Goblin", true, 800, 600, 0, 450.0f, "450", true},
        {"a negative hit heals and shows its sign", "Goblin", true, 100, -10, 0, -7.5f, "-7", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpName);
        FixedDraws draws(c.mnDraw);
        GameTestWorld world;
        WriteEnemyPrefabs(world);
        GameObject& camera = world.MakeObject("Main Camera");
        world.AttachRecorder(camera);
        world.MakeHero(300.0f, 0.0f);
        GameObject& enemy = world.MakeObject(c.mpObject, nullptr, 0.0f, 100.0f);
        AiController& controller = world.Attach<AiController>(enemy);
        PrimativeEnemy& health = world.AttachBehaviour<PrimativeEnemy>(enemy);
        health.mfMaximumHealth = c.mfMax;
        world.StartScene();
        controller.GetBlackboard()->SetBool(OString("IsAlert"), c.mbAlert);
        world.Behaviours().SendMessage(&enemy, "TakeDamage", c.mfDamage);

        EXPECT_NEAR(health.mfCurrentHealth, c.mfMax - c.mfDealt, std::fabs(c.mfDealt) * 1e-5f);
        const std::vector<GameObject*> counters = ObjectsNamed(world, "DamageCounter");
        ASSERT_EQ(counters.size(), 1u);
        const TextRenderer& text = *counters[0]->GetComponent<TextRenderer>();
        EXPECT_STREQ(text.GetText().c_str(), c.mpShown);
        const bool bBigColour = text.GetColor()[0] == 1.0f && std::fabs(text.GetColor()[1] - 0.78f) < 1e-6f &&
                                text.GetColor()[2] == 0.0f;
        EXPECT_EQ(bBigColour, c.mbBig);
        EXPECT_FLOAT_EQ(counters[0]->GetTransform().GetGlobalScale()[0], c.mbBig ? 20.0f : 10.0f);
        EXPECT_EQ(GameTestWorld::MessageLogFor(camera),
                  c.mbBig ? Lines{"InvokeShake(0.5, 40, 32, 4)"} : Lines{});
        EXPECT_TRUE(controller.GetBlackboard()->GetBool(OString("IsFlinching")));
        EXPECT_EQ(world.HeroLog().maLines, Lines{"IncreaseCombo()"});
    }
}

TEST_F(PrimativeEnemyTest, HitPlaysTheFlinchAndPlacesTheMarkAndTheJumpingNumber) {
    FixedDraws draws(16384);
    Build();
    SetAlert(true);
    mpAudio->SetVolume(0.3f);
    mpAudio->SetPitch(2.0f);
    Hit(10.0f);
    EXPECT_EQ(mpAudio->GetFileName(), "goblin_flinch.wav");
    EXPECT_EQ(mpAudio->GetVolume(), 1.0f);
    EXPECT_EQ(mpAudio->GetPitch(), 1.0f);
    EXPECT_TRUE(mpAudio->IsReady());

    const std::vector<GameObject*> slashes = ObjectsNamed(mWorld, "SlashInd");
    ASSERT_EQ(slashes.size(), 1u);
    const Math::Vector4 at = slashes[0]->GetTransform().GetGlobalPosition();
    EXPECT_FLOAT_EQ(at[0], 0.0f);
    EXPECT_FLOAT_EQ(at[1], 100.0f);
    EXPECT_FLOAT_EQ(at[2], 3.0f);
    // A whole number of degrees within 45 of upright.
    const float degrees = slashes[0]->GetTransform().GetRotation().ToEuler()[2];
    EXPECT_LE(std::fabs(degrees), 45.0f + 1e-3f);
    EXPECT_NEAR(degrees, std::round(degrees), 1e-3f);

    ASSERT_EQ(Counters().size(), 1u);
    GameObject& counter = *Counters()[0];
    EXPECT_FLOAT_EQ(counter.GetTransform().GetGlobalPosition()[2], 21.0f);
    // Up by 1200 and sideways by a multiple of 100 from -300 to 300.
    const Math::Vector4 v = counter.GetComponent<RigidBody>()->GetLinearVelocity();
    EXPECT_FLOAT_EQ(v[1], 1200.0f);
    EXPECT_LE(std::fabs(v[0]), 300.0f);
    EXPECT_NEAR(v[0] / 100.0f, std::round(v[0] / 100.0f), 1e-4f);
}

TEST(PrimativeEnemyDeath, ComesOnceWithTheWhiteFlashInOrderThenSilence) {
    struct Case {
        const char* mpName;
        float mfDamage;
    };
    // Alert and past the roll: the damage is exact.
    for (const Case& c : {Case{"leaves exactly 0", 10000.0f}, Case{"leaves less than 0", 25000.0f}}) {
        SCOPED_TRACE(c.mpName);
        GameTestWorld world;
        WriteEnemyPrefabs(world);
        GameObject& fader = world.MakeObject("White_Fader");
        world.AttachRecorder(fader);
        Quorvane::Fader& flash = world.AttachBehaviour<Quorvane::Fader>(fader);
        flash.StartAwake = false;
        GameObject& camera = world.MakeObject("Main Camera");
        world.AttachRecorder(camera);
        world.MakeHero(300.0f, 0.0f);
        GameObject& enemy = world.MakeObject("Goblin");
        AiController& controller = world.Attach<AiController>(enemy);
        PrimativeEnemy& health = world.AttachBehaviour<PrimativeEnemy>(enemy);
        health.mfMaximumHealth = 10000.0f;
        world.StartScene();
        auto& board = *controller.GetBlackboard();
        board.SetBool(OString("IsAlert"), true);
        world.Behaviours().SendMessage(&enemy, "TakeDamage", c.mfDamage);
        EXPECT_EQ(health.mfCurrentHealth, 0.0f);
        EXPECT_TRUE(health.mbIsDead);
        EXPECT_TRUE(board.GetBool(OString("IsDead")));
        EXPECT_EQ(GameTestWorld::MessageLogFor(fader),
                  (Lines{"SetFadeFrom(0.4)", "SetFadeTowards(0)", "SetFadeDuration(0.1)", "StartFadeReverse()"}));
        // The fader's own handlers took them.
        EXPECT_FLOAT_EQ(flash.FadeFrom, 0.4f);
        EXPECT_FLOAT_EQ(flash.FadeTowards, 0.0f);
        EXPECT_FLOAT_EQ(flash.FadeDuration, 0.1f);
        EXPECT_TRUE(flash.StartFadeOut);
        EXPECT_FALSE(flash.IsIdle());
        // Half the maximum health at once is also a big hit.
        EXPECT_EQ(GameTestWorld::MessageLogFor(camera),
                  (Lines{"InvokeShake(0.5, 40, 32, 4)", "InvokeShake(0.8, 40, 32, 4)"}));
        world.Frame();
        EXPECT_EQ(board.GetFloat(OString("Health")), 0.0f);

        // Dead: hits and pushes do nothing, and the player gets no combo step.
        world.Behaviours().SendMessage(&enemy, "TakeDamage", 5.0f);
        world.Behaviours().SendMessage(&enemy, "TakeForce", 1.0f, Math::Vector2(1.0f, 0.0f));
        EXPECT_EQ(health.mfCurrentHealth, 0.0f);
        EXPECT_EQ(GameTestWorld::MessageLogFor(fader).size(), 4u);
        EXPECT_EQ(world.HeroLog().maLines, Lines{"IncreaseCombo()"});
        EXPECT_EQ(ObjectsNamed(world, "DamageCounter").size(), 1u);
    }
}

TEST_F(PrimativeEnemyTest, PlayerDeathRestoresTheLivingAndLeavesTheDeadDead) {
    FixedDraws draws(0);
    PrimativeEnemy& living = Build();
    GameObject& other = mWorld.MakeObject("Bat");
    PrimativeEnemy& dead = mWorld.AttachBehaviour<PrimativeEnemy>(other);
    dead.mfMaximumHealth = 40.0f;
    dead.Init();
    SetAlert(true);
    Hit(20.0f);
    mWorld.Behaviours().SendMessage(&other, "TakeDamage", 100.0f);
    ASSERT_TRUE(dead.mbIsDead);
    EXPECT_EQ(living.mfCurrentHealth, 85.0f);

    // A message of other argument types does not reach the handler.
    mWorld.Behaviours().SendMessageToAll("SetPlayerDeath", 1);
    mWorld.Frame();
    EXPECT_EQ(living.mfCurrentHealth, 85.0f);
    mWorld.Behaviours().SendMessageToAll("SetPlayerDeath", true);
    mWorld.Frame();
    EXPECT_EQ(living.mfCurrentHealth, 100.0f);
    EXPECT_EQ(Board().GetFloat(OString("Health")), 100.0f);
    EXPECT_TRUE(dead.mbIsDead);
    mWorld.Behaviours().SendMessage(&other, "TakeDamage", 1.0f);
    EXPECT_EQ(ObjectsNamed(mWorld, "DamageCounter").size(), 2u);
}

TEST_F(PrimativeEnemyTest, SalamanderDrivesTheBossBar) {
    FixedDraws draws(0);
    PrimativeEnemy& boss = Build(200.0f, "Salamander", true);
    EXPECT_EQ(Log(mpBossBar), Lines{"BossGoToHealthPercentage(1)"});
    Hit(40.0f); // no floor: 30 dealt
    EXPECT_EQ(boss.mfCurrentHealth, 170.0f);
    EXPECT_EQ(Log(mpBossBar),
              (Lines{"BossGoToHealthPercentage(1)", "BossGoToHealthPercentage(0.85)", "InvokeShake(0.5, 45, 20, 2)"}));
    // The respawn's false asks for nothing; the death's true restores the bar.
    mWorld.Behaviours().SendMessageToAll("SetPlayerDeath", false);
    mWorld.Frame();
    EXPECT_EQ(Log(mpBossBar).size(), 3u);
    mWorld.Behaviours().SendMessageToAll("SetPlayerDeath", true);
    mWorld.Frame();
    EXPECT_EQ(Log(mpBossBar).back(), "BossGoToHealthPercentage(1)");
}

TEST_F(PrimativeEnemyTest, SalamanderWithoutHitPointsShowsAnEmptyBarNotNaN) {
    Build(0.0f, "Salamander", true);
    EXPECT_EQ(Log(mpBossBar), Lines{"BossGoToHealthPercentage(0)"});
}

TEST(PrimativeEnemyKnockBack, OnTheFloorAndInTheAir) {
    struct Case {
        const char* mpName;
        float mfHeight; // of the enemy's centre above the floor's top
        bool mbGrounded;
    };
    for (const Case& c : {Case{"standing", 25.0f, true}, Case{"in the air", 200.0f, false}}) {
        SCOPED_TRACE(c.mpName);
        GameTestWorld world;
        MakeBlock(world, "Floor", 0.0f, -50.0f, 1000.0f, 100.0f, Quorvane::kGroundRayLayer);
        GameObject& enemy = world.MakeObject("Goblin", nullptr, 0.0f, c.mfHeight);
        enemy.GetTransform().SetScale(50.0f, 50.0f, 1.0f);
        RigidBody& body = AttachBody(world, enemy, 4.0f, false);
        PrimativeEnemy& health = world.AttachBehaviour<PrimativeEnemy>(enemy);
        world.StartScene();
        world.Frame(2);
        body.SetLinearVel(Math::Vector4(5.0f, 5.0f, 0.0f, 0.0f));
        world.Behaviours().SendMessage(&enemy, "TakeForce", 0.5f, Math::Vector2(-1.0f, 0.5f));
        EXPECT_EQ(health.IsGrounded(), c.mbGrounded);
        // F = 0.5 x 1000; the velocity is replaced, not added to.
        const Math::Vector4 v = body.GetLinearVelocity();
        EXPECT_FLOAT_EQ(v[0], -500.0f / 4.0f);
        EXPECT_FLOAT_EQ(v[1], c.mbGrounded ? 250.0f / 4.0f : (250.0f + 600.0f) / 4.0f);
        // A swizzle lane or an int is a message of other types: not taken.
        world.Behaviours().SendMessage(&enemy, "TakeForce", 1, Math::Vector2(1.0f, 0.0f));
        EXPECT_FLOAT_EQ(body.GetLinearVelocity()[0], -500.0f / 4.0f);
    }
}

TEST_F(PrimativeEnemyTest, PushesThePlayerOutOfItsTriggerForFourTenthsOfASecondEvenWhenDead) {
    GameObject& enemy = MakeBlock(mWorld, "Goblin", 0.0f, 0.0f, 4000.0f, 200.0f, Quorvane::kGroundLayer, 0.0f, true);
    PrimativeEnemy& health = mWorld.AttachBehaviour<PrimativeEnemy>(enemy);
    health.mfMaximumHealth = 0.0f; // dead from the start: a dead enemy keeps pushing
    GameObject& hero = mWorld.MakeHero(600.0f, 0.0f);
    RigidBody& body = AttachBody(mWorld, hero, 2.0f, false);
    mWorld.StartScene();
    ASSERT_TRUE(health.mbIsDead);
    const int entered = mWorld.FramesUntil([&] { return health.GetContactTimer() > 0.0f; }, 10);
    ASSERT_GT(entered, 0);
    mWorld.Frame(2);
    EXPECT_GT(body.GetLinearVelocity()[0], 0.0f); // away from the enemy's centre
    // 0.4 s is 25.6 frames of 1/64 s.
    const int pushing = 2 + mWorld.FramesUntil([&] { return health.GetContactTimer() <= 0.0f; }, 60);
    EXPECT_GE(pushing, 25);
    EXPECT_LE(pushing, 27);
    const float fAtEnd = body.GetLinearVelocity()[0];
    EXPECT_GT(fAtEnd, 19 * 90.0f); // about 20 steps of 90 plus the force
    // No push after it: the last one, given during the final step's contact delivery,
    // acts in the next step's integration only (one step of 400 x 1.5 x 0.02 units/s;
    // the physics speed limit may take some of it off).
    mWorld.Frame(3);
    const float fAfter = body.GetLinearVelocity()[0];
    mWorld.Frame(10);
    EXPECT_LE(fAfter, fAtEnd + 400.0f * 1.5f * 0.02f);
    EXPECT_EQ(body.GetLinearVelocity()[0], fAfter);
    // "Tag_13" names no tag: the enemy never hurts the player on contact.
    for (const std::string& line : mWorld.HeroLog().maLines) EXPECT_EQ(line.find("TakeDamage"), std::string::npos);
}
