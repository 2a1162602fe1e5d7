// "Cave": the first meeting with the worm, two ice goblins, a climb, then the
// worm's chase out of the cave. The cave floor's top is y = 300 (the hero spawns
// at (-500, 400), where the town's exit puts it); the ceiling hangs at y 2100;
// walls close it at x -2600 and x 12000. Left to right:
// - x -2600..1600, floor 300: the worm "Worm" rests in its hole at x -1800
//   (500 x 400, its body over y 300..700), the ice pillar at x -750 (160 x 500,
//   left of the spawn: the hero's hits only shake it and draw taunts; the worm's
//   chase runs into it and shatters it), the spawn at x -500, and the stage 1 zone
//   at x -350..-50: the controls go off, the worm slides out to x -1100 over 2 s,
//   the video "ZupIntro" plays, the worm bites the air before the pillar and
//   slides back; the controls come back and the zone "Stage2" switches on.
//   Two ice goblins patrol the floor ahead, x 300..1300 and 500..1500.
// - x 1600..3200: a ledge, top 550 (a 250 step: jump it).
// - x 3200..4200: the ledge runs on as a one-way balcony (top 550) that ends at
//   the wall "BalconyWall" (x 4250, from y 620 up): drop through the balcony (down
//   and jump) onto the floor below and walk on under the wall's foot.
// - x 4200..5400, floor 300: the stage 2 zone at x 4650..4950: the controls go off
//   for 2 s while the worm builds up at its hole, then it chases right from
//   x -1800 at 1000 units a second (the hero runs some 850: its head start
//   carries it out unless it dawdles): touching it kills the hero even in god
//   mode. Rocks start falling all over the cave.
// - x 5400..6300: a pit 300 deep (jump it; a fall costs a climb out).
// - x 6300..12000, floor 300: two icicles hang under the ceiling (y 1800) at
//   x 7280 and 7400; the worm running into their zone (x 6450..6750) drops them
//   (5 times gravity, about 1.1 s to its back, while it runs about 1100 on), and
//   they break on its back for 50 a hit. A rise, top 550, at x 8200..8700.
//   The worm stops at the rock pile "WormStopper" at x 9000 (its front at 8950).
//   Past it a high step, top 800, from x 9800 to the east wall (a held jump: 500
//   up) stops a hero flying on from the chase at its face, out of the worm's
//   reach, to watch it stop; the exit portal stands on the step at x 10500
//   (index 5: "ChargingArea.qscene", spawn (2485, -1575)).
#include <string>

#include "game/bosses/StageRelay.h"
#include "game/bosses/WormCave.h"
#include "game/level/IcicleZone.h"
#include "game/level/Icicles.h"
#include "game/level/RandomRockFall.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/VideoRenderer.h"
#include "physics/Collider.h"
#include "physics/Convex.h"
#include "Content/GameScenes.h"
#include "Content/LevelPieces.h"
#include "Content/SceneKit.h"

