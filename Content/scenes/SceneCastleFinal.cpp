// "CastleFinal": the castle's outer hall, walked to the right from the worm's portal
// to the Salamander's tower. The hero arrives at (0, -66.37) (the exits' spawn for
// this level) on the hall floor, whose top is F = -166.37; the exit at x = 8300
// loads "BossBattle" (level 8). The hero runs about 2500 units a second, jumps
// about 600 high and stays in the air over 3 s, so every step face is a wall
// without friction (it slides down it, never sticks) and every climb is well
// under the jump.
//
// Left to right:
// - x -1700..1400, the hall floor (top F). The west wall at x = -1650; behind the
//   spawn, at x = -1000, an ice pillar that only an enemy can shatter (the hero's
//   hits make it shake and taunt). A speech bubble at x = 600 (the attack key), a
//   goblin patrolling x 900..1300 on the floor.
// - x 1400..4000, the terrace (top F + 250; its face at x = 1400 needs the jump):
//   the ice encasing at x = 2000 (a trigger block the hero walks through; hits
//   crack it), the checkpoint at x = 2800 (holds the hero and the camera for 1 s),
//   a second goblin patrolling x 3200..3800.
// - x 4000..4400, a pit (floor F): the rampart beyond it stands 150 higher than
//   the terrace, so the hero jumps the gap; one fallen in jumps out (400 up).
// - x 4400..5400, the rampart (top F + 400), a bat hanging at (4900, F + 850)
//   that dives at the hero on it.
// - x 5400..6600, the gallery: a one-way platform at the rampart's height over
//   the hall floor (top F), ending at the gallery wall (x = 6650, from F + 260
//   up). The hero drops through the gallery (down and jump) to the floor, where a
//   charger waits at x = 6300 with the room under the gallery to charge, and walks
//   on under the wall's foot.
// - x 6600..7800, the hall floor: a goblin patrolling x 7000..7600.
// - x 7800..8850, the dais (top F + 200, its face needs the jump) with the marked
//   exit at x = 8300 (trigger x 8100..8500); the east wall at x = 8800.
//
// Walk for the replay: spawn (0, -66.37) facing right; hold right, beat the
// goblins, jump onto the terrace at its face, jump the pit onto the rampart, beat
// the bat, drop through the gallery, beat the charger, jump onto the dais into
// the exit.
#include "behaviours/AiController.h"
#include "game/enemies/BatAI.h"
#include "game/enemies/PrimativeEnemy.h"
#include "game/interface/SpeechBubbleTrigger.h"
#include "game/level/CheckPoint.h"
#include "game/level/IceEncasing.h"
#include "game/level/IcePillar.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "physics/RigidBody.h"
#include "Content/GameScenes.h"
#include "Content/LevelPieces.h"
#include "Content/SceneKit.h"

