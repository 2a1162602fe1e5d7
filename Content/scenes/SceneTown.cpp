// "Town": a street through the town walked to the right in about a minute by a
// hero that fights what it meets: past a pillar the force blast topples and a
// goblin, over a pit, across the square where the charger waits, up onto the
// roofs joined by a platform hanging from vines, down into the yard of a rallying
// goblin and up onto the terrace of the portal. Sized for the hero's run (about
// 850 a second) and jump (about 600 high; a running jump carries about 2200):
// every pit is at most 900 wide, every step 350 high. Every floor is solid down to
// y = -2100.
//
// Walk, left to right (x ranges, the floors' tops in y):
// - "Street" -6300..-3000, top -1316: the hero starts at (-5217, -1216) (the
//   forest's exit stores it); a speech bubble (an attack hint) at -5600; behind
//   the street a townsman running to and fro and roof grass swaying on its own.
// - x -4900: the pillar (120 x 500) standing on the street; hits shake it, the
//   force blast topples it to the right onto its stone "PillarStone" (tag
//   "PillarStopper", -4580..-4420, 140 high), where it lands and the camera shakes.
// - a goblin patrolling the street -4200..-3600, beyond the fallen pillar and
//   clear of the pit.
// - pit -3000..-2100, its floor "Pit" at -1666 (350 down).
// - "Square" -2100..1100, top -1316: the checkpoint at -1900; the charger at 600
//   facing the hero, with 2500 of the square to charge across at it; before it a
//   goblin patrolling -1600..-800.
// - "RoofWest" 1100..1900, top -966 (a step of 350).
// - "VinesPlatform" over the alley 1900..2260: its platform (1920..2240, top
//   -966) hangs between the roofs from vines that reach 400 above it; the hero's
//   hits shake the vines, the force blast from the west roof's edge burns them and
//   drops the platform into "Alley" (top -1316); a jump crosses the 360.
// - "RoofEast" 2260..4200, top -966: a goblin patrolling 2700..3600.
// - "Yard" 4200..7200, top -1316: the rallying goblin at 5700 patrolling
//   5000..6400; when it engages it calls a pack of two goblins, dropped 200 above
//   it onto the yard (open sky above).
// - "Terrace" 7200..9200, top -966 (a step of 350), reached from the yard or by
//   the one-way awning "Awning" 6800..7200, top -1116: the exit portal at 8600
//   (trigger 8400..8800, index 4: "Cave.qscene", spawn (-500, 400)); "WallRight"
//   at 9150.
// No stage triggers.
#include <algorithm>

#include "game/level/EnvironmentalResponse.h"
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
// Every floor's box reaches down to here, so no pit opens under a floor's edge.
constexpr float kBottom = -2100.0f;
constexpr float kRoofTop = kGroundTop + 350.0f;

// A floor whose top is top from x0 to x1, solid down to kBottom.
GameObject& Floor(SceneKit& kit, const char* name, float x0, float x1, float top) {
    return SlabFloor(kit, name, x0, x1, top, kBottom, kTiles);
}

SpriteOptions PropSprite() {
    SpriteOptions options;
    options.mStrShader = "Prop Shake";
    return options;
}

// A platform whose top is topY from x0 to x1, hanging from burning vines: the
// vines (and their second strand) stand on its two ends, reaching 400 above it.
void HangingPlatform(SceneKit& kit, float x0, float x1, float topY) {
    const float x = x0 + 60.0f;
    const float y = topY - 30.0f;
    GameObject& vines = kit.Object("VinesPlatform", nullptr, x, y + 200.0f, 120.0f, 400.0f);
    SceneKit::Depth(vines, -0.5f);
    // The hero's hits shake the vines and the force blast burns them: both find
    // the vines by the tags, through a trigger of the vines' own.
    SceneKit::Tag(vines, "Interactable");
    SceneKit::Tag(vines, "BlastInteractable");
    kit.Sprite(vines, "Vines.png", PropSprite());
    kit.Trigger(vines, kTriggerZoneLayer);
    kit.Behaviour<VinesPlatform>(vines);
    GameObject& strand = kit.Object("Vines", &vines, x1 - 60.0f, y + 200.0f, 120.0f, 400.0f);
    SceneKit::Depth(strand, -0.5f);
    kit.Sprite(strand, "Vines.png", PropSprite());
    GameObject& platform = kit.Object("Platform", &vines, 0.5f * (x0 + x1), y, x1 - x0, 60.0f);
    SceneKit::Depth(platform, -0.4f);
    kit.Sprite(platform, "Vine_Platform.png", PropSprite());
    kit.Box(platform, kGroundLayer);
    // Held up until the vines burn: then gravity takes it. Heavy and damped, so
    // that the hero bumping into it or standing on it hardly stirs it.
    RigidBody& body = kit.DynamicBody(platform, 2000.0f);
    body.Set_ToggleGravity(false);
    body.SetLinearDamping(Math::Vector2(0.5f, 0.5f), false);
}

void Scenery(SceneKit& kit) {
    // The backdrop reaches as far as the camera can look: the ground's extent and a
    // jump over it, half a view beyond at the level's largest zoom, and the follow's slack.
    GameObject& backdrop = kit.Object("Backdrop", nullptr, 1450.0f, -600.0f, 18100.0f, 4000.0f);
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

    Floor(kit, "Street", -6300.0f, -3000.0f, kGroundTop);
    Floor(kit, "Pit", -3000.0f, -2100.0f, kGroundTop - 350.0f);
    Floor(kit, "Square", -2100.0f, 1100.0f, kGroundTop);
    Floor(kit, "RoofWest", 1100.0f, 1900.0f, kRoofTop);
    Floor(kit, "Alley", 1900.0f, 2260.0f, kGroundTop);
    Floor(kit, "RoofEast", 2260.0f, 4200.0f, kRoofTop);
    Floor(kit, "Yard", 4200.0f, 7200.0f, kGroundTop);
    kit.Platform("Awning", 6800.0f, 7200.0f, kGroundTop + 200.0f, kTiles);
    Floor(kit, "Terrace", 7200.0f, 9200.0f, kRoofTop);
    kit.Wall("WallLeft", -6250.0f, kGroundTop, kGroundTop + 3000.0f, 100.0f, kTiles);
    kit.Wall("WallRight", 9150.0f, kRoofTop, kRoofTop + 3000.0f, 100.0f, kTiles);
    Scenery(kit);

    SpeechBubble(kit, -5600.0f, kGroundTop + 250.0f, 260.0f, 300.0f, "Speech_Attack.png", "Key_Attack.png");
    ToppledPillar(kit, -4900.0f, kGroundTop, -4580.0f);
    Goblin(kit, -3900.0f, -4200.0f, -3600.0f, kGroundTop);
    CheckPointAt(kit, -1900.0f, kGroundTop);
    Goblin(kit, -1200.0f, -1600.0f, -800.0f, kGroundTop);
    Charger(kit, 600.0f, kGroundTop);
    // Narrower than the alley, so that it falls clear of the roofs' edges.
    HangingPlatform(kit, 1920.0f, 2240.0f, kRoofTop);
    Goblin(kit, 3000.0f, 2700.0f, 3600.0f, kRoofTop);
    // The rallying goblin: its pack falls onto the open yard.
    Goblin(kit, 5700.0f, 5000.0f, 6400.0f, kGroundTop, false, 1);

    MarkedExit(kit, 4, 8600.0f, kRoofTop);
}

} // namespace QuorvaneTest
