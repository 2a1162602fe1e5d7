// Convex and AABB: support points, GJK and EPA contacts, the mirror reorder,
// degenerate outlines, the box tests and the stored blocks; and the collider
// base's flags, layers, fan indices and event matching.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "objects/GameObject.h"
#include "physics/AABB.h"
#include "physics/Convex.h"
#include "runtime/TextSerialiser.h"
#include "support/PhysicsTestWorld.h"

using Quorvane::AABB;
using Quorvane::CollisionEvent;
using Quorvane::Convex;

namespace {

// Arguments run row by row: the scales lie on the diagonal and the translation fills the last
// column. Negative scales mirror, which the reorder test relies on.
Math::Matrix4 Place(float x, float y, float sx, float sy) {
    return Math::Matrix4(sx, 0, 0, x, 0, sy, 0, y, 0, 0, 1, 0, 0, 0, 0, 1);
}

// The default outline is a unit square with corners at 0.5 either side of the origin, so the scale
// is the side length in world units, centred on (x, 0).
Convex Square(float x, float scale = 100.0f) {
    Convex c;
    c.SetOwnerTransform(Place(x, 0, scale, scale));
    return c;
}

// All four lanes are checked, since a NaN in w would spread through later vector arithmetic just
// as one in x would.
bool Finite(const Math::Vector4& v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]) && std::isfinite(v[3]);
}

using ConvexWorldTest = QuorvaneTest::PhysicsTestWorld;

} // namespace

TEST(Convex, OverlappingSquaresGiveAContactFromEachSide) {
    Convex a = Square(0.0f);
    Convex b = Square(80.0f);
    // The squares span -50 to 50 and 30 to 130 along x, so they overlap by 20. One call raises the
    // flag on both colliders but stores an event in the calling one alone, which is why b has to
    // run its own test below.
    ASSERT_TRUE(a.isColliding(b));
    // The size is asserted, not just expected, because the next line indexes the list.
    ASSERT_EQ(a.GetCurrentCollisionEvents().size(), 1u);
    const CollisionEvent& ea = a.GetCurrentCollisionEvents()[0];
    EXPECT_NEAR(ea.mNormal[0], 1.0f, 1e-5f);
    EXPECT_NEAR(ea.mNormal[1], 0.0f, 1e-5f);
    EXPECT_NEAR(ea.mfPenetrationDepth, 20.0f, 0.0119f);
    EXPECT_NEAR(ea.mContactPoint[0], 0.0f, 1e-3f);
    EXPECT_NEAR(ea.mContactPoint[1], 50.0f, 1e-3f);
    EXPECT_NEAR(ea.mCollisionDirection[1], 1.0f, 1e-5f) << "x and y exchanged";
    EXPECT_TRUE(a.HasCollision());
    EXPECT_TRUE(b.HasCollision());

    ASSERT_TRUE(b.isColliding(a));
    ASSERT_EQ(b.GetCurrentCollisionEvents().size(), 1u);
    const CollisionEvent& eb = b.GetCurrentCollisionEvents()[0];
    EXPECT_NEAR(eb.mNormal[0], -1.0f, 1e-5f);
    EXPECT_NEAR(eb.mfPenetrationDepth, 20.0f, 0.0119f);
    EXPECT_NEAR(eb.mContactPoint[0], 30.0f, 1e-3f);
    EXPECT_NEAR(eb.mContactPoint[1], 0.0f, 1e-3f);
}

