// Ray queries of the collision system and the ray collider: nearest and all
// hits, lengths, the centre rule, boxes, layers and skipGlobal, triggers and
// inactive objects and colliders (met alike: only layers keep a collider out),
// the events they fill, degenerate rays, and the ray
// collider's own values, block and tests.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "objects/GameObject.h"
#include "physics/AABB.h"
#include "physics/Circle.h"
#include "physics/CollisionSystem.h"
#include "physics/Convex.h"
#include "physics/RayCollider.h"
#include "runtime/TextSerialiser.h"
#include "support/PhysicsTestWorld.h"

using Quorvane::Circle;
using Quorvane::CollisionEvent;
using Quorvane::Convex;
using Quorvane::GameObject;
using Quorvane::RayCollider;
using QuorvaneTest::BodySpec;

namespace {

const Math::Vector4 kAlongX(1.0f, 0.0f, 0.0f, 0.0f);
const Math::Vector4 kOrigin(0.0f, 0.0f, 0.0f, 1.0f);
constexpr eColLayer kLayer = 0x1;

class RaycastTest : public QuorvaneTest::PhysicsTestWorld {
protected:
    // A bodiless circle (diameter size) or square (side size) centred at (x, y).
    GameObject& Shape(uint64_t id, float x, float y, float size, bool circle, eColLayer layer = kLayer) {
        BodySpec spec;
        spec.mfX = x;
        spec.mfY = y;
        spec.mfWidth = size;
        spec.mfHeight = size;
        spec.mbCircleCollider = circle;
        spec.mbHasBody = false;
        spec.mnLayer = layer;
        return QuorvaneTest::MakeBody(GetScene(), id, spec);
    }
    // A length of 0 means no limit. The query takes the direction before the origin, the other way
    // round from this helper, and both are the same type, so a swap would compile.
    bool First(CollisionEvent* out, float maxLength = 0.0f, eColLayer layer = kLayer, bool skipGlobal = false,
               const Math::Vector4& origin = kOrigin, const Math::Vector4& direction = kAlongX) {
        return Collision().RaycastFirstHit(direction, origin, out, maxLength, layer, skipGlobal);
    }
};

} // namespace

TEST_F(RaycastTest, FirstHitIsTheNearestAndAllHitsComeInPoolOrder) {
    // The far circle is made first, so it comes first in the pool.
    Shape(2, 30.0f, 0.0f, 20.0f, true);
    // Both circles have radius 10, so their near sides lie at 30 - 10 = 20 and 20 - 10 = 10: pool
    // order and distance order are opposed, and each query's own order shows.
    Shape(1, 20.0f, 0.0f, 20.0f, true);
    CollisionEvent nearest;
    // Values a hit must overwrite: if either were still there afterwards, the query would have
    // filled the event only in part.
    nearest.mnOtherID = 77;
    nearest.mpThisObject = GetScene().FindGameObject(2);
    ASSERT_TRUE(First(&nearest));
    EXPECT_FLOAT_EQ(nearest.mfRayDistance, 10.0f);
    EXPECT_FLOAT_EQ(nearest.mNormal[0], -1.0f);
    EXPECT_FLOAT_EQ(nearest.mNormal[1], 0.0f);
    EXPECT_FLOAT_EQ(nearest.mContactPoint[0], 10.0f);
    EXPECT_EQ(nearest.mpOtherObject, GetScene().FindGameObject(1));
    EXPECT_EQ(nearest.mpThisObject, nullptr);
    EXPECT_EQ(nearest.mnOtherID, 0u) << "the nearest-hit event carries no id";
    EXPECT_EQ(nearest.mfPenetrationDepth, 0.0f);
    EXPECT_EQ(nearest.mfRestitution, 0.0f);
    EXPECT_EQ(nearest.mfStaticFriction, 0.5f);
    EXPECT_EQ(nearest.mfKineticFriction, 0.7f);
    EXPECT_FALSE(nearest.mbThisIsTrigger || nearest.mbOtherIsTrigger);

    AutoArray<CollisionEvent> hits;
    // An entry put in beforehand shows that the query adds to the caller's array; the hits then
    // start at index 1.
    hits.push_back(CollisionEvent());
    ASSERT_TRUE(Collision().RaycastAllHits(kAlongX, kOrigin, hits, 0.0f, kLayer));
    ASSERT_EQ(hits.size(), 3u) << "appended, not emptied first";
    EXPECT_EQ(hits[1].mnOtherID, 2u);
    EXPECT_FLOAT_EQ(hits[1].mfRayDistance, 20.0f);
    EXPECT_EQ(hits[2].mnOtherID, 1u);
    EXPECT_FLOAT_EQ(hits[2].mfRayDistance, 10.0f);
    EXPECT_EQ(hits[2].mpThisObject, nullptr);
    EXPECT_TRUE(First(nullptr)) << "a hit is reported without an event to fill";
}

