// The charger through the engine loop: its tree node by node, its start values and
// facing, turning while it stands, noticing the player and the wall ray, one charge
// (the wind-up mark, the target beyond the player, the launch, the ram's messages in
// order, the skid's damping after a wall or in the open, the cooldown), the tilt on
// slopes both ways, and its death. The hero is a recorder.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "behaviours/AiController.h"
#include "game/GameLayers.h"
#include "game/enemies/ChargerAi.h"
#include "game/enemies/PrimativeEnemy.h"
#include "graphics/SpriteRenderer.h"
#include "objects/AudioSource.h"
#include "physics/RigidBody.h"
#include "game/support/EnemyTestScenes.h"
#include "game/support/GameTestWorld.h"

using Quorvane::AiController;
using Quorvane::ChargerAi;
using Quorvane::GameObject;
using Quorvane::PrimativeEnemy;
using Quorvane::RigidBody;
using Quorvane::SpriteRenderer;
using namespace QuorvaneTest;

namespace {

using Lines = std::vector<std::string>;

// Each test names just the fields it changes. With the defaults the hero stands at 300, inside the
// alert distance of 500, so the charger starts its wind-up at once. Designated initialisers must
// keep the order of declaration here.
struct ChargerSetup {
    float mfHeroX = 300.0f;
    bool mbHero = true;
    float mfAlertDistance = 500.0f;
    float mfCooldown = 2.0f;
    float mfScaleX = -80.0f; // negative: facing +x
    bool mbLocked = false;
    float mfAttackDamage = 6.0f;
};

// The accessors read pointers that Build sets, so a test has to call Build before it uses them. A
// test that assembles its own charger uses mWorld alone.
class ChargerAiTest : public ::testing::Test {
protected:
    // A charger at the origin: an 80 x 80 trigger, its health (initialised before it,
    // so that its Init reads "AttackDamage"), an AiController, a sprite with the four
    // sheets, an audio source and a body without gravity; the hero where asked.
    ChargerAi& Build(const ChargerSetup& setup = {}) {
        WriteEnemyPrefabs(mWorld);
        WriteSounds(mWorld, {"goblin_flinch.wav", "goblin_rally.wav", "goblin_attack.wav", "Rock_Scrape.wav"});
        // mpHero stays null without a hero, so tests that move the hero need mbHero left true.
        if (setup.mbHero) mpHero = &mWorld.MakeHero(setup.mfHeroX, 0.0f);
        mpCharger = &MakeBlock(mWorld, "Charger", 0.0f, 0.0f, 80.0f, 80.0f, Quorvane::kGroundLayer, 0.0f, true);
        mpCharger->GetTransform().SetScale(setup.mfScaleX, 80.0f, 1.0f);
        mpController = &mWorld.Attach<AiController>(*mpCharger);
        mpController->SetLocked(setup.mbLocked);
        mpSprite = &AttachSheets(mWorld, *mpCharger,
                                 {{"Idle", 4, 1, 0, 3, true},
                                  {"PreCharge", 4, 1, 0, 3, true},
                                  {"Charge", 4, 1, 0, 3, true},
                                  {"PostCharge", 4, 1, 0, 3, true}});
        mpAudio = &AttachAudio(mWorld, *mpCharger);
        mpBody = &AttachBody(mWorld, *mpCharger, 3.0f, false);
        // The order of these two attachments matters: attached after ChargerAi, the health would
        // start too late and the ram damage would be 0.
        mpHealth = &mWorld.AttachBehaviour<PrimativeEnemy>(*mpCharger);
        mpHealth->mfMaximumHealth = 10.0f;
        mpHealth->mfAttackDamage = setup.mfAttackDamage;
        ChargerAi& charger = mWorld.AttachBehaviour<ChargerAi>(*mpCharger);
        // The settings have to be in place before StartScene, because Init copies the speed and
        // the cooldown to the blackboard there.
        charger.AlertDistance = setup.mfAlertDistance;
        charger.ChargeCooldown = setup.mfCooldown;
        charger.ChargeSpeed = 20.0f;
        mpCharge = &charger;
        mWorld.StartScene();
        return charger;
    }
    Quorvane::NeuralTree::Blackboard& Board() { return *mpController->GetBlackboard(); }
    std::string Running() { return RunningTask(*mpController->GetTreeAsRef()); }
    float X() { return mpCharger->GetTransform().GetGlobalPosition()[0]; }
    Lines HeroLines() {
        Lines lines;
        // rfind with position 0 can match at the start of the line only, so this is a prefix test:
        // "TakeForce(...)" and "TakeDamage(...)" stay, in the order they arrived, and other
        // messages to the hero drop out.
        for (const std::string& line : mWorld.HeroLog().maLines)
            if (line.rfind("Take", 0) == 0) lines.push_back(line);
        return lines;
    }
    // Frames until the named task runs; -1 when it does not within the limit.
    int FramesUntilRunning(const char* task, int limit = 400) {
        // The expected counts in the tests rest on 64 frames a second, so the default limit of 400
        // frames is 6.25 s, longer than any single phase of the charge.
        return mWorld.FramesUntil([&] { return Running() == task; }, limit);
    }

