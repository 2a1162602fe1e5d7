// Circles and points: the circle-circle and circle-polygon contacts from both
// sides, the world-radius rule, the point tests, the pair table's entries for
// them, the shared outline, the stored blocks (also as the scene file lists
// them), and circles and points stepped in the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "behaviours/BehaviourSystem.h"
#include "objects/GameObject.h"
#include "objects/SceneSystem.h"
#include "physics/AABB.h"
#include "physics/Circle.h"
#include "physics/CollisionSystem.h"
#include "physics/Convex.h"
#include "physics/PointCollider.h"
#include "physics/RayCollider.h"
#include "runtime/TextSerialiser.h"
#include "support/ContactRecorder.h"
#include "support/PhysicsTestWorld.h"

using Quorvane::AABB;
using Quorvane::Circle;
using Quorvane::CollisionEvent;
using Quorvane::CollisionSystem;
using Quorvane::Convex;
using Quorvane::GameObject;
using Quorvane::PointCollider;
using QuorvaneTest::BodySpec;
using QuorvaneTest::ContactRecorder;

namespace {

// Scale sits on the diagonal and translation in the last column; z is neither scaled nor moved.
Math::Matrix4 Place(float x, float y, float sx = 1.0f, float sy = 1.0f) {
    return Math::Matrix4(sx, 0, 0, x, 0, sy, 0, y, 0, 0, 1, 0, 0, 0, 0, 1);
}

// A circle of the given world radius at (x, y) under an unscaled owner.
Circle CircleAt(float x, float y, float worldRadius) {
    // The raw value acts as a diameter: under scale 1 a world radius of 15 needs a raw 30.
    Circle c(2.0f * worldRadius, Math::Vector4(0, 0, 0, 0));
    c.SetOwnerTransform(Place(x, y));
    return c;
}

// The 100 x 100 square centred on the origin.
Convex Square() {
    // The default polygon is one unit wide around its origin, so a scale of 100 puts its sides at
    // -50 and 50, the numbers the tables below rely on.
    Convex square;
    square.SetOwnerTransform(Place(0, 0, 100, 100));
    return square;
}

// Local position and offset are both zero, so the owner's translation alone decides where the
// point lies.
PointCollider PointAt(float x, float y) {
    PointCollider p(Math::Vector4(0, 0, 0, 1), Math::Vector4(0, 0, 0, 0));
    p.SetOwnerTransform(Place(x, y));
    return p;
}

// Tests w as well, since a NaN in any lane would spread through later vector arithmetic.
bool Finite(const Math::Vector4& v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]) && std::isfinite(v[3]);
}

// Adds to the physics world a contact log and helpers for files and stored blocks. Tests that need
// stepping, scene loading or files use it; the purely geometric ones do without an engine.
class CircleWorldTest : public QuorvaneTest::PhysicsTestWorld {
protected:
    void SetUp() override {
        PhysicsTestWorld::SetUp();
        // The log is reached through a static call and shared by all recorders, so entries left by
        // an earlier test would otherwise satisfy a search in this one.
        ContactRecorder::Log().clear();
    }
    // The recorder is attached through the engine's behaviour system, so this works only after
    // SetUp. Callers check the result for null.
    ContactRecorder* Record(GameObject& object) {
        return QuorvaneTest::AttachContactRecorder(*mpEngine->Engine().GetSystem<Quorvane::BehaviourSystem>(), object);
    }
    std::string Write(const char* name, const std::string& text) {
        return mDir.Write(name, text).string();
    }
    // Returns a component's block as text. The writer lives in an inner scope so that it is gone
    // before the file is opened for reading.
    std::string Stored(const Quorvane::Component& component) {
        const std::string path = (mDir.Path() / "stored.txt").string();
        {
            Quorvane::TextSerialiser serial(path.c_str(), Quorvane::TextSerialiser::eMode_Write);
            component.Serialise(serial);
        }
        std::stringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    }
};

} // namespace