TEST_F(RaycastTest, MaxLengthTable) {
    struct Case {
        const char* mpName;
        bool mbCircle;
        float mfNear; // distance of the near side from the origin
        float mfMaxLength;
        // The limit is inclusive and is measured to the near side, not the centre: at 50 with a
        // limit of 50 the centre is at 60 and the shape is still hit.
        bool mbHit;
    } cases[] = {
        {"circle at 50.5, limit 50", true, 50.5f, 50.0f, false}, {"circle at 50, limit 50", true, 50.0f, 50.0f, true},
        {"circle at 5000, no limit", true, 5000.0f, 0.0f, true}, {"square at 50.5, limit 50", false, 50.5f, 50.0f, false},
        {"square at 50, limit 50", false, 50.0f, 50.0f, true},   {"square at 5000, no limit", false, 5000.0f, 0.0f, true},
    };
    uint64_t id = 1;
    for (const Case& c : cases) {
        GameObject& shape = Shape(id++, c.mfNear + 10.0f, 0.0f, 20.0f, c.mbCircle);
        CollisionEvent hit;
        EXPECT_EQ(First(&hit, c.mfMaxLength), c.mbHit) << c.mpName;
        if (c.mbHit) {
            EXPECT_NEAR(hit.mfRayDistance, c.mfNear, 1e-3f) << c.mpName;
        }
        // All cases lie on the same ray, so a shape left in place would be met by the next ones:
        // the circle at 50 would spoil the square at 50.5. Without an owner the collider is passed
        // over by the queries.
        shape.GetComponent<Quorvane::Collider>()->SetOwner(nullptr); // out of the later cases
    }
}

TEST_F(RaycastTest, SquareIsHitOnItsFacingEdgeAndBoxesNeverAre) {
    Shape(1, 60.0f, 0.0f, 20.0f, false);
    CollisionEvent hit;
    ASSERT_TRUE(First(&hit));
    EXPECT_NEAR(hit.mfRayDistance, 50.0f, 1e-4f);
    EXPECT_NEAR(hit.mNormal[0], -1.0f, 1e-6f);
    EXPECT_NEAR(hit.mContactPoint[0], 50.0f, 1e-4f);

    // A box nearer on the ray is passed over.
    BodySpec box;
    box.mfX = 20.0f;
    box.mfWidth = 10.0f;
    box.mfHeight = 400.0f;
    box.mbBoxCollider = true;
    box.mbHasBody = false;
    GameObject& wall = QuorvaneTest::MakeBody(GetScene(), 2, box);
    ASSERT_TRUE(First(&hit));
    EXPECT_EQ(hit.mpOtherObject, GetScene().FindGameObject(1));
    AutoArray<CollisionEvent> hits;
    Collision().RaycastAllHits(kAlongX, kOrigin, hits, 0.0f, kLayer);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].mnOtherID, 1u);
    // The static test itself takes a box as the polygon it is.
    CollisionEvent direct;
    // The static test is called without the query around it, so the caller sets the starting
    // distance itself, here and in the other direct calls below.
    direct.mfRayDistance = RayCollider::kFarAway;
    EXPECT_TRUE(RayCollider::Raycast(kAlongX, kOrigin, wall.GetComponent<Quorvane::AABB>(), &direct, 0.0f));
}

