// The goblin through the engine loop: its tree node by node (a fixed seed for the
// random composites), what it publishes, sight with the widened circle, walls and
// the ground, the flock (spacing, shared alert, attack turns, the leader, mates that
// are destroyed), and its tasks one by one on its own Blackboard: patrol, rally,
// flinch, death and removal, chase, wait, slash and lunge. The hero is a recorder.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "behaviours/NeuralTreeBuilder.h"
#include "game/GameLayers.h"
#include "game/GameAccess.h"
#include "game/support/GoblinTestScenes.h"

using Quorvane::GameObject;
using Quorvane::GoblinAI;
using namespace QuorvaneTest;

namespace {

GameObject* GameAccessFind(const char* name) { return Quorvane::GameAccess::Find(name); }

OString K(const char* key) { return OString(key); }

// A constant seed in the form of the function pointer that SetRandomSeedSource takes.
uint32_t FixedSeed() { return 12345u; }

} // namespace

TEST(GoblinAITree, BuildsItsTreeNodeByNode) {
    GameTestWorld world;
    GoblinRig rig = MakeGoblinScene(world);
    // No frame runs in this test, so the tree has to be complete as soon as the scene has started.
    world.StartScene();
    auto& tree = *rig.mpController->GetTreeAsRef();
    EXPECT_STREQ(tree.GetName().c_str(), "Goblin AI Tree");
    std::vector<const Quorvane::NeuralTree::Node*> tasks;
    CollectTasks(tree, tasks);
    std::vector<std::string> names;
    for (const auto* task : tasks) names.push_back(task->GetEditorName().c_str());
    // The order matters below, where tasks are picked by index: 0 and 6 are the two Idles, 7 and
    // 10 the two WaitSpecials.
    EXPECT_EQ(names, (std::vector<std::string>{"Idle", "Patrol", "Alert", "Flinch", "Death", "Chase", "Idle",
                                                "WaitSpecial", "Melee_Slash", "Melee_Lunge", "WaitSpecial",
                                                "Melee_LungeEnd"}));
    // A dynamic_cast to a reference throws on the wrong type, so each of these lines checks the
    // task's class as well as its duration.
    EXPECT_EQ(dynamic_cast<const GoblinAI::Idle&>(*tasks[0]).GetDuration(), 3.0f);
    EXPECT_EQ(dynamic_cast<const GoblinAI::Flinch&>(*tasks[3]).GetDuration(), 0.25f);
    EXPECT_EQ(dynamic_cast<const GoblinAI::Death&>(*tasks[4]).GetDuration(), 1.5f);
    EXPECT_EQ(dynamic_cast<const GoblinAI::Chase&>(*tasks[5]).GetDuration(), 2.0f);
    EXPECT_EQ(dynamic_cast<const GoblinAI::Idle&>(*tasks[6]).GetDuration(), 1.0f);
    // WaitSpecial is read through its base Wait, which is where GetDuration is reached for both of
    // these tasks.
    EXPECT_EQ(dynamic_cast<const Quorvane::NeuralTree::Wait&>(*tasks[7]).GetDuration(), 0.6f);
    EXPECT_EQ(dynamic_cast<const GoblinAI::Melee_Slash&>(*tasks[8]).GetDuration(), 0.55f);
    EXPECT_EQ(dynamic_cast<const Quorvane::NeuralTree::Wait&>(*tasks[10]).GetDuration(), 0.2f);
    // The addresses are compared, not the contents: every task must share the goblin's one
    // Blackboard, since that is how one task's writes reach the others.
    for (const auto* task : tasks)
        EXPECT_EQ(static_cast<const Quorvane::NeuralTree::Task*>(task)->GetBlackboard().get(), &rig.Board());

    // The kinds of the inner nodes, level by level.
    using namespace Quorvane::NeuralTree;
    const auto* root = dynamic_cast<const Selector*>(tree.GetRoot().get());
    ASSERT_NE(root, nullptr);
    // An ASSERT, because the lines below index the children up to 4.
    ASSERT_EQ(root->GetChildCount(), 5u);
    EXPECT_NE(dynamic_cast<const RandomSequence*>(root->GetChildren()[0].get()), nullptr);
    // The last child is the fighting branch: UntilFailure around a RandomSelector, whose child 0
    // is the slash Sequence and child 1 the lunge Sequence. Within the slash, child 1 is a
    // Selector whose own child 1 is an Inverter. Each pointer is asserted before the next level is
    // read through it.
    const auto* until = dynamic_cast<const UntilFailure*>(root->GetChildren()[4].get());
    ASSERT_NE(until, nullptr);
    const auto* random = dynamic_cast<const RandomSelector*>(until->GetChild().get());
    ASSERT_NE(random, nullptr);
    const auto* slash = dynamic_cast<const Sequence*>(random->GetChildren()[0].get());
    ASSERT_NE(slash, nullptr);
    const auto* swing = dynamic_cast<const Selector*>(slash->GetChildren()[1].get());
    ASSERT_NE(swing, nullptr);
    EXPECT_NE(dynamic_cast<const Inverter*>(swing->GetChildren()[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<const Sequence*>(random->GetChildren()[1].get()), nullptr);
}

// With the seed held, the calm sequence starts with the same task in two worlds.
TEST(GoblinAITree, AFixedSeedFixesTheOrderOfTheCalmSequence) {
    // The source is in place before either world is made and stays until both have run. The former
    // source is kept because it is shared by all composites and has to be put back for the other
    // tests.
    const auto previous = Quorvane::NeuralTree::Composite::SetRandomSeedSource(&FixedSeed);
    std::string first[2];
    for (std::string& name : first) {
        GameTestWorld world;
        // Without a hero nothing alerts the goblin, so the calm sequence is the one that runs;
        // unlocked, the tree is ticked by the frame.
        GoblinRig rig = MakeGoblinScene(world, {.mbHero = false, .mbLocked = false});
        world.StartScene();
        world.Frame();
        name = RunningTask(*rig.mpController->GetTreeAsRef());
    }
    Quorvane::NeuralTree::Composite::SetRandomSeedSource(previous);
    // Either task may come first; the test pins down only that the same seed gives the same choice
    // twice.
    EXPECT_TRUE(first[0] == "Idle" || first[0] == "Patrol") << first[0];
    EXPECT_EQ(first[0], first[1]);
}

TEST(GoblinAIPublishing, InitAndUpdatePublishTheGoblinsFacts) {
    GameTestWorld world;
    GoblinRig rig = MakeGoblinScene(world, {.mbHero = false});
    // Both fields are changed before the scene starts, so that Init already finds the new values
    // when it publishes them.
    rig.mpAI->RallyCount = 2;
    rig.mpAI->moveSpeed = 40.0f;
    world.StartScene();
    world.Frame();
    auto& b = rig.Board();
    EXPECT_EQ(b.GetInt(K("Rally Count")), 2);
    EXPECT_EQ(b.GetFloat(K("MoveSpeed")), 40.0f);
    EXPECT_TRUE(b.GetBool(K("Is Facing Right")));
    EXPECT_EQ(b.GetObject(K("Self")), rig.mpGoblin->GetID());
    EXPECT_TRUE(b.GetBool(K("Is Grounded")));
    EXPECT_FALSE(b.GetBool(K("HitWall")));
    EXPECT_FALSE(b.GetBool(K("IsDead")));
    EXPECT_FALSE(b.GetBool(K("Has Flock")));
    // HasObject tells a key that was never set from one that holds an id: without a flock no
    // leader is published at all.
    EXPECT_FALSE(b.HasObject(K("Master")));
    EXPECT_FLOAT_EQ(b.GetVector(K("PatrolPoint1"))[0], -300.0f);
    EXPECT_FLOAT_EQ(b.GetVector(K("PatrolPoint2"))[0], 300.0f);
    // With no cooldown running and no mates attacking, the turn is free from the start.
    EXPECT_TRUE(b.GetBool(K("CanAttackCurr")));
    EXPECT_EQ(b.GetFloat(K("AttackDamage")), 4.0f);

    // The ground ray reaches 273 units down: 300 up the floor is out of reach.
    GameTestWorld::Place(*rig.mpGoblin, 0.0f, 300.0f);
    world.Frame();
    EXPECT_FALSE(b.GetBool(K("Is Grounded")));
}

// Without an AiController nothing is built and nothing is published.
TEST(GoblinAIPublishing, WithoutAControllerItDoesNothing) {
    GameTestWorld world;
    WriteEnemyPrefabs(world);
    GameObject& goblin = world.MakeObject("Goblin");
    GoblinAI& ai = world.AttachBehaviour<GoblinAI>(goblin);
    world.StartScene();
    world.Frame(3);
    // Read after three frames, so that a change made by a later Update would show too, not just
    // one made at the start.
    EXPECT_EQ(ai.StateTimer, 3.0f);
}

// Each case gets a world of its own, so neither an alert nor a wall carries over. The two wall
// cases separate two tests: at 100 the wall sets "HitWall" and hides the hero, at 200 it only
// hides him. The last case puts the hero himself at 100, where a wall would set "HitWall", and
// expects the key to stay false.
TEST(GoblinAISight, TheConeTheWidenedCircleAndWhatDropsTheAlert) {
    struct Case {
        const char* mpWhat;
        float mfHeroX;
        bool mbFacingRight;
        bool mbFlinching;
        float mfWallX; // 0: none
        bool mbAlert, mbHitWall;
    };
    const Case cases[] = {
        {"ahead", 300.0f, true, false, 0.0f, true, false},
        {"behind", 300.0f, false, false, 0.0f, false, false},
        {"outside the circle", 900.0f, true, false, 0.0f, false, false},
        {"a wall 100 ahead", 300.0f, true, false, 100.0f, false, true},
        {"a wall 200 ahead, beyond the wall ray, blocks the sight", 300.0f, true, false, 200.0f, false, false},
        {"the player itself 100 ahead is no wall", 100.0f, true, false, 0.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        GameTestWorld world;
        GoblinRig rig = MakeGoblinScene(world, {.mfHeroX = c.mfHeroX});
        // The wall is on the layer of the enemies' rays and exists before the scene starts, so it
        // is there from the first frame.
        if (c.mfWallX != 0.0f) MakeBlock(world, "Wall", c.mfWallX, 0.0f, 20.0f, 400.0f, Quorvane::kEnemyRayLayer);
        world.StartScene();
        // Written after the start, so that the side published by Init doesn't replace it.
        rig.Board().SetBool(K("Is Facing Right"), c.mbFacingRight);
        world.Frame(3);
        EXPECT_EQ(rig.Board().GetBool(K("IsAlert")), c.mbAlert);
        EXPECT_EQ(rig.Board().GetBool(K("HitWall")), c.mbHitWall);
    }
}

TEST(GoblinAISight, AlertWidensTheCircleAndLosingThePlayerRestoresIt) {
    GameTestWorld world;
    GoblinRig rig = MakeGoblinScene(world, {.mfHeroX = 300.0f});
    world.StartScene();
    world.Frame();
    // Taken before the circle has been widened; the last two checks compare with it to show that
    // the old size came back, not merely a smaller one.
    const Math::Vector4 saved = rig.mpCircle->GetScale();
    world.Frame(3);
    ASSERT_TRUE(rig.Board().GetBool(K("IsAlert")));
    EXPECT_EQ(rig.mpCircle->GetScale()[0], 8.0f);
    EXPECT_EQ(rig.mpCircle->GetScale()[1], 8.0f);

    // Hit: the alert stays while the player is away.
    rig.Board().SetBool(K("IsFlinching"), true);
    // At 5000 the hero is far outside even the widened circle, so only "IsFlinching" can be
    // holding the alert. Once that key is cleared, the next frames drop it.
    GameTestWorld::Place(*GameAccessFind("CharacterController"), 5000.0f, 0.0f);
    world.Frame(3);
    EXPECT_TRUE(rig.Board().GetBool(K("IsAlert")));
    rig.Board().SetBool(K("IsFlinching"), false);
    world.Frame(3);
    EXPECT_FALSE(rig.Board().GetBool(K("IsAlert")));
    EXPECT_EQ(rig.mpCircle->GetScale()[0], saved[0]);
    EXPECT_EQ(rig.mpCircle->GetScale()[1], saved[1]);
}

TEST(GoblinAISight, ThePlayersDeathClearsTheAlertEveryFrame) {
    GameTestWorld world;
    GoblinRig rig = MakeGoblinScene(world, {.mfHeroX = 300.0f});
    world.StartScene();
    world.Frame(3);
    ASSERT_TRUE(rig.Board().GetBool(K("IsAlert")));
    world.Behaviours().SendMessage(rig.mpGoblin, "SetPlayerDeath", true);
    // The hero still stands in sight at 300. A single clearing would be undone by the next
    // sighting, so the alert is checked after each of three frames.
    for (int i = 0; i < 3; ++i) {
        world.Frame();
        EXPECT_FALSE(rig.Board().GetBool(K("IsAlert")));
        EXPECT_TRUE(rig.Board().GetBool(K("Has Player Died")));
    }
}

// ---- the flock --------------------------------------------------------------------

TEST(GoblinAIFlock, TheArrayTakesNoDuplicatesRemovesEveryCopyAndOnlyObjectPointers) {
    GameTestWorld world;
    GoblinRig rig = MakeGoblinScene(world, {.mbHero = false});
    GameObject& mate = world.MakeObject("Mate");
    GameObject& other = world.MakeObject("Other");
    world.StartScene();
    auto& behaviours = world.Behaviours();
    // The payload's type decides whether a message is taken, so these are plain GameObject
    // pointers; the id sent further down has another type and leaves the array at 2.
    GameObject* pMate = &mate;
    GameObject* pOther = &other;
    behaviours.SendMessage(rig.mpGoblin, "AddToGoblinArray", pMate);
    behaviours.SendMessage(rig.mpGoblin, "AddToGoblinArray", pMate);
    behaviours.SendMessage(rig.mpGoblin, "AddToGoblinArray", pOther);
    EXPECT_EQ(rig.mpAI->GetFlockSize(), 2u);
    behaviours.SendMessage(rig.mpGoblin, "AddToGoblinArray", mate.GetID()); // an id is not taken
    EXPECT_EQ(rig.mpAI->GetFlockSize(), 2u);
    behaviours.SendMessage(rig.mpGoblin, "RemoveFromGoblinArray", pMate);
    behaviours.SendMessage(rig.mpGoblin, "RemoveFromGoblinArray", pMate); // absent: nothing
    ASSERT_EQ(rig.mpAI->GetFlockSize(), 1u);
    // The mate was added twice and removed once or more, yet only the other object is left: no
    // second copy stayed behind.
    EXPECT_EQ(rig.mpAI->GetFlock()[0], &other);
    // "Has Flock" is published by the goblin's Update, not by the message, so it takes a frame to
    // show.
    world.Frame();
    EXPECT_TRUE(rig.Board().GetBool(K("Has Flock")));
}

TEST(GoblinAIFlock, TheFlockerReportsEnemiesButNeverItsOwnGoblin) {
    GameTestWorld world;
    GoblinRig rig = MakeGoblinScene(world, {.mbHero = false});
    // A Flocker reports to its object's parent, which is why the sensor hangs under the goblin,
    // while the orphan has nobody to tell.
    GameObject& sensor = world.MakeObject("Sensor", rig.mpGoblin);
    auto& flocker = world.AttachBehaviour<Quorvane::Flocker>(sensor);
    GameObject& orphan = world.MakeObject("Orphan");
    auto& lonely = world.AttachBehaviour<Quorvane::Flocker>(orphan);
    GameObject& bat = world.MakeObject("Bat");
    bat.AddTag("Enemy");
    GameObject& prop = world.MakeObject("Prop");
    world.StartScene();

    // The handlers are called directly, without any physics. The array goes from 0 (own goblin,
    // untagged object and null are all passed over) to 1 (the bat, entered twice) and back to 0.
    flocker.OnTriggerEnter(rig.mpGoblin); // its own goblin
    flocker.OnTriggerEnter(&prop);        // no "Enemy" tag
    flocker.OnTriggerEnter(nullptr);
    EXPECT_EQ(rig.mpAI->GetFlockSize(), 0u);
    flocker.OnTriggerEnter(&bat); // any enemy joins
    flocker.OnTriggerEnter(&bat);
    EXPECT_EQ(rig.mpAI->GetFlockSize(), 1u);
    lonely.OnTriggerEnter(&bat); // no parent: nothing is sent
    flocker.OnTriggerExit(&bat);
    EXPECT_EQ(rig.mpAI->GetFlockSize(), 0u);
}

// The same path as above but driven by real overlaps: the sensor's trigger box meets the mate, the
// Flocker sends the message, and the goblin's array changes.
TEST(GoblinAIFlock, TheFlockerTriggerFeedsTheArrayThroughTheLoop) {
    GameTestWorld world;
    GoblinRig rig = MakeGoblinScene(world, {.mbHero = false});
    GameObject& sensor = world.MakeObject("Sensor", rig.mpGoblin);
    sensor.GetTransform().SetGlobalScale(Math::Vector4(300.0f, 300.0f, 1.0f, 0.0f));
    world.AttachBox(sensor, true);
    world.AttachBehaviour<Quorvane::Flocker>(sensor);
    GoblinRig mate = GoblinRig::Make(world, {.mpParent = nullptr, .mfX = 100.0f}, "Mate");
    world.StartScene();
    world.Frame(3);
    ASSERT_EQ(rig.mpAI->GetFlockSize(), 1u);
    EXPECT_EQ(rig.mpAI->GetFlock()[0], mate.mpGoblin);
    // Moving the mate to 2000 takes it out of the sensor's box, so the removal has to come from
    // the trigger's exit.
    GameTestWorld::Place(*mate.mpGoblin, 2000.0f, 0.0f);
    world.Frame(3);
    EXPECT_EQ(rig.mpAI->GetFlockSize(), 0u);
}

// Mates within 70 units to either side are pushed away, the harder the farther.
TEST(GoblinAIFlock, SpacingForcesGrowWithDistanceUpToSeventyUnits) {
    struct Case {
        float mfDx;
        float mfExpectedRatio; // velocity gained, over that of a mate 30 units right
    };
    // The 30-unit case must stay first, because every later velocity is divided by the one it
    // stores. A mate at 60 gains twice as much, one at -30 the same to the left, one at 0 nothing.
    // At exactly 70 the force is already gone, so the limit itself is outside.
    const Case cases[] = {{30.0f, 1.0f}, {-30.0f, -1.0f}, {60.0f, 2.0f}, {0.0f, 0.0f}, {70.0f, 0.0f}, {-70.0f, 0.0f}};
    float fUnit = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mfDx);
        GameTestWorld world;
        // Without a hero or a floor, the spacing force is left as the only push along x.
        GoblinRig rig = MakeGoblinScene(world, {.mbHero = false, .mbFloor = false});
        GameObject& mate = MakeBlock(world, "Mate", c.mfDx, 0.0f, 10.0f, 10.0f, Quorvane::kGroundLayer, 0.0f, true);
        Quorvane::RigidBody& body = AttachBody(world, mate, 5.0f, false);
        world.StartScene();
        GameObject* pMate = &mate;
        world.Behaviours().SendMessage(rig.mpGoblin, "AddToGoblinArray", pMate);
        world.Frame(2); // the force of one Update goes into the next frame's step
        const float v = body.GetLinearVelocity()[0];
        if (c.mfDx == 30.0f) {
            ASSERT_GT(v, 0.0f);
            fUnit = v;
        }
        EXPECT_NEAR(v / fUnit, c.mfExpectedRatio, 0.02f);
    }
}

TEST(GoblinAIFlock, SharesItsAlertTakesTurnsAndFollowsTheHealthiest) {
    GameTestWorld world;
    // Three goblins with 5, 10 and 20 health stand far apart. The middle one is watched, and its
    // mates are added by message, so no sensors are needed.
    PrepareGoblinWorld(world, {.mfHeroX = 300.0f});
    // Made first, so that its Update runs before the alert goblin's in each frame.
    GoblinRig weak = GoblinRig::Make(world, {.mpParent = nullptr, .mfX = -1000.0f, .mfHealth = 5.0f}, "Weak");
    GoblinRig rig = GoblinRig::Make(world, {.mfHealth = 10.0f});
    GoblinRig strong = GoblinRig::Make(world, {.mpParent = nullptr, .mfX = -2000.0f, .mfHealth = 20.0f}, "Strong");
    world.StartScene();
    world.Frame();
    GameObject* pWeak = weak.mpGoblin;
    world.Behaviours().SendMessage(rig.mpGoblin, "AddToGoblinArray", pWeak);
    world.Frame();
    EXPECT_FALSE(rig.Board().HasObject(K("Master"))); // nobody healthier yet
    GameObject* pStrong = strong.mpGoblin;
    world.Behaviours().SendMessage(rig.mpGoblin, "AddToGoblinArray", pStrong);
    // Of the two mates only the one with 20 health exceeds the goblin's own 10, so it becomes the
    // leader.
    world.Frame(2);
    EXPECT_EQ(rig.Board().GetObject(K("Master")), strong.mpGoblin->GetID());
    EXPECT_EQ(rig.mpAI->GetLeader(), strong.mpGoblin);

    // The alert reaches a mate's Blackboard after this goblin's Update and lasts
    // until the mate's own next Update.
    ASSERT_TRUE(rig.Board().GetBool(K("IsAlert")));
    EXPECT_TRUE(weak.Board().GetBool(K("IsAlert")));
    // This goblin was made last and updates after the alert one, so its own Update has already
    // overwritten the shared alert by the end of the frame.
    EXPECT_FALSE(strong.Board().GetBool(K("IsAlert")));

    // A mate attacking takes this goblin's turn even with its cooldown over.
    weak.Board().SetBool(K("IsAttackingCurr"), true);
    world.Frame();
    EXPECT_FALSE(rig.Board().GetBool(K("CanAttackCurr")));
    // Cleared again, or the mate would still hold the turn at the last check, which expects it to
    // be free.
    weak.Board().SetBool(K("IsAttackingCurr"), false);

    // A leader destroyed during play is forgotten and dropped from the array;
    // "Master" keeps the last id, which names nothing now.
    const uint64_t id = strong.mpGoblin->GetID();
    strong.mpGoblin->Destroy();
    world.Frame(2);
    EXPECT_EQ(rig.mpAI->GetFlockSize(), 1u);
    EXPECT_EQ(rig.mpAI->GetLeader(), nullptr);
    EXPECT_EQ(rig.Board().GetObject(K("Master")), id);
    EXPECT_TRUE(rig.Board().GetBool(K("CanAttackCurr")));
}