TEST(Convex, OutlinesThatOnlyTouchGiveNoDeepOverlap) {
    // A 100 x 200 body standing exactly on a floor's top, side by side with the
    // floor's edge and at its middle: whichever side tests, any contact is as deep
    // as the touch (none) and points along the shared face, never through the body.
    const float xs[] = {0.0f, 300.0f, 2450.0f};
    for (const float x : xs) {
        Convex floor;
        // Floor and body meet at y = 0: the floor reaches from -200 to 0 and the body from 0 to
        // 200. The floor ends at x = 2500, so a body centred on 2450 stands flush with that end.
        floor.SetOwnerTransform(Place(0.0f, -100.0f, 5000.0f, 200.0f));
        Convex body;
        body.SetOwnerTransform(Place(x, 100.0f, 100.0f, 200.0f));
        for (int side = 0; side < 2; ++side) {
            Convex& a = side == 0 ? body : floor;
            Convex& b = side == 0 ? floor : body;
            // Bare touching may be reported or not, and both answers are accepted. What matters is
            // the shape of a contact that is reported.
            if (!a.isColliding(b)) continue;
            const CollisionEvent& event = a.GetCurrentCollisionEvents().back();
            // A search that picked the wrong face could report the body's full height or width as
            // depth, so the bound is kept close to zero.
            EXPECT_LE(std::fabs(event.mfPenetrationDepth), 0.0119f) << "x " << x << " side " << side;
            EXPECT_NEAR(std::fabs(event.mNormal[1]), 1.0f, 1e-4f) << "x " << x << " side " << side;
            // From the body the floor lies below, from the floor the body above.
            EXPECT_EQ(event.mNormal[1] < 0.0f, side == 0) << "x " << x;
        }
    }
}

TEST(Convex, SeparatedSquaresGiveNoEventAndLeaveTheFlags) {
    Convex a = Square(0.0f);
    Convex b = Square(120.0f);
    // A miss leaves the flag as it was. Code that tests one collider against several others relies
    // on this, as a later miss must not erase an earlier hit.
    a.SetColliding(true);
    EXPECT_FALSE(a.isColliding(b));
    EXPECT_FALSE(b.isColliding(a));
    EXPECT_TRUE(a.GetCurrentCollisionEvents().IsEmpty());
    EXPECT_TRUE(a.HasCollision());
    EXPECT_FALSE(b.HasCollision());
}

TEST(Convex, SupportTiesKeepTheEarliestVertex) {
    const Convex square = Square(0.0f, 2.0f);
    // The value 7 is no vertex of the square, so it shows whether the index was written. Callers
    // must set the index before the call, because a win by the first vertex leaves it untouched.
    unsigned index = 7;
    // Along +x, vertices 0 (1, 1) and 3 (1, -1) tie: vertex 0 stays and no index is written.
    const Math::Vector4 p = Convex::GetFarthestPoint(square, Math::Vector4(1, 0, 0, 0), index);
    EXPECT_EQ(index, 7u);
    EXPECT_EQ(p[1], 1.0f);
    index = 0;
    // Vertices 2 (-1, -1) and 3 (1, -1) tie along -y. Vertex 2 comes first and beats vertex 0, so
    // this time the index is written.
    Convex::GetFarthestPoint(square, Math::Vector4(0, -1, 0, 0), index);
    EXPECT_EQ(index, 2u);
    // Support takes the farthest point of the first shape along +x, at 1, minus the farthest point
    // of the second along -x, at 10 - 1 = 9. The result is -8, with w set to 1.
    const Math::Vector4 s = Convex::Support(square, Square(10.0f, 2.0f), Math::Vector4(1, 0, 0, 0));
    EXPECT_EQ(s[0], 1.0f - 9.0f);
    EXPECT_EQ(s[3], 1.0f);
}

TEST(Convex, MirroringTheOwnerReversesTheOutlineOnce) {
    Convex c;
    // Stored vertices stay in the collider's own frame, so this is 0.5 whatever the owner's scale,
    // and a change of sign can come only from a new vertex order.
    const float firstY = c.GetVertices()[0].mPoint[1];
    struct Step {
        float mfSx, mfSy;
        bool mbReversed;
    } steps[] = {{-1, 1, true}, {-1, 1, true}, {1, 1, false}, {-1, -1, false}};
    // All steps act on the same collider, so each one depends on the state left by the last. A
    // mirrored owner reverses the outline once, repeating it changes nothing, and (-1, -1) is a
    // half turn whose product is positive, so the order stays as it was.
    for (const Step& s : steps) {
        c.SetOwnerTransform(Place(0, 0, s.mfSx, s.mfSy));
        EXPECT_EQ(c.GetVertices()[0].mPoint[1] != firstY, s.mbReversed) << s.mfSx << " " << s.mfSy;
    }
    // An explicit call reverses the order whatever the scale: the last vertex (0.5, -0.5) comes
    // first.
    c.Reorder();
    EXPECT_EQ(c.GetVertices()[0].mPoint[0], 0.5f);
    EXPECT_EQ(c.GetVertices()[0].mPoint[1], -0.5f);
}