    // The world holds the objects; the pointers below merely refer to them and are not deleted
    // here. After the charger's death has removed it, mpCharger and its components must not be
    // used.
    GameTestWorld mWorld;
    GameObject* mpHero = nullptr;
    GameObject* mpCharger = nullptr;
    AiController* mpController = nullptr;
    SpriteRenderer* mpSprite = nullptr;
    Quorvane::AudioSource* mpAudio = nullptr;
    RigidBody* mpBody = nullptr;
    PrimativeEnemy* mpHealth = nullptr;
    ChargerAi* mpCharge = nullptr;
};

} // namespace

TEST_F(ChargerAiTest, BuildsItsTreeNodeByNode) {
    Build({.mbLocked = true});
    auto& tree = *mpController->GetTreeAsRef();
    EXPECT_STREQ(tree.GetName().c_str(), "Charger AI Tree");
    // The outline fixes the order as well as the nodes: Death stands ahead of Idle, and both stand
    // ahead of the repeated charge.
    EXPECT_EQ(TreeOutline(tree), "Selector[Death, Idle, Until Failure[Sequence[PreCharge, Charge, PostCharge]]]");
    std::vector<const Quorvane::NeuralTree::Node*> tasks;
    CollectTasks(tree, tasks);
    // An assertion rather than an expectation, since the indices 0 to 4 below would read past the
    // end of a shorter list.
    ASSERT_EQ(tasks.size(), 5u);
    EXPECT_NE(dynamic_cast<const ChargerAi::Death*>(tasks[0]), nullptr);
    // A cast to a reference throws on the wrong type, which fails the test, so no null check is
    // needed. The parameters are seconds: 2 between turns, 1 of wind-up and 1.5 of skid, which
    // later tests measure as about 128, 64 and 96 frames.
    EXPECT_EQ(dynamic_cast<const ChargerAi::Idle&>(*tasks[1]).GetParameter(), 2.0f);
    EXPECT_EQ(dynamic_cast<const ChargerAi::PreCharge&>(*tasks[2]).GetParameter(), 1.0f);
    EXPECT_NE(dynamic_cast<const ChargerAi::Charge*>(tasks[3]), nullptr);
    EXPECT_EQ(dynamic_cast<const ChargerAi::PostCharge&>(*tasks[4]).GetParameter(), 1.5f);
    // The addresses are compared, not the contents: the tasks must share the controller's own
    // board, or a value set by one would not reach the next.
    for (const auto* task : tasks)
        EXPECT_EQ(static_cast<const Quorvane::NeuralTree::Task*>(task)->GetBlackboard().get(), &Board());
}

// One world per case.
TEST(ChargerAiScenes, InitPublishesItsSettingsAndFacesBySpriteScale) {
    struct Case {
        const char* mpName;
        float mfScaleX;
        bool mbHero;
        bool mbLookAt;
    };
    // LookAt true means facing +x, and the sign of the x scale decides it: -80 gives true, 80
    // gives false.
    for (const Case& c : {Case{"mirrored sprite faces +x", -80.0f, true, true},
                          Case{"plain sprite faces -x", 80.0f, true, false},
                          Case{"without the hero", 80.0f, false, false}}) {
        SCOPED_TRACE(c.mpName);
        GameTestWorld world;
        if (c.mbHero) world.MakeHero(900.0f, 0.0f);
        GameObject& object = world.MakeObject("Charger");
        object.GetTransform().SetScale(c.mfScaleX, 80.0f, 1.0f);
        AiController& controller = world.Attach<AiController>(object);
        PrimativeEnemy& health = world.AttachBehaviour<PrimativeEnemy>(object);
        health.mfAttackDamage = 9.0f;
        ChargerAi& charger = world.AttachBehaviour<ChargerAi>(object);
        charger.ChargeSpeed = 12.0f;
        charger.ChargeCooldown = 3.0f;
        world.StartScene();
        auto& board = *controller.GetBlackboard();
        EXPECT_EQ(board.GetBool(OString("LookAt")), c.mbLookAt);
        EXPECT_EQ(board.GetObject(OString("Self")), object.GetID());
        const GameObject* hero = world.Scenes().FindGameObject(OString("CharacterController"));
        // Object id 0 stands for no player. The condition also keeps the null hero of the last
        // case from being dereferenced.
        EXPECT_EQ(board.GetObject(OString("Player")), c.mbHero ? hero->GetID() : 0u);
        EXPECT_EQ(board.GetFloat(OString("ChargeSpeed")), 12.0f);
        EXPECT_EQ(board.GetFloat(OString("ChargeCdSetter")), 3.0f);
        // ChargeCd is the running cooldown and starts at 0, so the first charge need not wait;
        // ChargeCdSetter keeps the full length that it is set to after a charge.
        EXPECT_EQ(board.GetFloat(OString("ChargeCd")), 0.0f);
        EXPECT_EQ(charger.GetRamDamage(), 9.0f);
    }
}

