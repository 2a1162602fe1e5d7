// Camera numbers without GL: the projections, ScreenToWorld, the viewport in pixels
// and its bounds test, the "Camera" block, copies, activation and the camera
// system's removal pass and master camera.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "foundation/Radians.h"
#include "graphics/Camera.h"
#include "graphics/CameraSystem.h"
#include "graphics/Framebuffer.h"
#include "objects/ComponentDonor.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "support/ComponentText.h"
#include "support/ObjectsEngine.h"
#include "support/TempDir.h"

using Quorvane::Camera;
using Quorvane::CameraSystem;
using Quorvane::GameObject;
using QuorvaneTest::ObjectsEngine;
using QuorvaneTest::TempDir;

namespace {

// Compares within float rounding, not bit for bit, and names the row in the message, since a
// failure is reported at these lines and not at the caller's.
void ExpectRow(const Math::Matrix4& m, unsigned row, float a, float b, float c, float d) {
    const Math::Vector4 r = m.GetRow(row);
    EXPECT_FLOAT_EQ(r[0], a) << "row " << row;
    EXPECT_FLOAT_EQ(r[1], b) << "row " << row;
    EXPECT_FLOAT_EQ(r[2], c) << "row " << row;
    EXPECT_FLOAT_EQ(r[3], d) << "row " << row;
}

// Each test gets its own folder and engine. The folder is declared before the engine, so it is
// destroyed after it and outlives everything the engine may still have open there.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Writing a file makes the Resource folder exist before the engine starts on it.
        mDir.Write("Resource/Placeholder.txt", "");
        mpEngine = std::make_unique<ObjectsEngine>(mDir.Path().string(), (mDir.Path() / "User").string());
    }

    CameraSystem& Cameras() { return *mpEngine->Engine().GetSystem<CameraSystem>(); }
    GameObject& NewObject(uint64_t id) {
        GameObject& object = *mpEngine->Scenes().GetCurrentScene().CreateGameObject(id);
        object.SetFlag(Quorvane::eObjFlag_Active);
        return object;
    }
    // A pooled camera on a new object, woken as the scene load does.
    Camera& PooledCamera(GameObject& owner) {
        // Comes from the system's pool, so the pool's size and the removal pass count it. Tests
        // that declare a Camera as a local variable work outside the pool and without an owner.
        Camera* camera = Cameras().CreateComponent();
        owner.AddComponent(camera);
        camera->Awake();
        return *camera;
    }

    TempDir mDir;
    std::unique_ptr<ObjectsEngine> mpEngine;
};

} // namespace

// The rows are those of a view 1920 wide and 1080 high: 2/1920 = 1/960, and 2/1080 = 1/540 with
// its sign turned to flip y. The depth row is -2/1000 for planes 1000 apart, and its zero offset
// means they lie evenly about 0.
TEST_F(CameraTest, PooledCameraAwokenWithTheDefaultsHasTheDefaultOrthographicRows) {
    Camera& camera = PooledCamera(NewObject(1));
    const Math::Matrix4& p = camera.GetProjectionMatrix();
    ExpectRow(p, 0, 1.0f / 960.0f, 0, 0, 0);
    ExpectRow(p, 1, 0, -1.0f / 540.0f, 0, 0);
    ExpectRow(p, 2, 0, 0, -0.002f, 0);
    ExpectRow(p, 3, 0, 0, 0, 1);
    const Math::Vector4 viewport = camera.GetNormalisedViewport();
    EXPECT_EQ(viewport[2], 1.0f);
    EXPECT_EQ(viewport[3], 1.0f);
}