TEST_F(RaycastTest, CentreBehindTheOriginMissesAndInsideACircleGivesANegativeDistance) {
    Circle& circle = *Shape(1, 20.0f, 0.0f, 20.0f, true).GetComponent<Circle>();
    Convex& square = *Shape(2, 20.0f, 100.0f, 20.0f, false).GetComponent<Convex>();
    // A circle's distance is measured to the point where the ray enters it, even behind the
    // origin: from x = 15 the entry at x = 10 gives -5. From x = 25 the centre at 20 is behind,
    // which is a miss although the ray still leaves the circle at 30.
    struct Case {
        const char* mpName;
        const Quorvane::Collider* mpShape;
        Math::Vector4 mOrigin, mDirection;
        // The centre rule on the slanted line: from (25, 111) the centre (20, 100) is (-5, -11)
        // away, and (-5)(4) + (-11)(-1) = -9 is negative, so it lies behind. From (21, 112), one
        // step of (4, -1) earlier on the same line, (-1)(4) + (-12)(-1) = 8 is positive, so it
        // lies ahead.
        bool mbHit;
        // Two steps of (4, -1) lead from (21, 112) to (29, 110) on the top side, which spans x =
        // 10 to 30; each step is sqrt(17) long. In the cases that miss, the 0 is not read.
        float mfDistance;
    } cases[] = {
        {"inside the circle, centre ahead", &circle, {15, 0, 0, 1}, kAlongX, true, -5.0f},
        {"inside the circle, centre behind", &circle, {25, 0, 0, 1}, kAlongX, false, 0},
        {"inside the square", &square, {15, 100, 0, 1}, kAlongX, false, 0},
        // From above the top side, cutting through the top right corner while
        // heading away from the centre.
        {"beside the square, heading away", &square, {25, 111, 0, 1}, Math::Vector4(4, -1, 0, 0) / std::sqrt(17.0f),
         false, 0},
        {"the same line, centre ahead", &square, {21, 112, 0, 1}, Math::Vector4(4, -1, 0, 0) / std::sqrt(17.0f), true,
         std::sqrt(17.0f) * 2.0f},
    };
    for (const Case& c : cases) {
        CollisionEvent hit;
        hit.mfRayDistance = RayCollider::kFarAway;
        EXPECT_EQ(RayCollider::Raycast(c.mDirection, c.mOrigin, c.mpShape, &hit, 0.0f), c.mbHit) << c.mpName;
        if (c.mbHit) {
            EXPECT_NEAR(hit.mfRayDistance, c.mfDistance, 1e-3f) << c.mpName;
        }
    }
}

TEST_F(RaycastTest, LayersAndSkipGlobal) {
    // Nearest on the ray with its near side at 10, so it would win over the circle met at 40 if
    // layer 0 could be hit.
    Shape(1, 20.0f, 0.0f, 20.0f, true, 0x0);
    GameObject& global = Shape(2, 50.0f, 0.0f, 20.0f, true, Quorvane::kColLayerGlobal);
    CollisionEvent hit;
    EXPECT_TRUE(First(&hit));
    EXPECT_EQ(hit.mpOtherObject, &global) << "a collider of no layer is never hit";
    EXPECT_FALSE(First(&hit, 0.0f, kLayer, true)) << "skipGlobal leaves out every-layer colliders";
    EXPECT_FALSE(First(&hit, 0.0f, 0x0)) << "a ray of no layer hits nothing";

    Shape(3, 80.0f, 0.0f, 20.0f, false, 0x2);
    // The event still holds 40 from the earlier hit, and the square is met at 70. The query must
    // not measure against what the caller's event held before.
    EXPECT_TRUE(First(&hit, 0.0f, 0x4, true));
    EXPECT_EQ(hit.mpOtherObject, GetScene().FindGameObject(3));
    // The shape's layer is named first, the ray's second. With the every-layer circle kept out by
    // skipGlobal, nothing is left to hit.
    Collision().SetIgnore(0x2, 0x4, true);
    EXPECT_FALSE(First(&hit, 0.0f, 0x4, true)) << "layer 2 ignores the ray's layer";
    AutoArray<CollisionEvent> hits;
    Collision().RaycastAllHits(kAlongX, kOrigin, hits, 0.0f, 0x8);
    ASSERT_EQ(hits.size(), 2u) << "all hits has no skipGlobal";
    EXPECT_EQ(hits[0].mnOtherID, 3u) << "the polygon pool comes first";
    EXPECT_EQ(hits[1].mnOtherID, 2u);
    hits.clear();
    // The ignore takes out the square on 0x2 but not the circle on every layer, which still has
    // layers that meet 0x8.
    Collision().SetIgnore(0x2, 0x8, true);
    Collision().RaycastAllHits(kAlongX, kOrigin, hits, 0.0f, 0x8);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].mnOtherID, 2u);
}