namespace QuorvaneTest {

using namespace Quorvane;

namespace {

constexpr float kSpawnX = 0.0f;
constexpr float kSpawnY = -66.37f;
constexpr float kFloorTop = kSpawnY - 100.0f;
constexpr const char* kTiles = "Tiles_Castle.png";
// The climbs above the hall floor, each well under the hero's 600-unit jump.
constexpr float kTerraceRise = 250.0f;
constexpr float kRampartRise = 400.0f;
constexpr float kDaisRise = 200.0f;

SpriteOptions Shaking() {
    SpriteOptions options;
    options.mStrShader = "Prop Shake";
    return options;
}

SpriteOptions Hidden(const std::vector<std::string>& sheets = {}) {
    SpriteOptions options;
    options.maSheets = sheets;
    options.mfAlpha = 0.0f;
    options.mbTransparent = true;
    return options;
}

// Only an enemy running into it breaks it, so it stands where the hero does not
// need to pass: a solid block on the floor.
void IcePillarBehindTheSpawn(SceneKit& kit) {
    GameObject& pillar = kit.Object("IcePillar", nullptr, -1000.0f, kFloorTop + 240.0f, 160.0f, 480.0f);
    SceneKit::Tag(pillar, "Interactable");
    kit.Sprite(pillar, "Ice_Pillar.png", Shaking());
    kit.StaticBody(pillar);
    kit.Box(pillar, kGroundLayer);
    kit.Audio(pillar);
    auto& behaviour = kit.Behaviour<IcePillar>(pillar);
    behaviour.mfDeathDelay = 1.0f;
    behaviour.mfShakeDuration = 0.3f;
    behaviour.mfShakeIntensity = 8.0f;
    behaviour.mfFrequency = 10.0f;
    // The shatter's particles: the pillar's first child.
    GameObject& burst = kit.Object("IcePillarShatter", &pillar, -1000.0f, kFloorTop + 240.0f);
    kit.Particles(burst, {IceShatter()}, true);
}

void HintBubble(SceneKit& kit, float x) {
    // Low enough that the hero walking under it enters its trigger.
    GameObject& bubble = kit.Object("SpeechBubble", nullptr, x, kFloorTop + 260.0f, 360.0f, 240.0f);
    SceneKit::Depth(bubble, 8.0f);
    kit.Trigger(bubble, kTriggerZoneLayer);
    kit.Sprite(bubble, "Settings_Panel.png", Hidden());
    kit.Behaviour<SpeechBubbleTrigger>(bubble).mfDuration = 1.0f;
    // The content: the attack key, a hint for the ice ahead.
    GameObject& content = kit.Object("SpeechBubbleContent", &bubble, x, kFloorTop + 260.0f, 96.0f, 96.0f);
    SceneKit::Depth(content, 9.0f);
    kit.Sprite(content, "Tutorial_Icons.png", Hidden({"Attack"}));
}

void IceBlock(SceneKit& kit, float x, float groundTop) {
    GameObject& ice = kit.Object("IceEncasing", nullptr, x, groundTop + 110.0f, 220.0f, 220.0f);
    SceneKit::Tag(ice, "Interactable");
    // The four stages: intact, cracked twice, broken.
    kit.Sprite(ice, "Ice_Encasing.png", Shaking());
    kit.Trigger(ice);
    kit.Audio(ice);
    kit.Behaviour<IceEncasing>(ice);
}

void HallCheckpoint(SceneKit& kit, float x, float groundTop) {
    const float y = groundTop + 160.0f;
    GameObject& point = kit.Object("CheckPoint", nullptr, x, y, 120.0f, 320.0f);
    kit.Sprite(point, "Checkpoint.png");
    kit.Trigger(point, kTriggerZoneLayer);
    auto& behaviour = kit.Behaviour<CheckPoint>(point);
    behaviour.mfDuration = 1.0f;
    behaviour.mfIntervals = 1.0f;
    SpriteOptions ring;
    ring.mStrShader = "Checkpoint Ring";
    ring.mbTransparent = true;
    kit.Sprite(kit.Object("Ring_Glow", &point, x, y + 220.0f, 160.0f, 160.0f), "Ring.png", ring);
    kit.Particles(kit.Object("Particles", &point, x, y), {CheckpointGlow()});
    SpriteOptions red = Hidden();
    red.mfGreen = 0.3f;
    red.mfBlue = 0.3f;
    kit.Sprite(kit.Object("GlyphRed", &point, x - 40.0f, y + 60.0f, 64.0f, 64.0f), "Glow.png", red);
    SpriteOptions blue = Hidden();
    blue.mfRed = 0.3f;
    blue.mfGreen = 0.5f;
    kit.Sprite(kit.Object("GlyphBlue", &point, x + 40.0f, y + 60.0f, 64.0f, 64.0f), "Glow.png", blue);
}

// A bat under the vault: it wakes when the hero comes near and dives.
void VaultBat(SceneKit& kit, float x, float y) {
    GameObject& bat = kit.Object("Bat", nullptr, x, y, 120.0f, 90.0f);
    SceneKit::Tag(bat, "Enemy");
    SceneKit::Tag(bat, "Tag_13");
    SceneKit::Depth(bat, 4.0f);
    SpriteOptions sprite;
    sprite.mStrShader = "Enemy Flash";
    kit.Sprite(bat, "Bat.png", sprite);
    kit.Attach<AiController>(bat);
    // A trigger: its bite and its contact damage come through trigger contacts,
    // and it never blocks the hero's way.
    RigidBody& body = kit.DynamicBody(bat, 2.0f);
    body.Set_ToggleGravity(false);
    kit.Trigger(bat, kEnemyLayer);
    kit.Audio(bat);
    auto& health = kit.Behaviour<PrimativeEnemy>(bat);
    health.mfMaximumHealth = 30.0f;
    health.mfAttackDamage = 5.0f;
    kit.Behaviour<BatAI>(bat);
    // The reach of its notice: the hero inside it starts the sight test.
    GameObject& alert = kit.Object("AlertRadius", &bat, x, y, 900.0f, 900.0f);
    kit.CircleCollider(alert, 0.5f, kEnemyLayer, true);
}

} // namespace

void BuildSceneCastleFinal(SceneKit& kit) {
    kit.Begin("CastleFinal");
    CommonKitOptions options;
    options.mStrMusic = "BGM_Castle.wav";
    CommonKit(kit, kSpawnX, kSpawnY, options);

    GameObject& backdrop = kit.Object("Backdrop", nullptr, 3500.0f, kFloorTop + 900.0f, 11000.0f, 6188.0f);
    SceneKit::Depth(backdrop, -50.0f);
    kit.Sprite(backdrop, "Backdrop_Castle.png");

    const float F = kFloorTop;
    kit.Ground("Floor", -1700.0f, 1400.0f, F, kTiles);
    kit.Wall("WallLeft", -1650.0f, F, F + 3000.0f, 100.0f, kTiles);
    kit.Ground("Terrace", 1400.0f, 4000.0f, F + kTerraceRise, kTiles, kTerraceRise + 200.0f);
    SlideWall(kit, "TerraceFace", 1450.0f, F, F + kTerraceRise, kTiles);
    kit.Ground("PitFloor", 4000.0f, 4400.0f, F, kTiles);
    kit.Ground("Rampart", 4400.0f, 5400.0f, F + kRampartRise, kTiles, kRampartRise + 200.0f);
    SlideWall(kit, "RampartFace", 4450.0f, F, F + kRampartRise, kTiles);
    kit.Ground("HallFloor", 5400.0f, 8850.0f, F, kTiles);
    kit.Platform("Gallery", 5400.0f, 6600.0f, F + kRampartRise, kTiles);
    kit.Ground("Dais", 7800.0f, 8850.0f, F + kDaisRise, kTiles, kDaisRise + 200.0f);
    SlideWall(kit, "DaisFace", 7850.0f, F, F + kDaisRise, kTiles);
    // The hall ends in walls higher than any jump goes.
    SlideWall(kit, "WallRight", 8800.0f, F + kDaisRise, F + 3000.0f, kTiles);

    IcePillarBehindTheSpawn(kit);
    HintBubble(kit, 600.0f);
    Goblin(kit, 1100.0f, 900.0f, 1300.0f, F);
    IceBlock(kit, 2000.0f, F + kTerraceRise);
    HallCheckpoint(kit, 2800.0f, F + kTerraceRise);
    Goblin(kit, 3500.0f, 3200.0f, 3800.0f, F + kTerraceRise);
    VaultBat(kit, 4900.0f, F + kRampartRise + 450.0f);
    Charger(kit, 6300.0f, F);
    Goblin(kit, 7300.0f, 7000.0f, 7600.0f, F);

    MarkedExit(kit, 8, 8300.0f, F + kDaisRise);
}

} // namespace QuorvaneTest
