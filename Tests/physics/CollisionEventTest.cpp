// CollisionEvent's impulse and penetration correction between two bodies, and
// the physics system's deepest-first correction pass.
#include <cmath>

#include "objects/GameObject.h"
#include "physics/Collider.h"
#include "physics/CollisionEvent.h"
#include "physics/RigidBody.h"
#include "support/PhysicsTestWorld.h"

using Quorvane::CollisionEvent;
using Quorvane::GameObject;
using Quorvane::RigidBody;
using QuorvaneTest::BodySpec;

namespace {

// Events are filled in by hand and applied directly, so these tests measure the response alone,
// with no collision detection before it. The last test instead places its events in a collider's
// list and lets the physics system resolve them.
class CollisionEventTest : public QuorvaneTest::PhysicsTestWorld {
protected:
    // Each call takes a fresh ID, so a table-driven test can build new bodies for each row while
    // those of earlier rows are still in the scene. A mass of 0 makes the body static.
    GameObject& Make(float mass, float x = 0.0f) {
        BodySpec spec;
        spec.mfX = x;
        spec.mfMass = mass;
        return QuorvaneTest::MakeBody(GetScene(), mnNextID++, spec);
    }
    // The event of a seen from a, normal +x, restitution e.
    static CollisionEvent Contact(GameObject& a, GameObject& b, float e, float depth = 1.0f) {
        CollisionEvent event(&a, &b);
        event.mNormal = Math::Vector4(1.0f, 0.0f, 0.0f, 0.0f);
        event.mfRestitution = e;
        event.mfPenetrationDepth = depth;
        return event;
    }
    uint64_t mnNextID = 10;
};

Math::Vector4 Along(float x, float y = 0.0f) { return Math::Vector4(x, y, 0.0f, 0.0f); }

} // namespace

// The impulse is j = (1 + e) x closing speed / (sum of inverse masses), with e counted as 0 below
// a closing speed of 50. At 60 with e = 0.5, j = 1.5 x 60 / 0.02 = 4500, which changes each
// velocity by 45: 30 becomes -15. A static body has inverse mass 0, so j = 90 / 0.01 = 9000 and 60
// becomes -30.
TEST_F(CollisionEventTest, NormalImpulseCases) {
    struct Case {
        const char* mpName;
        float mfMassB; // 0: static
        float mfVelA, mfVelB, mfRestitution;
        float mfExpectA, mfExpectB;
    } cases[] = {
        {"closing at 40 stops: no bounce below 50", 100, 20, -20, 0.5f, 0, 0},
        {"closing at 60 parts at 30", 100, 30, -30, 0.5f, -15, 15},
        {"closing at exactly 50 keeps the bounce", 100, 25, -25, 0.5f, -12.5f, 12.5f},
        {"against a static body the dynamic one takes it all", 0, 60, 0, 0.5f, -30, 0},
        {"separating bodies are left alone", 100, -10, 10, 0.5f, -10, 10},
    };
    for (const Case& c : cases) {
        GameObject& a = Make(100.0f);
        // The bodies stand 500 apart although they are said to touch: normal and depth come from
        // the event, not from the positions.
        GameObject& b = Make(c.mfMassB, 500.0f);
        Body(a).SetLinearVel(Along(c.mfVelA));
        Body(b).SetLinearVel(Along(c.mfVelB));
        CollisionEvent event = Contact(a, b, c.mfRestitution);
        event.ApplyImpulse();
        EXPECT_NEAR(Body(a).GetLinearVelocity()[0], c.mfExpectA, 1e-4f) << c.mpName;
        EXPECT_NEAR(Body(b).GetLinearVelocity()[0], c.mfExpectB, 1e-4f) << c.mpName;
    }
}

TEST_F(CollisionEventTest, FrictionStopsASlowSlideAndSlowsAFastOne) {
    // Closing at 40 along the normal gives j = 20 / (0.01 + 0.01) = 2000.
    GameObject& a = Make(100.0f);
    GameObject& b = Make(100.0f, 500.0f);
    Body(a).SetLinearVel(Along(20.0f, 3.0f));
    Body(b).SetLinearVel(Along(-20.0f));
    // Sliding at 3 needs jt = 3 / 0.02 = 150, below the static limit of 2000 x 0.5 = 1000, so it
    // is applied in full and both bodies end at 1.5 along y.
    CollisionEvent slow = Contact(a, b, 0.0f);
    slow.ApplyImpulse();
    EXPECT_NEAR(Body(a).GetLinearVelocity()[1] - Body(b).GetLinearVelocity()[1], 0.0f, 1e-5f) << "stopped";

    // Sliding at 100: jt = 100 / 0.02 = 5000 > j x 0.5, so kinetic friction 0.7 x 2000 applies.
    Body(a).SetLinearVel(Along(20.0f, 50.0f));
    // Both velocities are set again because the first impulse changed them; the closing speed of
    // 40 gives the same normal impulse as before.
    Body(b).SetLinearVel(Along(-20.0f, -50.0f));
    CollisionEvent fast = Contact(a, b, 0.0f);
    fast.ApplyImpulse();
    // Kinetic friction takes 1400 x 0.01 = 14 from each body, so the slide slows from 50 to 36 and
    // does not stop.
    EXPECT_NEAR(Body(a).GetLinearVelocity()[1], 50.0f - 0.7f * 2000.0f * 0.01f, 1e-3f);
    EXPECT_NEAR(Body(b).GetLinearVelocity()[1], -50.0f + 0.7f * 2000.0f * 0.01f, 1e-3f);
}