TEST(Convex, DegenerateOutlinesEndWithoutNaN) {
    struct Case {
        const char* mpName;
        float mfSx, mfSy;
    } cases[] = {{"a point", 0, 0}, {"a flat line", 100, 0}, {"a needle", 1e-6f, 100}, {"huge", 1e7f, 1e7f}};
    for (const Case& c : cases) {
        Convex flat;
        flat.SetOwnerTransform(Place(10, 0, c.mfSx, c.mfSy));
        Convex square = Square(0.0f);
        // The answers are dropped on purpose. For these shapes the test asks that both directions
        // finish and that any event they leave holds finite numbers; no event at all also passes.
        square.isColliding(flat);
        flat.isColliding(square);
        for (const CollisionEvent& e : square.GetCurrentCollisionEvents()) {
            EXPECT_TRUE(Finite(e.mNormal)) << c.mpName;
            EXPECT_TRUE(std::isfinite(e.mfPenetrationDepth)) << c.mpName;
        }
        for (const CollisionEvent& e : flat.GetCurrentCollisionEvents()) EXPECT_TRUE(Finite(e.mNormal)) << c.mpName;
    }
    // Collinear vertices in the outline itself.
    Convex line;
    AutoArray<Quorvane::Vertice> points;
    // Five points from x = -0.5 to 0.5 with y = 0 enclose no area. Here the outline itself is
    // flat, whereas the cases above flatten a good square through its transform.
    for (int i = 0; i < 5; ++i) points.push_back(Quorvane::Vertice(float(i) * 0.25f - 0.5f, 0.0f));
    line.SetVertices(points);
    line.SetOwnerTransform(Place(0, 0, 100, 100));
    Convex square = Square(10.0f);
    square.isColliding(line);
    line.isColliding(square);
    for (const CollisionEvent& e : line.GetCurrentCollisionEvents()) EXPECT_TRUE(Finite(e.mNormal));
}

// The circle is built over all four lanes, so w matters. Corners have w = 1 and the centre has
// 1.25, and the difference of 0.25 adds 0.0625 under the root of the radius.
TEST(Convex, BroadPhaseCircleCentresOnTheVertexMean) {
    const Convex c = Square(10.0f);
    const Quorvane::BroadPhaseCircle circle = c.GetBroadPhaseCircle();
    EXPECT_NEAR(circle.GetOrigin()[0], 10.0f, 1e-4f);
    EXPECT_NEAR(circle.GetOrigin()[3], 1.25f, 1e-6f) << "w is (n + 1) / n";
    // Corner distance sqrt(50^2 + 50^2 + 0.25^2) over all four lanes.
    EXPECT_NEAR(circle.GetRadius(), std::sqrt(5000.0f + 0.0625f), 1e-3f);
    // Four vertices give four edges because the last one joins back to the first. Edge 0 runs from
    // the upper right to the upper left corner, so its outward normal is +y.
    AutoArray<Quorvane::Edge> edges = c.GetConvexEdges();
    ASSERT_EQ(edges.size(), 4u);
    EXPECT_NEAR(edges[0].mNormal[1], 1.0f, 1e-5f) << "outward for a counter-clockwise outline";
}

