// "BossFinal": the worm's lair, where the final fight is fought on three floors
// of a shaft. The hero arrives at (-2121, -1681) (the exits' spawn for this
// level) on a ledge, top y = -1781, and goes right and down: off the ledge at
// x = -1400 to the upper floor (top y = -2260), off its end at x = 800 to the
// middle floor (top y = -3600), off its end at x = 1500 to the lower floor (top
// y = -4400), which ends at the east wall (x = 1975). The hero runs fast and
// falls slowly, so each drop has a frictionless wall 150 to 250 units past the
// edge that it slides down, and whose foot it runs on under. The fight's fixed
// coordinates set the floors: the worm (800 x 600 units) charges with its centre
// on y = -2320 (stage 4) and y = -3750 (stage 1), its back 240 and 150 units
// above the upper and the middle floor, and rises upright to spit from below at
// x = -1250 (stage 2) and x = 1080 (stage 3), its mouth at y = -3985, out of the
// lower floor. Once the fight starts the camera is pinned on (-198.16, -3242.04)
// at zoom 2.3, which shows x -2406..2010 and y -4484..-2000 (the 1920 x 1080 view
// times 2.3): everything the hero reaches in the fight lies inside it, the upper
// floor low enough for the hero's head (200 tall) to stay under the top edge,
// the lower floor's top just above the bottom edge, and the east wall short of
// the right edge. The ledge above stays out of the fight: relay 0, which pins
// the camera, lies on the upper floor just past the drop.
//
// "WormController" carries the fight and its five stage relays as direct
// children: 0 on the upper floor below the ledge (starts the fight: music,
// camera), 4 further along the upper floor, 1 on the middle floor, 3 and 2 on
// the lower floor. "WormBody"
// takes the hits (its points come from the application-data sheet, as the cave
// left them). Under the upper floor hangs a vine mass over a hole in the middle
// floor above stage 2's spit spot (a force blast drops it on the worm's head,
// stunning it), and under the middle floor the icicle pack over stage 3's, which
// the burst of the vines lowers. After the worm's death the
// portal "EndWormPortal" at x = 1200 on the lower floor opens (level 11:
// "CastleFinal") and the captive "Fisherman" at x = 600 is freed from
// "FishEncasement".
//
// Walk for the replay: spawn (-2121, -1681), facing right; hold right all the
// way (about 12 s): slide down the wall at x = -1150, relay 0 (x -1050..-850)
// starts the fight; relay 4 (x -500..-300), slide down the wall at x = 1050,
// relay 1 (x 1150..1350), slide down the wall at x = 1650, relays 3 and 2
// (x 1600..1800 and 1750..1950); the east wall stops the hero at x = 1875. God
// mode passes the charges and the spit. Stage 2 raises the worm upright at
// x = -1250 out of the lower floor (its hit box about x -1400..-1100, up to
// y = -4000): walk back left to about x = -1100 and strike it with the sword,
// where it stands above the floor. The hook then ends the fight (the one-float
// "TakeDamage" to "WormBody"); after the death fade (2 s) the portal opens:
// hold RIGHT into its trigger, x 1075..1325 on the lower floor.
#include "game/bosses/StageRelay.h"
#include "game/bosses/WormFinalShowdown.h"
#include "game/bosses/WormHitBox.h"
#include "game/level/CaveVines.h"
#include "game/level/IciclePackManager.h"
#include "game/level/Icicles.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "physics/RigidBody.h"
#include "Content/GameScenes.h"
#include "Content/SceneKit.h"

