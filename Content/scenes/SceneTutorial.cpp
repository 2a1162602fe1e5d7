// "Tutorial": a walk to the right through a clearing where the hero learns the
// seven moves, each where the way asks for it, sized for the hero's run (about
// 850 a second) and jump (about 600 high; a running jump carries about 2200). The
// board of the current step (the demonstration "TutorialManager", its key icons
// "FirstIcon" .. "SeventhIcon", the hint "TutorialText" naming the keys, and the chime's glow
// "GlowPart") hangs at the top of the screen, on the interface layer, so it goes
// with the hero. Every floor is solid down to y = -2600.
//
// Walk, left to right (x ranges, the floors' tops in y):
// - "Ground" 1400..5400, top -1715: the hero starts at (2500, -1615) (the
//   introduction stores it); the training post at 2640 (hits shake it): step 0,
//   an attack, and step 1, the fourth hit of a combo; the way on is over it, to
//   a goblin patrolling 3600..4600, the first enemy, beaten with the sword.
// - pit 5400..6400, its floor "Pit" at -2065 (350 down, 1000 wide: a running jump
//   clears it, a jump climbs out): step 2, the jump.
// - "Clearing" 6400..10400, top -1715: a bat at (7200, -1265), 450 over it, where
//   the pit's jump comes down; a pillar at 8000 (beyond where the pit's
//   jump comes down) that the skill (the force blast) topples onto its stone
//   "PillarStone" (8250..8410): step 3, the skill; beyond it a goblin patrolling
//   9000..10000.
// - "Cliff" 10400..13000, top -1065 (650 up: a jump and the skill in the air lift
//   the hero onto it): step 4, the aerial skill.
// - on the cliff, "LowBeam" at 11820..11860 hangs down to 140 above it: only a
//   roll (taken running) passes under it: step 5, the roll.
// - beyond the beam, at the cliff's end ("WallRight" at 12950): step 6, the
//   change of skill set; the screen then fades and "ForestFinal.qscene" loads with
//   the spawn (-1100, 410).
// "WallLeft" at 1450. No exit of its own (the tutorial's end leaves) and no stage
// triggers.
#include <algorithm>
#include <string>

#include "game/interface/TutorialManager.h"
#include "graphics/SpriteRenderer.h"
#include "physics/RigidBody.h"
#include "graphics/TextRenderer.h"
#include "game/level/FallingPillar.h"
#include "Content/GameScenes.h"
#include "Content/LevelPieces.h"
#include "Content/SceneKit.h"

