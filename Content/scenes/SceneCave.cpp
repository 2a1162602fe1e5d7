// "Cave": the first meeting with the worm, then the chase out of the cave.
//
// Walk: the hero starts at (-500, 400) (the town's exit stores it) on flat ground
// whose top is y = 300, and walks right to the exit at x 4200 (trigger 4000..4400,
// index 5: "ChargingArea.qscene", spawn (2485, -1575)). The cave floor runs from
// x -2600 to 4600, walled at both ends; nothing on the way needs a jump.
// The worm "Worm" waits in its hole at x -1800 (500 x 400, behind the hero).
// Stage triggers, both children of the worm (they move with it):
// - stage 1 at x -350..-50 (as the level starts): the hero's controls go off, the
//   worm slides out to x -1100 over 2 s, the video "ZupIntro" plays, the worm bites
//   the air in front of it (out of the hero's reach) and slides back; then the
//   controls come back and the zone "Stage2" switches on;
// - stage 2 at x 650..950 (x 1350..1650 while the worm is out; the hero reaches it
//   after the worm is back): the controls go off for 2 s while the worm builds up,
//   then the chase starts: the worm runs right at 300 units a second from x -1800,
//   and touching it kills the hero even in god mode, so keep running right (the
//   hero is faster). Rocks start falling all over the cave.
// The chase: at x -300, above the way, hangs a group of icicles that fall when
//   the worm runs into their zone (the hero is far ahead by then); they break on
//   the worm for 50 a hit. The worm stops at the rock pile "WormStopper" at x 3700,
//   before the exit.
// Behind the spawn (x -2350, off the way): an ice pillar that only an enemy breaks.
#include "game/bosses/StageRelay.h"
#include "game/bosses/WormCave.h"
#include "game/level/IcePillar.h"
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
    cave.mfChaseSpeed = 300.0f;
    cave.mfRetreatDur = 1.0f;
    cave.mfWormMaxHealth = 200.0f;

    GameObject& bite = kit.Object("BiteTrigger", &worm, kWormX + 200.0f, kWormY - 80.0f, 200.0f, 200.0f);
    kit.Trigger(bite, kEnemyLayer);
    kit.Audio(kit.Object("AudioSource1", &worm, kWormX, kWormY));
    kit.Audio(kit.Object("AudioSource2", &worm, kWormX, kWormY));
    StageZone(kit, "Stage1Zone", worm, -200.0f, 1);
    SceneKit::Inactive(StageZone(kit, "Stage2", worm, 800.0f, 2));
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
    GameObject& controller = kit.Object("RockFallController", nullptr, 1000.0f, 1400.0f);
    auto& rocks = kit.Behaviour<RandomRockFall>(controller);
    rocks.mfInterval = 1.5f;
    rocks.mbOn = true;
    const char* names[] = {"RockFall1", "RockFall2", "RockFall3"};
    for (int i = 0; i < 3; ++i) {
        // Unscaled: the emitter's spawn strip gives the width (400).
        GameObject& spot = kit.Object(names[i], &controller, -500.0f + 1500.0f * float(i), 1400.0f);
        kit.Particles(spot, {RockFallDust(400, 25)});
    }
    GameObject& blanket = kit.Object("BlanketFall", nullptr, 1000.0f, 1400.0f);
    kit.Particles(blanket, {RockFallDust(7000, 160)});
}

