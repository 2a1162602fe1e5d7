// The collider overlay's rules without a GL context: which outlines a camera
// shows, their colours, the model matrices (circles stay round), and the
// collision system's outline list with the state that colours each collider.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/Radians.h"
#include "graphics/ColliderOverlay.h"
#include "objects/GameObject.h"
#include "physics/CollisionSystem.h"
#include "physics/PointCollider.h"
#include "physics/RayCollider.h"
#include "support/PhysicsTestWorld.h"

using Quorvane::ColliderOverlay;
using QuorvaneTest::BodySpec;

namespace {

using ColliderOverlayTest = QuorvaneTest::PhysicsTestWorld;

// The point has w = 1, so the matrix's translation applies to it as well as its scale and
// rotation.
Math::Vector4 Apply(const Math::Matrix4& m, float x, float y) { return m * Math::Vector4(x, y, 0.0f, 1.0f); }

// Measures in the x-y plane only and leaves out z, so a caller that cares about depth has to check
// it separately.
float Distance(const Math::Vector4& a, const Math::Vector4& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1]);
}

} // namespace

TEST_F(ColliderOverlayTest, CircleStaysRoundUnderUnevenAndMirroredScale) {
    struct Case {
        // mfRadius is the expected world radius: the mesh radius 0.5 times the larger scale by
        // magnitude. Scale (2, 6) gives 0.5 * 6 = 3, and (-2, 1) gives 0.5 * 2 = 1, because a
        // mirrored axis counts by its size.
        float mfSx, mfSy, mfAngle, mfRadius;
    } cases[] = {{2, 6, 0, 3}, {-2, 1, 0, 1}, {4, 1, 1.5707964f, 2}, {1, 1, 0.5f, 0.5f}};
    uint64_t id = 1;
    for (const Case& c : cases) {
        Quorvane::GameObject& object = *GetScene().CreateGameObject(id++);
        object.SetFlag(Quorvane::eObjFlag_Active);
        object.GetTransform().SetPosition(10.0f, 20.0f, 0.0f);
        object.GetTransform().SetScale(c.mfSx, c.mfSy, 1.0f);
        object.GetTransform().SetRotation(Math::Radians(0.0f), Math::Radians(0.0f), Math::Radians(c.mfAngle));
        ColliderOverlay::Outline outline;
        outline.mpOwner = &object;
        outline.mbCircle = true;
        // One unit along the owner's x axis, so the centre should end up |mfSx| away from the
        // owner's position whatever the angle.
        outline.mOffset = Math::Vector4(1.0f, 0.0f, 0.0f, 0.0f);
        const Math::Matrix4 model = ColliderOverlay::ModelMatrix(outline);
        const Math::Vector4 centre = Apply(model, 0, 0);
        // The offset is scaled by the owner's scale and turned with it.
        const float fOffset = std::fabs(c.mfSx);
        // Only the distance is compared, not the direction, so the mirrored and turned rows need
        // no case of their own: a scale of -2 puts the centre 2 units to the other side.
        EXPECT_NEAR(Distance(centre, Math::Vector4(10, 20, 0, 1)), fOffset, 1e-4f) << c.mfSx << " " << c.mfSy;
        // The outline (radius 0.5 in the mesh) at the larger scale, in every direction.
        for (float a = 0.0f; a < 6.28f; a += 0.7f) {
            // Steps of 0.7 radians give nine directions, most of them off the axes. An outline
            // stretched by the uneven scale would miss the radius in some of them.
            const Math::Vector4 rim = Apply(model, 0.5f * std::cos(a), 0.5f * std::sin(a));
            EXPECT_NEAR(Distance(rim, centre), c.mfRadius, 1e-4f) << c.mfSx << " " << c.mfSy << " at " << a;
        }
        // Distance ignores z, so the depth is checked here; the circle has to stay in the owner's
        // plane.
        EXPECT_EQ(centre[2], 0.0f);
    }

    // Other shapes follow the owner's world matrix, offset and own shape.
    Quorvane::GameObject& object = *GetScene().CreateGameObject(99);
    object.GetTransform().SetPosition(5.0f, 0.0f, 0.0f);
    object.GetTransform().SetScale(2.0f, 3.0f, 1.0f);
    ColliderOverlay::Outline square;
    square.mpOwner = &object;
    square.mOffset = Math::Vector4(1.0f, 1.0f, 0.0f, 0.0f);
    // The offset is added before the owner's scale: x = 5 + 2 * (0.5 + 1) = 8 and y = 3 * (0.5 +
    // 1) = 4.5. Unlike a circle, this outline keeps the uneven scale.
    const Math::Vector4 corner = Apply(ColliderOverlay::ModelMatrix(square), 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(corner[0], 5.0f + 2.0f * 1.5f);
    EXPECT_FLOAT_EQ(corner[1], 3.0f * 1.5f);
}

TEST_F(ColliderOverlayTest, ShownWhenOwnerAndColliderShareABitWithTheCameraOwner) {
    struct Case {
        const char* mpName;
        // In the rows that are shown, owner, collider and camera have a bit in common. The
        // 0x80000002 row shares its bits three ways and still stays hidden, so only certain bits
        // count.
        uint32_t mnOwner, mnCollider, mnCamera;
        bool mbShown;
    } cases[] = {
        {"all active", 0x1, 0x1, 0x1, true},
        {"owner inactive", 0x0, 0x1, 0x1, false},
        {"collider inactive", 0x1, 0x0, 0x21, false},
        {"camera owner inactive, layers shared", 0x20, 0x21, 0x20, true},
        {"only other bits shared", 0x80000002, 0x80000002, 0x80000002, false},
        {"interface layer", 0x40, 0x40, 0x41, true},
    };
    uint64_t id = 1;
    for (const Case& c : cases) {
        Quorvane::GameObject& owner = *GetScene().CreateGameObject(id++);
        // Clearing the active state first leaves the row's bits to decide. A flag left from
        // creation would otherwise turn up in the rows meant to go without it.
        owner.SetActive(false);
        owner.SetFlag(c.mnOwner);
        ColliderOverlay::Outline outline;
        outline.mpOwner = &owner;
        outline.mnFlags = c.mnCollider;
        EXPECT_EQ(ColliderOverlay::IsShown(outline, c.mnCamera), c.mbShown) << c.mpName;
    }
    ColliderOverlay::Outline orphan;
    // The collider and camera bits match, so only the null owner can be the reason for hiding this
    // outline.
    orphan.mnFlags = 0x1;
    EXPECT_FALSE(ColliderOverlay::IsShown(orphan, 0x1)) << "no owner";

    // The alpha of 0.5 differs from the 0.1 of the fixed colours, which shows that only the plain
    // state passes the caller's colour through.
    const Quorvane::GraphicsSystem::Colour plain{0.2f, 0.4f, 0.6f, 0.5f};
    EXPECT_EQ(ColliderOverlay::Colour(ColliderOverlay::eState_Sleeping, plain), Math::Vector4(1, 1, 0, 0.1f));
    EXPECT_EQ(ColliderOverlay::Colour(ColliderOverlay::eState_Colliding, plain), Math::Vector4(1, 0, 0, 0.1f));
    EXPECT_EQ(ColliderOverlay::Colour(ColliderOverlay::eState_Trigger, plain), Math::Vector4(0.8f, 0.8f, 0.8f, 0.1f));
    EXPECT_EQ(ColliderOverlay::Colour(ColliderOverlay::eState_Plain, plain), Math::Vector4(0.2f, 0.4f, 0.6f, 0.5f));
}

TEST_F(ColliderOverlayTest, CollisionSystemListsPolygonsBoxesAndCirclesWithTheirState) {
    // The circle is made first and the polygon last, with rising IDs. The expected order 3, 2, 1
    // therefore can't come from creation order or from sorting by ID.
    BodySpec circle;
    circle.mbCircleCollider = true;
    circle.mbHasBody = false;
    Quorvane::Collider& c = *QuorvaneTest::MakeBody(GetScene(), 1, circle).GetComponent<Quorvane::Collider>();
    BodySpec box;
    box.mbBoxCollider = true;
    // Zero mass makes this body static, which is the case where the sleeping flag must be passed
    // over.
    box.mfMass = 0.0f;
    Quorvane::Collider& b = *QuorvaneTest::MakeBody(GetScene(), 2, box).GetComponent<Quorvane::Collider>();
    BodySpec dynamic;
    Quorvane::Collider& d = *QuorvaneTest::MakeBody(GetScene(), 3, dynamic).GetComponent<Quorvane::Collider>();
    Quorvane::GameObject& extra = *GetScene().CreateGameObject(4);
    QuorvaneTest::AttachPooled<Quorvane::PointCollider>(extra);
    QuorvaneTest::AttachPooled<Quorvane::RayCollider>(extra);

    struct Case {
        const char* mpName;
        bool mbSleeping, mbColliding, mbTrigger;
        // Sleeping wins over colliding, colliding over trigger, and trigger over plain. For the
        // static box the sleeping step drops out, so a box that is both sleeping and colliding
        // shows as colliding.
        ColliderOverlay::eState meCircle, meStaticBox, meDynamic;
    } cases[] = {
        {"sleeping and colliding", true, true, false, ColliderOverlay::eState_Sleeping,
         ColliderOverlay::eState_Colliding, ColliderOverlay::eState_Sleeping},
        {"colliding trigger", false, true, true, ColliderOverlay::eState_Colliding, ColliderOverlay::eState_Colliding,
         ColliderOverlay::eState_Colliding},
        {"sleeping trigger", true, false, true, ColliderOverlay::eState_Sleeping, ColliderOverlay::eState_Trigger,
         ColliderOverlay::eState_Sleeping},
        {"nothing", false, false, false, ColliderOverlay::eState_Plain, ColliderOverlay::eState_Plain,
         ColliderOverlay::eState_Plain},
    };
    for (const Case& k : cases) {
        for (Quorvane::Collider* collider : {&c, &b, &d}) {
            // The same three colliders serve every row, so all three flags are set each time; one
            // left out would carry over from the row before.
            collider->SetSleeping(k.mbSleeping);
            collider->SetColliding(k.mbColliding);
            collider->SetTrigger(k.mbTrigger);
        }
        ColliderOverlay::Outlines outlines;
        Quorvane::CollisionSystem::ListOutlines(outlines, &Collision());
        // This has to be an ASSERT, since the lines below index the list up to 2.
        ASSERT_EQ(outlines.size(), 3u) << "points and rays are not listed";
        // Pool order: polygons, boxes, circles.
        EXPECT_EQ(outlines[0].mpOwner->GetID(), 3u);
        EXPECT_EQ(outlines[1].mpOwner->GetID(), 2u);
        EXPECT_EQ(outlines[2].mpOwner->GetID(), 1u);
        EXPECT_TRUE(outlines[2].mbCircle);
        EXPECT_FALSE(outlines[1].mbCircle);
        EXPECT_EQ(outlines[0].meState, k.meDynamic) << k.mpName;
        EXPECT_EQ(outlines[1].meState, k.meStaticBox) << k.mpName << ": a static body never sleeps";
        EXPECT_EQ(outlines[2].meState, k.meCircle) << k.mpName;
        EXPECT_EQ(outlines[2].mpMesh, nullptr) << "headless: no debug mesh";
    }
}
