// Bodies and colliders stepped together on the fake platform, phase by phase:
// resting, sleeping, callbacks, layer filtering, triggers, scaled boxes and
// repeatability.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "behaviours/BehaviourSystem.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "physics/CollisionEvent.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"
#include "support/BehaviourTestClasses.h"
#include "support/ContactRecorder.h"
#include "support/ObjectsEngine.h"
#include "support/PhysicsScenes.h"
#include "support/TempDir.h"

using Quorvane::CollisionSystem;
using Quorvane::GameObject;
using Quorvane::PhysicsSystem;
using Quorvane::RigidBody;
using QuorvaneTest::BodySpec;
using QuorvaneTest::ObjectsEngine;
using QuorvaneTest::TempDir;

namespace {

using QuorvaneTest::ContactRecorder;

// Each test gets its own folder and engine. The helpers look the systems up anew at each call
// instead of keeping pointers, so they still work in tests that replace mpEngine halfway.
class PhysicsWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        mDir.Write("Resource/Placeholder.txt", "");
        mpEngine = std::make_unique<ObjectsEngine>(mDir.Path().string(), (mDir.Path() / "User").string());
        Quorvane::LoggerSystem::GetInstance()->SetOutput(nullptr);
        // The log is static and shared by all recorders, so lines of an earlier test would
        // otherwise be counted in this one.
        ContactRecorder::Log().clear();
    }
    void TearDown() override { mpEngine.reset(); }

    Quorvane::Scene& GetScene() { return mpEngine->Scenes().GetCurrentScene(); }
    PhysicsSystem& Physics() { return *mpEngine->Engine().GetSystem<PhysicsSystem>(); }
    CollisionSystem& Collision() { return *mpEngine->Engine().GetSystem<CollisionSystem>(); }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) QuorvaneTest::StepPhysics(mpEngine->Engine());
    }
    // The recorder writes a line for each contact callback its object gets, such as "Enter 1",
    // where the number is the other object's id. Tests check the result for null before stepping.
    ContactRecorder* Record(GameObject& object) {
        return QuorvaneTest::AttachContactRecorder(*mpEngine->Engine().GetSystem<Quorvane::BehaviourSystem>(), object);
    }
    // Dereferences without a check: the object must have been made with a body, so zones with
    // mbHasBody false must not come here.
    static RigidBody& Body(GameObject& object) { return *object.GetComponent<RigidBody>(); }

    TempDir mDir;
    std::unique_ptr<ObjectsEngine> mpEngine;
};

} // namespace

// The boxes start at x = -300, 0 and 300 and are 100 wide, so they land side by side without
// touching each other. Each must end with one contact, the floor.
TEST_F(PhysicsWorldTest, BoxesDroppedOnTheFloorSettleStopAndSleep) {
    QuorvaneTest::MakeGround(GetScene(), 1, 2000.0f);
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 3; ++i) {
        BodySpec box;
        box.mfX = -300.0f + 300.0f * float(i);
        box.mfY = 150.0f + 100.0f * float(i);
        boxes.push_back(&QuorvaneTest::MakeBody(GetScene(), 10 + i, box));
    }
    int nAsleepAt = -1;
    // Stops at the first step after which all three boxes sleep at once; one that has woken again
    // holds the result back. The loop runs past the limit of 300, so slow settling shows as a step
    // number instead of as never.
    for (int step = 0; step < 400 && nAsleepAt < 0; ++step) {
        Step();
        bool bAllAsleep = true;
        for (GameObject* box : boxes) bAllAsleep = bAllAsleep && !Body(*box).GetIsAwake();
        if (bAllAsleep) nAsleepAt = step;
    }
    ASSERT_GE(nAsleepAt, 0) << "the boxes never fell asleep";
    EXPECT_LT(nAsleepAt, 300);
    for (GameObject* box : boxes) {
        const RigidBody& body = Body(*box);
        // The box's centre is half a box above the floor, sunk by no more than the
        // correction leaves behind.
        EXPECT_NEAR(box->GetTransform().GetGlobalPosition()[1], 50.0f, 0.05f);
        EXPECT_NEAR(body.GetPosition()[0], box->GetTransform().GetGlobalPosition()[0], 1e-4f);
        EXPECT_EQ(body.GetLinearVelocity()[1], 0.0f);
        EXPECT_EQ(body.GetContactCount(), 1u);
    }
    // Asleep, they stay put.
    const float fY = boxes[0]->GetTransform().GetGlobalPosition()[1];
    // The comparison after these steps is exact: a sleeping body must not be moved at all, not
    // even by a tiny correction.
    Step(50);
    EXPECT_EQ(boxes[0]->GetTransform().GetGlobalPosition()[1], fY);
    EXPECT_FALSE(Body(*boxes[0]).GetIsAwake());
}

