// The Salamander through the engine loop: its tree node by node, Init's facts and
// the lock, the first passes of the root once alert (the Tornado sequence once, then
// the Quick sequence), the cooldown rule, the chase's steering as a table, and the
// death with and without a player to be thrown from. The hero and the bar parts are
// recorders.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "behaviours/AiController.h"
#include "behaviours/NeuralTreeRepeater.h"
#include "game/GameLayers.h"
#include "game/bosses/BossAI.h"
#include "graphics/particles/ParticleEmitter.h"
#include "physics/Circle.h"
#include "physics/RigidBody.h"
#include "game/support/EnemyTestScenes.h"
#include "game/support/GameTestWorld.h"

using Quorvane::AiController;
using Quorvane::BossAI;
using Quorvane::GameObject;
using Quorvane::RigidBody;
using namespace QuorvaneTest;
namespace NT = Quorvane::NeuralTree;

namespace {

// Drives the Salamander at two levels. The fixture builds a whole boss in a GameTestWorld, starts
// the scene so that Init fills the controller's blackboard, and then watches which tree task runs
// as frames pass. The free tests go below that: they call UpdateCooldowns on a bare blackboard, or
// tick one Chase or FireDown by hand and read back its status, the board, the body and the shared
// message log. The blackboard is the meeting point throughout, so a test steers the boss by
// writing keys before the tick that reads them.
struct BossSetup {
    bool mbHero = true;
    float mfHeroX = 600.0f;
    // At 0 Build leaves the "Alert Range" key alone, and the boss then never becomes alert.
    float mfAlertRange = 0.0f;
    bool mbUnlock = false;
};

class BossAITest : public ::testing::Test {
protected:
    // StartScene comes after the hero, the named parts, the components and the child objects
    // exist, because Init looks them up and publishes their IDs on the blackboard. An object added
    // later would be missing from those facts.
    BossAI& Build(const BossSetup& setup = {}) {
        WriteEnemyPrefabs(mWorld);
        if (setup.mbHero) mpHero = &mWorld.MakeHero(setup.mfHeroX, 0.0f);
        for (const char* part : {"B_Health", "B_UI_BG", "B_Name", "B_Name_2"})
            mWorld.AttachRecorder(mWorld.MakeObject(part));
        mWorld.AttachRecorder(mWorld.MakeObject("Camera Zoom"));
        mpBoss = &mWorld.MakeObject("Salamander");
        mpBoss->GetTransform().SetScale(100.0f, 100.0f, 1.0f);
        mpController = &mWorld.Attach<AiController>(*mpBoss);
        mpBody = &AttachBody(mWorld, *mpBoss, 2.0f, false);
        mpCircle = &mWorld.Attach<Quorvane::Circle>(*mpBoss);
        // Starts on the ground layer, the same setup from which the death test expects a move to
        // kEnemyGroundLayer.
        mpCircle->SetColLayer(Quorvane::kGroundLayer);
        AttachAudio(mWorld, *mpBoss);
        // The order fixes the indexes the tests use: mSets[0] is S_Walk, mSets[1] is S_Slash and
        // mSets[2] is S_Fire.
        for (const char* set : {"S_Walk", "S_Slash", "S_Fire"}) {
            GameObject& child = mWorld.MakeObject(set, mpBoss);
            mSets.push_back(&child);
            AttachSheets(mWorld, child,
                         {{"Walk", 4, 1, 0, 3, true},
                          {"Slash_Up", 4, 1, 0, 3, false},
                          {"Slash_Down", 4, 1, 0, 3, false},
                          {"Fire_Up", 4, 1, 0, 3, false},
                          {"Fire_Down", 4, 1, 0, 3, false},
                          {"Death", 4, 1, 0, 3, false}});
        }
        mpSlashBox = &mWorld.MakeObject("Slash_Hitbox", mpBoss, 150.0f, 0.0f);
        mpVfx = &mWorld.MakeObject("ExplosionVfx", mpBoss);
        mpVfx->SetActive(false);
        BossAI& boss = mWorld.AttachBehaviour<BossAI>(*mpBoss);
        mpAI = &boss;
        mWorld.StartScene();
        // The range is written before the lock comes off, so the first tick of the tree already
        // sees it.
        if (setup.mfAlertRange > 0.0f) Board().SetFloat(OString("Alert Range"), setup.mfAlertRange);
        if (setup.mbUnlock) mpController->SetLocked(false);
        return boss;
    }
    NT::Blackboard& Board() { return *mpController->GetBlackboard(); }
    // Empty while no task is running, which is how a test recognises the locked boss.
    std::string Running() { return RunningTask(*mpController->GetTreeAsRef()); }
    std::string State() { return Board().GetString(OString("CurrState")).c_str(); }

