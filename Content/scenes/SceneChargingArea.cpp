// "ChargingArea": three floors of a burrow, one above the other, on which the worm
// charges across from its holes while the hero climbs down.
//
// Walk: the hero starts at (2485, -1575) (the cave's exit stores it) on floor 1,
// whose top is y = -1675, and runs right all the way (the hero runs far faster
// than it falls, so each drop has a wall without friction that catches it near
// the floor's end; it slides down the wall and runs on under it):
// - floor 1 (top -1675, x -4600..3400): the stage 1 trigger at x 2750..3050; off
//   the floor's end at x 3400 into the shaft wall at x 3600..3700 (bottom y -2900),
//   down 1700 units onto
// - floor 2 (top -3375, x -5600..5400): under the shaft wall (a gap of 475), the
//   stage 2 trigger at x 4150..4450; off the end at x 5400 into the shaft wall at
//   x 5600..5700 (bottom y -5000), down 2090 units onto
// - floor 3 (top -5465, x -5600..8000): under that wall, the stage 3 trigger at x
//   6350..6650, the exit at x 7300 (trigger 7100..7500, index 6:
//   "ChargingAreaTwo.qscene", spawn (-2153, -1863)); a wall closes the floor at
//   x 7900..8000.
// Nothing on the way needs a jump.
// The worm: each stage trigger (a child of "WormCharger") selects its track; the
// worm "Worm" then comes up from its hole and charges along the track's floor
// again and again (a new stage takes over after the current charge): track 1 on
// floor 1 from x -3400 to +x, through the spawn and the floor's end (jump it or
// take its 25 a touch; god mode survives), track 2 on floor 2 from x 1800 to -x
// and track 3 on floor 3 from x -2400 to +x, both behind the hero. Its shadow
// "WormShadow" sweeps along the floor before each charge.
#include "game/bosses/StageRelay.h"
#include "game/bosses/WormHitBox.h"
#include "game/bosses/WormHorizontalCharge.h"
#include "game/bosses/WormShadow.h"
#include "graphics/SpriteRenderer.h"
#include "physics/Convex.h"
#include "physics/RigidBody.h"
#include "Content/GameScenes.h"
#include "Content/LevelPieces.h"
#include "Content/SceneKit.h"