TEST_F(PhysicsWorldTest, BodyPlacedExactlyOnAFloorsTopStaysOnItThroughItsFirstSteps) {
    // A polygon floor whose top is y = 0 and a 100 x 200 polygon body whose bottom
    // is exactly there: the first steps find the two outlines touching, which must
    // not read as an overlap that throws the body through the floor or off it.
    BodySpec floor;
    // Centre -100 with a height of 200 puts the top at -100 + 100 = 0; mass 0 makes the floor
    // static. The body's centre at 100 with the same height puts its bottom at 0 too.
    floor.mfY = -100.0f;
    floor.mfWidth = 5000.0f;
    floor.mfHeight = 200.0f;
    floor.mfMass = 0.0f;
    QuorvaneTest::MakeBody(GetScene(), 1, floor);
    BodySpec standing;
    standing.mfX = 300.0f;
    standing.mfY = 100.0f;
    standing.mfWidth = 100.0f;
    standing.mfHeight = 200.0f;
    GameObject& body = QuorvaneTest::MakeBody(GetScene(), 10, standing);
    for (int step = 0; step < 10; ++step) {
        Step();
        const Math::Vector4 at = body.GetTransform().GetGlobalPosition();
        EXPECT_NEAR(at[1], 100.0f, 0.5f) << "step " << step;
        EXPECT_NEAR(at[0], 300.0f, 0.01f) << "step " << step;
        EXPECT_LT(std::fabs(Body(body).GetLinearVelocity()[1]), 20.0f) << "step " << step;
    }
}

