// The bat through the engine loop in small scenes: its tree node by node, the keys
// its Init writes, the alert cone and the sight ray (a wall on it, leaving the radius
// with and without "IsFlinching", the player's death), the wing beat, one attack
// cycle in order (wander, close in, warning mark, dash, bite with the push before
// the damage), a flinching bat's failed dashes, and its death: thrown, upside down,
// faded and removed with a "BatProxy" parent, alone, or under another parent. The
// hero is a recorder.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "behaviours/AiController.h"
#include "game/GameLayers.h"
#include "game/enemies/BatAI.h"
#include "game/enemies/PrimativeEnemy.h"
#include "graphics/SpriteRenderer.h"
#include "objects/AudioSource.h"
#include "physics/Convex.h"
#include "physics/RigidBody.h"
#include "game/support/EnemyTestScenes.h"
#include "game/support/GameTestWorld.h"

using Quorvane::AiController;
using Quorvane::BatAI;
using Quorvane::GameObject;
using Quorvane::PrimativeEnemy;
using Quorvane::RigidBody;
using Quorvane::SpriteRenderer;
using namespace QuorvaneTest;

namespace {

using Lines = std::vector<std::string>;

// Tests fill this with designated initialisers, which must follow the order of declaration, so
// moving a field can break their calls. By default the hero stands at 2000, well outside the alert
// box.
struct BatSetup {
    float mfHeroX = 2000.0f;
    float mfHeroY = 0.0f;
    bool mbHero = true;
    bool mbBody = true;
    bool mbLocked = false;   // the tree not ticked
    // This is the full width of the box, so 1200 reaches 600 units to either side of the bat: a
    // hero at 500 is inside, one at 1000 outside.
    float mfAlertSize = 1200.0f;
    const char* mpParent = nullptr; // a parent object of this name at (0, 0)
    float mfHealth = 10.0f;
    int mnFlyFrame = 0; // the cell "Fly" shows (9 beats the wings)
};

// The world owns the objects and the pointers only watch them. They are null until Build has run,
// and mpHero, mpParent and mpBody stay null when the setup leaves those out.
class BatAITest : public ::testing::Test {
protected:
    // A bat at the origin (a 60 x 60 trigger, an "AlertRadius" child, an AiController,
    // health, a sprite with "Fly", "Pre_Bite" and a two-cell "Bite" that does not loop,
    // an audio source, a body without gravity) and the hero where asked; started.
    BatAI& Build(const BatSetup& setup = {}) {
        WriteEnemyPrefabs(mWorld);
        WriteSounds(mWorld, {"goblin_flinch.wav", "EnemyHit.wav", "Bat_Flap.wav"});
        if (setup.mbHero) mpHero = &mWorld.MakeHero(setup.mfHeroX, setup.mfHeroY);
        GameObject* parent = setup.mpParent ? &mWorld.MakeObject(setup.mpParent) : nullptr;
        mpBat = &MakeBlock(mWorld, "Bat", 0.0f, 0.0f, 60.0f, 60.0f, Quorvane::kGroundLayer, 0.0f, true);
        if (parent) mpBat->GetTransform().SetParent(&parent->GetTransform());
        mpParent = parent;
        GameObject& alert = mWorld.MakeObject("AlertRadius", mpBat);
        // The child inherits the bat's scale of 60, so the wanted size is divided by it: 1200 / 60
        // = 20, and 20 * 60 gives 1200 in the world.
        alert.GetTransform().SetScale(setup.mfAlertSize / 60.0f, setup.mfAlertSize / 60.0f, 1.0f);
        Quorvane::Convex& radius = mWorld.Attach<Quorvane::Convex>(alert);
        radius.SetColLayer(Quorvane::kGroundLayer);
        radius.SetTrigger(true);
        radius.Init();
        mpController = &mWorld.Attach<AiController>(*mpBat);
        // Locking stops only the tree. The bat's own update still runs and keeps writing the alert
        // and beating the wings, which lets a test look at those without a task interfering.
        mpController->SetLocked(setup.mbLocked);
        mpSprite = &AttachSheets(mWorld, *mpBat,
                                 {{"Fly", 10, 1, setup.mnFlyFrame, setup.mnFlyFrame, true},
                                  {"Pre_Bite", 2, 1, 0, 1, true},
                                  {"Bite", 2, 1, 0, 1, false}});
        mpAudio = &AttachAudio(mWorld, *mpBat);
        if (setup.mbBody) mpBody = &AttachBody(mWorld, *mpBat, 2.0f, false);
        mpHealth = &mWorld.AttachBehaviour<PrimativeEnemy>(*mpBat);
        // The health is set before StartScene, so the behaviour starts with the value the test
        // asked for.
        mpHealth->mfMaximumHealth = setup.mfHealth;
        mpHealth->mfFlashDuration = 0.1f;
        BatAI& bat = mWorld.AttachBehaviour<BatAI>(*mpBat);
        mWorld.StartScene();
        return bat;
    }
    Quorvane::NeuralTree::Blackboard& Board() { return *mpController->GetBlackboard(); }
    bool Alert() { return Board().GetBool(OString("IsAlert")); }
    std::string Running() { return RunningTask(*mpController->GetTreeAsRef()); }
    // Keeps the lines that begin with "Take", that is the pushes and the damage in the order they
    // came; whatever else the hero recorded is dropped so that the comparison stays exact.
    Lines HeroLines() {
        Lines lines;
        for (const std::string& line : mWorld.HeroLog().maLines)
            if (line.rfind("Take", 0) == 0) lines.push_back(line);
        return lines;
    }

