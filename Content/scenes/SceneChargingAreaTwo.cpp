// "ChargingAreaTwo": the second run from the charging worm, two floors of a cave
// deeper down: the upper one (top y -1963) walked right, the lower one (top
// y -3850) walked back left, the worm charging head-on at the hero on each. It
// runs on the tracks of its stages 4 and 5 (global coordinates, fixed by the
// charge): stage 4 at y -2315 from x 1840 leftwards over 7000 units, stage 5 at
// y -4200 from x -2200 rightwards over 7000. The worm is 1200 x 900 and runs half
// buried: its back stands about 100 units above each floor, so the hero jumps it
// or takes its 20. "WormCharge" carries the charge and its two stage relays.
// The walk:
// - upper floor (x -3300..3600): the spawn (-2153, -1863) (the exits' spawn for
//   this level); the stage 4 zone at x -1800..-1600 (fades the boss bar in; the
//   worm comes up at x 2040 and charges left); an ice pillar across the way at
//   x -1200 (500 tall: a held jump clears it, the worm's charge shatters it); a
//   bat over x -1000; a rise, top
//   -1713 (a 250 step), at x -600..400 with a goblin on it (x -500..300); a pit
//   300 deep at x 900..1800 (jump it); a ledge, top -1713, at x 2200..2800,
//   running on as the one-way balcony "Balcony" to x 3400, where the wall
//   "BalconyWall" (x 3450, foot 320 over the floor) stops the hero on it: drop
//   through (down and jump), walk on under the wall and off the floor's end at
//   x 3600 against the shaft wall (x 3950), down 1900 units onto
// - the lower floor (x -3300..4000), walked left: the stage 5 zone at
//   x 3100..3300 (the worm comes up at x -2200 and charges right); a pit at
//   x 1500..2400; a charger at x 500; a rise, top -3600, at x -1200..-400; a
//   bat over x -1800; the exit portal at x -2700 (index 10: "BossFinal.qscene").
#include <string>

#include "game/bosses/StageRelay.h"
#include "game/bosses/WormHitBox.h"
#include "game/bosses/WormHorizontalCharge.h"
#include "game/bosses/WormShadow.h"
#include "graphics/SpriteRenderer.h"
#include "Content/GameScenes.h"
#include "Content/LevelPieces.h"
#include "Content/SceneKit.h"

namespace QuorvaneTest {

using namespace Quorvane;

namespace {

constexpr float kSpawnX = -2153.0f;
constexpr float kSpawnY = -1863.0f;
constexpr float kUpperTop = kSpawnY - 100.0f;
constexpr float kLowerTop = -3850.0f;
constexpr float kRoof = kUpperTop + 1900.0f;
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

// Blocks and pits of this level's tiles (their faces without friction).
void Block(SceneKit& kit, const char* name, float x0, float x1, float floorTop, float topY) {
    SlideBlock(kit, name, x0, x1, floorTop, topY, kTiles);
}
void FloorWithPit(SceneKit& kit, const char* name, float x0, float x1, float top, float p0, float p1) {
    SlideFloorWithPit(kit, name, x0, x1, top, p0, p1, kTiles);
}

void Terrain(SceneKit& kit) {
    FloorWithPit(kit, "UpperFloor", -3300.0f, 3600.0f, kUpperTop, 900.0f, 1800.0f);
    // A held jump rises some 1400: the roof and the walls stand higher.
    kit.Ground("Roof", -3300.0f, 4000.0f, kRoof, kTiles);
    kit.Wall("UpperWallWest", -3250.0f, kUpperTop, kRoof, 100.0f, kTiles);
    Block(kit, "UpperRise", -600.0f, 400.0f, kUpperTop, kUpperTop + 250.0f);
    Block(kit, "UpperLedge", 2200.0f, 2800.0f, kUpperTop, kUpperTop + 250.0f);
    kit.Platform("Balcony", 2800.0f, 3400.0f, kUpperTop + 250.0f, kTiles);
    // Its foot is 320 over the floor: the hero (200 tall) walks under it, and
    // one standing on the balcony meets it.
    SlideWall(kit, "BalconyWall", 3450.0f, kUpperTop + 320.0f, kRoof, kTiles);
    SlideWall(kit, "ShaftWall", 3950.0f, kLowerTop, kRoof, kTiles);
    FloorWithPit(kit, "LowerFloor", -3300.0f, 4000.0f, kLowerTop, 1500.0f, 2400.0f);
    kit.Wall("LowerWallWest", -3250.0f, kLowerTop, kUpperTop - 200.0f, 100.0f, kTiles);
    Block(kit, "LowerRise", -1200.0f, -400.0f, kLowerTop, kLowerTop + 250.0f);
}

void Enemies(SceneKit& kit) {
    Bat(kit, -1000.0f, kUpperTop + 650.0f);
    Goblin(kit, -100.0f, -500.0f, 300.0f, kUpperTop + 250.0f);
    // Across the upper floor: the worm's charge shatters it and opens the way.
    IcePillarAt(kit, -1200.0f, kUpperTop, true);
    Charger(kit, 500.0f, kLowerTop);
    Bat(kit, -1800.0f, kLowerTop + 650.0f);
}

} // namespace

void BuildSceneChargingAreaTwo(SceneKit& kit) {
    kit.Begin("ChargingAreaTwo");
    CommonKitOptions options;
    options.mStrMusic = "BGM_Worm.wav";
    CommonKit(kit, kSpawnX, kSpawnY, options);
    BossBar(kit, "The Worm");

    // The backdrop reaches as far as the camera can look: the ground's extent and a
    // jump over it, half a view beyond at the level's largest zoom, and the follow's slack.
    GameObject& backdrop = kit.Object("Backdrop", nullptr, 350.0f, -2150.0f, 9900.0f, 7300.0f);
    SceneKit::Depth(backdrop, -50.0f);
    kit.Sprite(backdrop, "Backdrop_Cave.png");

    Terrain(kit);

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
    Enemies(kit);

    MarkedExit(kit, 10, -2700.0f, kLowerTop);
}

} // namespace QuorvaneTest