TEST_F(PhysicsWorldTest, BehaviourGetsEnterOnceStayEachStepAndExitOnSeparation) {
    QuorvaneTest::MakeGround(GetScene(), 1, 2000.0f);
    BodySpec spec;
    spec.mfY = 51.0f; // just above the floor
    GameObject& box = QuorvaneTest::MakeBody(GetScene(), 10, spec);
    ASSERT_NE(Record(box), nullptr);
    Step(30);
    std::vector<std::string>& log = ContactRecorder::Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(std::count(log.begin(), log.end(), "Enter 1"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Exit 1"), 0);
    // Counting from the Enter line, what follows must be Stay lines and nothing else: with Enter
    // at index 0 in a log of 30 lines, 30 - 0 - 1 = 29 of them. A Stay before the Enter would
    // break the equality too.
    const size_t nEnter = std::find(log.begin(), log.end(), "Enter 1") - log.begin();
    EXPECT_EQ(log.size() - nEnter - 1, size_t(std::count(log.begin(), log.end(), "Stay 1")));
    // Every step after the first contact brings exactly one Stay.
    const size_t nBefore = log.size();
    Step();
    ASSERT_EQ(log.size(), nBefore + 1);
    EXPECT_EQ(log.back(), "Stay 1");

    // Lift it away: the next step reports the end of the contact.
    box.GetTransform().SetPosition(0.0f, 500.0f, 0.0f);
    // After some thirty steps at rest the body may sleep, and the step leaves a sleeping body
    // where it is. Waking it makes sure the new place is taken up.
    Body(box).SetSleeping(false);
    Step();
    EXPECT_EQ(log.back(), "Exit 1");
    Step();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Exit 1"), 1);
}

TEST_F(PhysicsWorldTest, NoExitComesForAnObjectRemovedMeanwhile) {
    GameObject& floor = QuorvaneTest::MakeGround(GetScene(), 1, 2000.0f);
    BodySpec spec;
    spec.mfY = 51.0f;
    GameObject& box = QuorvaneTest::MakeBody(GetScene(), 10, spec);
    ASSERT_NE(Record(box), nullptr);
    Step(30);
    std::vector<std::string>& log = ContactRecorder::Log();
    ASSERT_EQ(std::count(log.begin(), log.end(), "Enter 1"), 1);
    // The floor goes at the end of a frame; the box's contact with it ends with it,
    // and the freed object is not handed to the box's behaviours.
    floor.Destroy();
    // The object is freed here, so the floor reference is dead from this line on. The box had a
    // contact with it, which is why the end of that contact must pass without a callback.
    mpEngine->EndFrame();
    Body(box).SetSleeping(false);
    const size_t nBefore = log.size();
    Step(5);
    EXPECT_EQ(log.size(), nBefore);
    EXPECT_LT(box.GetTransform().GetGlobalPosition()[1], 51.0f) << "nothing holds the box up any more";
}

TEST_F(PhysicsWorldTest, LayerMatrixFiltersPairs) {
    QuorvaneTest::MakeGround(GetScene(), 1, 2000.0f); // layer 0x1
    BodySpec player;
    player.mfY = 49.0f; // already sunk into the floor
    player.mnLayer = 0x2;
    GameObject& box = QuorvaneTest::MakeBody(GetScene(), 10, player);
    Collision().SetIgnore(0x2, 0x1, true);
    Step();
    EXPECT_TRUE(box.GetComponent<Quorvane::Collider>()->GetCollisionEvents().IsEmpty());
    EXPECT_LT(Body(box).GetPosition()[1], 49.0f) << "it falls through the floor";

    Collision().SetIgnore(0x2, 0x1, false);
    box.GetTransform().SetPosition(0.0f, 49.0f, 0.0f);
    Step();
    EXPECT_EQ(box.GetComponent<Quorvane::Collider>()->GetCollisionEvents().size(), 1u);
}

TEST_F(PhysicsWorldTest, BodilessColliderBecomesATriggerAndReportsTriggerCallbacks) {
    BodySpec zone;
    zone.mfWidth = 400.0f;
    zone.mfHeight = 400.0f;
    zone.mbHasBody = false;
    GameObject& trigger = QuorvaneTest::MakeBody(GetScene(), 5, zone);
    BodySpec falling;
    falling.mfY = 100.0f;
    GameObject& box = QuorvaneTest::MakeBody(GetScene(), 10, falling);
    // Without gravity the box has no reason to move, so a change of its height could come from
    // nothing but a push by the trigger.
    Body(box).Set_ToggleGravity(false);
    ASSERT_NE(Record(trigger), nullptr);
    Step();
    // Nothing in the test marks the zone as a trigger; the step does so because its object has no
    // body. The recorder sits on the zone, so the log names the box's id, 10.
    EXPECT_TRUE(trigger.GetComponent<Quorvane::Collider>()->IsTrigger());
    EXPECT_FALSE(box.GetComponent<Quorvane::Collider>()->IsTrigger());
    ASSERT_FALSE(ContactRecorder::Log().empty());
    EXPECT_EQ(ContactRecorder::Log().front(), "TriggerEnter 10");
    Step();
    EXPECT_EQ(ContactRecorder::Log().back(), "TriggerStay 10");
    // A trigger pushes nothing: the box keeps its place without gravity.
    EXPECT_NEAR(Body(box).GetPosition()[1], 100.0f, 1e-4f);
}

// The body a trigger callback wakes, as a falling prop's "Fall" does: gravity
// back on and the body woken, from inside the collision system's delivery.
static RigidBody* gpWokenByTrigger = nullptr;

TEST_F(PhysicsWorldTest, BodyWokenFromATriggerCallbackMovesInThatStep) {
    Quorvane::BehaviourSystem& behaviours = *mpEngine->Engine().GetSystem<Quorvane::BehaviourSystem>();
    if (!behaviours.FindPrototype(QuorvaneTest::Probe::kName))
        QuorvaneTest::RegisterTestClass<QuorvaneTest::Probe>(behaviours);
    BodySpec zone;
    zone.mfWidth = 400.0f;
    zone.mfHeight = 400.0f;
    zone.mbHasBody = false;
    GameObject& trigger = QuorvaneTest::MakeBody(GetScene(), 5, zone);
    QuorvaneTest::Probe* probe = QuorvaneTest::AttachBehaviour<QuorvaneTest::Probe>(behaviours, trigger);
    ASSERT_NE(probe, nullptr);
    // The lambda captures nothing and reaches the body through gpWokenByTrigger, which therefore
    // has to be set before a step in which something enters the zone.
    probe->mpOnTrigger = [](QuorvaneTest::Probe&) {
        gpWokenByTrigger->SetGravityScale(1.0f);
        gpWokenByTrigger->SetSleeping(false);
    };
    BodySpec hanging;
    // Far outside the zone, which reaches 200 units from the origin, so the prop cannot set off
    // the callback itself.
    hanging.mfX = 3000.0f;
    hanging.mfY = 1000.0f;
    GameObject& prop = QuorvaneTest::MakeBody(GetScene(), 20, hanging);
    RigidBody& body = Body(prop);
    body.SetGravityScale(0.0f);
    body.SetSleeping(true);
    gpWokenByTrigger = &body;
    Step(3);
    ASSERT_FALSE(body.GetIsAwake());
    ASSERT_EQ(body.GetPosition()[1], 1000.0f);

    // A box enters the zone: the callback wakes the sleeping prop.
    BodySpec visitor;
    visitor.mfY = 100.0f;
    GameObject& box = QuorvaneTest::MakeBody(GetScene(), 10, visitor);
    Body(box).Set_ToggleGravity(false);
    Step();
    EXPECT_TRUE(body.GetIsAwake()) << "the step's sleep test does not undo the wake";
    EXPECT_LT(body.GetPosition()[1], 1000.0f) << "it moves in the step that woke it";
    EXPECT_LT(prop.GetTransform().GetGlobalPosition()[1], 1000.0f);
    const float fFirstFall = 1000.0f - body.GetPosition()[1];
    const float fFirstSpeed = body.GetLinearVelocity()[1];
    // 0.5 to the power 0.02 is about 0.986, so the speed is about -7.89. A second integration in
    // the same step would add to it and fail here.
    EXPECT_FLOAT_EQ(fFirstSpeed, -8.0f * std::pow(0.5f, 0.02f)) << "integrated once, as an awake body";
    Step();
    EXPECT_TRUE(body.GetIsAwake());
    // The speed grows from step to step, so the second step's fall is longer than the first and
    // the sum is more than twice the first.
    EXPECT_GT(1000.0f - body.GetPosition()[1], 2.0f * fFirstFall) << "and keeps falling";
    EXPECT_LT(body.GetLinearVelocity()[1], fFirstSpeed);
    // The body goes with the engine in TearDown; the static pointer must not outlive it.
    gpWokenByTrigger = nullptr;
}

TEST_F(PhysicsWorldTest, BoxOnAScaledObjectCollidesAlongItsVisibleOutline) {
    // The floor's box collider sits on an object scaled 1000 x 100: its top is at 0.
    QuorvaneTest::MakeGround(GetScene(), 1, 1000.0f);
    // The floor spans x = -500 to 500. A box 100 wide at 450 covers 400 to 500 and lies over it,
    // one at 620 starts at 570. With centres at 49 their bottoms are at -1, so a depth of 1 is
    // expected for the first.
    BodySpec inside; // over the floor's far end, still above it
    inside.mfX = 450.0f;
    inside.mfY = 49.0f;
    GameObject& a = QuorvaneTest::MakeBody(GetScene(), 10, inside);
    BodySpec outside; // clear of the floor's end by 70 units
    outside.mfX = 620.0f;
    outside.mfY = 49.0f;
    GameObject& b = QuorvaneTest::MakeBody(GetScene(), 11, outside);
    Step();
    ASSERT_EQ(a.GetComponent<Quorvane::Collider>()->GetCollisionEvents().size(), 1u);
    const Quorvane::CollisionEvent& e = a.GetComponent<Quorvane::Collider>()->GetCollisionEvents()[0];
    // The normal points from the event's own object towards the other one: down, from the box into
    // the floor.
    EXPECT_NEAR(e.mNormal[1], -1.0f, 1e-5f);
    // Detection sees the placement from before this step's move.
    EXPECT_NEAR(e.mfPenetrationDepth, 1.0f, 0.0119f);
    EXPECT_TRUE(b.GetComponent<Quorvane::Collider>()->GetCollisionEvents().IsEmpty());
}

TEST_F(PhysicsWorldTest, TheSameSceneSteppedTwiceGivesTheSameHash) {
    uint64_t hashes[2] = {};
    for (uint64_t& hash : hashes) {
        // The old engine goes before the new one is built. Without the reset, the assignment would
        // build the second while the first still stood.
        mpEngine.reset();
        mpEngine = std::make_unique<ObjectsEngine>(mDir.Path().string(), (mDir.Path() / "User").string());
        Quorvane::LoggerSystem::GetInstance()->SetOutput(nullptr);
        QuorvaneTest::BuildPile(GetScene(), 100);
        Step(120);
        hash = QuorvaneTest::HashBodies(Physics());
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

TEST_F(PhysicsWorldTest, PairFiltersAndTheBoxTestWithoutEvents) {
    struct Case {
        const char* mpName;
        BodySpec mA, mB;
        // The second collider is then put on the first object, and mB is not used.
        bool mbSameObject;
        bool mbColliding;
    };
    BodySpec box;
    box.mbBoxCollider = true;
    BodySpec shiftedBox = box;
    // Boxes 100 wide with centres 60 apart overlap by 40, so a pair in this table that does not
    // collide was filtered out and did not simply miss.
    shiftedBox.mfX = 60.0f;
    BodySpec staticBox = box;
    staticBox.mfMass = 0.0f;
    BodySpec shiftedStatic = staticBox;
    shiftedStatic.mfX = 60.0f;
    BodySpec noLayer = shiftedBox;
    noLayer.mnLayer = 0;
    BodySpec everyLayer = shiftedBox;
    everyLayer.mnLayer = 0xFFFFFFFFu;
    const Case cases[] = {
        {"two boxes overlap without events", box, shiftedBox, false, true},
        {"two static bodies are never tested", staticBox, shiftedStatic, false, false},
        {"layer 0 collides with nothing", box, noLayer, false, false},
        {"every layer collides", box, everyLayer, false, true},
        {"colliders of one object never meet", box, shiftedBox, true, false},
    };
    uint64_t id = 10;
    for (const Case& c : cases) {
        mpEngine.reset();
        mpEngine = std::make_unique<ObjectsEngine>(mDir.Path().string(), (mDir.Path() / "User").string());
        Quorvane::LoggerSystem::GetInstance()->SetOutput(nullptr);
        GameObject& a = QuorvaneTest::MakeBody(GetScene(), id++, c.mA);
        Body(a).Set_ToggleGravity(false);
        Quorvane::Collider* second = nullptr;
        if (c.mbSameObject) {
            second = QuorvaneTest::AttachPooled<Quorvane::AABB>(a);
            second->SetColLayer(1);
            // The offset is scaled with the object: 0.6 of its width of 100 gives the 60 units of
            // shiftedBox.
            second->SetOffSet(Math::Vector4(0.6f, 0.0f, 0.0f, 0.0f));
            second->Init();
        } else {
            GameObject& b = QuorvaneTest::MakeBody(GetScene(), id++, c.mB);
            if (c.mB.mfMass > 0.0f) Body(b).Set_ToggleGravity(false);
            second = b.GetComponent<Quorvane::Collider>();
        }
        Quorvane::Collider* first = a.GetComponent<Quorvane::Collider>();
        Step();
        // Two box colliders are tested for overlap alone: the flag is set on both, while neither
        // gets an event.
        EXPECT_EQ(first->HasCollision(), c.mbColliding) << c.mpName;
        EXPECT_EQ(second->HasCollision(), c.mbColliding) << c.mpName;
        EXPECT_TRUE(first->GetCollisionEvents().IsEmpty()) << c.mpName;
        EXPECT_TRUE(second->GetCollisionEvents().IsEmpty()) << c.mpName;
    }
}

TEST_F(PhysicsWorldTest, OnlyTheFirstCollidersMasksFilterAPair) {
    // A settings block in which layer 1 ignores layer 2 but not the other way.
    const std::string path = (mDir.Path() / "layers.quor").string();
    {
        std::string cells;
        // The matrix is 32 rows of 32 cells. Cell 1 * 32 + 2 = 34 is row 1, column 2: the player's
        // layer 0x2 is bit 1 and the enemy's 0x4 is bit 2. A 0 means ignored. The cell of row 2,
        // column 1 stays 1, so the other direction still collides.
        for (int i = 0; i < 1024; ++i) cells += i == 1 * 32 + 2 ? "0," : "1,";
        // The temporary stream closes at the end of the statement, so the text is written out
        // before the reader opens the file.
        std::ofstream(path) << "[START_CollisionSystem]\n" << cells << "\n[END_CollisionSystem]\n";
    }
    Quorvane::TextSerialiser serial(path.c_str(), Quorvane::TextSerialiser::eMode_Read);
    serial.ConsumeStartBlock();
    Collision().LoadSettings(serial);

    BodySpec player;
    player.mnLayer = 0x2;
    player.mfY = 1000.0f;
    BodySpec enemy = player;
    enemy.mnLayer = 0x4;
    enemy.mfX = 90.0f;
    BodySpec later = player;
    later.mfX = 3000.0f;
    BodySpec earlier = enemy;
    earlier.mfX = 3090.0f;
    // The tree reports the earlier collider of the pool first.
    GameObject& p1 = QuorvaneTest::MakeBody(GetScene(), 10, player);
    // Both couples stand 90 apart and overlap by 10; they differ in which collider was made first.
    GameObject& e1 = QuorvaneTest::MakeBody(GetScene(), 11, enemy);
    GameObject& e2 = QuorvaneTest::MakeBody(GetScene(), 12, earlier);
    GameObject& p2 = QuorvaneTest::MakeBody(GetScene(), 13, later);
    Step();
    EXPECT_TRUE(p1.GetComponent<Quorvane::Collider>()->GetCollisionEvents().IsEmpty()) << "player first: ignored";
    EXPECT_TRUE(e1.GetComponent<Quorvane::Collider>()->GetCollisionEvents().IsEmpty());
    EXPECT_EQ(e2.GetComponent<Quorvane::Collider>()->GetCollisionEvents().size(), 1u) << "enemy first: tested";
    EXPECT_EQ(p2.GetComponent<Quorvane::Collider>()->GetCollisionEvents().size(), 1u);
}

TEST_F(PhysicsWorldTest, MoreThanTheCapOfPairsAreCutAndAnEmptySystemListsNothing) {
    EXPECT_TRUE(Collision().GetAllColliders().IsEmpty());
    for (int i = 0; i < 100; ++i) {
        BodySpec spec;
        spec.mfX = float(i) * 0.01f;
        spec.mbHasBody = false;
        QuorvaneTest::MakeBody(GetScene(), 10 + i, spec);
    }
    Step();
    EXPECT_EQ(Collision().GetPairCount(), CollisionSystem::kPairCapacity);
    // The cap cuts the pair list; the colliders gathered for the step stay complete.
    EXPECT_EQ(Collision().GetAllColliders().size(), 100u);
}

TEST_F(PhysicsWorldTest, DraggedKinematicAndStaticBodiesAreLeftWhereGameCodePutsThem) {
    BodySpec spec;
    spec.mfY = 500.0f;
    GameObject& dragged = QuorvaneTest::MakeBody(GetScene(), 10, spec);
    dragged.SetDragging(true);
    spec.mfX = 500.0f;
    spec.mfMass = 0.0f;
    GameObject& wall = QuorvaneTest::MakeBody(GetScene(), 11, spec);
    Step(10);
    EXPECT_EQ(dragged.GetTransform().GetGlobalPosition()[1], 500.0f);
    // Gravity must not build up speed during the drag, or the body would shoot off when let go.
    EXPECT_EQ(Body(dragged).GetLinearVelocity()[1], 0.0f);
    EXPECT_TRUE(Body(dragged).GetIsAwake());
    wall.GetTransform().SetPosition(700.0f, 20.0f, 0.0f);
    Step();
    // The step must take the place set on the transform, not write the body's old one at 500 back.
    EXPECT_EQ(wall.GetTransform().GetGlobalPosition()[0], 700.0f);
    EXPECT_FALSE(Body(wall).GetIsAwake());
    dragged.SetDragging(false);
    Step();
    EXPECT_LT(Body(dragged).GetLinearVelocity()[1], 0.0f) << "falls once let go";
}