// The expected point is the owner's place plus the half view times its scale. At scale 2 the
// corner (1, 1) gives 100 + 960 * 2 = 2020 and 50 - 540 * 2 = -1030.
TEST_F(CameraTest, ScreenToWorldFollowsTheOwnersPlaceAndScale) {
    struct Case {
        float mfScale;
        Math::Vector4 mScreen;
        float mfX, mfY;
    };
    // Screen y = +1 is the lower edge of the view: the projection flips y.
    const Case cases[] = {
        {1.0f, Math::Vector4(1, 1, 0, 1), 1060.0f, -490.0f},
        {2.0f, Math::Vector4(1, 1, 0, 1), 2020.0f, -1030.0f},
        {1.0f, Math::Vector4(0, 0, 0, 1), 100.0f, 50.0f},
        {1.0f, Math::Vector4(-1, -1, 0, 1), -860.0f, 590.0f},
    };
    for (const Case& c : cases) {
        GameObject& owner = NewObject(10);
        owner.GetTransform().SetPosition(100.0f, 50.0f, 0.0f);
        owner.GetTransform().SetScale(c.mfScale, c.mfScale, 1.0f);
        Camera& camera = PooledCamera(owner);
        camera.SetCamera();
        const Math::Vector4 world = camera.ScreenToWorld(c.mScreen);
        EXPECT_NEAR(world[0], c.mfX, 1e-3f) << c.mfScale;
        EXPECT_NEAR(world[1], c.mfY, 1e-3f) << c.mfScale;
        EXPECT_NEAR(world[2], 0.0f, 1e-6f);
        EXPECT_NEAR(world[3], 1.0f, 1e-6f);
        // Every case makes its object with id 10, so the last one is destroyed and the frame ended
        // before the id is used again.
        owner.Destroy();
        mpEngine->EndFrame();
    }
}

// With w = 0 there is nothing to divide by. The answer must be zero in all four parts, w included,
// and not infinity or NaN.
TEST_F(CameraTest, ScreenToWorldOfAPointAtInfinityIsZero) {
    Camera& camera = PooledCamera(NewObject(1));
    camera.SetCamera();
    const Math::Vector4 r = camera.ScreenToWorld(Math::Vector4(1, 1, 0, 0));
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(r[i], 0.0f);
}

TEST_F(CameraTest, ViewportInPixelsScalesTheFractionsBySurfaceSize) {
    Camera& camera = PooledCamera(NewObject(1));
    // Without a surface there is nothing to measure.
    EXPECT_EQ(camera.GetViewport().width, 0.0f);
    Quorvane::Framebuffer surface(1920, 1080, true);
    camera.SetSurface(&surface);
    // The arguments are x, y, width and height as fractions: 0.5 * 1920 = 960 for both the left
    // edge and the width, and the full 1080 for the height.
    camera.SetViewport(0.5f, 0.0f, 0.5f, 1.0f);
    const Gfx::Viewport v = camera.GetViewport();
    EXPECT_EQ(v.x, 960.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.width, 960.0f);
    EXPECT_EQ(v.height, 1080.0f);
    // The surface is a local that dies at the end of this test while the pooled camera lives on
    // until the engine goes, so the camera must let go of it first.
    camera.SetSurface(nullptr);
}

TEST_F(CameraTest, BoundsTestCountsTheEdgesAsInside) {
    Camera camera(1.0f, 1.0f);
    struct Case {
        Math::Vector4 mPoint;
        bool mbInside;
    };
    // Both axes run from 0 to 1 with the ends included. Points just past an end, on one axis at a
    // time, show that each of the four limits is tested by itself.
    const Case cases[] = {
        {Math::Vector4(1, 1, 0, 0), true},        {Math::Vector4(0, 0, 0, 0), true},
        {Math::Vector4(0.5f, 0.5f, 0, 0), true},  {Math::Vector4(1.0001f, 0.5f, 0, 0), false},
        {Math::Vector4(0.5f, -0.001f, 0, 0), false}, {Math::Vector4(-0.001f, 0.5f, 0, 0), false},
        {Math::Vector4(0.5f, 1.0001f, 0, 0), false},
    };
    for (const Case& c : cases) EXPECT_EQ(camera.IsWithinCameraBounds(c.mPoint), c.mbInside) << c.mPoint[0] << "," << c.mPoint[1];
}

