// "Town": a street through the town, walked to the right.
//
// Walk: the hero starts at (-5217, -1216) (the forest's exit stores it) on flat
// ground whose top is y = -1316, and walks right to the exit at x -1700 (trigger
// -1900..-1500, index 4: "Cave.qscene", spawn (-500, 400)). The street runs from
// x -6300 to -1300, walled at both ends; nothing on the way needs a jump.
// Behind the spawn (x -5700, off the way): a pillar that the hero's force blast
// topples onto the stone beside it.
// On the way, left to right:
// - x -4900: a speech bubble (an attack hint);
// - x -4600 behind the street: a townsman running to and fro (no collider), and
//   roof grass swaying on its own;
// - x -4000: a charger; it notices the hero within 700 units, winds up for 1 s and
//   rams (8 a hit, a push of 400); it is a trigger the hero walks through;
// - x -3500, y -900 above the street: a platform hanging from vines (out of reach;
//   the force blast burns the vines and drops it);
// - x -3100: a checkpoint; it holds the hero for 1 s (keep holding right);
// - x -2700..-2100: a goblin patrolling the street.
// No stage triggers.
#include "game/level/EnvironmentalResponse.h"
#include "game/level/FallingPillar.h"
#include "game/level/Running.h"
#include "game/level/VinesPlatform.h"
#include "graphics/SpriteRenderer.h"
#include "physics/RigidBody.h"
#include "Content/GameScenes.h"
#include "Content/LevelPieces.h"
#include "Content/SceneKit.h"

namespace QuorvaneTest {

using namespace Quorvane;

namespace {

constexpr float kSpawnX = -5217.0f;
constexpr float kSpawnY = -1216.0f;
constexpr float kGroundTop = kSpawnY - 100.0f;
constexpr const char* kTiles = "Tiles_Town.png";

SpriteOptions PropSprite() {
    SpriteOptions options;
    options.mStrShader = "Prop Shake";
    return options;
}

// A pillar standing at x on the street that topples to the left onto a stone
// tagged "PillarStopper": the base carries the body that turns, the top the
// sprite, the collider and the behaviour.
void Pillar(SceneKit& kit, float x) {
    GameObject& base = kit.Object("PillarBase", nullptr, x, kGroundTop, 1.0f, 1.0f);
    RigidBody& body = kit.DynamicBody(base, 50.0f, false);
    body.Set_ToggleGravity(false);
    GameObject& top = kit.Object("FallingPillar", &base, x, kGroundTop + 250.0f, 120.0f, 500.0f);
    // The hero's hits shake it and the force blast topples it.
    SceneKit::Tag(top, "Interactable");
    SceneKit::Tag(top, "BlastInteractable");
    SceneKit::Depth(top, -1.0f);
    kit.Sprite(top, "Falling_Pillar.png", PropSprite());
    kit.Box(top, kGroundLayer);
    kit.StaticBody(top);
    kit.Behaviour<FallingPillar>(top);
    GameObject& stone = kit.Object("PillarStone", nullptr, x - 400.0f, kGroundTop + 60.0f, 160.0f, 120.0f);
    SceneKit::Tag(stone, "PillarStopper");
    kit.Sprite(stone, "Rock.png");
    kit.Box(stone, kGroundLayer);
    kit.StaticBody(stone);
}

// A platform hanging from burning vines above the street.
void HangingPlatform(SceneKit& kit, float x, float y) {
    GameObject& vines = kit.Object("VinesPlatform", nullptr, x, y + 200.0f, 120.0f, 400.0f);
    SceneKit::Depth(vines, -0.5f);
    // The hero's hits shake the vines and the force blast burns them: both find
    // the vines by the tags, through a trigger of the vines' own.
    SceneKit::Tag(vines, "Interactable");
    SceneKit::Tag(vines, "BlastInteractable");
    kit.Sprite(vines, "Vines.png", PropSprite());
    kit.Trigger(vines, kTriggerZoneLayer);
    kit.Behaviour<VinesPlatform>(vines);
    GameObject& strand = kit.Object("Vines", &vines, x + 120.0f, y + 200.0f, 120.0f, 400.0f);
    SceneKit::Depth(strand, -0.5f);
    kit.Sprite(strand, "Vines.png", PropSprite());
    GameObject& platform = kit.Object("Platform", &vines, x + 60.0f, y, 400.0f, 60.0f);
    SceneKit::Depth(platform, -0.4f);
    kit.Sprite(platform, "Vine_Platform.png", PropSprite());
    kit.Box(platform, kGroundLayer);
    // Held up until the vines burn: then gravity takes it.
    RigidBody& body = kit.DynamicBody(platform, 50.0f);
    body.Set_ToggleGravity(false);
}

void Scenery(SceneKit& kit) {
    GameObject& backdrop = kit.Object("Backdrop", nullptr, -3800.0f, -700.0f, 6400.0f, 3600.0f);
    SceneKit::Depth(backdrop, -50.0f);
    kit.Sprite(backdrop, "Backdrop_Town.png");

    GameObject& townsman = kit.Object("Townsman", nullptr, -4700.0f, kGroundTop + 70.0f, 110.0f, 140.0f);
    SceneKit::Depth(townsman, -3.0f);
    SpriteOptions running;
    running.maSheets = {"Running"};
    running.mfRed = 0.7f;
    running.mfGreen = 0.7f;
    running.mfBlue = 0.9f;
    kit.Sprite(townsman, "Kemu.png", running);
    auto& run = kit.Behaviour<Running>(townsman);
    run.distance = 500.0f;
    run.speed = 3.0f;

    SpriteOptions shear;
    shear.mStrShader = "Environment Shear";
    GameObject& roofGrass = kit.Object("RoofGrass", nullptr, -4300.0f, kGroundTop + 500.0f, 500.0f, 100.0f);
    SceneKit::Depth(roofGrass, -4.0f);
    kit.Sprite(roofGrass, "Grass.png", shear);
    auto& sway = kit.Behaviour<EnvironmentalResponse>(roofGrass);
    sway.AmbienceSmall = true;
    sway.AmbienceIntensity = 0.4f;
    sway.AmbienceDuration = 1.5f;
    sway.AmbienceFreq = 0.7f;
}

} // namespace

void BuildSceneTown(SceneKit& kit) {
    kit.Begin("Town");
    CommonKitOptions options;
    options.mStrMusic = "town_bgm.wav";
    CommonKit(kit, kSpawnX, kSpawnY, options);

    kit.Ground("Ground", -6300.0f, -1300.0f, kGroundTop, kTiles);
    kit.Wall("WallLeft", -6250.0f, kGroundTop, kGroundTop + 1500.0f, 100.0f, kTiles);
    kit.Wall("WallRight", -1350.0f, kGroundTop, kGroundTop + 1500.0f, 100.0f, kTiles);
    Scenery(kit);
    Pillar(kit, -5700.0f);

    SpeechBubble(kit, -4900.0f, kGroundTop + 250.0f, 260.0f, 300.0f, "Tutorial_Icons.png", "Attack");
    Charger(kit, -4000.0f, kGroundTop);
    HangingPlatform(kit, -3500.0f, kGroundTop + 420.0f);
    CheckPointAt(kit, -3100.0f, kGroundTop);
    Goblin(kit, -2400.0f, -2700.0f, -2100.0f, kGroundTop, false, 1);

    Exit(kit, 4, -1700.0f, kGroundTop + 300.0f, 400.0f, 600.0f);
}

} // namespace QuorvaneTest