TEST(AABB, DefaultsAndInclusiveOverlapWithoutEvents) {
    AABB box;
    EXPECT_EQ(box.GetWidth(), 50.0f);
    EXPECT_EQ(box.GetHeight(), 50.0f);
    EXPECT_EQ(box.GetVertices()[box.GetMinCorner()].mPoint[0], -25.0f);
    EXPECT_EQ(box.GetVertices()[box.GetMaxCorner()].mPoint[1], 25.0f);
    // The constructor moves the vertices by the offset instead of storing it: 15 + 1 = 16 in x and
    // -20 + 2 = -18 in y, while GetOffSet still reads 0.
    const AABB offset(30.0f, 40.0f, Math::Vector4(1, 2, 0, 0));
    EXPECT_EQ(offset.GetVertices()[0].mPoint[0], 16.0f);
    EXPECT_EQ(offset.GetVertices()[2].mPoint[1], -18.0f);
    EXPECT_EQ(offset.GetOffSet()[0], 0.0f);

    struct Case {
        const char* mpName;
        float mfX, mfY;
        bool mbOverlap;
    } cases[] = {{"y only touching", 10, 50, true}, {"x only touching", 50, 0, true}, {"apart in y", 0, 50.5f, false},
                 {"apart in x", -50.5f, 0, false}, {"inside", 0, 0, true}};
    for (const Case& c : cases) {
        // New boxes for each case keep a flag raised by an earlier overlap from leaking into the
        // next check.
        AABB a, b;
        a.SetOwnerTransform(Math::Matrix4());
        // Both boxes are 50 wide and high, so centres 50 apart share an edge and still count as
        // overlapping, while 50.5 leaves a gap.
        b.SetOwnerTransform(Place(c.mfX, c.mfY, 1, 1));
        EXPECT_EQ(a.isColliding(b), c.mbOverlap) << c.mpName;
        EXPECT_EQ(a.HasCollision(), c.mbOverlap) << c.mpName;
        EXPECT_FALSE(b.HasCollision()) << "only the testing box's flag";
        EXPECT_TRUE(a.GetCurrentCollisionEvents().IsEmpty());
        EXPECT_TRUE(b.GetCurrentCollisionEvents().IsEmpty());
    }
    // The point test includes the border too: the corner (25, -25) is inside and 25.1 is outside.
    EXPECT_TRUE(box.isColliding(Math::Vector4(25, -25, 0, 1))) << "a point on the edge";
    EXPECT_FALSE(box.isColliding(Math::Vector4(25.1f, 0, 0, 1)));
}

TEST_F(ConvexWorldTest, BoxCornersStayInTheColliderFrameAndTheBlockRoundTrips) {
    QuorvaneTest::BodySpec spec;
    spec.mbBoxCollider = true;
    spec.mfWidth = 30.0f;
    spec.mfHeight = 40.0f;
    Quorvane::GameObject& object = QuorvaneTest::MakeBody(GetScene(), 7, spec);
    AABB& box = *object.GetComponent<AABB>();
    // A box attached to an object holds a unit outline, not 30 x 40. The size comes from the
    // owner's scale, and vertices that already carried it would be scaled twice.
    EXPECT_EQ(box.GetVertices()[0].mPoint[0], 0.5f);
    EXPECT_EQ(box.GetVertices()[1].mPoint[1], -0.5f) << "clockwise from +x +y";
    // The world matrix carries the owner's scale once: the outline is 30 x 40.
    box.SetOwnerTransform(object.GetTransform().GetTransformMatrix());
    const Quorvane::BroadPhaseCircle circle = box.GetBroadPhaseCircle();
    EXPECT_NEAR(circle.GetRadius(), std::sqrt(15.0f * 15.0f + 20.0f * 20.0f + 0.0625f), 1e-3f);
    box.SetOffSet(Math::Vector4(1, 2, 0, 0));
    // Layers are added bit by bit, so the word written below is 5: the 4 set here joined with the
    // 1 already present.
    box.SetColLayer(4);
    const std::string path = (mDir.Path() / "box.txt").string();
    {
        // The inner scope destroys the serialiser before the file is opened for reading, so that
        // nothing it wrote is still waiting in a buffer.
        Quorvane::TextSerialiser serial(path.c_str(), Quorvane::TextSerialiser::eMode_Write);
        box.Serialise(serial);
    }
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    EXPECT_NE(text.str().find(",1,2,0,50,50,5,\n"), std::string::npos) << text.str();
}

