// RigidBody: the integration step's numbers, the limits, the angle wrap, the
// mass rules of Init and SetMass, waking, sleeping and the stored block.
#include <cmath>
#include <fstream>

#include "objects/GameObject.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "runtime/TextSerialiser.h"
#include "support/PhysicsTestWorld.h"

using Quorvane::GameObject;
using Quorvane::RigidBody;
using QuorvaneTest::BodySpec;

namespace {

// Bodies are driven by hand here: the tests call Integrate, PreUpdatePosition or CheckSleeping
// directly, so an expected number can be traced to one stage, and one test runs the world's full
// step as well. MakeFree fills a spec, builds an object in the fixture's scene and hands back its
// RigidBody. A test then sets velocity, force or sleep state, advances by 0.02 seconds and reads
// the getters. Bodies made without a scene serve the checks on setters, on stored blocks and on
// the mass rules that Init applies.
class RigidBodyTest : public QuorvaneTest::PhysicsTestWorld {
protected:
    // A dynamic body of mass 100 in the air, gravity on.
    RigidBody& MakeFree(float x = 0.0f, float y = 1000.0f) {
        // Apart from the position the spec keeps its defaults, and the expected numbers in the
        // tests rest on them.
        BodySpec spec;
        spec.mfX = x;
        spec.mfY = y;
        return Body(QuorvaneTest::MakeBody(GetScene(), mnNextID++, spec));
    }
    // Each body takes the next number, so several bodies in one test get different IDs. The count
    // starts at 10 again in each test, because the framework builds a new fixture for it.
    uint64_t mnNextID = 10;
};

// The tolerance grows with the expected value and keeps a small fixed part: about 0.0256 for 2560,
// and 1e-7 for 0, where a purely relative tolerance would demand an exact match.
void ExpectRelative(float actual, float expected, const char* what) {
    EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-5f + 1e-7f) << what;
}

} // namespace

// Gravity adds -8 in a step of 0.02 seconds, then damping multiplies the sum by 0.5^0.02, about
// 0.9862. From rest that gives -7.890, then (-7.890 - 8) x 0.9862 = -15.671. Damping first would
// leave -8 after one step, so the first check already fixes the order.
TEST_F(RigidBodyTest, GravityStepGainsEightPerStepThenDamps) {
    RigidBody& body = MakeFree();
    body.Integrate(0.02f);
    ExpectRelative(body.GetLinearVelocity()[1], -8.0f * std::pow(0.5f, 0.02f), "one step");
    EXPECT_EQ(body.GetLinearVelocity()[0], 0.0f);
    body.Integrate(0.02f);
    ExpectRelative(body.GetLinearVelocity()[1], (-8.0f * std::pow(0.5f, 0.02f) - 8.0f) * std::pow(0.5f, 0.02f),
                   "two steps");
}

// At mass 100 the force gives an acceleration of 10, so the step adds 1.5 x 10 x 0.02 = 0.3,
// damped to about 0.2959.
TEST_F(RigidBodyTest, AForceCountsOneAndAHalfTimesInItsStep) {
    RigidBody& body = MakeFree();
    body.Set_ToggleGravity(false);
    body.AddForce(Math::Vector4(1000.0f, 0.0f, 0.0f, 0.0f));
    body.Integrate(0.02f);
    // (1 + 0.5) x force / mass x dt, then damped.
    ExpectRelative(body.GetLinearVelocity()[0], 1.5f * 10.0f * 0.02f * std::pow(0.5f, 0.02f), "force step");
    // With no new force this step only damps: 0.2959 x 0.9862 is about 0.2918, just above the
    // bound.
    body.Integrate(0.02f);
    EXPECT_GT(body.GetLinearVelocity()[0], 0.29f) << "the accumulator is spent";
}

