// No black past a level's edges: in every playable level, loaded as the game loads
// it, the backdrop ("Backdrop") covers every point the camera can show while the
// hero is anywhere it can stand. The hero stands on the ground (static colliders
// on the ground layer), so the camera's centre stays within the ground's box
// (raised by a jump); the view reaches half its size beyond that, at the largest
// zoom the level sets, and the camera's follow lags and looks ahead a little more.
// A fight that pins the camera adds its own view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "behaviours/Behaviour.h"
#include "game/GameLayers.h"
#include "game/player/CameraZoomPoint.h"
#include "objects/GameObject.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "game/support/SceneLoadWorld.h"

using Quorvane::GameObject;
using QuorvaneTest::SceneLoadWorld;

namespace {

// The camera's view at scale 1, world units.
constexpr float kViewWidth = 1920.0f;
constexpr float kViewHeight = 1080.0f;
// How high the hero's centre goes above the highest ground (a double jump from it).
constexpr float kJumpHeight = 700.0f;
// The follow's lag and look-ahead beyond the hero, and its offset upward.
constexpr float kFollowSlack = 300.0f;

struct Box {
    float mfLeft = 1e30f, mfRight = -1e30f, mfBottom = 1e30f, mfTop = -1e30f;
    void Add(float x0, float x1, float y0, float y1) {
        mfLeft = std::min(mfLeft, x0);
        mfRight = std::max(mfRight, x1);
        mfBottom = std::min(mfBottom, y0);
        mfTop = std::max(mfTop, y1);
    }
    bool Empty() const { return mfLeft > mfRight; }
};

Box BoxOf(const GameObject& object) {
    const auto p = object.GetTransform().GetGlobalPosition();
    const auto s = object.GetTransform().GetGlobalScale();
    Box box;
    box.Add(p[0] - 0.5f * std::abs(s[0]), p[0] + 0.5f * std::abs(s[0]), p[1] - 0.5f * std::abs(s[1]),
            p[1] + 0.5f * std::abs(s[1]));
    return box;
}

bool IsGround(GameObject& object) {
    const Quorvane::RigidBody* body = object.GetComponent<Quorvane::RigidBody>();
    if (!body || body->GetMass() != 0.0f) return false;
    for (Quorvane::Component* component : object.GetComponents<Quorvane::Collider>())
        if (static_cast<Quorvane::Collider*>(component)->GetColLayer() & Quorvane::kGroundLayer) return true;
    return false;
}

struct Level {
    const char* mpScene;
    float mfSpawnX, mfSpawnY;
    // A view the level's fight pins the camera to (zoom 0: none): centre and zoom.
    float mfPinX = 0.0f, mfPinY = 0.0f, mfPinZoom = 0.0f;
};

const Level kLevels[] = {
    {"Tutorial", -1100.0f, 410.0f},     {"ForestFinal", -1300.0f, 370.0f},
    {"Town", 0.0f, 0.0f},               {"Cave", 0.0f, 0.0f},
    {"ChargingArea", 0.0f, 0.0f},       {"ChargingAreaTwo", 0.0f, 0.0f},
    {"BossBattle", 20700.0f, 2211.0f},  {"BossFinal", -2121.0f, -1681.0f, -198.16f, -3242.04f, 2.3f},
    {"CastleFinal", 0.0f, 0.0f},
};

class BackdropCover : public ::testing::TestWithParam<Level> {};

TEST_P(BackdropCover, TheBackdropCoversEveryViewTheHeroCanBringTheCameraTo) {
    const Level& level = GetParam();
    SceneLoadWorld world(QUORVANE_SOURCE_DIR, {{"WormMaxHP", 200.0f}, {"WormCurHP", 200.0f},
                                               {"SpawnPositionX", level.mfSpawnX},
                                               {"SpawnPositionY", level.mfSpawnY}});
    world.Load(level.mpScene);
    Box ground;
    Box floors;
    float zoom = 1.0f;
    for (GameObject* object : world.Objects()) {
        if (IsGround(*object)) {
            // Walls bound the hero's x; only what is wider than tall is stood on.
            const Box box = BoxOf(*object);
            ground.Add(box.mfLeft, box.mfRight, ground.Empty() ? box.mfTop : ground.mfBottom,
                       ground.Empty() ? box.mfTop : ground.mfTop);
            // (The fill under a thick floor is never stood on.)
            if (box.mfRight - box.mfLeft >= box.mfTop - box.mfBottom && object->GetName() != "GroundFill")
                floors.Add(box.mfLeft, box.mfRight, box.mfTop, box.mfTop);
        }
        for (Quorvane::Behaviour* behaviour : object->GetAllBehaviours())
            if (auto* point = dynamic_cast<Quorvane::CameraZoomPoint*>(behaviour))
                zoom = std::max(zoom, point->zoomAmount);
    }
    ASSERT_FALSE(floors.Empty()) << level.mpScene << ": no ground";
    Box seen;
    seen.Add(ground.mfLeft - 0.5f * kViewWidth * zoom - kFollowSlack,
             ground.mfRight + 0.5f * kViewWidth * zoom + kFollowSlack,
             floors.mfBottom - 0.5f * kViewHeight * zoom - kFollowSlack,
             floors.mfTop + kJumpHeight + 0.5f * kViewHeight * zoom + kFollowSlack);
    if (level.mfPinZoom > 0.0f)
        seen.Add(level.mfPinX - 0.5f * kViewWidth * level.mfPinZoom, level.mfPinX + 0.5f * kViewWidth * level.mfPinZoom,
                 level.mfPinY - 0.5f * kViewHeight * level.mfPinZoom,
                 level.mfPinY + 0.5f * kViewHeight * level.mfPinZoom);
    GameObject* backdrop = world.Find("Backdrop");
    ASSERT_NE(backdrop, nullptr) << level.mpScene;
    const Box cover = BoxOf(*backdrop);
    EXPECT_LE(cover.mfLeft, seen.mfLeft) << level.mpScene << ": x " << seen.mfLeft << ".." << seen.mfRight << ", y "
                                         << seen.mfBottom << ".." << seen.mfTop << " can be seen";
    EXPECT_GE(cover.mfRight, seen.mfRight) << level.mpScene << ": x " << seen.mfLeft << ".." << seen.mfRight
                                           << ", y " << seen.mfBottom << ".." << seen.mfTop << " can be seen";
    EXPECT_LE(cover.mfBottom, seen.mfBottom) << level.mpScene << ": x " << seen.mfLeft << ".." << seen.mfRight
                                             << ", y " << seen.mfBottom << ".." << seen.mfTop << " can be seen";
    EXPECT_GE(cover.mfTop, seen.mfTop) << level.mpScene << ": x " << seen.mfLeft << ".." << seen.mfRight << ", y "
                                       << seen.mfBottom << ".." << seen.mfTop << " can be seen";
}

std::string LevelName(const ::testing::TestParamInfo<Level>& info) { return info.param.mpScene; }

INSTANTIATE_TEST_SUITE_P(Levels, BackdropCover, ::testing::ValuesIn(kLevels), LevelName);

} // namespace