namespace QuorvaneTest {

using namespace Quorvane;

namespace {

constexpr float kSpawnX = -500.0f;
constexpr float kSpawnY = 400.0f;
constexpr float kGroundTop = kSpawnY - 100.0f;
constexpr const char* kTiles = "Tiles_Cave.png";
constexpr float kWormX = -1800.0f;
constexpr float kWormY = kGroundTop + 200.0f;
constexpr float kIcicleY = 1800.0f;
constexpr float kLeft = -2600.0f;
constexpr float kRight = 12000.0f;
constexpr float kCeiling = kGroundTop + 1800.0f;
constexpr float kStepTop = kGroundTop + 250.0f;

SpriteOptions PropSprite() {
    SpriteOptions options;
    options.mStrShader = "Prop Shake";
    return options;
}

// A trigger zone under the worm whose relay reports the hero's entry as a stage.
GameObject& StageZone(SceneKit& kit, const char* name, GameObject& worm, float x, int stage) {
    GameObject& zone = kit.Object(name, &worm, x, kGroundTop + 300.0f, 300.0f, 600.0f);
    kit.Trigger(zone, kTriggerZoneLayer);
    auto& relay = kit.Behaviour<StageRelay>(zone);
    relay.mbOnlyOnce = true;
    relay.mnStageCall = stage;
    return zone;
}

void MakeWorm(SceneKit& kit) {
    GameObject& worm = kit.Object("Worm", nullptr, kWormX, kWormY, 500.0f, 400.0f);
    SceneKit::Tag(worm, "Enemy");
    SceneKit::Depth(worm, 3.0f);
    SpriteOptions sprite;
    sprite.mStrShader = "Enemy Flash";
    sprite.mnStartSheet = 1; // "Rest"
    kit.Sprite(worm, "Worm_Cave.png", sprite);
    kit.Audio(worm);
    // Switched on when the chase starts: touching it then kills the hero.
    kit.Trigger(worm, kEnemyLayer).SetActive(false);
    auto& cave = kit.Behaviour<WormCave>(worm);
    cave.mfBiteTransitionDuration = 2.0f;
    cave.mfChargeTransitionDuration = 2.0f;
    cave.mfRoarOutToX = -1100.0f;
    cave.mfChaseSpeed = 1000.0f;
    cave.mfRetreatDur = 1.0f;
    cave.mfWormMaxHealth = 200.0f;

    GameObject& bite = kit.Object("BiteTrigger", &worm, kWormX + 200.0f, kWormY - 80.0f, 200.0f, 200.0f);
    kit.Trigger(bite, kEnemyLayer);
    kit.Audio(kit.Object("AudioSource1", &worm, kWormX, kWormY));
    kit.Audio(kit.Object("AudioSource2", &worm, kWormX, kWormY));
    StageZone(kit, "Stage1Zone", worm, -200.0f, 1);
    SceneKit::Inactive(StageZone(kit, "Stage2", worm, 4800.0f, 2));
}

// The introduction video, full screen on the interface layer, shown by the worm.
void MakeIntro(SceneKit& kit, GameObject& uiCamera) {
    GameObject& intro = kit.UiObject("ZupIntro", &uiCamera, 0.0f, 0.0f, 1920.0f, 1080.0f);
    SceneKit::Depth(intro, 25.0f);
    kit.Video(intro, "WormIntro.webm", false, false);
    kit.Audio(intro, "Worm_Intro.wav");
    SceneKit::Inactive(intro);
}

// Falling rocks: the controller toggles its children's emitters at random once
// the chase starts; "BlanketFall" covers the whole cave.
void MakeRockFall(SceneKit& kit) {
    GameObject& controller = kit.Object("RockFallController", nullptr, 4000.0f, 1400.0f);
    auto& rocks = kit.Behaviour<RandomRockFall>(controller);
    rocks.mfInterval = 1.5f;
    rocks.mbOn = true;
    const char* names[] = {"RockFall1", "RockFall2", "RockFall3"};
    for (int i = 0; i < 3; ++i) {
        // Unscaled: the emitter's spawn strip gives the width (400).
        GameObject& spot = kit.Object(names[i], &controller, 1000.0f + 3000.0f * float(i), 1400.0f);
        kit.Particles(spot, {RockFallDust(400, 25)});
    }
    GameObject& blanket = kit.Object("BlanketFall", nullptr, 4700.0f, 1400.0f);
    kit.Particles(blanket, {RockFallDust(14000, 200)});
}

// Icicles hanging over the chase: the worm running into their zone drops them.
// zoneX: where the worm's front meets the zone; iciclesX: the middle of the three,
// as far ahead as the worm runs while they fall.
void MakeIcicles(SceneKit& kit, float zoneX, float iciclesX) {
    GameObject& group = kit.Object("IcicleGroup", nullptr, iciclesX, kIcicleY);
    GameObject& zone = kit.Object("IcicleZone", &group, zoneX, kGroundTop + 400.0f, 300.0f, 800.0f);
    SceneKit::Tag(zone, "WormChargeInteractable");
    SceneKit::Tag(zone, "BlastInteractable");
    // No body: the box reports contacts and blocks nothing.
    kit.Box(zone, kTriggerZoneLayer);
    kit.Particles(zone, {IceShards()});
    kit.Behaviour<IcicleZone>(zone);
    for (int i = 0; i < 2; ++i) {
        const float ix = iciclesX - 60.0f + 120.0f * float(i);
        GameObject& icicle = kit.Object("Icicle", &group, ix, kIcicleY, 60.0f, 160.0f);
        SceneKit::Depth(icicle, 2.0f);
        kit.Sprite(icicle, "Icicle.png", PropSprite());
        // Held weightless by its behaviour until "Fall" gives it gravity.
        kit.DynamicBody(icicle, 5.0f);
        kit.Trigger(icicle, kGroundLayer);
        kit.Particles(icicle, {IceShards()});
        kit.Audio(icicle);
        auto& falling = kit.Behaviour<Icicles>(icicle);
        falling.mfFallScale = 5.0f;
        falling.mfDeathDelay = 1.0f;
    }
}

// A block standing on the floor from x0 to x1 with its top at topY; its two faces
// are walls without friction, so that the hero jumping up along one slides
// instead of sticking to it.
void Block(SceneKit& kit, const char* name, float x0, float x1, float topY) {
    kit.Ground(name, x0, x1, topY, kTiles, topY - kGroundTop + 100.0f);
    const std::string face = std::string(name) + "Face";
    SlideWall(kit, (face + "L").c_str(), x0 + 10.0f, kGroundTop, topY - 5.0f, kTiles, 20.0f);
    SlideWall(kit, (face + "R").c_str(), x1 - 10.0f, kGroundTop, topY - 5.0f, kTiles, 20.0f);
}

// A pit in the floor from x0 to x1, depth deep, with frictionless sides.
void Pit(SceneKit& kit, const char* name, float x0, float x1, float depth) {
    kit.Ground(name, x0, x1, kGroundTop - depth, kTiles);
    const std::string face = std::string(name) + "Side";
    SlideWall(kit, (face + "L").c_str(), x0 + 10.0f, kGroundTop - depth, kGroundTop - 5.0f, kTiles, 20.0f);
    SlideWall(kit, (face + "R").c_str(), x1 - 10.0f, kGroundTop - depth, kGroundTop - 5.0f, kTiles, 20.0f);
}

void Terrain(SceneKit& kit) {
    kit.Ground("Ground", kLeft, 5400.0f, kGroundTop, kTiles);
    Pit(kit, "Pit", 5400.0f, 6300.0f, 300.0f);
    kit.Ground("GroundEast", 6300.0f, kRight, kGroundTop, kTiles);
    kit.Wall("WallLeft", kLeft + 50.0f, kGroundTop, kCeiling, 100.0f, kTiles);
    kit.Wall("WallRight", kRight - 50.0f, kGroundTop, kCeiling, 100.0f, kTiles);
    kit.Ground("Ceiling", kLeft, kRight, kCeiling, kTiles);
    Block(kit, "Ledge", 1600.0f, 3200.0f, kStepTop);
    kit.Platform("Balcony", 3200.0f, 4200.0f, kStepTop, kTiles);
    // Its foot is 320 over the floor: the hero (200 tall) walks under it, and
    // one standing on the balcony meets it.
    SlideWall(kit, "BalconyWall", 4250.0f, kGroundTop + 320.0f, kCeiling, kTiles);
    Block(kit, "Rise", 8200.0f, 8700.0f, kStepTop);
    // A high step past the rock pile: a hero flying on after the chase meets its
    // face and stands there, out of the worm's reach, to watch it stop.
    Block(kit, "RockStep", 9800.0f, kRight - 100.0f, kGroundTop + 500.0f);
    // The backdrop reaches as far as the camera can look: the ground's extent and a
    // jump over it, half a view beyond at the level's largest zoom, and the follow's slack.
    GameObject& backdrop = kit.Object("Backdrop", nullptr, 0.5f * (kLeft + kRight), 1400.0f, kRight - kLeft + 2600.0f, 4600.0f);
    SceneKit::Depth(backdrop, -50.0f);
    kit.Sprite(backdrop, "Backdrop_Cave.png");
}

} // namespace

void BuildSceneCave(SceneKit& kit) {
    kit.Begin("Cave");
    CommonKitOptions options;
    options.mStrMusic = "BGM_Cave.wav";
    const CommonKitObjects common = CommonKit(kit, kSpawnX, kSpawnY, options);

    Terrain(kit);

    MakeWorm(kit);
    kit.Object("CinematicWaypoint1", nullptr, -1100.0f, kGroundTop + 300.0f);
    kit.Object("CinematicWaypoint2", nullptr, -1500.0f, kGroundTop + 300.0f);
    MakeIntro(kit, *common.mpUICamera);
    WormBossBar(kit, *common.mpUICamera, "Zup");
    MakeRockFall(kit);
    MakeIcicles(kit, 6600.0f, 7340.0f);
    IcePillarAt(kit, -750.0f, kGroundTop);
    Goblin(kit, 700.0f, 300.0f, 1300.0f, kGroundTop, true);
    Goblin(kit, 1100.0f, 500.0f, 1500.0f, kGroundTop, true);

    GameObject& stopper = kit.Object("WormStopper", nullptr, 9000.0f, kGroundTop + 150.0f, 100.0f, 300.0f);
    kit.Sprite(stopper, "Rock.png");
    // No body: the worm runs into it, the hero walks through it.
    kit.Box(stopper, kGroundLayer);

    MarkedExit(kit, 5, 10500.0f, kGroundTop + 500.0f);
}

} // namespace QuorvaneTest