TEST_F(RigidBodyTest, APushWithGravityOffLastsOneStep) {
    RigidBody& body = MakeFree();
    body.Set_ToggleGravity(false);
    // Zero damping leaves the speed unscaled, so the later comparison can be exact. At the default
    // damping ten more steps would take off about 13 percent.
    body.SetLinearDamping(Math::Vector2(0.0f, 0.0f), false);
    body.AddForce(Math::Vector4(1000.0f, 0.0f, 0.0f, 0.0f));
    body.Integrate(0.02f);
    const float fAfterPush = body.GetLinearVelocity()[0];
    ExpectRelative(fAfterPush, 1.5f * 10.0f * 0.02f, "the push's step");
    for (int i = 0; i < 10; ++i) body.Integrate(0.02f);
    EXPECT_EQ(body.GetLinearVelocity()[0], fAfterPush) << "no lasting acceleration: the speed stays";
    EXPECT_EQ(body.GetAcceleration(), Math::Vector4());
}

// The expected spin is 1.5 x 100 x 0.02 = 3, with no division by mass or inertia, whereas an
// angular impulse of 50 changes the spin by only 0.5. Angular damping is set to 0 so that the ten
// further steps must leave the value exactly as it was.
TEST_F(RigidBodyTest, ATorqueLastsOneStepWithGravityOnOrOff) {
    for (const bool bGravity : {false, true}) {
        RigidBody& body = MakeFree();
        body.Set_ToggleGravity(bGravity);
        body.SetAngularDamping(0.0f);
        body.AddTorque(Math::Vector4(0.0f, 0.0f, 100.0f, 0.0f));
        body.Integrate(0.02f);
        const float fAfterPush = body.GetAngularVelocity()[2];
        ExpectRelative(fAfterPush, 1.5f * 100.0f * 0.02f, bGravity ? "gravity on" : "gravity off");
        for (int i = 0; i < 10; ++i) body.Integrate(0.02f);
        EXPECT_EQ(body.GetAngularVelocity()[2], fAfterPush) << (bGravity ? "gravity on" : "gravity off");
    }
}

TEST_F(RigidBodyTest, AnAngularImpulseWakesASleepingBodyThatThenTurns) {
    RigidBody& body = MakeFree();
    body.Set_ToggleGravity(false);
    body.SetSleeping(true);
    ASSERT_FALSE(body.GetIsAwake());
    // A slow turn (0.5 radians per second): far too little to lift the sleep
    // average by itself.
    body.ApplyAngularImpulse(Math::Vector4(0.0f, 0.0f, -50.0f, 0.0f));
    EXPECT_TRUE(body.GetIsAwake());
    EXPECT_FLOAT_EQ(body.GetAngularVelocity()[2], -0.5f);
    // Waking has put the sleep average at 10, so one step's decay leaves it far above the
    // threshold of 1. Without that restart the slow turn would not keep the body awake.
    Step();
    EXPECT_TRUE(body.GetIsAwake()) << "the step's sleep test does not send it back";
    EXPECT_LT(body.GetAngle(), 0.0f);
    EXPECT_LT(body.GetAngularVelocity()[2], 0.0f);

    RigidBody& still = MakeFree(500.0f);
    still.SetSleeping(true);
    still.ApplyAngularImpulse(Math::Vector4());
    EXPECT_TRUE(still.GetIsAwake()) << "as a force does, whatever its size";
}

