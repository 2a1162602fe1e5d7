// "BossBattle": the Salamander's tower, walked to the WEST (to the left). The hero
// arrives at (20700, 2211) (the exits' spawn for this level) on the battlements
// (x 19000..21600, top y = 2111; the east wall at x = 21550).
//
// Right to left, the way the hero goes:
// - The shaft, three drops down to the hall: off the battlements at x = 19000 the
//   running hero meets the frictionless wall at x = 18750 and slides down it to
//   the upper ledge (x 17600..19000, top 1740); off that at x = 17600 to the wall
//   at x = 17350 and the lower ledge (x 16200..17600, top 1370), where a bat hangs
//   at (16900, 1820); off that at x = 16200 to the wall at x = 15950 and the hall
//   floor (x 10800..19000, top 1000). Each wall's foot is 250 above the floor
//   below, and the hero runs on under it.
// - The rune wall "SwitchWall" at x = 15130 (x 15030..15230, 1000 tall) blocks the
//   hall; the rune switch on its east face (x = 15200, y = 1100) breaks at any hit
//   and opens it: the wall holds the hero's controls and the camera on
//   (15130, 1200) for 3 s, then sinks 10 units a frame to below -500 (about 7 s in
//   all). The carved rune "Switch1" at (15400, 1700) lights up.
// - The arena between the barriers "BossBarrier_right" (x = 14700, the entrance)
//   and "BossBarrier_left" (x = 11600), with a flat, empty floor (top 1000) for the
//   Salamander's walk, slash and fire breath and room for the hero to dodge; the
//   barriers are the only colliders its wall ray (550 units on the enemies' ray
//   layer) can meet there. "Camera Zoom" pins the camera on the arena while the
//   hero is inside (and gives the barriers their layer); the introduction's
//   trigger (x 12190..14110, on the trigger-zone layer) starts the roar, 1.5 s
//   later the video "SalamanderIntro" (2.5 s, the hero hidden, the entrance
//   closed), then the boss bar and the fight. The Salamander waits at x = 12300;
//   its death loads "Ending". The west wall at x = 10850.
//
// Walk for the replay: spawn (20700, 2211), facing left; hold LEFT down the shaft
// (beating the bat on the lower ledge) until the rune wall stops the hero at
// x = 15280 on the hall floor; release, attack once: the hit reaches the switch.
// After the wall has sunk, hold LEFT through the entrance into the introduction's
// trigger; after the video, fight the Salamander with the hero's attacks.
#include "behaviours/AiController.h"
#include "behaviours/Blackboard.h"
#include "game/bosses/BossAI.h"
#include "game/bosses/BossIntro.h"
#include "game/enemies/PrimativeEnemy.h"
#include "game/level/RuneAnim.h"
#include "game/level/RuneSwitch.h"
#include "game/level/RuneWall.h"
#include "game/player/CameraZoomPoint.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/VideoRenderer.h"
#include "objects/AudioSource.h"
#include "physics/Convex.h"
#include "physics/RigidBody.h"
#include "Content/GameScenes.h"
#include "Content/LevelPieces.h"
#include "Content/SceneKit.h"

