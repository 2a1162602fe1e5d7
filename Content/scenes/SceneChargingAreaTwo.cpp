// "ChargingAreaTwo": the second run from the charging worm, two floors of a cave
// deeper down. The hero arrives at (-2153, -1863) (the exits' spawn for this
// level) on the upper floor, top y = -1963, and walks right; the upper floor ends
// at x = 2600, where the hero drops down a shaft to the lower floor (top
// y = -3850) and walks on to the exit at x = 4800, which loads "BossFinal"
// (level 10).
//
// The worm runs on the tracks of its stages 4 and 5 (global coordinates, fixed
// by the charge): stage 4 at y = -2315 from x = 1840 leftwards over 7000 units,
// stage 5 at y = -4200 from x = -2200 rightwards over 7000 units. The worm is
// 1200 x 900 units and runs half buried: its back stands about 100 units above
// each floor, so the hero jumps it or takes the hit. "WormCharge" carries the
// charge and its two stage relays as direct children: stage 4 at x = -1700 on the
// upper floor (also fades the boss bar in), stage 5 at x = 3200 on the lower.
//
// Walk for the replay: spawn (-2153, -1863), facing right; hold right. Relay 4 at
// x -1800..-1600 starts the charges: the shadow sweeps, then the worm comes out
// at x = 2040 and charges left along the upper floor (about 2 s per cycle; god
// mode, or a jump over its back, passes it). Keep holding right: off the upper
// floor at x = 2600 the hero meets the frictionless shaft wall at x = 2850 and
// slides down it (about 3.5 s for the 1900 units), then runs on under the wall's
// foot (y = -3600) through relay 5 (x 3100..3300) to the exit trigger at
// x 4650..4950. Nothing needs to be hit.
#include "game/bosses/StageRelay.h"
#include "game/bosses/WormHitBox.h"
#include "game/bosses/WormHorizontalCharge.h"
#include "game/bosses/WormShadow.h"
#include "graphics/SpriteRenderer.h"
#include "Content/GameScenes.h"
#include "Content/SceneKit.h"

namespace QuorvaneTest {

using namespace Quorvane;

namespace {

constexpr float kSpawnX = -2153.0f;
constexpr float kSpawnY = -1863.0f;
constexpr float kUpperTop = kSpawnY - 100.0f;
constexpr float kLowerTop = -3850.0f;
constexpr const char* kTiles = "Tiles_Cave.png";

// The worm's size; its centre runs on the track's y.
constexpr float kWormWidth = 1200.0f;
constexpr float kWormHeight = 900.0f;

void Relay(SceneKit& kit, GameObject& charge, int stage, float x, float floorTop) {
    const std::string name = "StageRelay" + std::to_string(stage);
    GameObject& zone = kit.Object(name.c_str(), &charge, x, floorTop + 300.0f, 200.0f, 600.0f);
    kit.Trigger(zone, kTriggerZoneLayer);
    auto& relay = kit.Behaviour<StageRelay>(zone);
    relay.mbOnlyOnce = true;
    relay.mnStageCall = stage;
}

void ChargingWorm(SceneKit& kit) {
    // Waits at stage 4's hole, under the upper floor, until the first charge.
    GameObject& worm = kit.Object("Worm", nullptr, 2040.0f, -2315.0f, kWormWidth, kWormHeight);
    SceneKit::Tag(worm, "Enemy");
    // Behind the ground, so that it runs through the floor with its back showing.
    SceneKit::Depth(worm, -5.0f);
    SpriteOptions sprite;
    sprite.mfSecondsPerFrame = 0.07f;
    sprite.mStrShader = "Enemy Flash";
    kit.Sprite(worm, "Worm_Charge.png", sprite);
    kit.Trigger(worm, kEnemyLayer);
    kit.Audio(worm);
    auto& hitBox = kit.Behaviour<WormHitBox>(worm);
    hitBox.mfMaxHealth = 200.0f;
    hitBox.mfCurHealth = 200.0f;
    hitBox.mfDamageOverride = 20.0f;

    // The shadow sweeping along the floor ahead of each charge; its two parts sit
    // on the floor's top (the shadow itself runs on the track).
    GameObject& shadow = kit.Object("WormShadow", nullptr, -5500.0f, -2315.0f, 1.0f, 1.0f);
    SceneKit::Depth(shadow, 1.0f);
    kit.Audio(shadow);
    kit.Behaviour<WormShadow>(shadow);
    SpriteOptions dark;
    dark.mfAlpha = 0.6f;
    dark.mbTransparent = true;
    kit.Sprite(kit.Object("WormShadowB", &shadow, -5500.0f - 300.0f, kUpperTop, 600.0f, 150.0f), "Worm_Shadow.png",
               dark);
    kit.Sprite(kit.Object("WormShadowF", &shadow, -5500.0f + 300.0f, kUpperTop, 600.0f, 150.0f), "Worm_Shadow.png",
               dark);
}

} // namespace

void BuildSceneChargingAreaTwo(SceneKit& kit) {
    kit.Begin("ChargingAreaTwo");
    CommonKitOptions options;
    options.mStrMusic = "BGM_Worm.wav";
    CommonKit(kit, kSpawnX, kSpawnY, options);
    BossBar(kit, "The Worm");

    GameObject& backdrop = kit.Object("Backdrop", nullptr, 1000.0f, -2900.0f, 10000.0f, 5625.0f);
    SceneKit::Depth(backdrop, -50.0f);
    kit.Sprite(backdrop, "Backdrop_Cave.png");

    kit.Ground("UpperFloor", -3300.0f, 2600.0f, kUpperTop, kTiles);
    kit.Wall("UpperWallWest", -3250.0f, kUpperTop, kUpperTop + 1500.0f, 100.0f, kTiles);
    SlideWall(kit, "ShaftWall", 2850.0f, kLowerTop + 250.0f, kUpperTop + 1500.0f, kTiles);
    kit.Ground("LowerFloor", -3000.0f, 5300.0f, kLowerTop, kTiles);
    kit.Wall("LowerWallEast", 5250.0f, kLowerTop, kUpperTop + 1500.0f, 100.0f, kTiles);

    GameObject& charge = kit.Object("WormCharge", nullptr, 0.0f, -3000.0f);
    kit.Audio(charge);
    auto& run = kit.Behaviour<WormHorizontalCharge>(charge);
    run.mfChargeInterval = 2.0f;
    run.mfChargeSpeed = 4000.0f;
    run.mfShadowMoveDuration = 1.5f;
    run.mfHoleMoveOutDuration = 0.5f;
    Relay(kit, charge, 4, -1700.0f, kUpperTop);
    Relay(kit, charge, 5, 3200.0f, kLowerTop);

    ChargingWorm(kit);

    Exit(kit, 10, 4800.0f, kLowerTop + 300.0f, 300.0f, 600.0f);
}

} // namespace QuorvaneTest