// The reverse of Build's order: ChargerAi starts first, when no attack damage has been published
// yet, and keeps 0.
TEST_F(ChargerAiTest, ARamDealsNothingWhenItsHealthStartsAfterIt) {
    GameObject& object = mWorld.MakeObject("Charger");
    mWorld.Attach<AiController>(object);
    ChargerAi& charger = mWorld.AttachBehaviour<ChargerAi>(object);
    mWorld.AttachBehaviour<PrimativeEnemy>(object);
    mWorld.StartScene();
    EXPECT_EQ(charger.GetRamDamage(), 0.0f);
}

TEST_F(ChargerAiTest, TurnsAroundEveryTwoSecondsWhileStanding) {
    // At 3000 the hero is far outside the alert distance of 500, so no charge interrupts the
    // standing.
    Build({.mfHeroX = 3000.0f});
    mWorld.Frame(2);
    const bool bStart = Board().GetBool(OString("LookAt"));
    const float fScale = mpCharger->GetTransform().GetGlobalScale()[0];
    const int turn = mWorld.FramesUntil([&] { return Board().GetBool(OString("LookAt")) != bStart; }, 200);
    EXPECT_NEAR(turn, 128, 2);
    // The sprite's scale follows LookAt a little later, hence two more frames. Turning changes the
    // sign alone, from -80 to 80, and leaves the size.
    mWorld.Frame(2);
    EXPECT_EQ(mpCharger->GetTransform().GetGlobalScale()[0], -fScale);
    EXPECT_EQ(mpBody->GetLinearVelocity()[0], 0.0f);
    // This count starts two frames after the turn, and the margin of 2 has to cover them.
    const int back = mWorld.FramesUntil([&] { return Board().GetBool(OString("LookAt")) == bStart; }, 200);
    EXPECT_NEAR(back, 128, 2);
}

// One world per case.
TEST(ChargerAiScenes, NoticesThePlayerAndSeesWallsWithinFourHundredUnits) {
    struct Case {
        const char* mpName;
        float mfAlertDistance;
        float mfHeroX;
        float mfWallX; // 0: no wall
        bool mbAlert, mbHitWall;
    };
    // In the fourth row the wall's near face is at 200 - 20 = 180, within the ray's 400, so the
    // alert is cleared although the hero is within 1000. In the fifth the face is at 580, so the
    // alert stays even with the wall between the two.
    const Case cases[] = {
        {"near: alert", 500, 300, 0, true, false},
        {"the default distance 0 never alerts", 0, 300, 0, false, false},
        {"far: not alert", 500, 700, 0, false, false},
        {"a wall within 400 toward the player clears it", 1000, 600, 200, false, true},
        {"a wall beyond 400 is not seen", 1000, 900, 600, true, false},
        {"the player on the charger: no ray, no NaN", 500, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpName);
        GameTestWorld world;
        world.MakeHero(c.mfHeroX, 0.0f);
        if (c.mfWallX != 0.0f) MakeBlock(world, "Wall", c.mfWallX, 0.0f, 40.0f, 600.0f, Quorvane::kEnemyRayLayer);
        GameObject& object = world.MakeObject("Charger");
        AiController& controller = world.Attach<AiController>(object);
        // The flags are expected although the controller is locked, and the lock keeps the case to
        // noticing, without a charge that would move the charger.
        controller.SetLocked(true);
        ChargerAi& charger = world.AttachBehaviour<ChargerAi>(object);
        charger.AlertDistance = c.mfAlertDistance;
        world.StartScene();
        world.Frame(3);
        auto& board = *controller.GetBlackboard();
        EXPECT_EQ(board.GetBool(OString("IsAlert")), c.mbAlert);
        EXPECT_EQ(board.GetBool(OString("HitWall")), c.mbHitWall);
    }
}