    GameTestWorld mWorld;
    // Stays null when the setup asks for no hero.
    GameObject* mpHero = nullptr;
    GameObject* mpBoss = nullptr;
    GameObject* mpSlashBox = nullptr;
    GameObject* mpVfx = nullptr;
    std::vector<GameObject*> mSets;
    AiController* mpController = nullptr;
    RigidBody* mpBody = nullptr;
    Quorvane::Circle* mpCircle = nullptr;
    BossAI* mpAI = nullptr;
};

} // namespace

TEST_F(BossAITest, BuildsItsTreeNodeByNode) {
    Build();
    auto& tree = *mpController->GetTreeAsRef();
    EXPECT_STREQ(tree.GetName().c_str(), "Boss AI Tree");
    EXPECT_EQ(TreeOutline(tree),
              "Selector[Death, Idle, Hard Limiter[Sequence[Tornado, FireUp, FireDown]], "
              "Sequence[Quick, Chase, SlashUp, SlashDown], "
              "Random Selector[Sequence[Breath, Chase, FireUp, FireDown], Sequence[Fireball, SlashUp, SlashDown]], "
              "Random Selector[Sequence[Heavy, Chase, SlashUp, SlashDown], Sequence[Flurry, Repeater[SlashDown]]]]");
    std::vector<const NT::Node*> tasks;
    CollectTasks(tree, tasks);
    // Leaves only, not the selectors, sequences, limiter or repeater: 2 for Death and Idle, 3 for
    // Tornado, 4 for Quick, 4 for Breath, 3 for Fireball, 4 for Heavy and 2 for Flurry make 22.
    ASSERT_EQ(tasks.size(), 22u);
    // The constructor parameters, in tree order, of the tasks that take one.
    std::vector<float> parameters;
    // Each task matches at most one of these casts, so the values line up with the tree order.
    // Tasks without a duration, such as FireUp, add nothing.
    for (const NT::Node* task : tasks) {
        if (auto* chase = dynamic_cast<const BossAI::Chase*>(task)) parameters.push_back(chase->GetDuration());
        if (auto* up = dynamic_cast<const BossAI::SlashUp*>(task)) parameters.push_back(up->GetDuration());
        if (auto* down = dynamic_cast<const BossAI::SlashDown*>(task)) parameters.push_back(down->GetDuration());
        if (auto* fire = dynamic_cast<const BossAI::FireDown*>(task)) parameters.push_back(fire->GetDuration());
        // Compares addresses, not contents: a task holding its own copy of the board would miss
        // what the boss publishes and fail here.
        EXPECT_EQ(static_cast<const NT::Task*>(task)->GetBlackboard().get(), &Board());
    }
    // Read by sequence: Tornado 0.5; Quick 4, 1, 4; Breath 3, 0.5; Fireball 1, 1; Heavy 3, 2, 2;
    // Flurry 1. Moving a node in the tree shifts this list even when no duration changes.
    EXPECT_EQ(parameters, (std::vector<float>{0.5f, 4.0f, 1.0f, 4.0f, 3.0f, 0.5f, 1.0f, 1.0f, 3.0f, 2.0f, 2.0f, 1.0f}));
}

TEST_F(BossAITest, InitPublishesItsFactsAndStaysLockedAndIdle) {
    Build({.mfAlertRange = 0.0f});
    EXPECT_TRUE(mpController->GetLock());
    EXPECT_EQ(Board().GetObject(OString("Self")), mpBoss->GetID());
    EXPECT_EQ(Board().GetObject(OString("Player")), mpHero->GetID());
    EXPECT_EQ(Board().GetObject(OString("mpSlash")), mSets[1]->GetID());
    EXPECT_EQ(Board().GetObject(OString("mpSlashBox")), mpSlashBox->GetID());
    EXPECT_FALSE(Board().HasObject(OString("mpFireBox")));
    EXPECT_EQ(Board().GetFloat(OString("MeleeDist")), 379.0f);
    EXPECT_EQ(Board().GetFloat(OString("RangedDist")), 800.0f);
    EXPECT_EQ(State(), "none");
    mWorld.Frame(5);
    EXPECT_EQ(Running(), "") << "locked: nothing ticks";
    // The distance is kept up to date although the tree is locked: boss at 0, hero at 600.
    EXPECT_EQ(Board().GetFloat(OString("Dist Target")), 600.0f);
    // Unlocked without a range: never alert, so the tree waits in Idle.
    mpController->SetLocked(false);
    mWorld.Frame(10);
    EXPECT_EQ(Running(), "Idle");
    EXPECT_FALSE(Board().GetBool(OString("IsAlert")));
}