TEST(Circle, CircleAgainstCircleTable) {
    // The radii sum to 200. At 150 apart the depth is 200 - 150 = 50, and the contact lies midway
    // between the rims at 50 and 100, so at 75. Concentric centres give no direction, so the
    // normal falls back to (0, 1), with a depth of 100.
    struct Case {
        const char* mpName;
        float mfDistance;
        bool mbContact;
        float mfNormalX, mfNormalY, mfDepth, mfContactX;
    } cases[] = {
        {"150 apart", 150.0f, true, 1.0f, 0.0f, 50.0f, 75.0f},
        {"200 apart touch only", 200.0f, false, 0, 0, 0, 0},
        {"250 apart", 250.0f, false, 0, 0, 0, 0},
        {"concentric", 0.0f, true, 0.0f, 1.0f, 100.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // Raw radius 200 under an owner of scale 1: world radius 100.
        Circle a(200.0f, Math::Vector4(0, 0, 0, 0));
        Circle b(200.0f, Math::Vector4(0, 0, 0, 0));
        a.SetOwnerTransform(Place(0, 0));
        b.SetOwnerTransform(Place(c.mfDistance, 0));
        // Fatal, because each number in the table assumes a world radius of 100.
        ASSERT_EQ(a.GetRadius(), 100.0f);
        // The test is run from a alone, which is what lets the checks below tell a's event list
        // from b's.
        EXPECT_EQ(a.isColliding(&b), c.mbContact) << c.mpName;
        EXPECT_EQ(a.HasCollision(), c.mbContact) << c.mpName;
        EXPECT_EQ(b.HasCollision(), c.mbContact) << c.mpName << ": both flags";
        // Fatal, since the first event is read below and an empty list has none.
        ASSERT_EQ(a.GetCurrentCollisionEvents().size(), c.mbContact ? 1u : 0u) << c.mpName;
        EXPECT_TRUE(b.GetCurrentCollisionEvents().IsEmpty()) << c.mpName << ": only the tester's list";
        // Rows without contact stop here; their remaining columns are fillers.
        if (!c.mbContact) continue;
        const CollisionEvent& e = a.GetCurrentCollisionEvents()[0];
        EXPECT_FLOAT_EQ(e.mNormal[0], c.mfNormalX) << c.mpName;
        EXPECT_FLOAT_EQ(e.mNormal[1], c.mfNormalY) << c.mpName;
        EXPECT_EQ(e.mNormal[2], 0.0f);
        EXPECT_FLOAT_EQ(e.mfPenetrationDepth, c.mfDepth) << c.mpName;
        EXPECT_FLOAT_EQ(e.mContactPoint[0], c.mfContactX) << c.mpName;
        EXPECT_EQ(e.mfRestitution, 0.0f) << "no bodies: nothing to mix";
        EXPECT_EQ(e.mfStaticFriction, 0.5f);
    }
}

TEST(Circle, WorldRadiusTakesTheLargerDiagonalEntryWithItsSign) {
    struct Case {
        // The world radius is half the raw value times the diagonal entry of larger magnitude,
        // taken without sign. Raw 100 with entries 1 and -4 gives 100 * 4 / 2 = 200, and raw -50
        // under scale 1 gives 25.
        float mfRaw, mfM00, mfM11, mfRadius;
    } cases[] = {
        {100, -2, 1, 100}, // mirrored: |m00| wins and the magnitude is kept
        {100, 1, 3, 150},  {100, 2, 2, 100}, // a tie takes m11
        {100, 1, -4, 200}, {-50, 1, 1, 25},  {0, 5, 5, 0},
    };
    for (const Case& c : cases) {
        Circle circle(c.mfRaw, Math::Vector4(0, 0, 0, 0));
        circle.SetOwnerTransform(Place(0, 0, c.mfM00, c.mfM11));
        EXPECT_FLOAT_EQ(circle.GetRadius(), c.mfRadius) << c.mfRaw << " " << c.mfM00 << " " << c.mfM11;
        // The broad phase has to use the same radius: with a smaller one, pairs touching near the
        // rim would be dropped before the exact test ran.
        EXPECT_FLOAT_EQ(circle.GetBroadPhaseCircle().GetRadius(), c.mfRadius);
    }
    // A default circle has raw radius 1 and a local position with w = 1, so that a matrix's
    // translation applies to it.
    const Circle fresh;
    EXPECT_EQ(fresh.GetRadiusRaw(), 1.0f);
    EXPECT_EQ(fresh.GetLocalPosition()[3], 1.0f);
}

TEST(Circle, CentreInsideASquareTakesTheNearestSideFromBothSides) {
    // 10 from the right side, 90 from the left; world radius 15.
    Convex square = Square();
    Circle circle = CircleAt(40.0f, 0.0f, 15.0f);
    // Each side is tested by its own call, because an event is stored with the collider that runs
    // the test.
    ASSERT_TRUE(square.isColliding(circle));
    ASSERT_TRUE(circle.isColliding(square));
    const CollisionEvent& fromSquare = square.GetCurrentCollisionEvents()[0];
    const CollisionEvent& fromCircle = circle.GetCurrentCollisionEvents()[0];
    EXPECT_NEAR(fromSquare.mNormal[0], 1.0f, 1e-6f) << "the right side's outward normal";
    EXPECT_NEAR(fromSquare.mNormal[1], 0.0f, 1e-6f);
    EXPECT_NEAR(fromCircle.mNormal[0], -1.0f, 1e-6f) << "the opposite normal";
    // The depth is the way out through the nearest side. Moving the centre from 40 by 25 to 65
    // brings the circle's left rim to 50, exactly onto the side.
    EXPECT_NEAR(fromSquare.mfPenetrationDepth, 25.0f, 1e-4f) << "r + 10";
    EXPECT_NEAR(fromCircle.mfPenetrationDepth, 25.0f, 1e-4f);
    EXPECT_EQ(fromSquare.mContactPoint, Math::Vector4(0, 0, 0, 0)) << "no contact point inside";
    EXPECT_TRUE(square.HasCollision());
    EXPECT_TRUE(circle.HasCollision());

    // The tester's flag only.
    Convex other = Square();
    // Five units below the top and at least 45 from the other sides. Only the square runs a test
    // here, so the circle's own flag has to stay clear.
    Circle inside = CircleAt(0.0f, 45.0f, 1.0f);
    ASSERT_TRUE(other.isColliding(inside));
    EXPECT_TRUE(other.HasCollision());
    EXPECT_FALSE(inside.HasCollision());
    EXPECT_NEAR(other.GetCurrentCollisionEvents()[0].mNormal[1], 1.0f, 1e-6f) << "the top is nearest";
}

TEST(Circle, OutsideTheSquareEdgesAndCornersTable) {
    // The corner row's centre (60, 60) is offset by (10, 10) from the corner (50, 50), which is
    // the square root of 200, about 14.14.
    const float kDiagonal = std::sqrt(200.0f);
    // Depth is the radius less the distance to the nearest outline point q. The corner row gives
    // 20 - 14.14 = 5.86, and the bottom row 15 - 10 = 5 with q at (10, -50). From (65, 65) the
    // corner is about 21.2 away, beyond 20. Exact touching counts here with depth 0, unlike
    // between two circles.
    struct Case {
        const char* mpName;
        float mfX, mfY, mfRadius;
        bool mbContact;
        float mfDepth, mfQx, mfQy, mfNx, mfNy; // normal from the polygon's side
    } cases[] = {
        {"corner", 60, 60, 20, true, 20 - kDiagonal, 50, 50, 1 / std::sqrt(2.0f), 1 / std::sqrt(2.0f)},
        {"edge touched exactly", 70, 0, 20, true, 0, 50, 0, 1, 0},
        {"just apart from the edge", 70.5f, 0, 20, false, 0, 0, 0, 0, 0},
        {"beyond the corner's reach", 65, 65, 20, false, 0, 0, 0, 0, 0},
        {"below the bottom", 10, -60, 15, true, 5, 10, -50, 0, -1},
    };
    for (const Case& c : cases) {
        Convex square = Square();
        Circle circle = CircleAt(c.mfX, c.mfY, c.mfRadius);
        // Both directions are run before either list is read, so a disagreement between the two
        // tests shows up in the same row.
        EXPECT_EQ(square.isColliding(circle), c.mbContact) << c.mpName;
        EXPECT_EQ(circle.isColliding(square), c.mbContact) << c.mpName;
        if (!c.mbContact) {
            EXPECT_TRUE(square.GetCurrentCollisionEvents().IsEmpty());
            EXPECT_FALSE(square.HasCollision()) << c.mpName;
            // Without a contact the lists are empty, so the event reads below must be skipped.
            continue;
        }
        const CollisionEvent& p = square.GetCurrentCollisionEvents()[0];
        const CollisionEvent& q = circle.GetCurrentCollisionEvents()[0];
        EXPECT_NEAR(p.mfPenetrationDepth, c.mfDepth, 1e-4f) << c.mpName;
        EXPECT_NEAR(p.mContactPoint[0], c.mfQx, 1e-4f) << c.mpName;
        EXPECT_NEAR(p.mContactPoint[1], c.mfQy, 1e-4f) << c.mpName;
        EXPECT_NEAR(p.mNormal[0], c.mfNx, 1e-5f) << c.mpName;
        EXPECT_NEAR(p.mNormal[1], c.mfNy, 1e-5f) << c.mpName;
        EXPECT_NEAR(q.mNormal[0], -c.mfNx, 1e-5f) << c.mpName << ": the circle's normal points at the polygon";
        EXPECT_NEAR(q.mNormal[1], -c.mfNy, 1e-5f) << c.mpName;
        // The collision direction is the unnormalised centre offset turned left.
        const Math::Vector4 s = circle.GetGlobalPosition() - p.mContactPoint;
        // A left turn maps (x, y) to (-y, x). In the corner row the offset (10, 10) gives the
        // direction (-10, 10), with its length kept.
        EXPECT_NEAR(p.mCollisionDirection[0], -s[1], 1e-4f) << c.mpName;
        EXPECT_NEAR(p.mCollisionDirection[1], s[0], 1e-4f) << c.mpName;
    }
}

TEST(Circle, CirclesNeverMeetBoxesAndDegenerateShapesStayFinite) {
    AABB box;
    box.SetOwnerTransform(Place(0, 0));
    // The circle is centred on the box, so the overlap could not be plainer; the answer is still
    // no, by reference and by pointer.
    Circle circle = CircleAt(0, 0, 50);
    EXPECT_FALSE(circle.isColliding(box));
    const AABB* const boxPointer = &box;
    EXPECT_FALSE(circle.isColliding(boxPointer));

    // Radius 0 circles, concentric with each other and sitting on a corner.
    Circle dot = CircleAt(50, 50, 0);
    Circle same = CircleAt(50, 50, 0);
    EXPECT_FALSE(dot.isColliding(&same)) << "R = 0: d.d < 0 never holds";
    Convex square = Square();
    EXPECT_TRUE(square.isColliding(dot)) << "a point-sized circle on the outline";
    // With the centre on the outline the offset has length 0. Dividing by that length would give
    // NaN, which would reach the solver through the event.
    for (const CollisionEvent& e : square.GetCurrentCollisionEvents()) {
        EXPECT_TRUE(Finite(e.mNormal));
        EXPECT_TRUE(std::isfinite(e.mfPenetrationDepth));
    }
    // A polygon squashed to a point.
    Convex flat;
    // Scale 0 moves each corner to the origin and leaves edges of length 0, so an edge direction
    // cannot be normalised.
    flat.SetOwnerTransform(Place(0, 0, 0, 0));
    Circle near = CircleAt(0, 0, 5);
    // The answers are ignored on purpose: this part demands finite normals in whatever events
    // appear, and passes if there are none.
    near.isColliding(flat);
    flat.isColliding(near);
    for (const CollisionEvent& e : flat.GetCurrentCollisionEvents()) EXPECT_TRUE(Finite(e.mNormal));
    for (const CollisionEvent& e : near.GetCurrentCollisionEvents()) EXPECT_TRUE(Finite(e.mNormal));
}

TEST(PointCollider, PointAgainstCircleTable) {
    // The depths fit the square root of r * r - d * d, not r - d: at distance 3 from the centre of
    // a radius 5 circle, 25 - 9 = 16 gives 4. The rim itself is no contact, whereas a polygon's
    // outline is.
    struct Case {
        const char* mpName;
        float mfX;
        bool mbContact;
        float mfDepth;
    } cases[] = {{"3 from the centre", 3, true, 4}, {"on the rim", 5, false, 0}, {"at the centre", 0, true, 5}};
    for (const Case& c : cases) {
        Circle circle = CircleAt(0, 0, 5);
        PointCollider point = PointAt(c.mfX, 0);
        // Both sides run their test, so each list has an event of its own and the two normals can
        // be compared.
        EXPECT_EQ(point.isColliding(circle), c.mbContact) << c.mpName;
        EXPECT_EQ(circle.isColliding(point), c.mbContact) << c.mpName;
        EXPECT_EQ(point.HasCollision(), c.mbContact);
        if (!c.mbContact) continue;
        const CollisionEvent& fromPoint = point.GetCurrentCollisionEvents()[0];
        const CollisionEvent& fromCircle = circle.GetCurrentCollisionEvents()[0];
        EXPECT_FLOAT_EQ(fromPoint.mfPenetrationDepth, c.mfDepth) << c.mpName;
        // Not normalised: length 3, from the tester towards the other.
        EXPECT_FLOAT_EQ(fromPoint.mNormal[0], -c.mfX) << c.mpName;
        EXPECT_FLOAT_EQ(fromCircle.mNormal[0], c.mfX) << c.mpName;
        EXPECT_TRUE(Finite(fromPoint.mNormal));
        EXPECT_EQ(fromPoint.mContactPoint, Math::Vector4(0, 0, 0, 0));
    }
}

TEST(PointCollider, PointsMatchOnlyOnTheSamePositionAndMakeNoEvent) {
    PointCollider a = PointAt(10, 20);
    PointCollider b = PointAt(10, 20);
    PointCollider c = PointAt(10, 20.5f);
    // Equality of position is the whole test: 20 against 20.5 in y is enough to separate two
    // points.
    EXPECT_TRUE(a.isColliding(b));
    EXPECT_FALSE(a.isColliding(&c));
    EXPECT_TRUE(a.GetCurrentCollisionEvents().IsEmpty());
    // The direct test leaves the flag clear even on a match. The stepped world sets it, as the
    // last test here shows.
    EXPECT_FALSE(a.HasCollision());
    EXPECT_EQ(a.GetBroadPhaseCircle().GetRadius(), 0.0f);
    EXPECT_EQ(a.GetBroadPhaseCircle().GetOrigin()[1], 20.0f);
    // The local position comes first.
    const PointCollider placed(Math::Vector4(1, 2, 0, 1), Math::Vector4(5, 0, 0, 0));
    EXPECT_EQ(placed.GetLocalPosition()[1], 2.0f);
    EXPECT_EQ(placed.GetOffSet()[0], 5.0f);
    EXPECT_EQ(placed.GetGlobalPosition()[0], 6.0f);
}

TEST(PointCollider, PointAgainstPolygonTakesTheNearestEdge) {
    // q is the nearest point on the outline. From (10, 45) the top at y = 50 is closest, so q is
    // (10, 50) and the depth 5. A point on the left side still counts, with depth 0.
    struct Case {
        const char* mpName;
        float mfX, mfY;
        bool mbContact;
        float mfQx, mfQy, mfDepth;
    } cases[] = {{"inside near the top", 10, 45, true, 10, 50, 5},
                 {"on the left side", -50, 0, true, -50, 0, 0},
                 {"outside", 51, 0, false, 0, 0, 0}};
    for (const Case& c : cases) {
        Convex square = Square();
        PointCollider point = PointAt(c.mfX, c.mfY);
        EXPECT_EQ(point.isColliding(square), c.mbContact) << c.mpName;
        EXPECT_EQ(square.isColliding(point), c.mbContact) << c.mpName;
        if (!c.mbContact) continue;
        const CollisionEvent& fromPoint = point.GetCurrentCollisionEvents()[0];
        const CollisionEvent& fromSquare = square.GetCurrentCollisionEvents()[0];
        EXPECT_NEAR(fromPoint.mContactPoint[0], c.mfQx, 1e-4f) << c.mpName;
        EXPECT_NEAR(fromPoint.mContactPoint[1], c.mfQy, 1e-4f) << c.mpName;
        EXPECT_NEAR(fromPoint.mfPenetrationDepth, c.mfDepth, 1e-4f) << c.mpName;
        // The normal is q minus the point, unnormalised: 50 - 45 = 5 in y for the point's event
        // and -5 for the square's.
        EXPECT_NEAR(fromPoint.mNormal[1], c.mfQy - c.mfY, 1e-4f) << c.mpName << ": towards q";
        EXPECT_NEAR(fromSquare.mNormal[1], c.mfY - c.mfQy, 1e-4f) << c.mpName << ": towards the point";
    }
    // A box's corners run clockwise; it is still a box to a point.
    AABB box(30.0f, 30.0f, Math::Vector4(0, 0, 0, 0));
    // At the origin the 30 x 30 box reaches 15 each way, so (5, 5) is inside and (20, 0) is
    // outside.
    box.SetOwnerTransform(Place(0, 0));
    EXPECT_TRUE(PointAt(5, 5).isColliding(box));
    EXPECT_FALSE(PointAt(20, 0).isColliding(box));
    // Squashed to a line, a polygon is touched only on the line segment itself.
    Convex line;
    // A y scale of 0 leaves a segment from x = -50 to 50. The point (500, 0) lies on the same
    // infinite line, so a pure side-of-edge test cannot tell it from a hit; the segment's ends
    // must be checked too.
    line.SetOwnerTransform(Place(0, 0, 100, 0));
    EXPECT_TRUE(PointAt(10, 0).isColliding(line));
    EXPECT_FALSE(PointAt(500, 0).isColliding(line));
    // The pointer form from the polygon's side is the table's false slot.
    PointCollider inside = PointAt(0, 0);
    Convex square = Square();
    // The constant pointer picks the overload taking a pointer, which answers false although the
    // point sits at the square's centre.
    PointCollider* const pointer = &inside;
    EXPECT_FALSE(square.isColliding(pointer));
}

TEST(CollisionSystem, PairTableHoldsTheCircleAndPointEntries) {
    using Quorvane::eColliderType;
    const eColliderType kAabb = Quorvane::eColliderType_AABB, kCircle = Quorvane::eColliderType_Circle,
                        kConvex = Quorvane::eColliderType_Convex, kPoint = Quorvane::eColliderType_PointCollider,
                        kRay = Quorvane::eColliderType_RayCollider;
    // The table is looked up in order, so A against B and B against A are separate slots and both
    // are listed. A null slot means the pair has no test.
    struct Entry {
        eColliderType mnA, mnB;
        bool mbPresent;
    } entries[] = {{kCircle, kCircle, true},  {kCircle, kConvex, true},  {kConvex, kCircle, true},
                   {kCircle, kAabb, true},    {kAabb, kCircle, true},    {kPoint, kPoint, true},
                   {kPoint, kConvex, true},   {kPoint, kCircle, true},   {kConvex, kPoint, true},
                   {kCircle, kPoint, true},   {kPoint, kAabb, false},    {kAabb, kPoint, false},
                   {kRay, kCircle, false},    {kConvex, kRay, false}};
    for (const Entry& e : entries)
        EXPECT_EQ(CollisionSystem::GetPairTest(e.mnA, e.mnB) != nullptr, e.mbPresent) << e.mnA << " x " << e.mnB;

    // The table's answers, without events for the fixed ones.
    Circle circle = CircleAt(0, 0, 10);
    AABB box;
    box.SetOwnerTransform(Place(0, 0));
    PointCollider point = PointAt(0, 0);
    // A slot can be present and still answer no: circle against box is filled, yet returns false
    // for overlapping shapes.
    EXPECT_FALSE(CollisionSystem::GetPairTest(kCircle, kAabb)(circle, box));
    // The two orders disagree: the point's slot says true and the circle's says false for the same
    // placement. Neither stores an event, unlike the direct isColliding calls in the point and
    // circle table above.
    EXPECT_TRUE(CollisionSystem::GetPairTest(kPoint, kCircle)(point, circle));
    EXPECT_FALSE(CollisionSystem::GetPairTest(kCircle, kPoint)(circle, point));
    EXPECT_TRUE(point.GetCurrentCollisionEvents().IsEmpty());
    EXPECT_TRUE(circle.GetCurrentCollisionEvents().IsEmpty());
    Circle other = CircleAt(15, 0, 10);
    // Centres 15 apart with a reach of 20 overlap, and the event goes to the first argument.
    EXPECT_TRUE(CollisionSystem::GetPairTest(kCircle, kCircle)(circle, other));
    EXPECT_EQ(circle.GetCurrentCollisionEvents().size(), 1u);
}

TEST_F(CircleWorldTest, FirstCircleMakesTheOutlineAndTheOthersShareItsMesh) {
    BodySpec spec;
    spec.mbCircleCollider = true;
    GameObject& first = QuorvaneTest::MakeBody(GetScene(), 1, spec);
    Circle& circle = *first.GetComponent<Circle>();
    EXPECT_EQ(circle.GetVertexBuffer().size(), Circle::kOutlinePoints);
    // Each outline point accounts for one triangle of three indices.
    EXPECT_EQ(circle.GetIndexBuffer().size(), 3u * Circle::kOutlinePoints);
    // The outline has radius 0.5, so its width is 1 and scaling it by the raw radius draws the
    // circle at its true size.
    EXPECT_NEAR(circle.GetVertexBuffer()[30][0], 0.5f * std::cos(30 * 0.2026834f), 1e-6f);
    // Index 3 * 31 - 2 = 91 is the middle one of the triangle stored at 90 to 92, the one that
    // joins the last rim point back to the first.
    EXPECT_EQ(circle.GetIndexBuffer()[3u * 31u - 2u], 31) << "the closing triangle (0, 31, 1)";
    // Without a mesh system there is nothing to share yet, so every circle keeps
    // its own outline and none has a mesh.
    EXPECT_EQ(circle.GetMesh(), nullptr);
    EXPECT_EQ(Circle::GetSharedMesh(), nullptr);

    Circle raw(30.0f, Math::Vector4(0, 0, 0, 0));
    // Awake is what copies the raw radius into the scale, so it has to run before the scale is
    // read. Depth keeps a scale of 1.
    raw.Awake();
    EXPECT_EQ(raw.GetScale()[0], 30.0f) << "the raw radius is the outline's scale";
    EXPECT_EQ(raw.GetScale()[1], 30.0f);
    EXPECT_EQ(raw.GetScale()[2], 1.0f);
}

TEST_F(CircleWorldTest, BlocksRoundTripAndAreReadByTheTypeTheSceneListsThemUnder) {
    Circle circle(64.0f, Math::Vector4(0.5f, -1, 0, 0));
    circle.SetTrigger(true);
    circle.SetColLayer(2);
    EXPECT_NE(Stored(circle).find("[START_Circle_Collider2D]\n"), std::string::npos);
    // The tail holds the offset (0.5, -1, 0), the local position (0, 0, 0), the raw radius 64, the
    // trigger 1 and the layer 2. Searching from a comma leaves the leading values of the block out
    // of the check.
    EXPECT_NE(Stored(circle).find(",0.5,-1,0,0,0,0,64,1,2,\n[END_Circle_Collider2D]"), std::string::npos)
        << Stored(circle);
    PointCollider point(Math::Vector4(0, 3, 0, 1), Math::Vector4(2, 0, 0, 0));
    point.SetColLayer(4);
    // A point's block has the same tag but no radius: offset (2, 0, 0), local position (0, 3, 0),
    // trigger 0, layer 4. The tag therefore cannot tell the types apart; the scene's component
    // list does.
    EXPECT_NE(Stored(point).find(",2,0,0,0,3,0,0,4,\n[END_Circle_Collider2D]"), std::string::npos) << Stored(point);

    // The golden scene: its circle and its point are both "Circle_Collider2D".
    std::stringstream golden;
    golden << std::ifstream(QUORVANE_SOURCE_DIR "/Tests/objects/data/HierarchyScene.qscene").rdbuf();
    // The golden text is copied into the temporary directory and loaded from there. Objects are
    // looked up only after the frame has ended, so keep this order.
    mpEngine->Scenes().LoadScene(Write("Resource/Hierarchy.qscene", golden.str()));
    mpEngine->EndFrame();
    GameObject* grandchild = GetScene().FindGameObject(1002);
    GameObject* rotated = GetScene().FindGameObject(1003);
    // Fatal, because the component lookups below go through both pointers.
    ASSERT_TRUE(grandchild && rotated);
    const Circle* read = grandchild->GetComponent<Circle>();
    const PointCollider* readPoint = grandchild->GetComponent<PointCollider>();
    const Quorvane::RayCollider* ray = rotated->GetComponent<Quorvane::RayCollider>();
    ASSERT_TRUE(read && readPoint && ray);
    EXPECT_EQ(read->GetRadiusRaw(), 64.0f);
    // The outline scale follows the radius that was read, so a loaded circle matches one built in
    // code.
    EXPECT_EQ(read->GetScale()[0], 64.0f);
    EXPECT_EQ(read->GetOffSet()[1], -1.0f);
    EXPECT_TRUE(read->IsTrigger());
    EXPECT_EQ(read->GetColLayer(), 2u);
    EXPECT_EQ(readPoint->GetOffSet()[0], 2.0f);
    EXPECT_EQ(readPoint->GetLocalPosition()[1], 3.0f);
    // The file stores three lanes of the position, so w has to be put back to 1 on reading.
    EXPECT_EQ(readPoint->GetLocalPosition()[3], 1.0f);
    EXPECT_EQ(readPoint->GetColLayer(), 4u);
    EXPECT_FALSE(readPoint->IsTrigger());
    EXPECT_EQ(ray->GetDirection()[1], -1.0f);
    EXPECT_EQ(ray->GetLength(), 120.0f);
    EXPECT_EQ(ray->GetColLayer(), 8192u);
    EXPECT_EQ(ray->GetLocalPosition()[1], -1.0f);
}

TEST_F(CircleWorldTest, DamagedBlocksReadMissingValuesAsZero) {
    // Four blocks, each cut short at a different place. They are read in turn through one
    // serialiser, so the reads below must follow the order of the blocks.
    const std::string path = Write("damaged.txt",
                                   "[START_Circle_Collider2D]\n1,0,18446744073709551615,1,2,3,4,5,6,nan,-7,\n"
                                   "[END_Circle_Collider2D]\n"
                                   "[START_Circle_Collider2D]\n2,0,18446744073709551615,1,2,\n"
                                   "[END_Circle_Collider2D]\n"
                                   "[START_Circle_Collider2D]\n3,0,18446744073709551615,9,9,9,9,9,9,5,\n"
                                   "[END_Circle_Collider2D]\n"
                                   "[START_Ray_Collider2D]\n4,0,18446744073709551615,0,0,0,0,0,0,1,\n"
                                   "[END_Ray_Collider2D]\n");
    Quorvane::TextSerialiser serial(path.c_str(), Quorvane::TextSerialiser::eMode_Read);
    Circle damaged;
    // The layer is set beforehand to show that a missing value overwrites it with 0 instead of
    // leaving the 16.
    damaged.SetColLayer(16);
    damaged.Unserialise(serial);
    EXPECT_EQ(damaged.GetRadiusRaw(), 0.0f) << "NaN reads as 0";
    EXPECT_TRUE(damaged.IsTrigger()) << "any non-zero integer";
    EXPECT_EQ(damaged.GetColLayer(), 0u) << "the layer read replaces the layer";
    Circle cut;
    // This block ends after the offset's x and y, so the offset's z and everything after it,
    // radius included, reads as 0.
    cut.Unserialise(serial);
    EXPECT_EQ(cut.GetOffSet()[1], 2.0f);
    EXPECT_EQ(cut.GetOffSet()[2], 0.0f);
    EXPECT_EQ(cut.GetRadiusRaw(), 0.0f);
    EXPECT_EQ(cut.GetScale()[0], 0.0f);
    PointCollider point;
    // The six nines fill the offset and the local position. A circle would take the following 5 as
    // its radius.
    point.Unserialise(serial);
    EXPECT_TRUE(point.IsTrigger()) << "a point block has no radius: the 5 is its trigger";
    EXPECT_EQ(point.GetColLayer(), 0u);
    Quorvane::RayCollider ray;
    // The 1 after the six zeros is the trigger; direction and length lie past the end of the block
    // and read as 0.
    ray.Unserialise(serial);
    EXPECT_TRUE(ray.IsTrigger());
    EXPECT_EQ(ray.GetDirection(), Math::Vector4(0, 0, 0, 0));
    EXPECT_FALSE(ray.isFinite());
    EXPECT_EQ(ray.GetGlobalRay(), Math::Vector4(0, 0, 0, 0)) << "a zero direction stays 0, not NaN";

    // A zero-radius circle in the world takes part without harm.
    damaged.SetOwnerTransform(Place(0, 0));
    Circle other = CircleAt(0, 0, 10);
    // The reach is 0 + 10, so a distance of 0 is a contact here, while two radius 0 circles on one
    // spot have no reach and miss. With no offset between the centres, the normal has to come from
    // the fallback.
    EXPECT_TRUE(other.isColliding(&damaged)) << "concentric with a radius-0 circle";
    EXPECT_TRUE(Finite(other.GetCurrentCollisionEvents()[0].mNormal));
}

TEST_F(CircleWorldTest, CircleBodyDroppedOnAConvexFloorComesToRestAndBothObjectsHear) {
    BodySpec floor;
    // Puts the floor's centre 50 below the origin so that its top lies at y = 0; mass 0 keeps it
    // in place.
    floor.mfY = -50.0f;
    floor.mfWidth = 2000.0f;
    floor.mfMass = 0.0f;
    GameObject& ground = QuorvaneTest::MakeBody(GetScene(), 1, floor);
    BodySpec ball;
    // With a radius of 50 the ball comes to rest with its centre at 50, so it falls 200 - 50 =
    // 150.
    ball.mfY = 200.0f;
    ball.mbCircleCollider = true; // diameter 100
    GameObject& body = QuorvaneTest::MakeBody(GetScene(), 2, ball);
    ASSERT_NE(Record(ground), nullptr);
    ASSERT_NE(Record(body), nullptr);
    // Stays at -1 if the ball never sleeps, which the assertion after the loop turns into a
    // failure.
    int nAsleepAt = -1;
    // Ends at the first step that finds the body asleep; the limit of 500 keeps a restless ball
    // from looping forever.
    for (int step = 0; step < 500 && nAsleepAt < 0; ++step) {
        Step();
        if (!Body(body).GetIsAwake()) nAsleepAt = step;
    }
    ASSERT_GE(nAsleepAt, 0) << "the ball never came to rest";
    // A body that fell asleep in mid-air would also end the loop, so a very early step is
    // rejected.
    EXPECT_GT(nAsleepAt, 20) << "it had 150 units to fall";
    // Resting on the floor's top (y = 0), sunk by no more than the correction leaves.
    EXPECT_NEAR(body.GetTransform().GetGlobalPosition()[1], 50.0f, 0.5f);
    EXPECT_NEAR(body.GetTransform().GetGlobalPosition()[0], 0.0f, 1e-3f);
    // Both recorders write to this one log, and the number in an entry is the id of the other
    // object. "Enter 1" therefore comes from the ball and "Enter 2" from the floor.
    const std::vector<std::string>& log = ContactRecorder::Log();
    EXPECT_NE(std::find(log.begin(), log.end(), "Enter 1"), log.end()) << "the ball hears the floor";
    EXPECT_NE(std::find(log.begin(), log.end(), "Enter 2"), log.end()) << "the floor hears the ball";
    EXPECT_NE(std::find(log.begin(), log.end(), "Stay 2"), log.end());
    const Quorvane::Collider& ballCollider = *body.GetComponent<Circle>();
    // Asked by the floor's object id after the ball has gone to sleep: sleeping must not drop the
    // contact.
    EXPECT_TRUE(ballCollider.HasCollisionWith(1ull));
    EXPECT_TRUE(ballCollider.IsSleeping());
}

TEST_F(CircleWorldTest, CircleOverlappingABoxNeverCollidesButAPolygonDoesFromEachSide) {
    BodySpec boxSpec;
    boxSpec.mbBoxCollider = true;
    boxSpec.mfMass = 0.0f;
    GameObject& box = QuorvaneTest::MakeBody(GetScene(), 1, boxSpec);
    BodySpec polygonSpec;
    polygonSpec.mfX = 400.0f;
    polygonSpec.mfMass = 0.0f;
    GameObject& polygon = QuorvaneTest::MakeBody(GetScene(), 2, polygonSpec);
    // The two circles stand 400 apart, so each can meet only the shape beside it.
    BodySpec circleSpec;
    circleSpec.mbCircleCollider = true;
    circleSpec.mfX = 30.0f;
    GameObject& onBox = QuorvaneTest::MakeBody(GetScene(), 3, circleSpec);
    // The spec is reused with just x changed, so both circles are otherwise alike and only the
    // neighbour's shape can explain different results.
    circleSpec.mfX = 430.0f;
    GameObject& onPolygon = QuorvaneTest::MakeBody(GetScene(), 4, circleSpec);
    // Runs one collision pass on its own instead of a full Step, so the shapes are tested where
    // they were placed.
    Collision().FixedUpdate(QuorvaneTest::kPhysicsStep);
    EXPECT_TRUE(onBox.GetComponent<Circle>()->GetCollisionEvents().IsEmpty());
    EXPECT_FALSE(onBox.GetComponent<Circle>()->HasCollision());
    EXPECT_FALSE(box.GetComponent<AABB>()->HasCollision());
    // One overlap yields one event on each collider, because the pair is tested from both sides.
    EXPECT_EQ(onPolygon.GetComponent<Circle>()->GetCollisionEvents().size(), 1u);
    EXPECT_EQ(polygon.GetComponent<Convex>()->GetCollisionEvents().size(), 1u);
    EXPECT_TRUE(onPolygon.GetComponent<Circle>()->HasCollision());
    EXPECT_TRUE(polygon.GetComponent<Convex>()->HasCollision());
}

TEST_F(CircleWorldTest, TwoPointCollidersGetTheirFlagsButNoEvents) {
    GameObject* objects[2] = {};
    PointCollider* points[2] = {};
    // The objects are assembled by hand instead of through MakeBody, so the active flag, position
    // and layer have to be set here.
    for (int i = 0; i < 2; ++i) {
        objects[i] = GetScene().CreateGameObject(10 + i);
        objects[i]->SetFlag(Quorvane::eObjFlag_Active);
        objects[i]->GetTransform().SetPosition(5.0f, 5.0f, 0.0f);
        points[i] = QuorvaneTest::AttachPooled<PointCollider>(*objects[i]);
        points[i]->SetColLayer(1);
        ASSERT_NE(Record(*objects[i]), nullptr);
    }
    // Two steps give both a first contact and a continued one the chance to raise a callback.
    Step(2);
    for (PointCollider* point : points) {
        // The flag is set although no event exists, so code that looks for touching points must
        // ask for the flag, not count events.
        EXPECT_TRUE(point->HasCollision());
        EXPECT_TRUE(point->GetCollisionEvents().IsEmpty());
    }
    EXPECT_TRUE(ContactRecorder::Log().empty()) << "no callbacks for points";
}
