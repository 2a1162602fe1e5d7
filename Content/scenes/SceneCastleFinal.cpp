// "CastleFinal": the castle's outer hall, walked to the right from the worm's portal
// to the Salamander's tower. The hero arrives at (0, -66.37) (the exits' spawn for
// this level) on the hall floor, whose top is F = -166.37; the exit at x = 18400
// loads "BossBattle" (level 8). The hero runs about 850 units a second, jumps
// about 600 high and stays in the air about 3.6 s (a running jump carries about
// 2200 units), so every climb here is at most 400, every gap 800 wide, and every
// step face is a wall without friction (it slides down it, never sticks).
//
// Left to right:
// - x -1700..2200, the hall floor (top F). The west wall at x = -1650; behind the
//   spawn, at x = -1000, an ice pillar that only an enemy can shatter (the hero's
//   hits make it shake and taunt). A speech bubble at x = 600 (the attack key), a
//   goblin patrolling x 1000..1800 on the floor.
// - x 2200..5400, the terrace (top F + 250; its face at x = 2200 needs the jump):
//   the ice encasing at x = 2800 (a trigger block the hero walks through; hits
//   crack it), the checkpoint at x = 3400 (holds the hero and the camera for 1 s),
//   a second goblin patrolling x 4100..4900.
// - x 5400..6200, a pit (floor F, 800 wide): the rampart beyond it stands 150
//   higher than the terrace, so the hero jumps the gap; one fallen in jumps out
//   (400 up).
// - x 6200..8000, the rampart (top F + 400), a bat hanging at (7100, F + 850)
//   that dives at the hero on it.
// - x 8000..10400, the gallery: a one-way platform at the rampart's height over
//   the hall floor (top F), ending at the gallery wall (x = 10450, from F + 260 up
//   past any jump). The hero must drop through the gallery (down and jump) to the
//   floor, where a charger waits at x = 9700 with the room under the gallery to
//   charge, and walks on under the wall's foot.
// - x 8000..14000, the hall floor: a goblin patrolling x 11300..12300, a second
//   charger at x = 13400 with the floor west of it to charge on.
// - x 14000..14800, a low step (top F + 200), and x 14800..16200 a high step (top
//   F + 400), each face needing the jump; a goblin patrols x 15000..15500 on the
//   high step, with room on both sides for its knock-backs.
// - x 16200..17000, a second pit (floor F, 800 wide), jumped from the high step to
//   the dais; one fallen in jumps out (300 up).
// - x 17000..19000, the dais (top F + 300) with the marked exit at x = 18400
//   (trigger x 18200..18600), far from the last enemy; the east wall at x = 18950.
//
// Walk for the replay: spawn (0, -66.37) facing right; beat the first goblin,
// jump onto the terrace at its face, beat the second goblin, jump the pit onto
// the rampart, beat the bat, drop through the gallery, beat the charger, the
// third goblin and the second charger, jump up the two steps, beat the fourth goblin,
// jump the second pit onto the dais and walk into the exit: about 20 000 units, a
// minute and more with the fights.
#include "game/interface/SpeechBubbleTrigger.h"
#include "game/level/CheckPoint.h"
#include "game/level/IceEncasing.h"
#include "game/level/IcePillar.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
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
constexpr float kLowStepRise = 200.0f;
constexpr float kHighStepRise = 400.0f;
constexpr float kDaisRise = 300.0f;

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
    // Its lines (drawn from the game's font) in its upper part.
    kit.Sprite(bubble, "Speech_Ice.png", Hidden());
    kit.Behaviour<SpeechBubbleTrigger>(bubble).mfDuration = 1.0f;
    // The content under the lines: the attack key, a hint for the ice ahead.
    GameObject& content = kit.Object("SpeechBubbleContent", &bubble, x, kFloorTop + 240.0f, 80.0f, 80.0f);
    SceneKit::Depth(content, 9.0f);
    kit.Sprite(content, "Key_Attack.png", Hidden());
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

} // namespace