TEST_F(BossAITest, AlertRunsTheTornadoOnceThenTheQuickSequence) {
    Build({.mfAlertRange = 2000.0f, .mbUnlock = true});
    // The limit of 20 frames also bounds the delay: Death and Idle must give way and Tornado must
    // finish within it.
    EXPECT_GT(mWorld.FramesUntil([&] { return Running() == "FireUp"; }, 20), 0);
    EXPECT_EQ(State(), "sTornado");
    // The fire sheets replace the walk sheets while the breath plays; the walk set is expected
    // back once Chase runs.
    EXPECT_TRUE(mSets[2]->IsActive());
    EXPECT_FALSE(mSets[0]->IsActive());
    EXPECT_GT(mWorld.FramesUntil([&] { return Running() == "FireDown"; }, 60), 0);
    // After the breath the limiter refuses: the Quick sequence closes in.
    EXPECT_GT(mWorld.FramesUntil([&] { return Running() == "Chase"; }, 60), 0);
    EXPECT_EQ(State(), "sQuick");
    EXPECT_EQ(Board().GetFloat(OString("cdBreath")), 0.0f) << "the Tornado's breath sets no cooldown";
    EXPECT_TRUE(mSets[0]->IsActive());
    // LookAt is written by the ticks of Chase, so it gets two frames before the check.
    mWorld.Frame(2);
    EXPECT_TRUE(Board().GetBool(OString("LookAt"))) << "the hero stands to the right";
}

TEST(BossAICooldowns, CountDownToZeroWithOneFrameBelow) {
    struct Case {
        float mfStart, mfFirst, mfSecond;
    };
    // A step subtracts from a value above zero without clamping, and the next step lifts a
    // negative value to zero. From 0.01 with steps of 0.016 that gives -0.006 and then 0, while
    // 1.0 gives 0.984 and then 0.968. Code that tests for readiness must therefore accept values
    // below zero.
    for (const Case& c : {Case{0.01f, 0.01f - 0.016f, 0.0f}, Case{0.0f, 0.0f, 0.0f}, Case{1.0f, 0.984f, 0.968f}}) {
        NT::Blackboard board;
        for (const char* key : {"cdQuick", "cdHeavy", "cdFlurry", "cdBreath", "cdTornado", "cdFireball"})
            board.SetFloat(OString(key), c.mfStart);
        BossAI::UpdateCooldowns(board, 0.016f);
        for (const char* key : {"cdQuick", "cdHeavy", "cdFlurry", "cdBreath", "cdTornado", "cdFireball"})
            EXPECT_FLOAT_EQ(board.GetFloat(OString(key)), c.mfFirst) << key;
        BossAI::UpdateCooldowns(board, 0.016f);
        EXPECT_FLOAT_EQ(board.GetFloat(OString("cdQuick")), c.mfSecond);
    }
}

