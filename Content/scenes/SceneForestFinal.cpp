// "ForestFinal": the first level, a walk to the right through the forest of
// about a minute for a hero that fights what it meets: over two pits, up a bank
// and a tree's crown, down through a bough onto the goblins' floor and on through
// a glade to the portal. Sized for the hero's run (about 850 a second) and jump
// (about 600 high; a running jump carries about 2200): every pit is at most 1000
// wide, every step at most 300 high. Every floor is solid down to y = -800.
//
// Walk, left to right (x ranges, the floors' tops in y):
// - "Ground" -2000..1000, top 310: the hero starts at (-1100, 410) (the tutorial
//   stores that spawn); ambient grass at -1500, tall grass at -700 that sways as
//   the hero passes through it, a speech bubble (a jump hint) at -300.
// - pit 1000..1900, its floor "Pit1" at -40 (350 down): a running jump clears it
//   (from the pit a jump climbs out again).
// - "Bank" 1900..4000, top 310: a bat at (2200, 760) over it, 450 above the
//   floor, dives at the hero landing there; beyond it a goblin patrolling
//   3000..3500.
// - "Rise" 4000..5600, top 610 (a step of 300): the checkpoint at 4300 (it holds
//   the hero for 1 s while its ring fills); a goblin patrolling 4700..5400.
// - "Crown" 5600..7300, top 910 (another 300), with the one-way branch
//   "BranchLow" 6100..6600, top 1260, above it (a perch to jump up to and drop
//   from); a goblin patrolling 6300..7000.
// - "Bough" 7300..8300, top 910: a one-way bough ending against the slippery wall
//   "TrunkWall" (x 8300..8400, from 750 up to 3310): the hero drops through it
//   (down and jump) onto "GoblinFloor" 7300..10000, top 360, where a goblin
//   patrols 8600..9300, beyond the bough and clear of the pit.
// - pit 10000..11000, its floor "Pit2" at 10 (350 down).
// - "Glade" 11000..14200, top 360: a goblin patrolling 11400..12200; the foreground
//   bush at 12700..13100 fades while the hero (or an enemy) passes behind it and
//   comes back once it has passed; the exit portal at 13700 (trigger
//   13500..13900, index 3: "Town.qscene", spawn (-5217, -1216)); "WallRight" at
//   14150.
// Above the way: a bird running to and fro and a spinning seed pod. No stage
// triggers.
#include <algorithm>

#include "game/interface/Fader.h"
#include "game/level/EndlessSpin.h"
#include "game/level/EnvironmentalResponse.h"
#include "game/level/ForegroundPasser.h"
#include "game/level/Running.h"
#include "graphics/SpriteRenderer.h"
#include "physics/RigidBody.h"
#include "Content/GameScenes.h"
#include "Content/LevelPieces.h"
#include "Content/SceneKit.h"