namespace QuorvaneTest {

using namespace Quorvane;

namespace {

constexpr float kSpawnX = 2485.0f;
constexpr float kSpawnY = -1575.0f;
constexpr const char* kTiles = "Tiles_Cave.png";
// Floor tops: each lies 175 units above its worm track (y -1852.14, -3550, -5640),
// so the charging worm breaks through the floor's surface.
constexpr float kFloor1 = kSpawnY - 100.0f;
constexpr float kFloor2 = -3375.0f;
constexpr float kFloor3 = -5465.0f;

// A shaft wall without friction: the hero running into it slides down instead
// of sticking to it.
void ShaftWall(SceneKit& kit, const char* name, float x, float bottomY, float topY) {
    GameObject& wall = kit.Wall(name, x, bottomY, topY, 100.0f, kTiles);
    if (RigidBody* body = wall.GetComponent<RigidBody>()) {
        body->SetStaticFriction(0.0f);
        body->SetKineticFriction(0.0f);
    }
}

void Floors(SceneKit& kit) {
    kit.Ground("Floor1", -4600.0f, 3400.0f, kFloor1, kTiles);
    kit.Ground("Floor2", -5600.0f, 5400.0f, kFloor2, kTiles);
    kit.Ground("Floor3", -5600.0f, 8000.0f, kFloor3, kTiles);
    kit.Wall("WallLeft1", -4550.0f, kFloor1, kFloor1 + 1500.0f, 100.0f, kTiles);
    kit.Wall("WallLeft2", -5550.0f, kFloor2, kFloor2 + 1300.0f, 100.0f, kTiles);
    kit.Wall("WallLeft3", -5550.0f, kFloor3, kFloor3 + 1800.0f, 100.0f, kTiles);
    // Each bottom is 475 units above the floor below, room to run on under it.
    ShaftWall(kit, "ShaftWall1", 3650.0f, kFloor2 + 475.0f, kFloor1 + 400.0f);
    ShaftWall(kit, "ShaftWall2", 5650.0f, kFloor3 + 465.0f, kFloor2 + 400.0f);
    kit.Wall("WallRight", 7950.0f, kFloor3, kFloor3 + 1500.0f, 100.0f, kTiles);
    GameObject& backdrop = kit.Object("Backdrop", nullptr, 1200.0f, -3500.0f, 14000.0f, 5400.0f);
    SceneKit::Depth(backdrop, -50.0f);
    kit.Sprite(backdrop, "Backdrop_Cave.png");
}

void Relays(SceneKit& kit) {
    GameObject& charger = kit.Object("WormCharger", nullptr, 0.0f, -3500.0f);
    kit.Audio(charger);
    auto& charge = kit.Behaviour<WormHorizontalCharge>(charger);
    charge.mfChargeInterval = 3.0f;
    charge.mfChargeSpeed = 1500.0f;
    charge.mfShadowMoveDuration = 2.0f;
    charge.mfHoleMoveOutDuration = 0.5f;
    struct Zone {
        const char* mpName;
        float mfX;
        float mfBottom;
        float mfTop;
        int mnStage;
    };
    const Zone zones[] = {{"StageRelay1", 2900.0f, kFloor1, kFloor1 + 400.0f, 1},
                          {"StageRelay2", 4300.0f, kFloor2, kFloor2 + 400.0f, 2},
                          {"StageRelay3", 6500.0f, kFloor3, kFloor3 + 400.0f, 3}};
    for (const Zone& z : zones) {
        GameObject& zone = kit.Object(z.mpName, &charger, z.mfX, 0.5f * (z.mfBottom + z.mfTop), 300.0f,
                                      z.mfTop - z.mfBottom);
        kit.Trigger(zone, kTriggerZoneLayer);
        auto& relay = kit.Behaviour<StageRelay>(zone);
        relay.mbOnlyOnce = true;
        relay.mnStageCall = z.mnStage;
    }
}

void Worm(SceneKit& kit) {
    // Out of sight until the first track places it at its hole.
    GameObject& worm = kit.Object("Worm", nullptr, -6500.0f, -1852.14f, 700.0f, 500.0f);
    SceneKit::Tag(worm, "Enemy");
    SceneKit::Depth(worm, 3.0f);
    SpriteOptions sprite;
    sprite.mStrShader = "Enemy Flash";
    kit.Sprite(worm, "Worm_Charge.png", sprite);
    kit.Audio(worm);
    // On only while it charges (the charge switches it).
    kit.Trigger(worm, kEnemyLayer);
    auto& hitBox = kit.Behaviour<WormHitBox>(worm);
    hitBox.mfMaxHealth = 200.0f;
    hitBox.mfCurHealth = 200.0f;
    hitBox.mfDamageOverride = 25.0f;

    GameObject& shadow = kit.Object("WormShadow", nullptr, 4000.0f, -1852.14f, 700.0f, 120.0f);
    SceneKit::Depth(shadow, 2.0f);
    kit.Audio(shadow);
    kit.Behaviour<WormShadow>(shadow);
    SpriteOptions part;
    part.mbTransparent = true;
    part.mfAlpha = 0.6f;
    GameObject& back = kit.Object("WormShadowB", &shadow, 3800.0f, -1852.14f, 400.0f, 120.0f);
    SceneKit::Depth(back, 2.0f);
    kit.Sprite(back, "Worm_Shadow.png", part);
    GameObject& front = kit.Object("WormShadowF", &shadow, 4200.0f, -1852.14f, 400.0f, 120.0f);
    SceneKit::Depth(front, 2.1f);
    kit.Sprite(front, "Worm_Shadow.png", part);
}

} // namespace

void BuildSceneChargingArea(SceneKit& kit) {
    kit.Begin("ChargingArea");
    CommonKitOptions options;
    options.mStrMusic = "BGM_Worm.wav";
    const CommonKitObjects common = CommonKit(kit, kSpawnX, kSpawnY, options);
    Floors(kit);
    Relays(kit);
    Worm(kit);
    WormBossBar(kit, *common.mpUICamera, "Zup");
    Exit(kit, 6, 7300.0f, kFloor3 + 300.0f, 400.0f, 600.0f);
}

} // namespace QuorvaneTest