TEST_F(ChargerAiTest, OneChargeFromWindUpToCooldown) {
    Build();
    // Two frames are enough: the hero is within reach and the cooldown starts at 0.
    mWorld.Frame(2);
    ASSERT_EQ(Running(), "PreCharge");
    // The wind-up mark above the charger; the target 100 units beyond the player.
    const std::vector<GameObject*> marks = ObjectsNamed(mWorld, "Exclamation");
    ASSERT_EQ(marks.size(), 1u);
    const Math::Vector4 mark = marks[0]->GetTransform().GetGlobalPosition();
    EXPECT_FLOAT_EQ(mark[0], 0.0f);
    // Half the charger's height of 80, plus 64 above its top.
    EXPECT_FLOAT_EQ(mark[1], 40.0f + 64.0f);
    EXPECT_FLOAT_EQ(mark[2], 1.0f);
    // The hero's x of 300 plus 100.
    EXPECT_FLOAT_EQ(Board().GetVector(OString("LastKnownPos"))[0], 400.0f);
    EXPECT_TRUE(Board().GetBool(OString("LookAt")));
    EXPECT_EQ(mpAudio->GetFileName(), "goblin_rally.wav");
    EXPECT_FLOAT_EQ(mpAudio->GetPitch(), 0.8f);
    EXPECT_EQ(mpBody->GetLinearVelocity()[0], 0.0f);

    // One second of wind-up, then the launch of 10 x the speed.
    const int windUp = FramesUntilRunning("Charge");
    EXPECT_NEAR(windUp, 64, 2);
    // The speed of 20 times 10 gives 200, taken as a lower bound.
    EXPECT_GE(mpBody->GetLinearVelocity()[0], 200.0f);
    EXPECT_EQ(mpAudio->GetFileName(), "goblin_attack.wav");
    EXPECT_FLOAT_EQ(mpAudio->GetVolume(), 1.9f);
    EXPECT_FLOAT_EQ(mpAudio->GetPitch(), 1.0f);

    // The charge runs until the charger's x passes the player's former x + 100.
    GameTestWorld::Place(*mpHero, 250.0f, 0.0f);
    // The hero now stands at 250, in the charger's path, but the target stays the 400 stored at
    // the wind-up; following the hero would end the charge at 350. The upper bound of 460 leaves
    // room for overshoot.
    ASSERT_GT(FramesUntilRunning("PostCharge"), 0);
    EXPECT_GE(X(), 400.0f);
    EXPECT_LT(X(), 460.0f);
    // The push comes before the damage, and each arrives once although the two overlap for more
    // than a moment: CanHitPlayer is cleared by the hit. The 6 is the attack damage from the
    // setup.
    EXPECT_EQ(HeroLines(), (Lines{"TakeForce(400, (1, 0.1))", "TakeDamage(6, 1)"}));
    EXPECT_FALSE(Board().GetBool(OString("CanHitPlayer")));
    EXPECT_FLOAT_EQ(mpBody->GetLinearDamping().x, 0.77f);
    EXPECT_EQ(mpAudio->GetFileName(), "Rock_Scrape.wav");

    // 1.5 s of skid ends the cycle; it turns toward the player, keeps (0.999, 0) and
    // stands out its cooldown of 2 s before the next wind-up.
    const int skid = FramesUntilRunning("Idle");
    EXPECT_NEAR(skid, 96, 2);
    EXPECT_FLOAT_EQ(mpBody->GetLinearDamping().x, 0.999f);
    EXPECT_FLOAT_EQ(mpBody->GetLinearDamping().y, 0.0f);
    // The charger has passed 400 while the hero is at 250, so it turns to face -x.
    EXPECT_FALSE(Board().GetBool(OString("LookAt")));
    EXPECT_EQ(Board().GetFloat(OString("ChargeCd")), 2.0f);
    // Placed 300 units from wherever the skid ended, the hero is within the alert distance, so the
    // cooldown alone delays the next wind-up: 2 s x 64 = 128 frames.
    GameTestWorld::Place(*mpHero, X() - 300.0f, 0.0f);
    const int cooldown = FramesUntilRunning("PreCharge");
    EXPECT_NEAR(cooldown, 128, 2);
}