namespace QuorvaneTest {

using namespace Quorvane;

namespace {

constexpr float kSpawnX = -1100.0f;
constexpr float kSpawnY = 410.0f;
constexpr float kGroundTop = kSpawnY - 100.0f;
constexpr const char* kTiles = "Tiles_Forest.png";
// Every floor's box reaches down to here, so no pit opens under a floor's edge.
constexpr float kBottom = -800.0f;
constexpr float kRiseTop = 610.0f;
constexpr float kCrownTop = 910.0f;
constexpr float kBranchTop = kCrownTop + 350.0f;
constexpr float kGoblinTop = 360.0f;
constexpr float kGladeTop = 360.0f;
constexpr float kBushX = 12900.0f;

// A floor whose top is top from x0 to x1, solid down to kBottom.
GameObject& Floor(SceneKit& kit, const char* name, float x0, float x1, float top) {
    return SlabFloor(kit, name, x0, x1, top, kBottom, kTiles);
}

void Scenery(SceneKit& kit) {
    // The backdrop reaches as far as the camera can look: the ground's extent and a
    // jump over it, half a view beyond at the level's largest zoom, and the follow's slack.
    GameObject& backdrop = kit.Object("Backdrop", nullptr, 6100.0f, 1000.0f, 18800.0f, 4400.0f);
    SceneKit::Depth(backdrop, -50.0f);
    kit.Sprite(backdrop, "Backdrop_Forest.png");

    // Grass behind the path swaying on its own.
    SpriteOptions shear;
    shear.mStrShader = "Environment Shear";
    GameObject& meadow = kit.Object("AmbientGrass", nullptr, -1500.0f, kGroundTop + 60.0f, 400.0f, 120.0f);
    SceneKit::Depth(meadow, -1.0f);
    kit.Sprite(meadow, "Grass.png", shear);
    auto& ambient = kit.Behaviour<EnvironmentalResponse>(meadow);
    ambient.AmbienceSmall = true;
    ambient.AmbienceIntensity = 0.3f;
    ambient.AmbienceDuration = 2.0f;
    ambient.AmbienceFreq = 0.5f;

    // Tall grass that sways when someone walks through it.
    GameObject& grass = kit.Object("TallGrass", nullptr, -700.0f, kGroundTop + 100.0f, 300.0f, 200.0f);
    SceneKit::Depth(grass, 6.0f);
    kit.Sprite(grass, "Grass.png", shear);
    kit.Trigger(grass, kTriggerZoneLayer);
    auto& reaction = kit.Behaviour<EnvironmentalResponse>(grass);
    reaction.AmbienceSmall = false;
    reaction.Direction = true;
    reaction.ForegroundIntensity = 1.0f;
    reaction.ForegroundDuration = 1.0f;
    reaction.ForegroundFreq = 2.0f;

    // A bird flying to and fro above the path.
    GameObject& bird = kit.Object("Bird", nullptr, 4400.0f, 1900.0f, 80.0f, 80.0f);
    SceneKit::Depth(bird, -2.0f);
    SpriteOptions flying;
    flying.maSheets = {"Fly"};
    kit.Sprite(bird, "Bat.png", flying);
    auto& run = kit.Behaviour<Running>(bird);
    run.distance = 600.0f;
    run.speed = 4.0f;

    GameObject& pod = kit.Object("SeedPod", nullptr, 6400.0f, 1800.0f, 90.0f, 90.0f);
    SceneKit::Depth(pod, -2.0f);
    kit.Sprite(pod, "Rock.png");
    kit.Behaviour<EndlessSpin>(pod).speed = 3.0f;

    // A bush in front of the path that fades while someone is behind it; its
    // trigger counts the characters only, not the ground or the exit it touches.
    GameObject& bush = kit.Object("ForegroundBush", nullptr, kBushX, kGladeTop + 150.0f, 400.0f, 300.0f);
    SceneKit::Depth(bush, 8.0f);
    SpriteOptions front;
    front.mbTransparent = true;
    kit.Sprite(bush, "Grass.png", front);
    kit.Trigger(bush, kForegroundPasserLayer);
    auto& fader = kit.Behaviour<Fader>(bush);
    fader.FadeFrom = 1.0f;
    fader.FadeTowards = 0.35f;
    fader.FadeDuration = 0.3f;
    // Shown whole until someone passes: the fader's start shows FadeFrom.
    fader.StartFadeOut = true;
    fader.Bounce = false;
    fader.StartAwake = false;
    kit.Behaviour<ForegroundPasser>(bush);
}

} // namespace

void BuildSceneForestFinal(SceneKit& kit) {
    kit.Begin("ForestFinal");
    CommonKitOptions options;
    options.mStrMusic = "BGM_Forest.wav";
    CommonKit(kit, kSpawnX, kSpawnY, options);

    Floor(kit, "Ground", -2000.0f, 1000.0f, kGroundTop);
    Floor(kit, "Pit1", 1000.0f, 1900.0f, kGroundTop - 350.0f);
    Floor(kit, "Bank", 1900.0f, 4000.0f, kGroundTop);
    Floor(kit, "Rise", 4000.0f, 5600.0f, kRiseTop);
    kit.Platform("BranchLow", 6100.0f, 6600.0f, kBranchTop, kTiles);
    Floor(kit, "Crown", 5600.0f, 7300.0f, kCrownTop);
    kit.Platform("Bough", 7300.0f, 8300.0f, kCrownTop, kTiles);
    SlideWall(kit, "TrunkWall", 8350.0f, kCrownTop - 160.0f, kCrownTop + 2400.0f, kTiles);
    Floor(kit, "GoblinFloor", 7300.0f, 10000.0f, kGoblinTop);
    Floor(kit, "Pit2", 10000.0f, 11000.0f, kGladeTop - 350.0f);
    Floor(kit, "Glade", 11000.0f, 14200.0f, kGladeTop);
    kit.Wall("WallLeft", -1950.0f, kGroundTop, kGroundTop + 3000.0f, 100.0f, kTiles);
    kit.Wall("WallRight", 14150.0f, kGladeTop, kGladeTop + 3000.0f, 100.0f, kTiles);
    Scenery(kit);

    SpeechBubble(kit, -300.0f, kGroundTop + 250.0f, 260.0f, 300.0f, "Speech_Jump.png", "Key_Jump.png");
    Bat(kit, 2200.0f, kGroundTop + 450.0f);
    Goblin(kit, 3300.0f, 3000.0f, 3500.0f, kGroundTop);
    CheckPointAt(kit, 4300.0f, kRiseTop);
    Goblin(kit, 5000.0f, 4700.0f, 5400.0f, kRiseTop);
    Goblin(kit, 6600.0f, 6300.0f, 7000.0f, kCrownTop);
    // Beyond the bough: the hero comes down clear of it, then meets it.
    Goblin(kit, 8800.0f, 8600.0f, 9300.0f, kGoblinTop);
    // Far enough from the bush that it does not stir while someone passes there.
    Goblin(kit, 11800.0f, 11400.0f, 12200.0f, kGladeTop);

    MarkedExit(kit, 3, 13700.0f, kGladeTop);
}

} // namespace QuorvaneTest