TEST_F(ConvexWorldTest, ConvexBlockKeepsItsOutlineAndACopyHasItsOwnMesh) {
    const std::string path = (mDir.Path() / "c.txt").string();
    // The seventh value is the vertex count. The first block has 0 there, then scale 2, 2, 1,
    // rotation 0, 0, 0, 1, the trigger flag and layer word 8. The second claims 999999 vertices
    // but ends after two more numbers.
    std::ofstream(path) << "[START_Convex_Collider]\n1,0,18446744073709551615,0,0,0,0,2,2,1,0,0,0,1,1,8,\n"
                           "[END_Convex_Collider]\n[START_Convex_Collider]\n2,0,18446744073709551615,0,0,0,"
                           "999999,1,2,\n[END_Convex_Collider]\n";
    Quorvane::TextSerialiser serial(path.c_str(), Quorvane::TextSerialiser::eMode_Read);
    Convex kept;
    // Both colliders read from one serialiser, so this call must consume its whole block for the
    // next one to start at the second.
    kept.Unserialise(serial);
    EXPECT_EQ(kept.GetVertices().size(), 4u) << "a count of 0 keeps the square";
    EXPECT_EQ(kept.GetScale()[0], 2.0f);
    EXPECT_TRUE(kept.IsTrigger());
    EXPECT_EQ(kept.GetColLayer(), 8u);
    EXPECT_EQ(kept.GetIndexBuffer().size(), 12u);
    Convex damaged;
    damaged.Unserialise(serial);
    // Trusting the count would ask for 999999 vertices; reading has to stop at the end of the
    // line, and two numbers make at most one vertex.
    EXPECT_LE(damaged.GetVertices().size(), 1u) << "a huge count reads only what the line holds";

    // The address merely serves as a non-null pointer and no Mesh lives there, so it may be
    // compared but not used. The copy must come out with a null mesh and a new ID.
    kept.SetMesh(reinterpret_cast<Quorvane::Mesh*>(&kept));
    const Convex copy(kept);
    EXPECT_EQ(copy.GetMesh(), nullptr);
    EXPECT_NE(copy.GetID(), kept.GetID());
}

// A polygon block with the outline (0.5, 0.5), (-0.5, 0.5), (-0.5, -0.5): the
// upper-left half of the unit square.
const char* const kTriangleBlock = "[START_Convex_Collider]\n1,0,18446744073709551615,0,0,0,3,0.5,0.5,0,-0.5,0.5,0,"
                                   "-0.5,-0.5,0,1,1,1,0,0,0,1,0,1,\n[END_Convex_Collider]\n";

// The mesh must match the outline it was made from. Waking again or reversing the order keeps it,
// while reading a block or setting vertices of another shape clears it and rebuilds the buffers.
// Otherwise a triangle could be drawn as the old square.
TEST_F(ConvexWorldTest, AnOutlineMeshIsLetGoWhenTheOutlineChanges) {
    Convex polygon;
    polygon.Awake(); // the default square, as a prefab's polygon wakes before its block is read
    // Stands for the square's mesh: headless no mesh is made.
    Quorvane::Mesh* squareMesh = reinterpret_cast<Quorvane::Mesh*>(&polygon);
    polygon.SetMesh(squareMesh);
    polygon.Awake();
    EXPECT_EQ(polygon.GetMesh(), squareMesh) << "the same outline keeps its mesh";
    polygon.Reorder();
    polygon.Awake();
    EXPECT_EQ(polygon.GetMesh(), squareMesh) << "the outline turned round is the same shape";

    const std::string path = (mDir.Path() / "triangle.txt").string();
    std::ofstream(path) << kTriangleBlock;
    Quorvane::TextSerialiser serial(path.c_str(), Quorvane::TextSerialiser::eMode_Read);
    // Reading rebuilds the buffers without another Awake: three corners give three vertices and,
    // at three indices an edge, nine indices.
    polygon.Unserialise(serial);
    EXPECT_EQ(polygon.GetVertexBuffer().size(), 3u);
    EXPECT_EQ(polygon.GetIndexBuffer().size(), 9u);
    EXPECT_EQ(polygon.GetMesh(), nullptr) << "a triangle read does not keep the square's mesh";

    // The read cleared the mesh, so one is set again to let the next outline change show that it
    // clears it too.
    polygon.SetMesh(squareMesh);
    AutoArray<Quorvane::Vertice> square;
    square.push_back(Quorvane::Vertice(0.5f, 0.5f));
    square.push_back(Quorvane::Vertice(-0.5f, 0.5f));
    square.push_back(Quorvane::Vertice(-0.5f, -0.5f));
    square.push_back(Quorvane::Vertice(0.5f, -0.5f));
    polygon.SetVertices(square);
    EXPECT_EQ(polygon.GetVertexBuffer().size(), 4u) << "setting the outline rebuilds its buffers at once";
    EXPECT_EQ(polygon.GetIndexBuffer().size(), 12u);
    EXPECT_EQ(polygon.GetMesh(), nullptr) << "nor does a square set over the triangle's";

    polygon.SetMesh(squareMesh);
    Convex copy(polygon);
    EXPECT_EQ(copy.GetMesh(), nullptr) << "a copy makes its own";
    // The copy starts without a mesh, and waking it fills its own buffers from the copied outline.
    copy.Awake();
    EXPECT_EQ(copy.GetVertexBuffer().size(), 4u);
}