    GameTestWorld mWorld;
    GameObject* mpHero = nullptr;
    GameObject* mpBat = nullptr;
    GameObject* mpParent = nullptr;
    AiController* mpController = nullptr;
    SpriteRenderer* mpSprite = nullptr;
    Quorvane::AudioSource* mpAudio = nullptr;
    RigidBody* mpBody = nullptr;
    PrimativeEnemy* mpHealth = nullptr;
};

} // namespace

TEST_F(BatAITest, BuildsItsTreeNodeByNodeOnTheControllersBlackboard) {
    Build();
    auto& tree = *mpController->GetTreeAsRef();
    EXPECT_STREQ(tree.GetName().c_str(), "Bat AI Tree");
    // The order matters: the selector tries Death before anything else, and the attack sequence is
    // repeated until one of its steps fails, which hands control back to the selector.
    EXPECT_EQ(TreeOutline(tree), "Selector[Death, Idle, Until Failure[Sequence[GetClose, PreBite, Bite]]]");
    EXPECT_EQ(tree.GetBlackboard().get(), mpController->GetBlackboard().get());
    std::vector<const Quorvane::NeuralTree::Node*> tasks;
    // The leaves come in the order of the outline, so index 0 is Death and index 2 GetClose.
    CollectTasks(tree, tasks);
    ASSERT_EQ(tasks.size(), 5u);
    EXPECT_NE(dynamic_cast<const BatAI::Death*>(tasks[0]), nullptr);
    EXPECT_NE(dynamic_cast<const BatAI::Idle*>(tasks[1]), nullptr);
    const auto* close = dynamic_cast<const BatAI::GetClose*>(tasks[2]);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetParameter(), 5.0f);
    EXPECT_NE(dynamic_cast<const BatAI::PreBite*>(tasks[3]), nullptr);
    EXPECT_NE(dynamic_cast<const BatAI::Bite*>(tasks[4]), nullptr);
    // The tasks exchange targets and flags through the blackboard, so a task holding another one
    // would read keys that nobody writes.
    for (const auto* task : tasks)
        EXPECT_EQ(static_cast<const Quorvane::NeuralTree::Task*>(task)->GetBlackboard().get(),
                  mpController->GetBlackboard().get());
}