TEST_F(RaycastTest, TriggersAndInactiveObjectsAreHitAndAMissLeavesTheEventAlone) {
    GameObject& trigger = Shape(1, 20.0f, 0.0f, 20.0f, true);
    trigger.GetComponent<Circle>()->SetTrigger(true);
    CollisionEvent hit;
    ASSERT_TRUE(First(&hit));
    EXPECT_EQ(hit.mpOtherObject, &trigger);
    EXPECT_TRUE(hit.mpOtherObject->GetComponent<Circle>()->IsTrigger()) << "seen through the hit object";

    GameObject& asleep = Shape(2, 20.0f, 100.0f, 20.0f, false);
    asleep.SetActive(false);
    asleep.GetComponent<Convex>()->SetActive(false);
    ASSERT_FALSE(asleep.GetComponent<Convex>()->IsActive());
    ASSERT_TRUE(First(&hit, 0.0f, kLayer, false, Math::Vector4(0, 100, 0, 1)));
    EXPECT_EQ(hit.mpOtherObject, &asleep);

    CollisionEvent untouched;
    untouched.mfRayDistance = 3.0f;
    untouched.mnOtherID = 9;
    EXPECT_FALSE(First(&untouched, 0.0f, kLayer, false, Math::Vector4(0, 500, 0, 1)));
    EXPECT_EQ(untouched.mfRayDistance, 3.0f);
    EXPECT_EQ(untouched.mnOtherID, 9u);
    AutoArray<CollisionEvent> hits;
    EXPECT_FALSE(Collision().RaycastAllHits(kAlongX, Math::Vector4(0, 500, 0, 1), hits, 0.0f, kLayer));
    EXPECT_TRUE(hits.IsEmpty());
}

TEST_F(RaycastTest, WhatARayMeetsIsDecidedByLayersAloneNotByActivityOrTrigger) {
    // A collider switched off, on an object switched off, or a trigger is met by
    // both queries like any other: callers keep such colliders out through layers.
    struct Case {
        const char* mpName;
        bool mbCircle;
        bool mbObjectActive;
        bool mbColliderActive;
        bool mbTrigger;
    };
    const Case cases[] = {
        {"active polygon", false, true, true, false},       {"inactive polygon", false, true, false, false},
        {"polygon of an inactive object", false, false, true, false},
        {"inactive polygon of an inactive object", false, false, false, false},
        {"polygon trigger", false, true, true, true},       {"inactive polygon trigger", false, true, false, true},
        {"active circle", true, true, true, false},         {"inactive circle", true, true, false, false},
        {"circle of an inactive object", true, false, true, false},
        {"circle trigger of an inactive object", true, false, true, true},
    };
    uint64_t nId = 1;
    for (const Case& c : cases) {
        // Each case gets a row of its own, 100 apart from the next. The shapes reach 10 up and
        // down, so a ray meets its own case's shape and none of the earlier ones, which stay in
        // the scene.
        const float y = 100.0f * static_cast<float>(nId);
        GameObject& shape = Shape(nId++, 20.0f, y, 20.0f, c.mbCircle);
        Quorvane::Collider* collider = c.mbCircle ? static_cast<Quorvane::Collider*>(shape.GetComponent<Circle>())
                                                  : static_cast<Quorvane::Collider*>(shape.GetComponent<Convex>());
        ASSERT_NE(collider, nullptr) << c.mpName;
        collider->SetTrigger(c.mbTrigger);
        // The object first: switching it passes its state on to its components.
        shape.SetActive(c.mbObjectActive);
        collider->SetActive(c.mbColliderActive);
        ASSERT_EQ(shape.IsActive(), c.mbObjectActive) << c.mpName;
        ASSERT_EQ(collider->IsActive(), c.mbColliderActive) << c.mpName;

        const Math::Vector4 origin(0.0f, y, 0.0f, 1.0f);
        CollisionEvent hit;
        ASSERT_TRUE(First(&hit, 0.0f, kLayer, true, origin)) << c.mpName;
        EXPECT_EQ(hit.mpOtherObject, &shape) << c.mpName;
        EXPECT_NEAR(hit.mfRayDistance, 10.0f, 1e-3f) << c.mpName;
        AutoArray<CollisionEvent> hits;
        ASSERT_TRUE(Collision().RaycastAllHits(kAlongX, origin, hits, 0.0f, kLayer)) << c.mpName;
        ASSERT_EQ(hits.size(), 1u) << c.mpName;
        EXPECT_EQ(hits[0].mpOtherObject, &shape) << c.mpName;
        // The collider's layer ignoring the ray's takes it out.
        collider->ResetColLayer();
        // After the reset the collider is on 0x2 alone. The ray below uses 0x4, so the ignored
        // pair 0x2 and 0x4 decides, and the same line that hit above now misses.
        collider->SetColLayer(0x2);
        Collision().SetIgnore(0x2, 0x4, true);
        EXPECT_FALSE(First(&hit, 0.0f, 0x4, true, origin)) << c.mpName;
        hits.clear();
        EXPECT_FALSE(Collision().RaycastAllHits(kAlongX, origin, hits, 0.0f, 0x4)) << c.mpName;
        collider->ResetColLayer();
        collider->SetColLayer(kLayer);
    }
    // The masks outlive the world.
    Collision().SetIgnore(0x2, 0x4, false);
}

