// The worm's spit in the committed "BossFinal" arena, loaded as the game loads it:
// with the hero standing on the lower floor in the zone of a spit stage, the worm
// rises at that stage's spot and its first spit comes down through the hero about
// its flight time after the launch, taking the spit's damage off the hero's health.
// A spit that sails over the hero (a body falling too slowly for its launch) or
// drops short of it fails here.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "behaviours/BehaviourSystem.h"
#include "game/bosses/WormFinalShowdown.h"
#include "game/bosses/WormSpitProjectile.h"
#include "game/player/CharacterController.h"
#include "objects/GameObject.h"
#include "physics/RigidBody.h"
#include "runtime/EngineCore.h"
#include "game/support/SceneLoadWorld.h"

namespace {

using Quorvane::CharacterController;
using Quorvane::GameObject;
using Quorvane::WormFinalShowdown;
using Quorvane::WormSpitProjectile;
using QuorvaneTest::SceneLoadWorld;

// The arena's lower floor, where both spit stages' relays lie: its top, and the
// hero's centre when it stands on it (the hero is 200 tall).
constexpr float kLowerFloorTop = -4400.0f;
constexpr float kHeroStandY = kLowerFloorTop + 100.0f;
// The hero spawns this far above the floor and lands on it: a body placed exactly
// on the floor's top is thrown off it by its first contact.
constexpr float kSpawnGap = 10.0f;
// One frame of the scene world, seconds.
constexpr float kFrameSeconds = 0.02f;
// The launcher aims the spit to be over the hero after this many seconds.
constexpr float kFlightSeconds = 2.0f;
// How far from the flight time the hit may come: the spit is 60 across and the
// hero 100 wide, so it is over the hero only for a moment either side of it.
constexpr float kHitEarlySeconds = 0.25f;
constexpr float kHitLateSeconds = 0.35f;

struct SpitStage {
    const char* mpName;
    int mnStage;
    // Where the hero stands on the lower floor: in that stage's relay zone (stage 2:
    // against the east wall, where walking right ends; stage 3: short of stage 2's
    // zone).
    float mfHeroX;
    // The worm's spot, where the spit leaves its mouth.
    float mfWormX;
};

const SpitStage kSpitStages[] = {
    {"Stage2UnderTheVines", 2, 1875.0f, -1250.0f},
    {"Stage3UnderTheIcicles", 3, 1650.0f, 1080.0f},
};

template <typename B>
B* FindBehaviour(GameObject* object) {
    if (!object) return nullptr;
    for (Quorvane::Behaviour* behaviour : object->GetAllBehaviours())
        if (auto* found = dynamic_cast<B*>(behaviour)) return found;
    return nullptr;
}

// The launched spit of the scene (its body switched on by "Activate"), or null.
GameObject* LaunchedSpit(SceneLoadWorld& world) {
    for (GameObject* object : world.Objects()) {
        if (object->GetName() != OString("WormSpit")) continue;
        const Quorvane::RigidBody* body = object->GetComponent<Quorvane::RigidBody>();
        if (body && body->IsActive()) return object;
    }
    return nullptr;
}

class WormSpitLands : public ::testing::TestWithParam<SpitStage> {};

TEST_P(WormSpitLands, FirstSpitComesDownThroughTheHeroStandingOnTheStagesFloor) {
    const SpitStage& stage = GetParam();
    SceneLoadWorld world(QUORVANE_SOURCE_DIR, {{"WormMaxHP", 300.0f},
                                               {"WormCurHP", 300.0f},
                                               {"SpawnPositionX", stage.mfHeroX},
                                               {"SpawnPositionY", kHeroStandY + kSpawnGap}});
    world.Load("BossFinal");
    ASSERT_EQ(world.Scenes().GetCurrentScene().GetName(), OString("BossFinal"));
    GameObject* hero = world.Find("CharacterController");
    GameObject* controller = world.Find("WormController");
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(controller, nullptr);
    CharacterController* heroController = FindBehaviour<CharacterController>(hero);
    WormFinalShowdown* fight = FindBehaviour<WormFinalShowdown>(controller);
    ASSERT_NE(heroController, nullptr);
    ASSERT_NE(fight, nullptr);

    // The hero settles on the floor (the relays it stands in speak before the fight
    // has started, so they queue nothing).
    world.Frames(50);
    const Math::Vector4 standing = hero->GetTransform().GetGlobalPosition();
    ASSERT_NEAR(standing[0], stage.mfHeroX, 20.0f);
    ASSERT_NEAR(standing[1], kHeroStandY, 30.0f) << "the hero does not stand on the lower floor";
    const float health = heroController->mfCurrHealth;

    Quorvane::BehaviourSystem& behaviours = *world.Engine().GetSystem<Quorvane::BehaviourSystem>();
    behaviours.SendMessage(controller, "Stage", true, static_cast<const char*>("Player"), 0);
    world.Frames(1);
    behaviours.SendMessage(controller, "Stage", true, static_cast<const char*>("Player"), stage.mnStage);

    // The worm rises (1 s) and spits on frame 26 of its spit animation.
    GameObject* spit = nullptr;
    ASSERT_GT(world.FramesUntil([&] { return (spit = LaunchedSpit(world)) != nullptr; }, 250), 0)
        << "no spit launched";
    EXPECT_EQ(fight->GetCurrentStage(), stage.mnStage);
    EXPECT_NEAR(spit->GetTransform().GetGlobalPosition()[0], stage.mfWormX, 50.0f);
    EXPECT_EQ(heroController->mfCurrHealth, health) << "the hero was hurt before the spit came";
    WormSpitProjectile* projectile = FindBehaviour<WormSpitProjectile>(spit);
    ASSERT_NE(projectile, nullptr);

    // The hit, counted from the frame of the launch.
    const int limit = static_cast<int>(std::ceil((kFlightSeconds + kHitLateSeconds) / kFrameSeconds));
    const int frames = world.FramesUntil([&] { return heroController->mfCurrHealth < health; }, limit);
    ASSERT_GT(frames, 0) << "the spit missed the hero at x " << stage.mfHeroX << " on the lower floor";
    const float seconds = static_cast<float>(frames) * kFrameSeconds;
    EXPECT_GE(seconds, kFlightSeconds - kHitEarlySeconds);
    EXPECT_LE(seconds, kFlightSeconds + kHitLateSeconds);
    EXPECT_EQ(heroController->mfCurrHealth, health - WormSpitProjectile::kDamage);
    EXPECT_TRUE(projectile->HasImpacted());
}

std::string StageName(const ::testing::TestParamInfo<SpitStage>& info) { return info.param.mpName; }

INSTANTIATE_TEST_SUITE_P(BossFinal, WormSpitLands, ::testing::ValuesIn(kSpitStages), StageName);

} // namespace