// One world per case.
TEST(BatAIScenes, InitWritesEveryObjectKeyTheTasksReadSoNoDefaultIsSeen) {
    for (const bool bHero : {true, false}) {
        SCOPED_TRACE(bHero ? "with the hero" : "without the hero");
        GameTestWorld world;
        if (bHero) world.MakeHero(500.0f, 0.0f);
        GameObject& bat = world.MakeObject("Bat", nullptr, 10.0f, 20.0f);
        AiController& controller = world.Attach<AiController>(bat);
        BatAI& behaviour = world.AttachBehaviour<BatAI>(bat);
        // Set before the start and to a value of the test's own, so finding 650 on the board below
        // shows that Init copies the field.
        behaviour.mfMeleeRange = 650.0f;
        world.StartScene();
        auto& board = *controller.GetBlackboard();
        ASSERT_TRUE(board.HasObject(OString("Self")));
        // Without a hero the stored ID is 0, so the value alone could not tell a key that was
        // written from one that is missing; HasObject can.
        ASSERT_TRUE(board.HasObject(OString("Player")));
        EXPECT_EQ(board.GetObject(OString("Self")), bat.GetID());
        const GameObject* hero = world.Scenes().FindGameObject(OString("CharacterController"));
        EXPECT_EQ(board.GetObject(OString("Player")), bHero ? hero->GetID() : 0u);
        EXPECT_TRUE(board.GetBool(OString("LookAt")));
        EXPECT_EQ(board.GetFloat(OString("MoveSpeed")), 30.0f);
        EXPECT_EQ(board.GetFloat(OString("DashMult")), 3.0f);
        EXPECT_EQ(board.GetFloat(OString("MeleeRange")), 650.0f);
        EXPECT_EQ(behaviour.CurrTaskTimer, 4.0f);
        EXPECT_EQ(behaviour.AttackCooldownDelta, 0.633f);
        // No string key is read by the tasks; none is there to read as "New Key".
        EXPECT_FALSE(board.HasString(OString("CurrState")));
        // Runs the tree and the update for a few frames, with and without a hero, to show that
        // neither needs the player to exist.
        world.Frame(3);
    }
}

TEST_F(BatAITest, TakesTheDepthBeyondThePlayersAndKeepsItsPlaceUnderAMovedParent) {
    GameObject& hero = mWorld.MakeHero(500.0f, 0.0f);
    // The hero's depth of 4 makes the expected depth 5, one unit beyond. The bat's local (10, 20)
    // under a parent at (300, 200) must still come out as (310, 220) once the depth is changed.
    hero.GetTransform().SetPosition(500.0f, 0.0f, 4.0f);
    GameObject& cave = mWorld.MakeObject("Cave", nullptr, 300.0f, 200.0f);
    GameObject& bat = mWorld.MakeObject("Bat", &cave, 10.0f, 20.0f);
    mWorld.Attach<AiController>(bat);
    mWorld.AttachBehaviour<BatAI>(bat);
    mWorld.StartScene();
    const Math::Vector4 at = bat.GetTransform().GetGlobalPosition();
    EXPECT_FLOAT_EQ(at[0], 310.0f);
    EXPECT_FLOAT_EQ(at[1], 220.0f);
    EXPECT_FLOAT_EQ(at[2], 5.0f);
}