TEST_F(RaycastTest, EqualDistancesGoToThePolygonPoolAndDegenerateRaysHitNothing) {
    // Same centre and size, so both near sides are at 20. The circle is made first, yet the square
    // wins: between equal distances the pool walked first keeps the hit.
    Shape(1, 30.0f, 0.0f, 20.0f, true);
    Shape(2, 30.0f, 0.0f, 20.0f, false);
    CollisionEvent hit;
    ASSERT_TRUE(First(&hit));
    EXPECT_EQ(hit.mpOtherObject, GetScene().FindGameObject(2));

    const Math::Vector4 zero(0, 0, 0, 0);
    const Math::Vector4 nan(std::nanf(""), 0, 0, 0);
    // The origin is the centre of both shapes, so it is the direction alone that makes the ray
    // miss. Comparisons with NaN are false, so a check for a bad direction has to be written with
    // that in mind.
    for (const Math::Vector4& direction : {zero, nan}) {
        CollisionEvent none;
        EXPECT_FALSE(First(&none, 0.0f, kLayer, false, Math::Vector4(30, 0, 0, 1), direction));
        AutoArray<CollisionEvent> hits;
        EXPECT_FALSE(Collision().RaycastAllHits(direction, Math::Vector4(30, 0, 0, 1), hits, 0.0f, kLayer));
    }
    // A radius-0 circle met dead on still gives a finite normal.
    Circle dot(0.0f, Math::Vector4(0, 0, 0, 0));
    // The matrix moves the centre to x = 5; the fourth value of the first row is the translation.
    dot.SetOwnerTransform(Math::Matrix4(1, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
    CollisionEvent onDot;
    onDot.mfRayDistance = RayCollider::kFarAway;
    ASSERT_TRUE(RayCollider::Raycast_Circle(kAlongX, kOrigin, &dot, &onDot, 0.0f));
    EXPECT_EQ(onDot.mfRayDistance, 5.0f);
    // Contact point and centre coincide, so their difference has no length to divide by. The
    // normal expected is the ray's direction reversed.
    EXPECT_EQ(onDot.mNormal, Math::Vector4(-1, 0, 0, 0));
}

TEST_F(RaycastTest, RayColliderValuesBlockAndItsOwnRay) {
    // The arguments are position, direction, length and offset, as the written block further down
    // shows.
    const RayCollider ray(Math::Vector4(0, 0, 0, 1), Math::Vector4(0, -3, 0, 0), 40.0f, Math::Vector4(0, 0, 0, 0));
    EXPECT_EQ(ray.GetDirection(), Math::Vector4(0, -1, 0, 0)) << "normalised";
    EXPECT_TRUE(ray.isFinite());
    EXPECT_FALSE(RayCollider().isFinite());
    const CollisionEvent empty = ray.GetFirstHitEvent();
    EXPECT_EQ(empty.mpThisObject, nullptr);
    EXPECT_EQ(empty.mnOtherID, 0u);

    // On an owner turned a quarter turn, the ray points along +x.
    GameObject& owner = *GetScene().CreateGameObject(5);
    owner.SetFlag(Quorvane::eObjFlag_Active);
    // A quarter turn about z takes (0, -1) to (1, 0).
    owner.GetTransform().SetRotation(Math::Radians(0.0f), Math::Radians(0.0f), Math::Radians(1.5707964f));
    RayCollider* own = QuorvaneTest::AttachPooled<RayCollider>(owner);
    *own = RayCollider(Math::Vector4(0, 0, 0, 1), Math::Vector4(0, -1, 0, 0), 40.0f, Math::Vector4(0, 0, 0, 0));
    // The assignment above replaced the whole component, owner and transform included, so both are
    // given to it again.
    own->SetOwner(&owner);
    own->SetOwnerTransform(owner.GetTransform().GetTransformMatrix());
    EXPECT_NEAR(own->GetGlobalRay()[0], 1.0f, 1e-5f);
    EXPECT_NEAR(own->GetGlobalRay()[1], 0.0f, 1e-5f);
    EXPECT_EQ(own->GetBroadPhaseCircle().GetRadius(), 40.0f);

    // Near sides at 20, 50 and 20 against a length of 40, so the circle at 60 alone is out of
    // reach.
    Circle& near = *Shape(1, 30.0f, 0.0f, 20.0f, true).GetComponent<Circle>();
    Circle& far = *Shape(2, 60.0f, 0.0f, 20.0f, true).GetComponent<Circle>();
    Convex& square = *Shape(3, 30.0f, 0.0f, 20.0f, false).GetComponent<Convex>();
    EXPECT_TRUE(own->isColliding(near));
    EXPECT_FALSE(own->isColliding(far)) << "beyond its length of 40";
    EXPECT_TRUE(own->isColliding(square));
    // Each hit adds an event, in the order the shapes were asked: the near circle, then the
    // square. The far circle added none.
    ASSERT_EQ(own->GetCurrentCollisionEvents().size(), 2u);
    const CollisionEvent& e = own->GetCurrentCollisionEvents()[0];
    EXPECT_EQ(e.mpThisObject, &owner);
    EXPECT_EQ(e.mnOtherID, 1u);
    EXPECT_NEAR(e.mfRayDistance, 20.0f, 1e-4f);
    EXPECT_TRUE(own->HasCollision());
    Quorvane::AABB box;
    Convex* const polygon = &square;
    EXPECT_FALSE(own->isColliding(box));
    EXPECT_FALSE(own->isColliding(polygon)) << "the pointer form always answers false";
    EXPECT_FALSE(own->isColliding(*own));

    // Ray colliders take no part in a step, and marked ones stay in their pool.
    Step();
    EXPECT_EQ(own->GetCurrentCollisionEvents().size(), 2u) << "not gathered, so not cleared";
    EXPECT_TRUE(own->GetCollisionEvents().IsEmpty());
    own->SetFlags(own->GetFlags() | Quorvane::eObjFlag_Remove);
    Collision().PostUpdate();
    // The one in the pool is own; ray is a local and was never pooled. PostUpdate must leave it
    // there despite its flag.
    EXPECT_EQ(Quorvane::ComponentDonor<RayCollider>::GetDonor()->GetComponentPool().size(), 1u);

    // The block: offset, local position, trigger, direction, length, layer.
    RayCollider stored(Math::Vector4(0, -1, 0, 1), Math::Vector4(0, -1, 0, 0), 120.0f, Math::Vector4(1, 2, 3, 0));
    stored.SetColLayer(8192);
    stored.SetTrigger(true);
    const std::string path = (mDir.Path() / "ray.txt").string();
    {
        // The writer is destroyed at the end of this scope, before the file is read back.
        Quorvane::TextSerialiser serial(path.c_str(), Quorvane::TextSerialiser::eMode_Write);
        stored.Serialise(serial);
    }
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    EXPECT_NE(text.str().find("[START_Ray_Collider2D]\n"), std::string::npos);
    // Read against the constructor: 1,2,3 is the offset, 0,-1,0 the position, 1 the trigger flag,
    // 0,-1,0 the direction, 120 the length and 8192 the layer.
    EXPECT_NE(text.str().find(",1,2,3,0,-1,0,1,0,-1,0,120,8192,\n[END_Ray_Collider2D]"), std::string::npos)
        << text.str();
    Quorvane::TextSerialiser reader(path.c_str(), Quorvane::TextSerialiser::eMode_Read);
    // Starts from the defaults, whose length is not finite, so the length of 120 can only come
    // from the block.
    RayCollider read;
    read.Unserialise(reader);
    EXPECT_EQ(read.GetOffSet()[2], 3.0f);
    EXPECT_EQ(read.GetDirection()[1], -1.0f);
    EXPECT_EQ(read.GetLength(), 120.0f);
    EXPECT_EQ(read.GetColLayer(), 8192u);
    EXPECT_TRUE(read.IsTrigger());
}