void BuildSceneCastleFinal(SceneKit& kit) {
    kit.Begin("CastleFinal");
    CommonKitOptions options;
    options.mStrMusic = "BGM_Castle.wav";
    CommonKit(kit, kSpawnX, kSpawnY, options);

    // The backdrop reaches as far as the camera can look: the ground's extent and a
    // jump over it, half a view beyond at the level's largest zoom, and the follow's slack.
    GameObject& backdrop = kit.Object("Backdrop", nullptr, 8650.0f, kFloorTop + 900.0f, 23400.0f, 12100.0f);
    SceneKit::Depth(backdrop, -50.0f);
    kit.Sprite(backdrop, "Backdrop_Castle.png");

    const float F = kFloorTop;
    kit.Ground("Floor", -1700.0f, 2200.0f, F, kTiles);
    kit.Wall("WallLeft", -1650.0f, F, F + 3000.0f, 100.0f, kTiles);
    kit.Ground("Terrace", 2200.0f, 5400.0f, F + kTerraceRise, kTiles, kTerraceRise + 200.0f);
    SlideWall(kit, "TerraceFace", 2250.0f, F, F + kTerraceRise, kTiles);
    kit.Ground("PitFloor", 5400.0f, 6200.0f, F, kTiles);
    kit.Ground("Rampart", 6200.0f, 8000.0f, F + kRampartRise, kTiles, kRampartRise + 200.0f);
    SlideWall(kit, "RampartFace", 6250.0f, F, F + kRampartRise, kTiles);
    kit.Ground("HallFloor", 8000.0f, 14000.0f, F, kTiles);
    kit.Platform("Gallery", 8000.0f, 10400.0f, F + kRampartRise, kTiles);
    // Higher than any jump from the gallery: the way on is under its foot.
    SlideWall(kit, "GalleryWall", 10450.0f, F + 260.0f, F + 3000.0f, kTiles);
    kit.Ground("LowStep", 14000.0f, 14800.0f, F + kLowStepRise, kTiles, kLowStepRise + 200.0f);
    SlideWall(kit, "LowStepFace", 14050.0f, F, F + kLowStepRise, kTiles);
    kit.Ground("HighStep", 14800.0f, 16200.0f, F + kHighStepRise, kTiles, kHighStepRise + 200.0f);
    SlideWall(kit, "HighStepFace", 14850.0f, F + kLowStepRise, F + kHighStepRise, kTiles);
    kit.Ground("PitFloorEast", 16200.0f, 17000.0f, F, kTiles);
    kit.Ground("Dais", 17000.0f, 19000.0f, F + kDaisRise, kTiles, kDaisRise + 200.0f);
    SlideWall(kit, "DaisFace", 17050.0f, F, F + kDaisRise, kTiles);
    // The hall ends in walls higher than any jump goes.
    SlideWall(kit, "WallRight", 18950.0f, F + kDaisRise, F + 3000.0f, kTiles);

    IcePillarBehindTheSpawn(kit);
    HintBubble(kit, 600.0f);
    Goblin(kit, 1400.0f, 1000.0f, 1800.0f, F);
    IceBlock(kit, 2800.0f, F + kTerraceRise);
    HallCheckpoint(kit, 3400.0f, F + kTerraceRise);
    Goblin(kit, 4500.0f, 4100.0f, 4900.0f, F + kTerraceRise);
    Bat(kit, 7100.0f, F + kRampartRise + 450.0f);
    Charger(kit, 9700.0f, F);
    Goblin(kit, 11800.0f, 11300.0f, 12300.0f, F);
    Charger(kit, 13400.0f, F);
    Goblin(kit, 15250.0f, 15000.0f, 15500.0f, F + kHighStepRise);

    MarkedExit(kit, 8, 18400.0f, F + kDaisRise);
}

} // namespace QuorvaneTest