// One world per case.
TEST(BatAIScenes, AlertConeSightRayAndTheRadius) {
    struct Case {
        const char* mpName;
        float mfX, mfY;    // the hero
        bool mbWall;       // a wall half way
        bool mbStartAlert; // "IsAlert" before the frame
        bool mbFlinching;
        bool mbExpected;
    };
    // The bat faces +x here and d.f is the cosine between its facing and the way to the hero. The
    // blind cone is the 60 degrees around straight behind, so its edge lies at -0.5: (-103, 282)
    // gives -103 / 300 = -0.34 and is seen, (-300, 100) gives -300 / 316 = -0.95 and is not.
    const Case cases[] = {
        {"ahead in the radius", 300, 0, false, false, false, true},
        {"at a right angle (d.f = 0)", 0, 300, false, false, false, true},
        {"behind but 70 degrees off (d.f = -0.34)", -103, 282, false, false, false, true},
        {"within 60 degrees of straight behind", -300, 100, false, false, false, false},
        {"a wall on the ray keeps it as it was (false)", 300, 0, true, false, false, false},
        {"a wall on the ray keeps it as it was (true)", 300, 0, true, true, false, true},
        {"outside the radius clears it", 1000, 0, false, true, false, false},
        {"outside the radius a flinching bat stays alert", 1000, 0, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpName);
        GameTestWorld world;
        GameObject& hero = world.MakeHero(c.mfX, c.mfY);
        (void)hero;
        // The wall stands at the midpoint on the layer the sight ray tests; at 20 wide and 400
        // high it crosses the straight line to the hero.
        if (c.mbWall) MakeBlock(world, "Wall", c.mfX / 2.0f, c.mfY / 2.0f, 20.0f, 400.0f, Quorvane::kEnemyRayLayer);
        GameObject& bat = world.MakeObject("Bat");
        GameObject& alert = world.MakeObject("AlertRadius", &bat);
        alert.GetTransform().SetScale(1200.0f, 1200.0f, 1.0f);
        world.AttachBox(alert, true);
        AiController& controller = world.Attach<AiController>(bat);
        // With the tree locked, no task can change the two flags between writing them and reading
        // the result.
        controller.SetLocked(true);
        world.AttachBehaviour<BatAI>(bat);
        world.StartScene();
        auto& board = *controller.GetBlackboard();
        world.Frame(2); // the radius lists its contacts after a step
        // The two frames above may already have raised the alert, so both flags are overwritten
        // here and exactly one update is then judged.
        board.SetBool(OString("IsAlert"), c.mbStartAlert);
        board.SetBool(OString("IsFlinching"), c.mbFlinching);
        world.Frame();
        EXPECT_EQ(board.GetBool(OString("IsAlert")), c.mbExpected);
    }
}

TEST_F(BatAITest, ThePlayersDeathClearsTheAlertEveryFrameAndItsRespawnAllowsItAgain) {
    Build({.mfHeroX = 300.0f, .mbLocked = true});
    mWorld.Frame(3);
    ASSERT_TRUE(Alert());
    // An int is another message: not taken.
    mWorld.Behaviours().SendMessageToAll("SetPlayerDeath", 1);
    mWorld.Frame();
    EXPECT_TRUE(Alert());
    mWorld.Behaviours().SendMessageToAll("SetPlayerDeath", true);
    // The hero is still in plain sight, so a clear made only once would be undone by the next
    // frame's sight check; three frames show that it holds.
    for (int i = 0; i < 3; ++i) {
        mWorld.Frame();
        EXPECT_FALSE(Alert());
        EXPECT_TRUE(Board().GetBool(OString("PlayerDeath")));
    }
    mWorld.Behaviours().SendMessageToAll("SetPlayerDeath", false);
    mWorld.Frame();
    EXPECT_TRUE(Alert());
}

TEST_F(BatAITest, BeatsItsWingsOnFrameNineUntilDead) {
    Build({.mbLocked = true, .mnFlyFrame = 9});
    mpSprite->Stop();
    mpSprite->SetAnimation("Fly");
    // The two components tell setting from adding: the beat must keep x at 7 and replace y with
    // 220, whereas adding to -50 would give 170.
    mpBody->SetLinearVel(Math::Vector4(7.0f, -50.0f, 0.0f, 0.0f));
    mWorld.Frame();
    EXPECT_EQ(mpBody->GetLinearVelocity()[0], 7.0f);
    EXPECT_EQ(mpBody->GetLinearVelocity()[1], 220.0f);
    EXPECT_EQ(mpAudio->GetFileName(), "Bat_Flap.wav");
    EXPECT_FLOAT_EQ(mpAudio->GetVolume(), 0.2f);

    // The tree is locked, so the Death task cannot throw the body. With no gravity either, y stays
    // at -50 unless the wings still beat.
    Board().SetBool(OString("IsDead"), true);
    mpBody->SetLinearVel(Math::Vector4(0.0f, -50.0f, 0.0f, 0.0f));
    mWorld.Frame();
    EXPECT_EQ(mpBody->GetLinearVelocity()[1], -50.0f);
}