namespace QuorvaneTest {

using namespace Quorvane;

namespace {

constexpr float kSpawnX = 20700.0f;
constexpr float kSpawnY = 2211.0f;
constexpr float kBattlementsTop = kSpawnY - 100.0f;
constexpr float kHallTop = 1000.0f;
// The shaft's two ledges between the battlements and the hall.
constexpr float kUpperLedgeTop = 1740.0f;
constexpr float kLowerLedgeTop = 1370.0f;
constexpr const char* kTiles = "Tiles_Castle.png";

// The arena between its barriers, and the point the camera is pinned to.
constexpr float kArenaLeft = 11600.0f;
constexpr float kArenaRight = 14700.0f;
constexpr float kArenaCentreX = 13150.0f;
constexpr float kArenaCentreY = 1540.0f;

// The Salamander: 600 x 450 units, standing on the hall floor.
constexpr float kBossX = 12300.0f;
constexpr float kBossWidth = 600.0f;
constexpr float kBossHeight = 450.0f;
// The hero's sword hits for 6 (its skills for 30 to 40): a hero that never lets go
// of the boss, god mode on, takes about 16 points a second off it, so 600 last it
// about 40 s; a player who also dodges the slash and the fire needs a minute or
// two. (1000 kept such a player at it for three minutes or more.)
constexpr float kBossHealth = 600.0f;
constexpr float kBossDamage = 20.0f;
constexpr float kBossKnockback = 30.0f;

void RunePuzzle(SceneKit& kit) {
    // The switch stone on the wall's east face, within reach of a hero stopped by
    // the wall: the hero's hits reach it through the tag; any force breaks it (the
    // threshold is below every hit's force).
    GameObject& stone = kit.Object("RuneSwitch", nullptr, 15200.0f, kHallTop + 100.0f, 100.0f, 120.0f);
    SceneKit::Tag(stone, "Interactable");
    SpriteOptions shake;
    shake.mStrShader = "Prop Shake";
    shake.maSheets = {"Idle"};
    kit.Sprite(stone, "Rune_Switch.png", shake);
    kit.Trigger(stone);
    auto& rune = kit.Behaviour<RuneSwitch>(stone);
    rune.mfBreakThreshhold = -1.0f;
    rune.mfShakeDuration = 0.3f;
    rune.mfShakeIntensity = 6.0f;
    rune.mfFrequency = 10.0f;
    GameObject& rubble = kit.Object("SwitchRockParticle", &stone, 15200.0f, kHallTop + 100.0f);
    kit.Particles(rubble, {Rubble(), ImpactSparks()});
    SceneKit::Inactive(rubble);
    // Over the stone, the key that breaks it: the attack key (its carved cross
    // reads as "X", which is a skill key). The switch hides it when it breaks.
    GameObject& prompt = kit.Object("RunePrompt", &stone, 15200.0f, kHallTop + 290.0f, 192.0f, 128.0f);
    SceneKit::Depth(prompt, 4.0f);
    kit.Sprite(prompt, "Rune_Prompt.png");

    // The wall across the hall, 1000 units tall; it sinks out of the way once the
    // switch breaks.
    GameObject& wall = kit.Object("SwitchWall", nullptr, 15130.0f, kHallTop + 500.0f, 200.0f, 1000.0f);
    SceneKit::Depth(wall, -1.0f);
    SpriteOptions still;
    still.maSheets = {"Idle", "Dissolve"};
    kit.Sprite(wall, "Rune_Wall.png", still);
    kit.StaticBody(wall);
    kit.Box(wall, kGroundLayer);
    kit.Behaviour<RuneWall>(wall).mfDelay = 3.0f;

    // The rune carved beside the wall lights up when the switch breaks.
    GameObject& carving = kit.Object("Switch1", nullptr, 15400.0f, kHallTop + 700.0f, 160.0f, 160.0f);
    SpriteOptions glow;
    glow.maSheets = {"Idle", "Activated"};
    kit.Sprite(carving, "Rune_Switch.png", glow);
    kit.Behaviour<RuneAnim>(carving);
}

// A barrier with no collision layer lets everything through; the zoom point
// gives it one while the hero is inside the arena, and the introduction makes
// the entrance solid when the video starts.
void Barrier(SceneKit& kit, const char* name, float x) {
    GameObject& barrier = kit.Object(name, nullptr, x, kHallTop + 700.0f, 100.0f, 1400.0f);
    kit.StaticBody(barrier);
    kit.Box(barrier, kColLayerNone);
}

void ArenaEntrance(SceneKit& kit) {
    Barrier(kit, "BossBarrier_left", kArenaLeft);
    Barrier(kit, "BossBarrier_right", kArenaRight);

    GameObject& zoom = kit.Object("Camera Zoom", nullptr, kArenaCentreX, kHallTop + 700.0f,
                                  kArenaRight - kArenaLeft - 200.0f, 1400.0f);
    kit.Trigger(zoom, kTriggerZoneLayer);
    auto& point = kit.Behaviour<CameraZoomPoint>(zoom);
    point.xPos = kArenaCentreX;
    point.yPos = kArenaCentreY;
    point.zoomAmount = 1.6f;

    // The introduction: its trigger is the quad the video is shown on, a screen's
    // size around the arena's centre.
    GameObject& intro = kit.Object("BossIntro", nullptr, kArenaCentreX, kArenaCentreY, 1920.0f, 1080.0f);
    SceneKit::Depth(intro, 40.0f);
    kit.Trigger(intro, kTriggerZoneLayer);
    kit.Audio(intro, "BossIntro_Sting.wav");
    // The plain quad the video draws on: the introduction hides and shows it.
    kit.Quad(intro);
    kit.Video(intro, "SalamanderIntro.webm", false, false);
    kit.Behaviour<BossIntro>(intro).timerSet = 1.5f;
}

GameObject& SpriteSet(SceneKit& kit, GameObject& boss, const char* name, const char* texture, bool shown) {
    GameObject& set = kit.Object(name, &boss, kBossX, kHallTop + kBossHeight * 0.5f, kBossWidth, kBossHeight);
    SpriteOptions options;
    options.mStrShader = "Enemy Flash";
    options.mfSecondsPerFrame = 0.028f;
    kit.Sprite(set, texture, options);
    if (!shown) SceneKit::Inactive(set);
    return set;
}

void Salamander(SceneKit& kit) {
    const float y = kHallTop + kBossHeight * 0.5f;
    GameObject& boss = kit.Object("Salamander", nullptr, kBossX, y, kBossWidth, kBossHeight);
    SceneKit::Tag(boss, "Enemy");
    SceneKit::Tag(boss, "Tag_13");
    SceneKit::Depth(boss, 4.0f);
    // Alert while the hero is anywhere in the arena.
    AiController& controller = kit.Attach<AiController>(boss);
    NeuralTree::Blackboard& board = *controller.GetBlackboard();
    board.SetFloat(OString("Alert Range"), 3000.0f);
    // The scene file keeps behaviours class by class, and BossAI's class comes
    // before PrimativeEnemy's, so BossAI's Init runs first: the health's values,
    // which it reads there, are saved in the Blackboard as the health writes them.
    board.SetFloat(OString("AttackDamage"), kBossDamage);
    board.SetFloat(OString("AttackKnockback"), kBossKnockback);
    board.SetFloat(OString("MaxHealth"), kBossHealth);
    board.SetFloat(OString("Health"), kBossHealth);
    // Heavy: the hero's force blast nudges it (its own pushes are multiples of its mass).
    RigidBody& body = kit.DynamicBody(boss, 500.0f);
    body.SetMaySleep(false);
    // Its box stands on the hall floor and stops at the walls and the closed
    // barriers on the enemies' ground layer, which the hero passes through; its
    // circle on the enemy layer is the trigger of its contact damage and of the
    // hero's hits.
    kit.Box(boss, kEnemyGroundLayer);
    kit.CircleCollider(boss, 0.35f, kEnemyLayer, true);
    kit.Audio(boss);
    auto& health = kit.Behaviour<PrimativeEnemy>(boss);
    health.mfMaximumHealth = kBossHealth;
    health.mfAttackDamage = kBossDamage;
    health.mfAttackKnockback = kBossKnockback;
    auto& ai = kit.Behaviour<BossAI>(boss);
    ai.LaunchPosX = 600.0f;
    ai.LaunchPosY = 900.0f;

    SpriteSet(kit, boss, "S_Walk", "Salamander_Walk.png", true);
    SpriteSet(kit, boss, "S_Slash", "Salamander_Slash.png", false);
    SpriteSet(kit, boss, "S_Fire", "Salamander_Fire.png", false);
    // The reach of the slash in front of the snout, and the flame's spawn point,
    // placed for the sprite's own facing (+x); the first fixed step mirrors the
    // boss, children and all, to face west, where its roar throws it.
    GameObject& slash = kit.Object("Slash_Hitbox", &boss, kBossX + 330.0f, y, 300.0f, 300.0f);
    kit.Trigger(slash, kEnemyLayer);
    GameObject& fire = kit.Object("Fire_Hitbox", &boss, kBossX + 400.0f, y, 400.0f, 200.0f);
    kit.Trigger(fire, kEnemyLayer);
    GameObject& sphere = kit.Object("DefenceSphere", &boss, kBossX, y, kBossWidth, kBossWidth);
    kit.CircleCollider(sphere, 0.5f, kEnemyLayer, true);
    GameObject& explosion = kit.Object("ExplosionVfx", &boss, kBossX, y);
    // The flame burst, then the sparks that the death stops after two seconds.
    kit.Particles(explosion, {FlameBurst(), FlameSparks()});
    SceneKit::Inactive(explosion);
}

} // namespace

void BuildSceneBossBattle(SceneKit& kit) {
    kit.Begin("BossBattle");
    CommonKitOptions options;
    options.mbFaceRight = false;
    options.mStrMusic = "BGM_Boss.wav";
    CommonKit(kit, kSpawnX, kSpawnY, options);
    BossBar(kit, "Salamander", "Keeper of the Tower");

    // The backdrop reaches as far as the camera can look: the ground's extent and a
    // jump over it, half a view beyond at the level's largest zoom, and the follow's slack.
    GameObject& backdrop = kit.Object("Backdrop", nullptr, 16200.0f, 1800.0f, 14600.0f, 6750.0f);
    SceneKit::Depth(backdrop, -50.0f);
    kit.Sprite(backdrop, "Backdrop_Castle.png");

    kit.Ground("Battlements", 19000.0f, 21600.0f, kBattlementsTop, kTiles);
    kit.Wall("WallEast", 21550.0f, kBattlementsTop, kBattlementsTop + 1500.0f, 100.0f, kTiles);
    // The shaft, down in three drops to the west: each ledge's edge has a wall
    // without friction 250 units beyond it, which the running hero meets and
    // slides down to the ledge below, walking on under its foot.
    SlideWall(kit, "ShaftWall", 18750.0f, kUpperLedgeTop + 250.0f, kBattlementsTop + 1500.0f, kTiles);
    kit.Ground("UpperLedge", 17600.0f, 19000.0f, kUpperLedgeTop, kTiles);
    SlideWall(kit, "UpperLedgeWall", 17350.0f, kLowerLedgeTop + 250.0f, kUpperLedgeTop + 1200.0f, kTiles);
    kit.Ground("LowerLedge", 16200.0f, 17600.0f, kLowerLedgeTop, kTiles);
    SlideWall(kit, "LowerLedgeWall", 15950.0f, kHallTop + 250.0f, kLowerLedgeTop + 1200.0f, kTiles);
    kit.Ground("HallFloor", 10800.0f, 19000.0f, kHallTop, kTiles);
    // A bat in the shaft over the lower ledge.
    Bat(kit, 16900.0f, kLowerLedgeTop + 450.0f);
    kit.Wall("WallWest", 10850.0f, kHallTop, kHallTop + 2500.0f, 100.0f, kTiles);

    RunePuzzle(kit);
    ArenaEntrance(kit);
    Salamander(kit);
}

} // namespace QuorvaneTest