namespace QuorvaneTest {

using namespace Quorvane;

namespace {

constexpr float kSpawnX = 2500.0f;
constexpr float kSpawnY = -1615.0f;
constexpr float kGroundTop = kSpawnY - 100.0f;
constexpr const char* kTiles = "Tiles_Forest.png";
constexpr float kBottom = -2600.0f;
constexpr float kCliffTop = kGroundTop + 650.0f;
// The board at the top of the screen (interface units): demonstration, text, icon.
constexpr float kBoardX = 0.0f;
constexpr float kBoardY = 300.0f;

// A floor whose top is top from x0 to x1, solid down to kBottom.
GameObject& Floor(SceneKit& kit, const char* name, float x0, float x1, float top) {
    return SlabFloor(kit, name, x0, x1, top, kBottom, kTiles);
}

// A post the hero's hits shake (the prop shake's behaviour, with no turning base
// to topple it): the target of the first two steps, which a jump then clears.
void TrainingPost(SceneKit& kit, float x) {
    GameObject& post = kit.Object("TrainingPost", nullptr, x, kGroundTop + 120.0f, 100.0f, 240.0f);
    SceneKit::Tag(post, "Interactable");
    SceneKit::Depth(post, 3.0f);
    SpriteOptions shake;
    shake.mStrShader = "Prop Shake";
    kit.Sprite(post, "Falling_Pillar.png", shake);
    // Solid: the combo's lunges stop at it, and the way on is over it.
    kit.Box(post, kGroundLayer);
    kit.StaticBody(post);
    kit.Behaviour<FallingPillar>(post);
}

SpriteOptions Faded(float alpha, const std::vector<std::string>& sheets = {}) {
    SpriteOptions options;
    options.maSheets = sheets;
    options.mfAlpha = alpha;
    options.mbTransparent = true;
    return options;
}

} // namespace

void BuildSceneTutorial(SceneKit& kit) {
    kit.Begin("Tutorial");
    CommonKitOptions options;
    options.mStrMusic = "tutorialMusic.wav";
    CommonKit(kit, kSpawnX, kSpawnY, options);

    Floor(kit, "Ground", 1400.0f, 5400.0f, kGroundTop);
    Floor(kit, "Pit", 5400.0f, 6400.0f, kGroundTop - 350.0f);
    Floor(kit, "Clearing", 6400.0f, 10400.0f, kGroundTop);
    Floor(kit, "Cliff", 10400.0f, 13000.0f, kCliffTop);
    kit.Wall("WallLeft", 1450.0f, kGroundTop, kGroundTop + 3000.0f, 100.0f, kTiles);
    // Thin: even with its push the roll is short at the hero's damped run.
    kit.Wall("LowBeam", 11840.0f, kCliffTop + 140.0f, kCliffTop + 3000.0f, 40.0f, kTiles);
    kit.Wall("WallRight", 12950.0f, kCliffTop, kCliffTop + 3000.0f, 100.0f, kTiles);
    // The backdrop reaches as far as the camera can look: the ground's extent and a
    // jump over it, half a view beyond at the level's largest zoom, and the follow's slack.
    GameObject& backdrop = kit.Object("Backdrop", nullptr, 7200.0f, kGroundTop + 715.0f, 14200.0f, 4000.0f);
    SceneKit::Depth(backdrop, -50.0f);
    kit.Sprite(backdrop, "Backdrop_Forest.png");
    TrainingPost(kit, 2640.0f);
    ToppledPillar(kit, 8000.0f, kGroundTop, 8250.0f);
    Goblin(kit, 4100.0f, 3600.0f, 4600.0f, kGroundTop);
    Goblin(kit, 9500.0f, 9000.0f, 10000.0f, kGroundTop);
    Bat(kit, 7200.0f, kGroundTop + 450.0f);

    // The demonstration: its first sheet ("Attack") is step 0's animation; the
    // manager sets the others by name.
    // In the opaque pass (its alpha still blends): in the transparent pass, which
    // is drawn in pool order, the screen faders made before it lie in front of it
    // and their depth hides it.
    GameObject& manager = kit.UiObject("TutorialManager", nullptr, kBoardX, kBoardY, 240.0f, 240.0f);
    SceneKit::Depth(manager, 6.0f);
    SpriteOptions demonstration = Faded(1.0f);
    demonstration.mbTransparent = false;
    kit.Sprite(manager, "Tutorial_Demo.png", demonstration);
    auto& tutorial = kit.Behaviour<TutorialManager>(manager);
    tutorial.mfDelayTutorialIntervals = 1.0f;

    const char* icons[] = {"FirstIcon", "SecondIcon", "ThirdIcon", "FourthIcon",
                           "FifthIcon", "SixthIcon",  "SeventhIcon"};
    const char* keys[] = {"Attack", "Combo", "Jump", "Skill", "Jump Skill", "Roll", "Swap"};
    for (int i = 0; i < 7; ++i) {
        GameObject& icon = kit.UiObject(icons[i], &manager, kBoardX + 260.0f, kBoardY, 120.0f, 120.0f);
        SceneKit::Depth(icon, 6.5f);
        // The keys of the move, drawn from the game's font ("Key_Attack.png" ..),
        // in the sorted pass: in the unsorted one the full-screen faders, made
        // before them and nearer, would hide them.
        std::string keyPicture = std::string("Key_") + keys[i] + ".png";
        keyPicture.erase(std::remove(keyPicture.begin(), keyPicture.end(), ' '), keyPicture.end());
        SpriteOptions keyLook = Faded(1.0f);
        keyLook.mbTransparent = false;
        kit.Sprite(icon, keyPicture, keyLook);
        // Each icon shows in its turn; the manager switches the first on.
        SceneKit::Inactive(icon);
    }

    GameObject& text = kit.UiObject("TutorialText", nullptr, kBoardX, kBoardY - 170.0f, 60.0f, 60.0f);
    SceneKit::Depth(text, 6.5f);
    kit.Text(text, TutorialManager::GetHint(0));

    GameObject& glow = kit.UiObject("GlowPart", nullptr, kBoardX, kBoardY, 400.0f, 400.0f);
    SceneKit::Depth(glow, 5.5f);
    kit.Sprite(glow, "Glow.png", Faded(0.0f));
    kit.Audio(glow, "Tutorial_Chime.wav");
}

} // namespace QuorvaneTest
