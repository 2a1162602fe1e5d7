// "ForestFinal": the first level, a walk to the right through the forest: over
// two pits, up a bank and a tree's crown, down through a bough onto the goblins'
// floor and on to the portal. Every floor is solid down to y = -800.
//
// Walk, left to right (x ranges, the floors' tops in y):
// - "Ground" -2000..0, top 310: the hero starts at (-1100, 410) (the tutorial
//   stores that spawn); ambient grass at -1500, tall grass at -700 that sways as
//   the hero passes through it, a speech bubble (a jump hint) at -300.
// - pit 0..500, its floor "Pit1" at 0 (350 down): jump it (from the pit a jump
//   climbs out again).
// - "Bank" 500..1300, top 310: a bat at (900, 760) over it, 450 above the floor,
//   dives at the hero crossing it (5 a bite).
// - "Rise" 1300..2300, top 610 (a step of 300): the checkpoint at 1600 (it holds the
//   hero for 1 s while its ring fills).
// - "Crown" 2300..3300, top 910 (another 300), with the one-way branch "BranchLow"
//   2600..3000, top 1260, above it (a perch to jump up to and drop from).
// - "Bough" 3300..4000, top 910: a one-way bough ending against the slippery wall
//   "TrunkWall" (x 4000..4100, from 750 up to 3310): the hero drops through it
//   (down and jump) onto "GoblinFloor" 3300..4600, top 360, where two goblins of
//   one flock patrol 3500..4400 (4 a hit).
// - pit 4600..5100, its floor "Pit2" at 10 (350 down).
// - "Glade" 5100..6700, top 360: the foreground bush at 5300..5700 fades while the
//   hero (or an enemy) passes behind it and comes back once it has passed; the
//   exit portal at 6300 (trigger 6100..6500, index 3: "Town.qscene", spawn
//   (-5217, -1216)); "WallRight" at 6650.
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
constexpr float kBushX = 5500.0f;

// A floor whose top is top from x0 to x1, solid down to kBottom: its own box and
// the fill under it, in boxes at most 400 thick (a deeper box throws the hero
// sideways out of its first contact with it).
GameObject& Floor(SceneKit& kit, const char* name, float x0, float x1, float top) {
    constexpr float kSlab = 400.0f;
    // Without friction: the hero that jumps into a floor's side, still pushing,
    // slides down it instead of sticking to it.
    const auto slippery = [](GameObject& box) {
        if (RigidBody* body = box.GetComponent<RigidBody>()) {
            body->SetStaticFriction(0.0f);
            body->SetKineticFriction(0.0f);
        }
    };
    GameObject& floor = kit.Ground(name, x0, x1, top, kTiles, std::min(kSlab, top - kBottom));
    slippery(floor);
    for (float y = top - kSlab; y > kBottom + 1.0f; y -= kSlab)
        slippery(kit.Ground("GroundFill", x0, x1, y, kTiles, std::min(kSlab, y - kBottom)));
    return floor;
}

void Scenery(SceneKit& kit) {
    GameObject& backdrop = kit.Object("Backdrop", nullptr, 2300.0f, 1000.0f, 10400.0f, 4400.0f);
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
    GameObject& bird = kit.Object("Bird", nullptr, 1800.0f, 1900.0f, 80.0f, 80.0f);
    SceneKit::Depth(bird, -2.0f);
    SpriteOptions flying;
    flying.maSheets = {"Fly"};
    kit.Sprite(bird, "Bat.png", flying);
    auto& run = kit.Behaviour<Running>(bird);
    run.distance = 600.0f;
    run.speed = 4.0f;

    GameObject& pod = kit.Object("SeedPod", nullptr, 2800.0f, 1800.0f, 90.0f, 90.0f);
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

    Floor(kit, "Ground", -2000.0f, 0.0f, kGroundTop);
    Floor(kit, "Pit1", 0.0f, 500.0f, kGroundTop - 350.0f);
    Floor(kit, "Bank", 500.0f, 1300.0f, kGroundTop);
    Floor(kit, "Rise", 1300.0f, 2300.0f, kRiseTop);
    kit.Platform("BranchLow", 2600.0f, 3000.0f, kBranchTop, kTiles);
    Floor(kit, "Crown", 2300.0f, 3300.0f, kCrownTop);
    kit.Platform("Bough", 3300.0f, 4000.0f, kCrownTop, kTiles);
    SlideWall(kit, "TrunkWall", 4050.0f, kCrownTop - 160.0f, kCrownTop + 2400.0f, kTiles);
    Floor(kit, "GoblinFloor", 3300.0f, 4600.0f, kGoblinTop);
    Floor(kit, "Pit2", 4600.0f, 5100.0f, kGladeTop - 350.0f);
    Floor(kit, "Glade", 5100.0f, 6700.0f, kGladeTop);
    kit.Wall("WallLeft", -1950.0f, kGroundTop, kGroundTop + 3000.0f, 100.0f, kTiles);
    kit.Wall("WallRight", 6650.0f, kGladeTop, kGladeTop + 3000.0f, 100.0f, kTiles);
    Scenery(kit);

    SpeechBubble(kit, -300.0f, kGroundTop + 250.0f, 260.0f, 300.0f, "Tutorial_Icons.png", "Jump");
    Bat(kit, 900.0f, kGroundTop + 450.0f);
    CheckPointAt(kit, 1600.0f, kRiseTop);
    Goblin(kit, 3700.0f, 3500.0f, 4400.0f, kGoblinTop);
    Goblin(kit, 4100.0f, 3500.0f, 4400.0f, kGoblinTop);

    MarkedExit(kit, 3, 6300.0f, kGladeTop);
}

} // namespace QuorvaneTest