TEST_F(BatAITest, WandersTowardANewPointEveryFourSeconds) {
    // Made before Build so that draws taken while the bat starts are fixed too.
    FixedDraws draws(0); // angle 0: 500 units to the right of home
    BatAI& bat = Build({.mbBody = false});
    const Math::Vector4 home = bat.GetHome();
    // 255 / 64 = 3.98 s leaves the first target at home; two more frames make 257 / 64 = 4.02 s,
    // just past the timer of 4 s.
    mWorld.Frame(255); // 3.98 s
    EXPECT_FLOAT_EQ(bat.GetWanderTarget()[0], home[0]);
    mWorld.Frame(2);
    EXPECT_FLOAT_EQ(bat.GetWanderTarget()[0], home[0] + 500.0f);
    // The target lies straight to the right, so the direction must be the unit vector (1, 0) and
    // not the 500 unit offset.
    const Math::Vector4 idle = Board().GetVector(OString("IdleDir"));
    EXPECT_NEAR(idle[0], 1.0f, 1e-5f);
    EXPECT_NEAR(idle[1], 0.0f, 1e-6f);
}

TEST_F(BatAITest, OneAttackCycleInOrder) {
    FixedDraws draws(0); // hover time 1 s: the warning at once; steering jittered by -0.2
    Build({.mfHeroX = 2000.0f});
    mWorld.Frame(2);
    EXPECT_EQ(Running(), "Idle");
    // Standing still, the wandering bat faces -x ("LookAt" follows its speed). The
    // hero comes within the radius ahead of it, 500 units away.
    GameTestWorld::Place(*mpHero, -500.0f, 0.0f);
    std::vector<std::string> order;
    int marks = 0;
    bool bWindowWhileDashing = false;
    // Stops at the fifth task or after 300 frames, about 4.7 s, so a bat that gets stuck fails the
    // comparison of the order below.
    for (int i = 0; i < 300 && order.size() < 5; ++i) {
        mWorld.Frame();
        const std::string running = Running();
        // A frame with no running task is skipped and repeated names are folded, so the list holds
        // only the changes from one task to another.
        if (!running.empty() && (order.empty() || order.back() != running)) order.push_back(running);
        // Sampling ends with the first count above 0, so marks holds how many warnings there were
        // when one first showed, even if the mark is gone later.
        if (running == "GetClose" && marks == 0) marks = static_cast<int>(ObjectsNamed(mWorld, "Exclamation").size());
        { std::vector<const Quorvane::NeuralTree::Node*> t; CollectTasks(*mpController->GetTreeAsRef(), t);
          auto* gc = dynamic_cast<const BatAI::GetClose*>(t[2]); if (i < 80 || i % 20 == 0) printf("%d %s hover %g warned %d st %d\n", i, running.c_str(), gc->GetHoverTime(), gc->IsWarned(), (int)gc->GetStatus()); }
        // Overwritten on each frame of the dash, so the value left is the one from its last frame,
        // just before the bite.
        if (running == "PreBite") bWindowWhileDashing = Board().GetBool(OString("CanHitPlayer"));
    }
    // The second GetClose comes from the repeater: a finished bite starts the sequence again
    // without passing through Idle.
    EXPECT_EQ(order, (Lines{"Idle", "GetClose", "PreBite", "Bite", "GetClose"}));
    EXPECT_EQ(marks, 1);
    EXPECT_TRUE(bWindowWhileDashing);
    const Math::Vector4 last = Board().GetVector(OString("LastKnownPos"));
    EXPECT_FLOAT_EQ(last[0], -500.0f);
    // The dash reached the hero inside the bite window: the push (along the bat's
    // facing) first, then the damage.
    EXPECT_EQ(HeroLines(), (Lines{"TakeForce(110, (-1, 0.3))", "TakeDamage(1, 1)"}));
    EXPECT_EQ(mpAudio->GetFileName(), "EnemyHit.wav");
    // A hit closes the window, so one dash cannot hurt the hero twice.
    EXPECT_FALSE(Board().GetBool(OString("CanHitPlayer")));
}