TEST_F(CameraTest, PerspectiveBlockBuildsItsRowsFromTheFieldOfViewAndTheResolution) {
    TempDir dir;
    Camera& camera = PooledCamera(NewObject(1));
    // The sixth value, 1, selects the perspective mode and the last, 60, is the field of view in
    // degrees. Far (500) stands before near (-500).
    QuorvaneTest::ReadComponentText(dir, camera, "[START_Camera]\n9,0,18446744073709551615,0,0,1,500,-500,1,1,0,0,1,60,\n[END_Camera]\n");
    // PooledCamera already woke it with the defaults; this second wake builds the matrix from the
    // values just read.
    camera.Awake();
    // Half of the 60 degrees, turned into radians: t is about 0.577. The x row is also multiplied
    // by 0.5625 = 1080/1920, which gives about 0.974 against -1.732 for y.
    const float t = std::tan(30.0f * 0.017453292f);
    const Math::Matrix4& p = camera.GetProjectionMatrix();
    ExpectRow(p, 0, 0.5625f / t, 0, 0, 0);
    ExpectRow(p, 1, 0, -1.0f / t, 0, 0);
    ExpectRow(p, 2, 0, 0, 0, -2.0f * 500.0f * -500.0f / 1000.0f);
    ExpectRow(p, 3, 0, 0, -1, 0);
}

// Planes 1 and 11 give the depth row: -(11 + 1)/10 = -1.2 and -2 * 11 * 1/10 = -2.2. Both scales
// are 2 * 1/4 = 0.5, and the one for y stays positive, unlike in the other projections tested
// here. No owner or wake is needed.
TEST_F(CameraTest, FrustumPerspectiveKeepsYUnflipped) {
    Camera camera;
    camera.SetPerspective(-2.0f, 2.0f, -1.0f, 3.0f, 1.0f, 11.0f);
    const Math::Matrix4& p = camera.GetProjectionMatrix();
    ExpectRow(p, 0, 0.5f, 0, 0, 0);
    ExpectRow(p, 1, 0, 0.5f, -0.5f, 0);
    ExpectRow(p, 2, 0, 0, -1.2f, -2.2f);
    ExpectRow(p, 3, 0, 0, -1, 0);
}

TEST_F(CameraTest, BlockWritesElevenValuesAndReadsThemBackByteForByte) {
    TempDir dir;
    Camera& camera = PooledCamera(NewObject(77));
    camera.SetSurfaceID(1);
    camera.SetDebugDraw(true);
    camera.SetProjectionMode(2);
    camera.SetPlanes(-10.0f, 20.5f);
    camera.SetViewport(0.25f, 0.5f, 0.75f, 0.125f);
    camera.SetFieldOfView(70);
    const std::string text = QuorvaneTest::WriteComponentText(dir, camera);
    // After id, flags and owner id come surface, debug flag, mode, far, near, then the viewport as
    // height, width, x, y, and last the spare value and the field of view. Far before near and
    // height before width are the reverse of the setters' order, so a change here would break
    // saved blocks.
    const std::string values = std::to_string(camera.GetID()) + "," + std::to_string(camera.GetFlags()) +
                               ",77,1,1,2,20.5,-10,0.125,0.75,0.25,0.5,1,70,";
    EXPECT_EQ(text, "[START_Camera]\n" + values + "\n[END_Camera]\n");

    Camera& read = *Cameras().CreateComponent();
    QuorvaneTest::ReadComponentText(dir, read, text);
    EXPECT_EQ(read.GetSurfaceID(), 1);
    EXPECT_TRUE(read.DrawDebug());
    EXPECT_EQ(read.GetProjectionMode(), 2);
    EXPECT_EQ(read.GetFieldOfView(), 70);
    // Writing the second camera again also proves what the getters above leave out: its id, flags,
    // owner id, planes and viewport came from the text.
    EXPECT_EQ(QuorvaneTest::WriteComponentText(dir, read), text);
}

// The line stops after eleven values, the last being the viewport's x. The viewport's y, the spare
// value and the field of view then read as 0; they do not keep defaults such as the field of view
// of 50.
TEST_F(CameraTest, LineEndingAfterTheViewportXLeavesTheRestAtZero) {
    TempDir dir;
    Camera camera;
    QuorvaneTest::ReadComponentText(dir, camera, "[START_Camera]\n5,1,18446744073709551615,0,0,0,500,-500,1,1,0.25,\n[END_Camera]\n");
    EXPECT_EQ(camera.GetNormalisedViewport()[0], 0.25f);
    EXPECT_EQ(camera.GetNormalisedViewport()[1], 0.0f);
    EXPECT_EQ(camera.GetSpareValue(), 0.0f);
    EXPECT_EQ(camera.GetFieldOfView(), 0);
}