TEST_F(ConvexWorldTest, ColliderLayersFlagsAndFanIndices) {
    Convex c;
    // Setting a layer adds its bits, so 1 and 4 give 5. Removing clears just the given bits, and a
    // reset leaves 0, a word that belongs to no layer.
    c.SetColLayer(1);
    c.SetColLayer(4);
    EXPECT_EQ(c.GetColLayer(), 5u);
    c.RemoveColLayer(1);
    EXPECT_EQ(c.GetColLayer(), 4u);
    c.ResetColLayer();
    EXPECT_EQ(c.GetColLayer(), 0u);
    c.Awake();
    // Every triangle shares index 0 and takes two neighbouring corners numbered from 1. The last
    // one wraps from 4 back to 1 to close the outline.
    const short expected[] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1};
    ASSERT_EQ(c.GetIndexBuffer().size(), 12u);
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(c.GetIndexBuffer()[i], expected[i]);

    // A zero quaternion has no direction and cannot be normalised, so it is read as no rotation.
    c.SetRotation(Math::Quaternion(0, 0, 0, 0));
    EXPECT_EQ(c.GetTransformationMatrix(), Math::Matrix4()) << "all zeros is the identity";
    // The owner stands at z = 9, but the collider's global position drops z to 0 because
    // collisions are worked out in the plane.
    c.SetOwnerTransform(Math::Matrix4(1, 0, 0, 3, 0, 1, 0, 4, 0, 0, 1, 9, 0, 0, 0, 1));
    EXPECT_EQ(c.GetGlobalPosition()[2], 0.0f);
    EXPECT_EQ(c.GetGlobalPosition()[0], 3.0f);

    QuorvaneTest::BodySpec wall;
    wall.mfMass = 0.0f;
    Quorvane::GameObject& object = QuorvaneTest::MakeBody(GetScene(), 3, wall);
    Quorvane::Collider& collider = *object.GetComponent<Quorvane::Collider>();
    // The request is refused because a mass of 0 makes the body static.
    collider.SetSleeping(true);
    EXPECT_FALSE(collider.IsSleeping()) << "a static body's collider never sleeps";
}

TEST_F(ConvexWorldTest, MatchingIsByOtherIdOneEventPerPreviousEvent) {
    QuorvaneTest::BodySpec spec;
    Quorvane::GameObject& self = QuorvaneTest::MakeBody(GetScene(), 3, spec);
    Quorvane::GameObject& other = QuorvaneTest::MakeBody(GetScene(), 4, spec);
    Quorvane::Collider& collider = *self.GetComponent<Quorvane::Collider>();
    // New contacts gather in the current list, and InformOtherComponents moves them into the
    // lasting one, matching them by the other object's ID.
    collider.AddCurrentCollisionEvent(CollisionEvent(&self, &other));
    collider.InformOtherComponents();
    ASSERT_EQ(collider.GetCollisionEvents().size(), 1u);
    collider.AddCurrentCollisionEvent(CollisionEvent(&self, &other));
    collider.AddCurrentCollisionEvent(CollisionEvent(&self, &other));
    // One earlier event faces two current ones with the same ID. It can match just one of them, so
    // the other enters as a new event and the list grows to two.
    collider.InformOtherComponents();
    EXPECT_EQ(collider.GetCollisionEvents().size(), 2u);
    EXPECT_TRUE(collider.HasCollisionWith(4));
    EXPECT_TRUE(collider.HasCollisionWith(&other));
    // The objects are listed per event, so the same object appears twice here.
    EXPECT_EQ(collider.GetCollidingObjects().size(), 2u);
    EXPECT_NE(collider.FindCollisionEvent(4), nullptr);
    // Removal by ID takes out one event, not every event with that ID, so one of the two remains.
    collider.RemoveCollisionEvent(4);
    EXPECT_EQ(collider.GetCollisionEvents().size(), 1u);
    EXPECT_TRUE(collider.GetCurrentCollisionEvents().IsEmpty());
}