TEST_F(RigidBodyTest, AWokenBodyRestartsItsSleepAverageAtTheTop) {
    RigidBody& body = MakeFree();
    body.Set_ToggleGravity(false);
    body.SetSleeping(true);
    EXPECT_EQ(body.GetSleepMotion(), 0.0f);
    body.SetSleeping(false);
    EXPECT_FLOAT_EQ(body.GetSleepMotion(), 10.0f);
    // Still: it falls asleep again once the average has sunk, 76 steps later.
    int nSteps = 0;
    while (body.GetIsAwake() && nSteps < 1000) {
        body.CheckSleeping(0.02f);
        ++nSteps;
    }
    EXPECT_EQ(nSteps, 76);
    // Waking an awake body changes nothing.
    RigidBody& awake = MakeFree(500.0f);
    // The average stays at its initial 0 because the body is awake already. Only the change from
    // asleep to awake lifts it to 10; otherwise a force applied in each step would hold it there
    // and the body could not fall asleep.
    awake.AddForce(Math::Vector4(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(awake.GetSleepMotion(), 0.0f);
}

// The cut comes after damping: 3000 damps to about 2959 and is then cut to exactly 2560, while the
// other order would end near 2525. The whole vector is scaled, not each component, so the diagonal
// of length 4243 ends with 2560 / sqrt(2) = 1810.19 on both axes.
TEST_F(RigidBodyTest, SpeedLimitsAndSmallComponentsSnapToZero) {
    const float kDamp = std::pow(0.5f, 0.02f);
    struct Case {
        const char* mpName;
        Math::Vector4 mLinear, mAngular;
        Math::Vector4 mExpectLinear, mExpectAngular;
    } cases[] = {
        {"3000 along x is cut to 2560", {3000, 0, 0, 0}, {}, {2560, 0, 0, 0}, {}},
        {"a diagonal keeps its direction", {3000, -3000, 0, 0}, {}, {1810.1934f, -1810.1934f, 0, 0}, {}},
        {"below 0.001 becomes 0", {0.0009f, -0.0005f, 0, 0}, {0, 0, 0.0008f, 0}, {}, {}},
        {"below the limit only damps", {100, 50, 0, 0}, {0, 0, 1, 0}, {100 * kDamp, 50 * kDamp, 0, 0},
         {0, 0, kDamp, 0}},
        {"spin is cut to half the limit", {}, {0, 0, 3000, 0}, {}, {0, 0, 1280, 0}},
    };
    for (const Case& c : cases) {
        RigidBody& body = MakeFree();
        body.Set_ToggleGravity(false);
        body.SetLinearVel(c.mLinear);
        body.SetAngularVel(c.mAngular);
        body.Integrate(0.02f);
        for (unsigned i = 0; i < 4; ++i) {
            ExpectRelative(body.GetLinearVelocity()[i], c.mExpectLinear[i], c.mpName);
            ExpectRelative(body.GetAngularVelocity()[i], c.mExpectAngular[i], c.mpName);
        }
    }
}

// The wrap is not a modulo. An angle past the limit lands just inside the opposite end whatever
// the excess, so 181 and 200 both become -179.999, and 200 does not become -160. Exactly 180 is
// still in range and stays.
TEST_F(RigidBodyTest, AnglesPastHalfATurnJumpToTheFarEnd) {
    const float cases[][2] = {{181, -179.999f}, {-180.5f, 179.999f}, {200, -179.999f}, {90, 90}, {180, 180}};
    for (const auto& c : cases) {
        RigidBody& body = MakeFree();
        body.SetRotation(c[0]);
        body.PreUpdatePosition(0.02f);
        EXPECT_EQ(body.GetAngle(), c[1]) << c[0];
    }
    RigidBody& fixed = MakeFree();
    fixed.SetFixedRotation(true);
    // A spin of 10 would turn a free body within this step; with fixed rotation the angle has to
    // stay at 0.
    fixed.SetAngularVel(Math::Vector4(0, 0, 10, 0));
    fixed.PreUpdatePosition(0.02f);
    EXPECT_EQ(fixed.GetAngle(), 0.0f);
}

TEST_F(RigidBodyTest, MaterialSettersClamp) {
    RigidBody body;
    body.SetRestitution(3.0f);
    body.SetStaticFriction(-1.0f);
    body.SetKineticFriction(1.5f);
    EXPECT_EQ(body.GetRestitution(), 2.0f);
    EXPECT_EQ(body.GetStaticFriction(), 0.0f);
    EXPECT_EQ(body.GetKineticFriction(), 1.5f);
}

TEST_F(RigidBodyTest, InitAndSetMassFollowTheBodyType) {
    // A mass of 50 gives type 0 an inverse mass of 1 / 50 = 0.02, while types 1 and 2 get 0
    // whatever their mass. Type 0 with a mass of 0 or less ends as type 2, static and asleep.
    struct Case {
        uint32_t mnType;
        float mfMass;
        bool mbStatic, mbAwake;
        float mfInverseMass;
        uint32_t mnTypeAfter;
    } cases[] = {
        {0, 0.0f, true, false, 0.0f, 2},   {0, -3.0f, true, false, 0.0f, 2}, {0, 50.0f, false, true, 0.02f, 0},
        {1, 50.0f, false, true, 0.0f, 1},  {2, 50.0f, true, false, 0.0f, 2},
    };
    for (const Case& c : cases) {
        if (c.mfMass <= 0.0f) {
            // A body read with mass <= 0 (SetMass would already make it static).
            RigidBody read;
            // The temporary stream closes at the end of this statement, so the text is on disk
            // before the serialiser opens the file. The mass is the twelfth value and the body
            // type the seventeenth.
            std::ofstream(mDir.Path() / "b.txt") << "[START_RigidBody]\n1,1,18446744073709551615,0,0.5,0.5,0.5,0.5,"
                                                    "0.7,0.5,1,"
                                                 << c.mfMass << ",1,0,1,1," << c.mnType << ",0,\n[END_RigidBody]\n";
            Quorvane::TextSerialiser serial((mDir.Path() / "b.txt").string().c_str(),
                                            Quorvane::TextSerialiser::eMode_Read);
            read.Unserialise(serial);
            read.Init();
            EXPECT_EQ(read.Get_IsStaticState(), c.mbStatic) << c.mfMass;
            EXPECT_EQ(read.GetIsAwake(), c.mbAwake) << c.mfMass;
            EXPECT_EQ(read.GetInverseMass(), 0.0f);
            EXPECT_EQ(read.GetBodyType(), c.mnTypeAfter);
            continue;
        }
        RigidBody body;
        body.SetBodyType(c.mnType);
        body.Set_IsStatic(true); // a stored static flag does not survive for type 0
        body.SetMass(c.mfMass);
        body.Init();
        EXPECT_EQ(body.Get_IsStaticState(), c.mbStatic) << c.mnType;
        EXPECT_EQ(body.GetIsAwake(), c.mbAwake) << c.mnType;
        EXPECT_FLOAT_EQ(body.GetInverseMass(), c.mfInverseMass) << c.mnType;
        EXPECT_EQ(body.GetBodyType(), c.mnTypeAfter) << c.mnType;
    }
    // Mended: a mass <= 0 makes the body static instead of giving 1 / m.
    RigidBody set;
    set.Init();
    // Init has already run, so SetMass has to make the body static by itself. The inverse inertia
    // is checked too, since it must not become infinite or NaN.
    set.SetMass(-1.0f);
    EXPECT_TRUE(set.Get_IsStaticState());
    EXPECT_EQ(set.GetInverseMass(), 0.0f);
    EXPECT_TRUE(std::isfinite(set.GetInverseInertia()));
}

TEST_F(RigidBodyTest, ImpulsesDoNotWakeButForcesDo) {
    RigidBody& body = MakeFree();
    body.SetSleeping(true);
    ASSERT_FALSE(body.GetIsAwake());
    // The speed changes at once by 500 / 100 = 5, yet the body sleeps on. ApplyAngularImpulse
    // differs here, as it does wake the body.
    body.AddLinearImpulse(Math::Vector4(500.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(body.GetLinearVelocity()[0], 5.0f);
    EXPECT_FALSE(body.GetIsAwake());
    body.AddForce(Math::Vector4(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(body.GetIsAwake());

    RigidBody& still = MakeFree(500.0f);
    still.SetSleeping(true);
    still.SetLinearVel(Math::Vector4(200.0f, 0.0f, 0.0f, 0.0f));
    // A large enough speed lifts the sleep average above the threshold at once.
    still.CheckSleeping(0.02f);
    EXPECT_TRUE(still.GetIsAwake());
}

TEST_F(RigidBodyTest, RestingBodySleepsAfterItsAverageSinksAndWakesOnAContactChange) {
    RigidBody& body = MakeFree();
    body.Set_ToggleGravity(false);
    int nSteps = 0;
    while (body.GetIsAwake() && nSteps < 1000) {
        body.CheckSleeping(0.02f);
        ++nSteps;
    }
    EXPECT_EQ(nSteps, 1) << "at rest from the start, the average is already below the threshold";
    body.SetLinearVel(Math::Vector4(100.0f, 0, 0, 0));
    body.SetSleeping(false);
    body.CheckSleeping(0.02f); // motion 10 000 is clamped to 10
    EXPECT_FLOAT_EQ(body.GetSleepMotion(), 10.0f);
    body.SetLinearVel(Math::Vector4());
    nSteps = 0;
    while (body.GetIsAwake() && nSteps < 1000) {
        body.CheckSleeping(0.02f);
        ++nSteps;
    }
    // 10 x 0.97^n < 1 first at n = 76.
    EXPECT_EQ(nSteps, 76);
    Quorvane::Collider* collider = body.GetColliders()[0];
    // A contact is faked by adding an event straight to the collider. The number of contacts goes
    // from 0 to 1, and CheckSleeping wakes the body for that change although it is not moving.
    collider->GetCollisionEvents().push_back(Quorvane::CollisionEvent());
    body.CheckSleeping(0.02f);
    EXPECT_TRUE(body.GetIsAwake());
    EXPECT_EQ(body.GetContactCount(), 1u);
}

TEST_F(RigidBodyTest, KinematicBodyTakesItsPlaceFromTheTransformOnly) {
    BodySpec spec;
    GameObject& object = QuorvaneTest::MakeBody(GetScene(), 5, spec);
    RigidBody& body = Body(object);
    body.SetBodyType(RigidBody::eBodyType_Kinematic);
    body.Init();
    EXPECT_EQ(body.GetInverseMass(), 0.0f);
    body.SetLinearVel(Math::Vector4(10.0f, 0, 0, 0));
    object.GetTransform().SetPosition(7.0f, 8.0f, 0.0f);
    // The position is copied from the transform and not moved by the velocity, which would give
    // 7.2. The speed of 10 is kept without damping.
    body.Integrate(0.02f);
    EXPECT_EQ(body.GetPosition()[0], 7.0f);
    EXPECT_EQ(body.GetLinearVelocity()[1], 0.0f) << "no gravity step";
    EXPECT_EQ(body.GetLinearVelocity()[0], 10.0f);
}

TEST_F(RigidBodyTest, DamagedBlockReadsClampedValuesNeverNaN) {
    // Finite values and the infinite restitution go to the nearest limit, such as damping 7 to 1
    // and gravity scale 1e30 to 1e6. NaN becomes 0, and so does the infinite mass, which is why
    // Init then makes the body static.
    std::ofstream(mDir.Path() / "b.txt") << "[START_RigidBody]\n1,1,18446744073709551615,nan,-5,7,nan,9,-2,inf,"
                                            "1e30,inf,1,0,1,1,0,0,\n[END_RigidBody]\n";
    Quorvane::TextSerialiser serial((mDir.Path() / "b.txt").string().c_str(), Quorvane::TextSerialiser::eMode_Read);
    RigidBody body;
    body.Unserialise(serial);
    EXPECT_EQ(body.GetAngle(), 0.0f);
    EXPECT_EQ(body.GetLinearDamping().x, 0.0f);
    EXPECT_EQ(body.GetLinearDamping().y, 1.0f);
    EXPECT_EQ(body.GetAngularDamping(), 0.0f);
    EXPECT_EQ(body.GetStaticFriction(), 2.0f);
    EXPECT_EQ(body.GetKineticFriction(), 0.0f);
    EXPECT_EQ(body.GetRestitution(), 2.0f);
    EXPECT_EQ(body.GetGravityScalar(), 1e6f);
    EXPECT_EQ(body.GetMass(), 0.0f);
    body.Init();
    EXPECT_TRUE(body.Get_IsStaticState());
}