// Mode 1 and field of view 80 are dropped for 0 and 50, while the planes, the viewport and the
// matrix come across. SetOrthographic runs last on the source, so the matrix compared is an
// orthographic one.
TEST_F(CameraTest, CopyIsOrthographicWithTheDefaultFieldOfViewButKeepsTheView) {
    Camera source(0.5f, 0.25f);
    source.SetProjectionMode(1);
    source.SetFieldOfView(80);
    source.SetPlanes(-3.0f, 9.0f);
    source.SetOrthographic(10.0f, 20.0f, -3.0f, 9.0f);
    const Camera copy(source);
    EXPECT_NE(copy.GetID(), source.GetID());
    EXPECT_EQ(copy.GetOwner(), nullptr);
    EXPECT_EQ(copy.GetProjectionMode(), 0);
    EXPECT_EQ(copy.GetFieldOfView(), 50);
    EXPECT_EQ(copy.GetNearPlane(), -3.0f);
    EXPECT_EQ(copy.GetNormalisedViewport()[2], 0.5f);
    EXPECT_EQ(copy.GetProjectionMatrix(), source.GetProjectionMatrix());
}

// Init alone does not switch a camera on; the flag must be set before it runs.
TEST_F(CameraTest, OnlyAnInitiallyActiveCameraBecomesActiveAtInit) {
    Camera waiting;
    waiting.Init();
    EXPECT_FALSE(waiting.IsActive());
    Camera starting;
    starting.InitiallyActive(true);
    starting.Init();
    EXPECT_TRUE(starting.IsActive());
}

// The size is the owner's scale: x and y take the value and z keeps its 4. A larger size shows
// more of the world, as the scale does in ScreenToWorld.
TEST_F(CameraTest, SetSizeScalesTheOwnerAndSetPositionPlacesIt) {
    GameObject& owner = NewObject(3);
    owner.GetTransform().SetScale(1.0f, 1.0f, 4.0f);
    Camera& camera = PooledCamera(owner);
    camera.SetSize(2.5f);
    EXPECT_EQ(camera.GetSize()[0], 2.5f);
    EXPECT_EQ(camera.GetSize()[1], 2.5f);
    EXPECT_EQ(camera.GetSize()[2], 4.0f);
    camera.SetPosition(7.0f, -2.0f, 1.0f);
    EXPECT_FLOAT_EQ(camera.GetPosition()[0], 7.0f);
    EXPECT_FLOAT_EQ(camera.GetPosition()[1], -2.0f);
}

TEST_F(CameraTest, SystemFreesMarkedCamerasAndForgetsAFreedMaster) {
    Camera& kept = PooledCamera(NewObject(1));
    Camera& master = PooledCamera(NewObject(2));
    master.SetMasterCamera();
    EXPECT_TRUE(master.IsMasterCamera());
    EXPECT_FALSE(kept.IsMasterCamera());
    // Only marks the camera. PostUpdate frees it, after which the reference master must not be
    // used.
    master.DestroyComponent();
    Cameras().PostUpdate();
    EXPECT_EQ(Cameras().GetComponentPool().size(), 1u);
    // Were the old pointer kept, a camera made later in the same slot would pass for the master.
    EXPECT_EQ(Cameras().GetMasterCamera(), nullptr);
    // A new camera in the freed slot is not the master.
    Camera& next = PooledCamera(NewObject(3));
    EXPECT_FALSE(next.IsMasterCamera());
}

// The copy joins the same pool. The original is read again after the pool has grown, so the pool
// must not move the cameras it already holds.
TEST_F(CameraTest, DuplicateLandsInThePoolWithANewId) {
    Camera& camera = PooledCamera(NewObject(1));
    camera.SetViewport(0.0f, 0.5f, 1.0f, 0.5f);
    auto* copy = static_cast<Camera*>(camera.Duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Cameras().GetComponentPool().size(), 2u);
    EXPECT_NE(copy->GetID(), camera.GetID());
    EXPECT_EQ(copy->GetNormalisedViewport()[1], 0.5f);
}