// Icicles hanging over the chase: the worm running into their zone drops them.
void MakeIcicles(SceneKit& kit, float x) {
    GameObject& group = kit.Object("IcicleGroup", nullptr, x, 1100.0f);
    GameObject& zone = kit.Object("IcicleZone", &group, x, kGroundTop + 400.0f, 300.0f, 800.0f);
    SceneKit::Tag(zone, "WormChargeInteractable");
    SceneKit::Tag(zone, "BlastInteractable");
    // No body: the box reports contacts and blocks nothing.
    kit.Box(zone, kTriggerZoneLayer);
    kit.Particles(zone, {IceShards()});
    kit.Behaviour<IcicleZone>(zone);
    for (int i = 0; i < 3; ++i) {
        const float ix = x - 120.0f + 120.0f * float(i);
        GameObject& icicle = kit.Object("Icicle", &group, ix, 1100.0f, 60.0f, 160.0f);
        SceneKit::Depth(icicle, 2.0f);
        kit.Sprite(icicle, "Icicle.png", PropSprite());
        // Held weightless by its behaviour until "Fall" gives it gravity.
        kit.DynamicBody(icicle, 5.0f);
        kit.Trigger(icicle, kGroundLayer);
        kit.Particles(icicle, {IceShards()});
        kit.Audio(icicle);
        auto& falling = kit.Behaviour<Icicles>(icicle);
        falling.mfFallScale = 1.0f;
        falling.mfDeathDelay = 1.0f;
    }
}

void MakeIcePillar(SceneKit& kit, float x) {
    GameObject& pillar = kit.Object("IcePillar", nullptr, x, kGroundTop + 250.0f, 160.0f, 500.0f);
    // The hero's hits reach it by the tag.
    SceneKit::Tag(pillar, "Interactable");
    SceneKit::Depth(pillar, 1.0f);
    kit.Sprite(pillar, "Ice_Pillar.png", PropSprite());
    kit.Box(pillar, kGroundLayer);
    kit.StaticBody(pillar);
    kit.Audio(pillar);
    auto& ice = kit.Behaviour<IcePillar>(pillar);
    ice.mfDeathDelay = 1.0f;
    ice.mfShakeDuration = 0.2f;
    ice.mfShakeIntensity = 5.0f;
    ice.mfFrequency = 10.0f;
    GameObject& shatter = kit.Object("IceShatter", &pillar, x, kGroundTop + 250.0f);
    kit.Particles(shatter, {IceShatter()}, true);
}

} // namespace

void BuildSceneCave(SceneKit& kit) {
    kit.Begin("Cave");
    CommonKitOptions options;
    options.mStrMusic = "BGM_Cave.wav";
    const CommonKitObjects common = CommonKit(kit, kSpawnX, kSpawnY, options);

    kit.Ground("Ground", -2600.0f, 4600.0f, kGroundTop, kTiles);
    kit.Wall("WallLeft", -2550.0f, kGroundTop, kGroundTop + 1600.0f, 100.0f, kTiles);
    kit.Wall("WallRight", 4550.0f, kGroundTop, kGroundTop + 1600.0f, 100.0f, kTiles);
    kit.Ground("Ceiling", -2600.0f, 4600.0f, kGroundTop + 1800.0f, kTiles);
    GameObject& backdrop = kit.Object("Backdrop", nullptr, 1000.0f, 900.0f, 7200.0f, 2000.0f);
    SceneKit::Depth(backdrop, -50.0f);
    kit.Sprite(backdrop, "Backdrop_Cave.png");

    MakeWorm(kit);
    kit.Object("CinematicWaypoint1", nullptr, -1100.0f, kGroundTop + 300.0f);
    kit.Object("CinematicWaypoint2", nullptr, -1500.0f, kGroundTop + 300.0f);
    MakeIntro(kit, *common.mpUICamera);
    WormBossBar(kit, *common.mpUICamera, "Zup");
    MakeRockFall(kit);
    MakeIcicles(kit, -300.0f);
    MakeIcePillar(kit, -2350.0f);

    GameObject& stopper = kit.Object("WormStopper", nullptr, 3700.0f, kGroundTop + 150.0f, 100.0f, 300.0f);
    kit.Sprite(stopper, "Rock.png");
    // No body: the worm runs into it, the hero walks through it.
    kit.Box(stopper, kGroundLayer);

    Exit(kit, 5, 4200.0f, kGroundTop + 300.0f, 400.0f, 600.0f);
}

} // namespace QuorvaneTest