TEST_F(CollisionEventTest, TriggersAndMissingBodiesAreIgnoredAndTheNormalIsFlattened) {
    GameObject& a = Make(100.0f);
    GameObject& b = Make(100.0f, 500.0f);
    Body(a).SetLinearVel(Along(30.0f));
    CollisionEvent trigger = Contact(a, b, 0.5f);
    // The flag alone must block both calls: the bodies close at 30 and overlap by 1, so without it
    // the velocity and the position would both change.
    trigger.mbOtherIsTrigger = true;
    trigger.ApplyImpulse();
    trigger.ApplyPenetrationCorrection(4);
    EXPECT_EQ(Body(a).GetLinearVelocity()[0], 30.0f);
    EXPECT_EQ(Body(a).GetPosition()[0], 0.0f);

    // ApplyImpulse also tidies the event itself: it clears the normal's z and makes the depth
    // positive, and later readers of the event see those values.
    CollisionEvent tilted = Contact(a, b, 0.0f, -2.0f);
    tilted.mNormal = Math::Vector4(1.0f, 0.0f, 0.5f, 0.0f);
    tilted.ApplyImpulse();
    EXPECT_EQ(tilted.mNormal[2], 0.0f);
    EXPECT_EQ(tilted.mfPenetrationDepth, 2.0f);
}

TEST_F(CollisionEventTest, PenetrationCorrectionSharesByInverseMass) {
    struct Case {
        const char* mpName;
        float mfMassB, mfDepth;
        float mfExpectA, mfExpectB;
    } cases[] = {
        // d = 1 - 0.01 beyond the slop; 0.12 of it per pass, split half and half.
        {"equal masses share", 100, 1.01f, -0.06f, 500.06f},
        {"a static partner takes no share", 0, 1.01f, -0.12f, 500.0f},
        {"at the slop nothing moves", 100, 0.01f, 0.0f, 500.0f},
        {"a negative depth counts by its size", 100, -1.01f, -0.06f, 500.06f},
    };
    for (const Case& c : cases) {
        GameObject& a = Make(100.0f);
        GameObject& b = Make(c.mfMassB, 500.0f);
        // The normal points from a to b, so a is pushed towards -x and b towards +x. No impulse is
        // applied first, so the correction has to take the size of a negative depth by itself.
        Contact(a, b, 0.0f, c.mfDepth).ApplyPenetrationCorrection(4);
        EXPECT_NEAR(Body(a).GetPosition()[0], c.mfExpectA, 1e-5f) << c.mpName;
        // Near 500 neighbouring floats lie about 3e-5 apart, so the 1e-5 tolerance used for a
        // would be finer than one step here.
        EXPECT_NEAR(Body(b).GetPosition()[0], c.mfExpectB, 1e-3f) << c.mpName;
    }
}

TEST_F(CollisionEventTest, EventsCompareByOtherObjectAndId) {
    GameObject& a = Make(100.0f);
    GameObject& b = Make(100.0f, 500.0f);
    CollisionEvent one = Contact(a, b, 0.0f);
    CollisionEvent two = Contact(a, b, 0.5f);
    // Normal and restitution now differ, yet the events stay equal. Swapping the bodies makes a
    // the other object, and that breaks equality.
    two.mNormal = Along(0.0f, 1.0f);
    EXPECT_TRUE(one == two);
    EXPECT_TRUE(one == b.GetID());
    EXPECT_TRUE(one == &b);
    EXPECT_FALSE(one == Contact(b, a, 0.0f));
}

TEST_F(CollisionEventTest, EachPositionPassCorrectsOnlyContactsDeeperThanTheOnesBefore) {
    struct Case {
        float mfFirst, mfSecond;
        bool mbSecondCorrected;
    } cases[] = {{0.5f, 0.3f, false}, {0.3f, 0.5f, true}};
    for (const Case& c : cases) {
        GameObject& a = Make(100.0f);
        GameObject& side = Make(0.0f);
        GameObject& below = Make(0.0f);
        Quorvane::Collider* collider = a.GetComponent<Quorvane::Collider>();
        CollisionEvent first = Contact(a, side, 0.0f, c.mfFirst);
        CollisionEvent second = Contact(a, below, 0.0f, c.mfSecond);
        // The second contact pushes along y and the first along x, so each axis of the movement
        // shows the correction of one contact.
        second.mNormal = Along(0.0f, 1.0f);
        collider->GetCollisionEvents().push_back(first);
        collider->GetCollisionEvents().push_back(second);
        const Math::Vector4 start = Body(a).GetPosition();
        // Gravity would add its own movement along y and hide the correction being measured.
        Body(a).Set_ToggleGravity(false);
        Physics().ResolveContacts(0.02f);
        const Math::Vector4 moved = Body(a).GetPosition() - start;
        // Four passes of 0.12 x (depth - 0.01) each, the partner static.
        EXPECT_NEAR(moved[0], -0.48f * (c.mfFirst - 0.01f), 1e-5f);
        // With depths 0.3 then 0.5 both contacts count, and y moves by -0.48 x 0.49 = -0.2352.
        // With 0.5 then 0.3 the second is skipped in all four passes.
        EXPECT_NEAR(moved[1], c.mbSecondCorrected ? -0.48f * (c.mfSecond - 0.01f) : 0.0f, 1e-5f);
        // The body stays in the scene, so leftover events would be resolved again during the next
        // case.
        collider->ClearCollisionEvent();
    }
}