namespace QuorvaneTest {

using namespace Quorvane;

namespace {

constexpr float kSpawnX = -2121.0f;
constexpr float kSpawnY = -1681.0f;
constexpr float kLedgeTop = kSpawnY - 100.0f;
constexpr float kUpperTop = -2260.0f;
constexpr float kUpperBottom = kUpperTop - 450.0f;
constexpr float kMiddleTop = -3600.0f;
constexpr float kMiddleBottom = -4050.0f;
constexpr float kLowerTop = -4400.0f;
constexpr const char* kTiles = "Tiles_Cave.png";

constexpr float kWormWidth = 800.0f;
constexpr float kWormHeight = 600.0f;

void Relay(SceneKit& kit, GameObject& controller, int stage, float x, float floorTop) {
    const std::string name = "StageRelay" + std::to_string(stage);
    GameObject& zone = kit.Object(name.c_str(), &controller, x, floorTop + 300.0f, 200.0f, 600.0f);
    kit.Trigger(zone, kTriggerZoneLayer);
    auto& relay = kit.Behaviour<StageRelay>(zone);
    relay.mbOnlyOnce = true;
    relay.mnStageCall = stage;
}

void Controller(SceneKit& kit) {
    GameObject& controller = kit.Object("WormController", nullptr, -198.16f, -3242.04f);
    // The fight's music: the fight plays it at stage 0 and raises its volume.
    kit.Audio(controller, "BGM_WormFinal.wav", false, true, 0.0f);
    auto& fight = kit.Behaviour<WormFinalShowdown>(controller);
    fight.mfChargeWaitDuration = 1.0f;
    fight.mfSpitWaitDuration = 1.5f;
    fight.mfShadowMoveTime = 1.5f;
    fight.mfChargeMoveTime = 1.2f;
    fight.mfSpitMoveTime = 1.0f;
    fight.mfPeekMoveTime = 0.6f;
    fight.mfDeathDuration = 2.0f;
    fight.mfFishermanDelay = 1.5f;
    fight.mfBloomScale = 4.0f;
    Relay(kit, controller, 0, -950.0f, kUpperTop);
    Relay(kit, controller, 4, -400.0f, kUpperTop);
    Relay(kit, controller, 1, 1250.0f, kMiddleTop);
    // Stage 3 first, so that the stage the hero ends in is 2: the spit under the
    // vines.
    Relay(kit, controller, 3, 1700.0f, kLowerTop);
    Relay(kit, controller, 2, 1850.0f, kLowerTop);
}

SpriteOptions RadialFade() {
    SpriteOptions options;
    options.mStrShader = "Radial Fade";
    options.mfSecondsPerFrame = 0.07f;
    options.mbTransparent = true;
    return options;
}

void Worm(SceneKit& kit) {
    // Waits inside the lower floor until the first state places it.
    const float x = 0.0f;
    const float y = -5300.0f;
    GameObject& worm = kit.Object("WormBody", nullptr, x, y, kWormWidth, kWormHeight);
    SceneKit::Tag(worm, "Enemy");
    // Behind the ground: it moves through the floors with its back showing.
    SceneKit::Depth(worm, -5.0f);
    kit.Sprite(worm, "Worm_Body.png", RadialFade());
    kit.Trigger(worm, kEnemyLayer);
    kit.Audio(worm);
    auto& hitBox = kit.Behaviour<WormHitBox>(worm);
    hitBox.mfMaxHealth = 200.0f;
    hitBox.mfCurHealth = 200.0f;
    hitBox.mfDamageOverride = 25.0f;
    // The burst of its death: particles and a breaking sound in each child.
    for (const char* name : {"WormBurstHead", "WormBurstTail"}) {
        GameObject& burst = kit.Object(name, &worm, x, y);
        kit.Particles(burst, {DeathPuff(), IceShatter()}, true);
        kit.Audio(burst);
    }

    // Its shadow under the floors: the body's own sprite darkened, switched on
    // only while it sweeps.
    GameObject& shadow = kit.Object("WormShadow", nullptr, 3000.0f, -3750.0f, kWormWidth, kWormHeight);
    SceneKit::Depth(shadow, -4.0f);
    SpriteOptions dark;
    dark.maSheets = {"Perm"};
    dark.mfRed = dark.mfGreen = dark.mfBlue = 0.0f;
    dark.mfAlpha = 0.5f;
    dark.mbTransparent = true;
    kit.Sprite(shadow, "Worm_Body.png", dark).SetActive(false);
    kit.Audio(shadow);

    // The stars over the stunned worm (in the hole above stage 2's spot, where
    // the vines stun it), hidden until a stun.
    GameObject& stun = kit.Object("StunIconUnique", nullptr, -1250.0f, -3450.0f, 160.0f, 160.0f);
    SceneKit::Depth(stun, 6.0f);
    SpriteOptions stars;
    stars.mbTransparent = true;
    kit.Sprite(stun, "Stun_Icon.png", stars);
    kit.Audio(stun, "SFX_Stun.wav");
}

// The vine mass under the upper floor, over the hole in the middle floor above
// stage 2's spit spot: a force blast burns its vines and drops it through the
// hole on the risen worm's head.
void HangingVines(SceneKit& kit) {
    const float x = -1250.0f;
    GameObject& group = kit.Object("Vines", nullptr, x, kUpperBottom - 60.0f, 120.0f, 120.0f);
    SpriteOptions shear;
    shear.mStrShader = "Environment Shear";
    kit.Sprite(group, "Vines.png", shear);
    kit.Sprite(kit.Object("Vines", &group, x, kUpperBottom - 60.0f, 80.0f, 120.0f), "Vines.png", shear);
    GameObject& mass = kit.Object("VineMass", &group, x, kUpperBottom - 150.0f, 160.0f, 120.0f);
    SceneKit::Tag(mass, "BlastInteractable");
    SceneKit::Tag(mass, "Interactable");
    SpriteOptions shake;
    shake.mStrShader = "Prop Shake";
    kit.Sprite(mass, "Rock.png", shake);
    RigidBody& body = kit.DynamicBody(mass, 5.0f);
    body.Set_ToggleGravity(false);
    kit.Box(mass, kGroundLayer);
    kit.Audio(mass);
    auto& vines = kit.Behaviour<CaveVines>(mass);
    vines.mfDeathDelay = 1.0f;
    vines.mfShakeDuration = 0.5f;
    vines.mfShakeIntensity = 6.0f;
    vines.mfFrequency = 10.0f;
    vines.mfDamage = 50.0f;
    vines.mfStunDuration = 3.0f;
    vines.mfPulseRate = 2.0f;
    vines.mfPulseIntensity = 1.0f;
    vines.mfBurnIntensity = 3.0f;
    GameObject& particles = kit.Object("Particles", &mass, x, kUpperBottom - 150.0f);
    kit.Particles(particles, {SlamDust(), Rubble()});
}

// Icicles under the middle floor over stage 3's spot; the vines' burst lowers
// them in two packs, which then break on the worm.
void IciclePack(SceneKit& kit) {
    const float x0 = 780.0f;
    GameObject& pack = kit.Object("IciclePack", nullptr, 1080.0f, kMiddleBottom);
    auto& manager = kit.Behaviour<IciclePackManager>(pack);
    manager.mfMoveEndDistance = -250.0f;
    manager.mfMoveDuration = 1.0f;
    for (int i = 0; i < 5; ++i) {
        const float x = x0 + 150.0f * float(i);
        const std::string name = "Icicle" + std::to_string(i + 1);
        GameObject& icicle = kit.Object(name.c_str(), &pack, x, kMiddleBottom - 80.0f, 60.0f, 160.0f);
        SpriteOptions shake;
        shake.mStrShader = "Prop Shake";
        kit.Sprite(icicle, "Icicle.png", shake);
        RigidBody& body = kit.DynamicBody(icicle, 1.0f);
        body.SetMaySleep(false);
        kit.Trigger(icicle, kGroundLayer);
        kit.Particles(icicle, {IceShards()});
        kit.Audio(icicle);
        auto& behaviour = kit.Behaviour<Icicles>(icicle);
        behaviour.mfFallScale = 1.0f;
        behaviour.mfDeathDelay = 1.0f;
        behaviour.mfShakeDuration = 0.1f;
        behaviour.mfShakeIntensity = 4.0f;
        behaviour.mfFrequency = 10.0f;
    }
}

void PortalAndCaptive(SceneKit& kit) {
    GameObject& portal = Exit(kit, 11, 1200.0f, kLowerTop + 200.0f, 250.0f, 400.0f, "EndWormPortal");
    SpriteOptions swirl;
    swirl.mbTransparent = true;
    kit.Sprite(portal, "Portal.png", swirl);
    kit.Audio(portal, "SFX_LevelExit.wav");
    SceneKit::Inactive(portal);

    const float x = 600.0f;
    GameObject& captive = kit.Object("Fisherman", nullptr, x, kLowerTop + 100.0f, 200.0f, 200.0f);
    SceneKit::Depth(captive, 2.0f);
    kit.Sprite(captive, "Fisherman.png");
    GameObject& ice = kit.Object("FishEncasement", nullptr, x, kLowerTop + 150.0f, 300.0f, 300.0f);
    SceneKit::Depth(ice, 3.0f);
    kit.Sprite(ice, "Fish_Encasement.png", RadialFade());
    // Each half of the ice flies off to its own side.
    for (const float side : {-1.0f, 1.0f}) {
        GameObject& shards =
            kit.Object(side < 0.0f ? "EncasementShardsLeft" : "EncasementShardsRight", &ice, x, kLowerTop + 150.0f);
        ParticleLook look = IceShatter();
        look.mfMinVX = side < 0.0f ? -520.0f : 80.0f;
        look.mfMaxVX = side < 0.0f ? -80.0f : 520.0f;
        kit.Particles(shards, {look}, true);
    }
}

} // namespace

void BuildSceneBossFinal(SceneKit& kit) {
    kit.Begin("BossFinal");
    CommonKit(kit, kSpawnX, kSpawnY);

    // The backdrop reaches as far as the camera can look: the ground's extent and a
    // jump over it, half a view beyond at the level's largest zoom, and the follow's slack.
    GameObject& backdrop = kit.Object("Backdrop", nullptr, -1100.0f, -2900.0f, 9200.0f, 5800.0f);
    SceneKit::Depth(backdrop, -50.0f);
    kit.Sprite(backdrop, "Backdrop_Cave.png");

    kit.Ground("Ledge", -2700.0f, -1400.0f, kLedgeTop, kTiles);
    SlideWall(kit, "LedgeWall", -1150.0f, kUpperTop + 250.0f, -1000.0f, kTiles);
    kit.Ground("UpperFloor", -4300.0f, 800.0f, kUpperTop, kTiles, kUpperTop - kUpperBottom);
    SlideWall(kit, "UpperWall", 1050.0f, kMiddleTop + 250.0f, -1000.0f, kTiles);
    // The hole over stage 2's spit spot, west of where the hero walks.
    kit.Ground("MiddleFloorWest", -3400.0f, -1450.0f, kMiddleTop, kTiles, kMiddleTop - kMiddleBottom);
    kit.Ground("MiddleFloor", -1050.0f, 1500.0f, kMiddleTop, kTiles, kMiddleTop - kMiddleBottom);
    SlideWall(kit, "MiddleWall", 1650.0f, kLowerTop + 250.0f, -1000.0f, kTiles);
    kit.Ground("LowerFloor", -4300.0f, 2200.0f, kLowerTop, kTiles, 900.0f);
    kit.Wall("WallWest", -4350.0f, kLowerTop, -1000.0f, 100.0f, kTiles);
    kit.Wall("WallEast", 1975.0f, kLowerTop, -1000.0f, 100.0f, kTiles);

    Controller(kit);
    Worm(kit);
    // After the worm: objects start in the order they were made, so the bar's own
    // start, which clears its active flag, follows the hit box's, which sends it
    // the worm's health (and with it the active flag). The first stage then fades
    // the bar in; an active bar would take that request as already met. The pinned
    // view leaves no edge free: the bar and the name lie over the upper floor's
    // rock (x -2222..170, y -2380..-2720 in the world), under the display, where
    // the hero never is; along the bottom it would hide the hero on the lower floor.
    BossBar(kit, "The Worm", nullptr, -360.0f, 340.0f);
    HangingVines(kit);
    IciclePack(kit);
    PortalAndCaptive(kit);
}

} // namespace QuorvaneTest