TEST_F(ChargerAiTest, AChargeThatMeetsAWallEndsAtOnceAndSkidsHarder) {
    Build();
    ASSERT_GT(FramesUntilRunning("Charge"), 0);
    // The wall is added after the launch. Present from the start, it would be within the ray's 400
    // units, clear the alert and prevent the charge.
    MakeBlock(mWorld, "Wall", 150.0f, 0.0f, 40.0f, 600.0f, Quorvane::kEnemyRayLayer);
    const int frames = FramesUntilRunning("PostCharge", 20);
    // FramesUntilRunning returns -1 on failure, which would pass the upper bound below, so the
    // lower one is needed too.
    EXPECT_GT(frames, 0);
    EXPECT_LE(frames, 3);
    EXPECT_LT(X(), 150.0f);
    EXPECT_FLOAT_EQ(mpBody->GetLinearDamping().x, 0.96f);
}

// One world per case.
TEST(ChargerAiScenes, TiltsToTheSlopeBelowIt) {
    struct Case {
        const char* mpName;
        float mfSlope; // degrees, counter-clockwise
        bool mbTrigger;
        float mfExpected; // degrees
    };
    // A surface turned by 30 degrees has the normal (-0.5, 0.87), leaning toward -x, and the
    // charger must turn by the same signed angle. The trigger row has the same slope but expects
    // 0, since triggers do not count as ground.
    const Case cases[] = {
        {"flat", 0, false, 0},
        {"normal leaning toward -x", 30, false, 30},
        {"normal leaning toward +x", -30, false, -30},
        {"a trigger leaves it as it was", 30, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpName);
        GameTestWorld world;
        world.MakeHero(3000.0f, 0.0f);
        MakeBlock(world, "Slope", 0.0f, -200.0f, 600.0f, 100.0f, Quorvane::kEnemyGroundLayer, c.mfSlope, c.mbTrigger);
        GameObject& object = world.MakeObject("Charger");
        world.Attach<AiController>(object).SetLocked(true);
        world.AttachBehaviour<ChargerAi>(object);
        world.StartScene();
        world.Frame(4);
        EXPECT_NEAR(object.GetTransform().GetRotation().ToEuler()[2], c.mfExpected, 0.05f);
    }
}

TEST_F(ChargerAiTest, DeathThrowsItAwayFadesAndRemovesIt) {
    // With an alert distance of 0 the charger stands although the hero is near, so the velocity
    // checked below comes from the death and not from a charge.
    Build({.mfHeroX = 300.0f, .mfAlertDistance = 0.0f});
    mWorld.Frame(2);
    // The id is kept because the pointer must not be used once the object is removed; the lookup
    // at the end goes by id.
    const uint64_t id = mpCharger->GetID();
    mWorld.Behaviours().SendMessage(mpCharger, "TakeDamage", 100.0f);
    mWorld.Frame(2);
    ASSERT_EQ(Running(), "Death");
    // The hero is on the +x side, so the throw goes toward -x while the charger still faces the
    // hero. The body has no gravity, so the upward 300 can be compared exactly.
    EXPECT_FLOAT_EQ(mpBody->GetLinearVelocity()[0], -1350.0f);
    EXPECT_FLOAT_EQ(mpBody->GetLinearVelocity()[1], 300.0f);
    EXPECT_TRUE(Board().GetBool(OString("LookAt")));
    EXPECT_EQ(mpAudio->GetFileName(), "goblin_flinch.wav");
    EXPECT_FALSE(mpSprite->IsPlaying());
    EXPECT_STREQ(mpSprite->GetCurrentAnimation().c_str(), "Idle");
    // By now over a second has passed and the fade must have begun; the removal has to follow
    // within 80 more frames.
    mWorld.Frame(70);
    EXPECT_LT(mpSprite->GetTint()[3], 1.0f);
    EXPECT_GT(mWorld.FramesUntil([&] { return !mWorld.Scenes().FindGameObject(id); }, 80), 0);
}

TEST_F(ChargerAiTest, DeathWithoutThePlayerSkipsOnlyTheThrow) {
    Build({.mbHero = false});
    mWorld.Frame(2);
    mWorld.Behaviours().SendMessage(mpCharger, "TakeDamage", 100.0f);
    mWorld.Frame(2);
    ASSERT_EQ(Running(), "Death");
    // Without a hero there is no side to be thrown away from, so the velocity stays 0 on both
    // axes; the sound shows that the rest of the death still ran.
    EXPECT_EQ(mpBody->GetLinearVelocity()[0], 0.0f);
    EXPECT_EQ(mpBody->GetLinearVelocity()[1], 0.0f);
    EXPECT_EQ(mpAudio->GetFileName(), "goblin_flinch.wav");
}
