// "Tutorial": a flat clearing where the hero learns the seven moves.
//
// Walk: the hero starts at (2500, -1615) (the introduction stores it) on flat
// ground whose top is y = -1715, from x 1400 to 3600, walled at both ends; there
// is no exit and nothing in the way. Above the hero hang the demonstration
// ("TutorialManager", which plays the move to learn), the hint text
// "TutorialText", the step's key icon ("FirstIcon" .. "SeventhIcon", children of
// the manager, each shown in its turn) and the glow "GlowPart" that flashes with a
// chime at each completed step. The steps, in order: attack, the fourth hit of a
// combo, jump, skill, skill in the air, roll, change of skill set; after the
// seventh the screen fades and "ForestFinal.qscene" loads with the spawn
// (-1100, 410). No stage triggers.
#include "game/interface/TutorialManager.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "Content/GameScenes.h"
#include "Content/SceneKit.h"

namespace QuorvaneTest {

using namespace Quorvane;

namespace {

constexpr float kSpawnX = 2500.0f;
constexpr float kSpawnY = -1615.0f;
constexpr float kGroundTop = kSpawnY - 100.0f;
constexpr const char* kTiles = "Tiles_Forest.png";
// The board above the clearing: demonstration, text and icon.
constexpr float kBoardX = kSpawnX;
constexpr float kBoardY = kGroundTop + 650.0f;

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

    kit.Ground("Ground", 1400.0f, 3600.0f, kGroundTop, kTiles);
    kit.Wall("WallLeft", 1450.0f, kGroundTop, kGroundTop + 1500.0f, 100.0f, kTiles);
    kit.Wall("WallRight", 3550.0f, kGroundTop, kGroundTop + 1500.0f, 100.0f, kTiles);
    GameObject& backdrop = kit.Object("Backdrop", nullptr, kSpawnX, kGroundTop + 800.0f, 4000.0f, 2250.0f);
    SceneKit::Depth(backdrop, -50.0f);
    kit.Sprite(backdrop, "Backdrop_Forest.png");

    // The demonstration: its first sheet ("Attack") is step 0's animation; the
    // manager sets the others by name.
    GameObject& manager = kit.Object("TutorialManager", nullptr, kBoardX, kBoardY, 240.0f, 240.0f);
    SceneKit::Depth(manager, 6.0f);
    kit.Sprite(manager, "Tutorial_Demo.png", Faded(1.0f));
    auto& tutorial = kit.Behaviour<TutorialManager>(manager);
    tutorial.mfDelayTutorialIntervals = 1.0f;

    const char* icons[] = {"FirstIcon", "SecondIcon", "ThirdIcon", "FourthIcon",
                           "FifthIcon", "SixthIcon",  "SeventhIcon"};
    const char* keys[] = {"Attack", "Combo", "Jump", "Skill", "Jump Skill", "Roll", "Swap"};
    for (int i = 0; i < 7; ++i) {
        GameObject& icon = kit.Object(icons[i], &manager, kBoardX + 260.0f, kBoardY, 120.0f, 120.0f);
        SceneKit::Depth(icon, 6.5f);
        kit.Sprite(icon, "Tutorial_Icons.png", Faded(1.0f, {keys[i]}));
        // Each icon shows in its turn; the manager switches the first on.
        SceneKit::Inactive(icon);
    }

    GameObject& text = kit.Object("TutorialText", nullptr, kBoardX, kBoardY - 200.0f, 60.0f, 60.0f);
    SceneKit::Depth(text, 6.5f);
    kit.Text(text, "(Attack)");

    GameObject& glow = kit.Object("GlowPart", nullptr, kBoardX, kBoardY, 600.0f, 600.0f);
    SceneKit::Depth(glow, 5.5f);
    kit.Sprite(glow, "Glow.png", Faded(0.0f));
    kit.Audio(glow, "Tutorial_Chime.wav");
}

} // namespace QuorvaneTest