TEST_F(BatAITest, AFlinchingBatsDashFailsAtOnceAndLeavesTheBiteWindowOpen) {
    FixedDraws draws(0);
    // With 1000 health the single point of damage makes the bat flinch without killing it, so
    // Death never takes over the tree.
    Build({.mfHeroX = -500.0f, .mfHealth = 1000.0f});
    mWorld.Frame(2);
    mWorld.Behaviours().SendMessage(mpBat, "TakeDamage", 1.0f);
    ASSERT_TRUE(Board().GetBool(OString("IsFlinching")));
    bool bBite = false;
    for (int i = 0; i < 200; ++i) {
        mWorld.Frame();
        // Checked every frame, because a task that ran only for a moment would not show in a
        // single look at the end.
        bBite = bBite || Running() == "Bite" || Running() == "PreBite";
    }
    EXPECT_FALSE(bBite);
    // The dash opens the window as it begins and its failure does not close it, so the flag stays
    // true although no bite followed.
    EXPECT_TRUE(Board().GetBool(OString("CanHitPlayer")));
    EXPECT_NE(mpAudio->GetFileName(), "EnemyHit.wav");
}

// One world per case.
TEST(BatAIScenes, DeathThrowsItUpsideDownFadesAndRemovesIt) {
    struct Case {
        const char* mpName;
        const char* mpParent;
        bool mbParentGoes;
    };
    const Case cases[] = {
        {"under a proxy the proxy goes with it", "BatProxy", true},
        {"alone it goes by itself", nullptr, false},
        {"under another parent it goes by itself", "Cave", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpName);
        GameTestWorld world;
        WriteEnemyPrefabs(world);
        WriteSounds(world, {"goblin_flinch.wav"});
        world.MakeHero(300.0f, 0.0f);
        GameObject* parent = c.mpParent ? &world.MakeObject(c.mpParent) : nullptr;
        GameObject& bat = MakeBlock(world, "Bat", 0.0f, 0.0f, 60.0f, 60.0f, Quorvane::kGroundLayer, 0.0f, true);
        if (parent) bat.GetTransform().SetParent(&parent->GetTransform());
        AiController& controller = world.Attach<AiController>(bat);
        SpriteRenderer& sprite = AttachSheets(world, bat, {{"Fly", 1, 1, 0, 0, true}});
        Quorvane::AudioSource& audio = AttachAudio(world, bat);
        RigidBody& body = AttachBody(world, bat, 2.0f, true);
        PrimativeEnemy& health = world.AttachBehaviour<PrimativeEnemy>(bat);
        health.mfMaximumHealth = 10.0f;
        world.AttachBehaviour<BatAI>(bat);
        world.StartScene();
        world.Frame(2);
        // The IDs are taken while the objects live; after the removal only a lookup by ID may be
        // used, as the references would dangle.
        const uint64_t batID = bat.GetID();
        const uint64_t parentID = parent ? parent->GetID() : 0;
        auto& board = *controller.GetBlackboard();

        // 100 damage against 10 health kills at once, so the whole path from the message to the
        // removal is under test.
        world.Behaviours().SendMessage(&bat, "TakeDamage", 100.0f);
        world.Frame(2); // the running task fails, then the death starts
        EXPECT_EQ(RunningTask(*controller.GetTreeAsRef()), "Death");
        // Left of the player: thrown toward -x and up, facing right, falling fast.
        EXPECT_LT(body.GetLinearVelocity()[0], 0.0f);
        EXPECT_GT(body.GetLinearVelocity()[1], 1000.0f);
        EXPECT_TRUE(board.GetBool(OString("LookAt")));
        EXPECT_EQ(body.GetGravityScalar(), 5.0f);
        // MakeBlock made the collider a trigger; it must turn solid on death, or the body would go
        // on passing through what it falls on.
        EXPECT_FALSE(bat.GetComponent<Quorvane::Convex>()->IsTrigger());
        EXPECT_EQ(audio.GetFileName(), "goblin_flinch.wav");
        EXPECT_FALSE(sprite.IsPlaying());
        EXPECT_LT(bat.GetTransform().GetGlobalScale()[1], 0.0f);
        EXPECT_STREQ(board.GetString(OString("CurrState")).c_str(), "sDeath");

        // With the two frames above this makes 66 frames, about 1.03 s, so the fade has only just
        // begun and the alpha must lie between 0.8 and 1.
        world.Frame(64); // past the first second: fading
        EXPECT_LT(sprite.GetTint()[3], 1.0f);
        EXPECT_GT(sprite.GetTint()[3], 0.8f);
        world.FramesUntil([&] { return !world.Scenes().FindGameObject(batID); }, 80);
        EXPECT_EQ(world.Scenes().FindGameObject(batID), nullptr);
        if (parent) {
            // Only a parent named "BatProxy" goes with the bat; "Cave" must outlive it. The lone
            // bat has no parent, so its case skips this check.
            EXPECT_EQ(world.Scenes().FindGameObject(parentID) == nullptr, c.mbParentGoes);
        }
    }
}