// The steering of one chase tick, boss at the origin, hero at u = -heroX.
TEST(BossAIChase, SteersByDistanceCooldownAndFleeing) {
    struct Case {
        const char* mpName;
        bool mbFleeing;
        float mfHeroX;
        float mfQuick;
        float mfBreath;
        NT::eStatus meStatus;
        bool mbLookAt;
        float mfVelocityX;
    };
    // Speeds are stated per 0.02 s step and scaled to the frame. At 64 frames a second k is
    // 0.78125, so approaching at 35 * 1.35 gives about 36.9 and backing off gives about -27.3.
    const float k = GameTestWorld::kFrameSeconds / 0.02f;
    // The distances are chosen around MeleeDist 379 and RangedDist 800. Fleeing succeeds at 500,
    // between the two, and fails at 100. A chase that is not fleeing fails at 1000 when the breath
    // is ready, which lets the tree move on to another branch. LookAt true means facing +x, so
    // backing off from a hero at 200 turns the boss away from him.
    const Case cases[] = {
        {"fleeing inside the band", true, -500.0f, 0.0f, 1.0f, NT::eStatus::Success, false, 0.0f},
        {"fleeing too close", true, -100.0f, 0.0f, 1.0f, NT::eStatus::Failure, true, 0.0f},
        {"approach with quick ready", false, 600.0f, 0.0f, 1.0f, NT::eStatus::Running, true, 35.0f * 1.35f * k},
        {"back off while quick cools", false, 200.0f, 1.0f, 1.0f, NT::eStatus::Running, false, -35.0f * k},
        {"far with the breath ready", false, 1000.0f, 0.0f, 0.0f, NT::eStatus::Failure, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpName);
        GameTestWorld world;
        GameObject& hero = world.MakeHero(c.mfHeroX, 0.0f);
        GameObject& boss = world.MakeObject("Salamander");
        RigidBody& body = AttachBody(world, boss, 2.0f, false);
        world.StartScene();
        // The board is filled by hand with no controller behind it, so these keys are all that
        // Chase has to go on.
        auto board = CreateShared<NT::Blackboard>();
        board->SetObject(OString("Self"), boss.GetID());
        board->SetObject(OString("Player"), hero.GetID());
        board->SetFloat(OString("MoveSpeed"), 35.0f);
        board->SetFloat(OString("MeleeDist"), 379.0f);
        board->SetFloat(OString("RangedDist"), 800.0f);
        board->SetBool(OString("IsFleeing"), c.mbFleeing);
        board->SetFloat(OString("cdQuick"), c.mfQuick);
        board->SetFloat(OString("cdBreath"), c.mfBreath);
        // Seeded with the opposite of the expected value, so the later check passes only if Chase
        // really wrote the key.
        board->SetBool(OString("LookAt"), !c.mbLookAt);
        // Three seconds is far longer than the single tick, so the duration cannot be what decides
        // the status.
        BossAI::Chase chase(board, 3.0f);
        chase.Init();
        EXPECT_EQ(chase.Update(GameTestWorld::kFrameSeconds), c.meStatus);
        // A failed chase that was not fleeing makes no promise about LookAt, so the value in the
        // last case's row is not compared.
        if (c.meStatus != NT::eStatus::Failure || c.mbFleeing) {
            EXPECT_EQ(board->GetBool(OString("LookAt")), c.mbLookAt);
        }
        if (c.meStatus == NT::eStatus::Running) {
            EXPECT_NEAR(body.GetLinearVelocity()[0], c.mfVelocityX, 1e-3f);
        }
    }
}

