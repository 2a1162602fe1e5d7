// "ForestFinal": the first level, a walk to the right through a forest clearing.
//
// Walk: the hero starts at (-1100, 410) on flat ground whose top is y = 310 (the
// tutorial stores that spawn), and walks right to the exit at x 2700 (trigger
// 2500..2900, index 3: "Town.qscene", spawn (-5217, -1216)). The ground runs from
// x -2000 to 3100, walled at both ends; nothing on the way needs a jump.
// On the way, left to right:
// - x -700: a speech bubble (a jump hint) that fades in as the hero walks under it;
// - x -300: tall grass that sways when the hero passes through it;
// - x 0..600 above the path: an ambient bird running to and fro (no collider), and
//   a spinning seed pod at (300, 900);
// - x 500, y 800: a bat; it notices the hero within 700 units and bites (5 a bite);
// - x 900: a checkpoint; walking in holds the hero for 1 s while its ring fills,
//   then gives control back (keep holding right);
// - x 1300..1900: two goblins of one flock patrolling the path (4 a hit); they and
//   the bat are triggers: the hero walks through them;
// - x 2300: a foreground bush that fades while the hero is behind it.
// No stage triggers.
#include "game/interface/Fader.h"
#include "game/level/EndlessSpin.h"
#include "game/level/EnvironmentalResponse.h"
#include "game/level/ForegroundPasser.h"
#include "game/level/Running.h"
#include "graphics/SpriteRenderer.h"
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

void Scenery(SceneKit& kit) {
    GameObject& backdrop = kit.Object("Backdrop", nullptr, 500.0f, 800.0f, 6400.0f, 3600.0f);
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
    GameObject& grass = kit.Object("TallGrass", nullptr, -300.0f, kGroundTop + 100.0f, 300.0f, 200.0f);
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
    GameObject& bird = kit.Object("Bird", nullptr, 0.0f, 1000.0f, 80.0f, 80.0f);
    SceneKit::Depth(bird, -2.0f);
    SpriteOptions flying;
    flying.maSheets = {"Fly"};
    kit.Sprite(bird, "Bat.png", flying);
    auto& run = kit.Behaviour<Running>(bird);
    run.distance = 600.0f;
    run.speed = 4.0f;

    GameObject& pod = kit.Object("SeedPod", nullptr, 300.0f, 900.0f, 90.0f, 90.0f);
    SceneKit::Depth(pod, -2.0f);
    kit.Sprite(pod, "Rock.png");
    kit.Behaviour<EndlessSpin>(pod).speed = 3.0f;

    // A bush in front of the path that fades while someone is behind it; its
    // trigger counts the characters only, not the ground or the exit it touches.
    GameObject& bush = kit.Object("ForegroundBush", nullptr, 2300.0f, kGroundTop + 150.0f, 400.0f, 300.0f);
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

    kit.Ground("Ground", -2000.0f, 3100.0f, kGroundTop, kTiles);
    kit.Wall("WallLeft", -1950.0f, kGroundTop, kGroundTop + 1500.0f, 100.0f, kTiles);
    kit.Wall("WallRight", 3050.0f, kGroundTop, kGroundTop + 1500.0f, 100.0f, kTiles);
    Scenery(kit);

    SpeechBubble(kit, -700.0f, kGroundTop + 250.0f, 260.0f, 300.0f, "Tutorial_Icons.png", "Jump");
    Bat(kit, 500.0f, 800.0f);
    CheckPointAt(kit, 900.0f, kGroundTop);
    Goblin(kit, 1400.0f, 1300.0f, 1900.0f, kGroundTop);
    Goblin(kit, 1700.0f, 1300.0f, 1900.0f, kGroundTop);

    Exit(kit, 3, 2700.0f, kGroundTop + 300.0f, 400.0f, 600.0f);
}

} // namespace QuorvaneTest