// One world per case.
TEST(BatAIScenes, DeathWithoutAPlayerOrOnItsPositionSkipsOnlyTheThrow) {
    for (const bool bSamePoint : {false, true}) {
        SCOPED_TRACE(bSamePoint ? "the player on the bat" : "no player");
        GameTestWorld world;
        // The hero shares the bat's x and y, so the flat offset between them has length zero and
        // normalising it would divide 0 by 0.
        if (bSamePoint) world.MakeHero(0.0f, 0.0f);
        GameObject& bat = world.MakeObject("Bat");
        AiController& controller = world.Attach<AiController>(bat);
        AttachSheets(world, bat, {{"Fly", 1, 1, 0, 0, true}});
        RigidBody& body = AttachBody(world, bat, 2.0f, true);
        world.AttachBehaviour<BatAI>(bat);
        world.StartScene();
        // This bat has no health behaviour, so the flag is written by hand. It has no audio source
        // or collider either, and the death must run without them.
        controller.GetBlackboard()->SetBool(OString("IsDead"), true);
        world.Frame(2);
        const Math::Vector4 v = body.GetLinearVelocity();
        // NaN would already fail the comparisons below, but infinity would pass the one for y, so
        // both components are tested for being finite first.
        EXPECT_TRUE(std::isfinite(v[0]) && std::isfinite(v[1]));
        // No player: no throw. On the player's spot (the bat is one unit deeper) there
        // is no side to be thrown to.
        if (bSamePoint)
            EXPECT_EQ(v[0], 0.0f);
        else
            EXPECT_LE(v[1], 0.0f);
        // Gravity and the upside-down flip are checked in both cases, because a missing direction
        // may cancel the throw but not the rest of the death.
        EXPECT_EQ(body.GetGravityScalar(), 5.0f);
        EXPECT_LT(bat.GetTransform().GetGlobalScale()[1], 0.0f);
        EXPECT_TRUE(std::isfinite(bat.GetTransform().GetGlobalPosition()[0]));
    }
}