TEST(BossAIDeath, ThrowsOnlyWithADirectionAndEndsTheFight) {
    struct Case {
        const char* mpName;
        bool mbHero;
        float mfHeroX;
        float mfVelocityX;
    };
    // The throw points away from the hero: one at -300 sends the boss to +x at 4000. A hero at the
    // same spot gives a zero difference and hence no direction, and the velocity must stay 0, as
    // it does with no hero at all.
    for (const Case& c : {Case{"hero to the left", true, -300.0f, 4000.0f}, Case{"no hero", false, 0.0f, 0.0f},
                          Case{"hero on the boss", true, 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.mpName);
        GameTestWorld world;
        // The death ends by requesting this scene, so a file for it has to exist.
        world.WriteEmptyScenes({"Ending.qscene"});
        if (c.mbHero) world.MakeHero(c.mfHeroX, 0.0f);
        // These pointers are good only until the scene changes, so what they recorded is read
        // before the hand-over.
        std::vector<GameMessageRecorder*> bar;
        for (const char* part : {"B_Health", "B_UI_BG", "B_Name", "B_Name_2"})
            bar.push_back(&world.AttachRecorder(world.MakeObject(part)));
        world.AttachRecorder(world.MakeObject("Camera Zoom"));
        GameObject& boss = world.MakeObject("Salamander");
        AiController& controller = world.Attach<AiController>(boss);
        RigidBody& body = AttachBody(world, boss, 2.0f, false);
        Quorvane::Circle& circle = world.Attach<Quorvane::Circle>(boss);
        circle.SetColLayer(Quorvane::kGroundLayer);
        GameObject& vfx = world.MakeObject("ExplosionVfx", &boss);
        vfx.SetActive(false);
        world.AttachBehaviour<BossAI>(boss);
        world.StartScene();
        controller.SetLocked(false);
        // Set before the first unlocked frame. Death is the first child of the root selector, so
        // it is picked ahead of Idle on that very tick.
        controller.GetBlackboard()->SetBool(OString("IsDead"), true);
        world.Frame();
        EXPECT_EQ(RunningTask(*controller.GetTreeAsRef()), "Death");
        EXPECT_EQ(std::string(controller.GetBlackboard()->GetString(OString("CurrState")).c_str()), "sDeath");
        EXPECT_NEAR(body.GetLinearVelocity()[0], c.mfVelocityX, 1e-2f);
        EXPECT_TRUE(vfx.IsActive());
        EXPECT_EQ(circle.GetColLayer(), Quorvane::kEnemyGroundLayer);
        for (GameMessageRecorder* part : bar) EXPECT_EQ(part->maLines, (std::vector<std::string>{"StartFade()"}));
        // Emptied here so that the count below covers only messages sent after the first frame of
        // dying.
        GameMessageLog::Lines().clear();
        // 5.5 s of dying, then the hand-over to the ending.
        const int frames = world.FramesUntil([&] { return world.RequestedScene() == "Ending.qscene"; }, 400);
        EXPECT_NEAR(frames, 5.5f * 64.0f, 2.0f);
        // The recorders went with the old scene; the shared log kept what they heard.
        EXPECT_EQ(std::count(GameMessageLog::Lines().begin(), GameMessageLog::Lines().end(), "ResetZoomAndCollider()"),
                  1);
    }
}

// One breath's second half, ticked by hand beside the engine loop that plays its
// animation: one flame after the animation with its three messages in order, and
// the breath cooldowns only in the Breath sequence.
TEST(BossAIFireDown, OneFlameAfterItsAnimationAndCooldownsOnlyForTheBreath) {
    for (const char* state : {"sBreath", "sTornado"}) {
        SCOPED_TRACE(state);
        GameTestWorld world;
        GameObject& stand = world.MakeObject("Boss_Flame_Relay");
        world.AttachRecorder(stand);
        WritePrefab(stand, world.WriteResource("Prefabs/Boss_Flame_Relay.qobj", ""));
        stand.Destroy();
        // Lets the destruction take effect, so that the later search by name finds spawned relays
        // and not this template.
        world.Frame();
        world.MakeHero(900.0f, 0.0f);
        GameObject& boss = world.MakeObject("Salamander");
        AiController& controller = world.Attach<AiController>(boss);
        for (const char* set : {"S_Walk", "S_Slash", "S_Fire"})
            AttachSheets(world, world.MakeObject(set, &boss), {{"Fire_Down", 4, 1, 0, 3, false}});
        // The boss is unscaled here, so the hitbox sits at global x 150, the place where the flame
        // is expected.
        world.MakeObject("Slash_Hitbox", &boss, 150.0f, 0.0f);
        world.AttachBehaviour<BossAI>(boss);
        world.StartScene();
        auto board = controller.GetBlackboard();
        board->SetString(OString("CurrState"), OString(state));
        board->SetBool(OString("LookAt"), true); // the boss keeps facing +x
        board->SetFloat(OString("cdBreath"), 0.0f);
        BossAI::FireDown task(board, 0.5f);
        task.Init();
        // Drops whatever the setup logged, which lets the three lines below be checked by index.
        GameMessageLog::Lines().clear();
        NT::eStatus status = NT::eStatus::Running;
        int ticks = 0;
        // The engine frame comes first because it advances the animation that the task then
        // inspects. The cap of 100 turns a task that never finishes into a failed check instead of
        // a hang.
        while (status == NT::eStatus::Running && ticks < 100) {
            world.Frame();
            status = task.Update(GameTestWorld::kFrameSeconds);
            ++ticks;
        }
        EXPECT_EQ(status, NT::eStatus::Success);
        EXPECT_EQ(ticks, 32) << "ends after its 0.5 s";
        // No tree runs this task, so its Exit has to be called by hand before the results are
        // read.
        task.Exit(status);
        size_t relays = 0;
        for (GameObject* relay : ObjectsNamed(world, "Boss_Flame_Relay")) {
            ++relays;
            EXPECT_FLOAT_EQ(relay->GetTransform().GetGlobalPosition()[0], 150.0f);
            EXPECT_FLOAT_EQ(relay->GetTransform().GetGlobalPosition()[2], 10.0f);
        }
        // One flame although the task was ticked 32 times.
        EXPECT_EQ(relays, 1u);
        const std::vector<std::string>& lines = GameMessageLog::Lines();
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], "StartSkill()");
        // Searching from position 0 for a match at 0 is a prefix test, which leaves the
        // direction's values open.
        EXPECT_EQ(lines[1].rfind("SetKnockDirection(", 0), 0u);
        // The true comes from LookAt, set on the board above.
        EXPECT_EQ(lines[2], "SetFacing(true)");
        const bool breath = std::string(state) == "sBreath";
        EXPECT_EQ(board->GetFloat(OString("cdBreath")), breath ? 7.0f : 0.0f);
        EXPECT_EQ(board->GetFloat(OString("cdQuick")), breath ? 1.0f : 0.0f);
    }
}
