// "ChargingArea": three floors of a burrow, one above the other, walked in turn
// (left, right, left) while the worm charges across each from its hole, head-on
// at the hero. Floor tops: 1 at y -1675, 2 at -3375, 3 at -5465 (each 175 above
// the worm's track, so that its back shows 75 above the floor: jump it, or take
// its 25 a touch). Each drop ends against a wall without friction that the hero
// slides down. The walk:
// - floor 1 (x -3800..3400), walked left from the spawn (2485, -1575) (the cave's
//   exit puts it there): the stage 1 zone at x 1650..1950 (the worm comes up at
//   x -3400 and charges right along floor 1); a rise, top -1425 (a 250 step), at
//   x 400..1200 with a bat over it; a pit 300 deep at x -900..0 (jump it); a
//   charger at x -2400; off the floor's end at x -3800 against "ShaftWall1"
//   (x -4150) and down 1700 units onto
// - floor 2 (x -4200..4600), walked right: the stage 2 zone at x -3450..-3150
//   (the worm comes up at x 1800 and charges left); an ice pillar across the way
//   at x -2600 (500 tall: a held jump clears it, the worm's charge shatters it);
//   a ledge, top -3125, at
//   x -2000..-800, running on as the one-way balcony "Balcony2" to x 400, where
//   the wall "BalconyWall2" (x 450, foot 320 over the floor) stops the hero on
//   it: drop through (down and jump) and walk on under the wall; two goblins at
//   x 1200..2400; a pit at x 2800..3700; off the end at x 4600 against
//   "ShaftWall2" (x 4950) and down 2090 units onto
// - floor 3 (x -5600..5000), walked left: the stage 3 zone at x 4050..4350 (the
//   worm comes up at x -2400 and charges right); a rise, top -5215, at
//   x 1600..2600; a charger at x 600; a pit at x -1400..-500; a bat at x -2800;
//   the exit portal at x -4600 (index 6: "ChargingAreaTwo.qscene", spawn
//   (-2153, -1863)).
#include <string>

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
constexpr float kRoof = kFloor1 + 1900.0f;

// Blocks and pits of this level's tiles (their faces without friction).
void Block(SceneKit& kit, const char* name, float x0, float x1, float floorTop, float topY) {
    SlideBlock(kit, name, x0, x1, floorTop, topY, kTiles);
}
void FloorWithPit(SceneKit& kit, const char* name, float x0, float x1, float top, float p0, float p1) {
    SlideFloorWithPit(kit, name, x0, x1, top, p0, p1, kTiles);
}

void Floors(SceneKit& kit) {
    FloorWithPit(kit, "Floor1", -3800.0f, 3400.0f, kFloor1, -900.0f, 0.0f);
    // A held jump rises some 1400: the roof and the walls stand higher.
    kit.Ground("Roof", -4200.0f, 5000.0f, kRoof, kTiles);
    kit.Wall("WallRight1", 3350.0f, kFloor1, kRoof, 100.0f, kTiles);
    Block(kit, "Rise1", 400.0f, 1200.0f, kFloor1, kFloor1 + 250.0f);
    SlideWall(kit, "ShaftWall1", -4150.0f, kFloor2, kRoof, kTiles);

    FloorWithPit(kit, "Floor2", -4200.0f, 4600.0f, kFloor2, 2800.0f, 3700.0f);
    Block(kit, "Ledge2", -2000.0f, -800.0f, kFloor2, kFloor2 + 250.0f);
    kit.Platform("Balcony2", -800.0f, 400.0f, kFloor2 + 250.0f, kTiles);
    // Its foot is 320 over the floor: the hero (200 tall) walks under it, and
    // one standing on the balcony meets it.
    SlideWall(kit, "BalconyWall2", 450.0f, kFloor2 + 320.0f, kFloor1 - 200.0f, kTiles);
    SlideWall(kit, "ShaftWall2", 4950.0f, kFloor3, kRoof, kTiles);

    FloorWithPit(kit, "Floor3", -5600.0f, 5000.0f, kFloor3, -1400.0f, -500.0f);
    Block(kit, "Rise3", 1600.0f, 2600.0f, kFloor3, kFloor3 + 250.0f);
    kit.Wall("WallLeft3", -5550.0f, kFloor3, kFloor2 - 200.0f, 100.0f, kTiles);

    // The backdrop reaches as far as the camera can look: the ground's extent and a
    // jump over it, half a view beyond at the level's largest zoom, and the follow's slack.
    GameObject& backdrop = kit.Object("Backdrop", nullptr, -300.0f, -2450.0f, 13200.0f, 8500.0f);
    SceneKit::Depth(backdrop, -50.0f);
    kit.Sprite(backdrop, "Backdrop_Cave.png");
}

void Enemies(SceneKit& kit) {
    Bat(kit, 800.0f, kFloor1 + 650.0f);
    Charger(kit, -2400.0f, kFloor1);
    // Across floor 2: the worm's charge shatters it and opens the way.
    IcePillarAt(kit, -2600.0f, kFloor2, true);
    Goblin(kit, 1500.0f, 1200.0f, 2400.0f, kFloor2);
    Goblin(kit, 2100.0f, 1200.0f, 2400.0f, kFloor2);
    Charger(kit, 600.0f, kFloor3);
    Bat(kit, -2800.0f, kFloor3 + 400.0f);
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
    const Zone zones[] = {{"StageRelay1", 1800.0f, kFloor1, kFloor1 + 400.0f, 1},
                          {"StageRelay2", -3300.0f, kFloor2, kFloor2 + 400.0f, 2},
                          {"StageRelay3", 4200.0f, kFloor3, kFloor3 + 400.0f, 3}};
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
    options.mbFaceRight = false;
    const CommonKitObjects common = CommonKit(kit, kSpawnX, kSpawnY, options);
    Floors(kit);
    Relays(kit);
    Worm(kit);
    Enemies(kit);
    WormBossBar(kit, *common.mpUICamera, "Zup");
    MarkedExit(kit, 6, -4600.0f, kFloor3);
}

} // namespace QuorvaneTest
