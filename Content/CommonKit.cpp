// The objects every playable level shares: the hero, the cameras, the full-screen
// faders, the heads-up display, the pause menu and the drop-shadow director; and
// the two pieces several scenes share: level exits and the settings panel.
#include <string>

#include "game/interface/Fader.h"
#include "game/interface/PauseMenu.h"
#include "game/interface/PlayerUIController.h"
#include "game/level/AiDirector.h"
#include "game/level/ChangeLevel.h"
#include "game/player/CamAi.h"
#include "game/player/CamShake.h"
#include "game/player/CharacterController.h"
#include "game/player/CharacterHitBox.h"
#include "game/player/GauntletFollow.h"
#include "graphics/Camera.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "objects/AudioSource.h"
#include "physics/Circle.h"
#include "physics/Convex.h"
#include "physics/RigidBody.h"
#include "Content/SceneKit.h"

namespace QuorvaneTest {

using namespace Quorvane;

namespace {

// The hero: 100 wide, 200 tall, drawn in front of the level (z 5).
constexpr float kHeroWidth = 100.0f;
constexpr float kHeroHeight = 200.0f;
constexpr float kHeroAttackPower = 6.0f;
constexpr float kHeroRollForce = 24.0f;
constexpr float kHeroDampingX = 0.9995f; // the share of sideways speed lost in a second
constexpr float kHeroDepth = 5.0f;
// Interface depths, far to near: the display's overlay, its bars, its counter;
// the pause menu's backing, its marks, its texts; the screens its entries open
// (the how-to-play card, the settings panel, the quit question), each in front of
// the list, which stays on behind them, with their own marks and texts; the two
// full-screen faders over everything.
constexpr float kHudOverlayDepth = 9.0f;
constexpr float kHudDepth = 10.0f;
constexpr float kHudTextDepth = 12.0f;
constexpr float kMenuDepth = 20.0f;
constexpr float kMenuMarkDepth = 21.0f;
constexpr float kMenuTextDepth = 22.0f;
constexpr float kScreenDepth = 24.0f;
constexpr float kScreenMarkDepth = 25.0f;
constexpr float kScreenTextDepth = 26.0f;
constexpr float kFaderDepth = 30.0f;

// An interface sprite drawn in the sorted opaque pass, at an alpha.
SpriteOptions Shown(float alpha) {
    SpriteOptions options;
    options.mfAlpha = alpha;
    return options;
}

GameObject& Placed(GameObject& object, float z) {
    SceneKit::Depth(object, z);
    return object;
}

GameObject& MakeHero(SceneKit& kit, float x, float y, bool faceRight) {
    GameObject& hero = kit.Object("CharacterController", nullptr, x, y, kHeroWidth, kHeroHeight);
    SceneKit::Tag(hero, "Player");
    SceneKit::Depth(hero, kHeroDepth);
    RigidBody& body = kit.DynamicBody(hero, 100.0f);
    body.SetMaySleep(false);
    // The run's push comes every frame and only damping bounds it: this sideways
    // damping gives a top speed of about 850 units a second, reached in half a
    // second, and a stop within about 300 units (the default damping let it run at
    // the physics speed cap and slide on for thousands of units). Vertical damping
    // stays as it is: it shapes the jump.
    body.SetLinearDamping(Math::Vector2(kHeroDampingX, body.GetLinearDamping().y), false);
    // No friction: pushed against a wall in the air the hero slides down it
    // instead of clinging; damping, not friction, stops it on the ground.
    body.SetStaticFriction(0.0f);
    body.SetKineticFriction(0.0f);
    // The sheet list in the art table's order, which is the order the hero's
    // states address by number.
    kit.Sprite(hero, "Kemu.png");
    kit.Box(hero, kPlayerLayer);
    // The feet: a circle of radius 25 whose bottom is the box's.
    kit.CircleCollider(hero, 0.25f, kPlayerLayer, false, 0.0f, -0.375f);
    kit.Audio(hero);
    auto& controller = kit.Behaviour<CharacterController>(hero);
    controller.mbFaceRight = faceRight;
    // A sword hit takes about a fifth of a goblin's health (30) and a seventh of a
    // charger's (40): the enemies fall to a few hits, as the skills' damage (the
    // blast 30, the slam 40) assumes.
    controller.mfAttackPower = kHeroAttackPower;
    // The roll's own push, twice the run's and fading over the roll: without it the
    // sideways damping stops a roll within about 110 units.
    controller.mfRollForce = kHeroRollForce;

    kit.Object("CastPivot", &hero, x + 60.0f, y);
    GameObject& hitBox = kit.Object("CharacterHitBox", &hero, x + 75.0f, y, 50.0f, 100.0f);
    kit.Trigger(hitBox, kHitBoxLayer);
    kit.Audio(hitBox);
    kit.Behaviour<CharacterHitBox>(hitBox);
    GameObject& hitBox2 = kit.Object("CharacterHitBox2", &hero, x, y + 100.0f, 100.0f, 50.0f);
    kit.Trigger(hitBox2, kHitBoxLayer);
    kit.Behaviour<CharacterHitBox>(hitBox2);
    GameObject& tremor = kit.Object("TremorFX", &hero, x, y - 100.0f);
    kit.Particles(tremor, {TremorDust()});
    GameObject& glove = kit.Object("Glove", &hero, x + 46.0f, y, 46.0f, 390.0f);
    SceneKit::Depth(glove, kHeroDepth + 7.0f);
    kit.Behaviour<GauntletFollow>(glove);
    return hero;
}

// A full-screen quad that fades between its two ends on request and waits; in
// the transparent pass, so it covers whatever the opaque pass drew.
GameObject& MakeScreenFader(SceneKit& kit, const char* name, GameObject& parent, const char* texture, float z) {
    GameObject& fader = kit.UiObject(name, &parent, 0.0f, 0.0f, 1920.0f, 1080.0f);
    SceneKit::Depth(fader, z);
    SpriteOptions options = Shown(0.0f);
    options.mbTransparent = true;
    kit.Sprite(fader, texture, options);
    auto& behaviour = kit.Behaviour<Fader>(fader);
    behaviour.FadeFrom = 1.0f;
    behaviour.FadeTowards = 0.0f;
    behaviour.Bounce = false;
    behaviour.StartAwake = false;
    return fader;
}

GameObject& MakePlayerUI(SceneKit& kit) {
    // Top left of the screen: the mode icon, then the two bars beside it; the
    // combo counter top right; the hit overlay over the whole screen.
    GameObject& ui = kit.UiObject("PlayerUI", nullptr, -700.0f, 430.0f);
    SceneKit::Depth(ui, kHudDepth);
    kit.Behaviour<PlayerUIController>(ui);
    SpriteOptions bar = Shown(1.0f);
    bar.mStrShader = "Health Bar";
    kit.Sprite(Placed(kit.UiObject("Health", &ui, -520.0f, 460.0f, 512.0f, 40.0f), kHudDepth), "Health_Bar.png", bar);
    kit.Sprite(Placed(kit.UiObject("Stamina", &ui, -520.0f, 410.0f, 512.0f, 32.0f), kHudDepth), "force bar.png", bar);
    kit.Sprite(Placed(kit.UiObject("Mode", &ui, -860.0f, 435.0f, 96.0f, 96.0f), kHudDepth), "Force.png", Shown(1.0f));
    GameObject& counter = Placed(kit.UiObject("Combat Counter", &ui, 700.0f, 380.0f, 48.0f, 48.0f), kHudTextDepth);
    TextOptions counterText;
    counterText.mfAlpha = 0.0f;
    kit.Text(counter, "", counterText);
    // The counter shakes itself when it counts up; its rest is where it stands.
    auto& shake = kit.Behaviour<CamShake>(counter);
    shake.camShakeActive = true;
    shake.IsStationary = true;
    kit.Sprite(Placed(kit.UiObject("UI_Hit_Impact", &ui, 0.0f, 0.0f, 1920.0f, 1080.0f), kHudOverlayDepth),
               "UI_Hit_Impact.png", Shown(0.0f));
    return ui;
}

GameObject& MakeTextButton(SceneKit& kit, const char* name, GameObject& parent, const char* label, float x, float y,
                           float z = kMenuTextDepth) {
    GameObject& button = Placed(kit.UiObject(name, &parent, x, y, 40.0f, 40.0f), z);
    kit.Text(button, label);
    return button;
}

// The card of every key and what it does (drawn from the game's font), faded by
// the menu.
GameObject& MakeHowToPlay(SceneKit& kit, GameObject* parent) {
    GameObject& picture = Placed(kit.UiObject("Howtoplay", parent, 0.0f, 0.0f, 1440.0f, 810.0f), kScreenDepth);
    kit.Sprite(picture, "Controls_Words.png", Shown(0.0f));
    SceneKit::Inactive(picture);
    return picture;
}

// A choice of the quit question: the anchor the question's selector moves onto
// (it takes the anchor's whole position, depth included) and, in front of it, the
// label, so the selector behind never hides its own choice.
GameObject& MakeQuitChoice(SceneKit& kit, const char* name, GameObject& parent, const char* label, float x, float y) {
    GameObject& choice = Placed(kit.UiObject(name, &parent, x, y), kScreenMarkDepth);
    MakeTextButton(kit, (std::string(name) + "_Label").c_str(), choice, label, x, y, kScreenTextDepth);
    return choice;
}

// The list from "ResumeButton" at the top (y 200) to "QuitButton" (y -200).
GameObject& MakePauseMenu(SceneKit& kit) {
    GameObject& root = Placed(kit.UiObject("PauseMenu"), kMenuDepth);
    kit.Behaviour<PauseMenu>(root);

    GameObject& menu = Placed(kit.UiObject("Menu", &root), kMenuDepth);
    kit.Sprite(Placed(kit.UiObject("MenuBG", &menu, 0.0f, 0.0f, 1920.0f, 1080.0f), kMenuDepth), "Black.png",
               Shown(0.6f));
    const char* buttons[] = {"ResumeButton", "HowtoplayButton", "SettingsButton", "MainmenuButton", "QuitButton"};
    const char* labels[] = {"Resume", "How to play", "Settings", "Main menu", "Quit"};
    for (int i = 0; i < 5; ++i) MakeTextButton(kit, buttons[i], menu, labels[i], 0.0f, 200.0f - 100.0f * float(i));
    // Clear of the longest labels ("How to play", "Main menu": about 265 each side).
    kit.Sprite(Placed(kit.UiObject("Selector", &menu, -340.0f, 200.0f, 48.0f, 48.0f), kMenuMarkDepth),
               "Selector_Words.png", Shown(1.0f));
    SceneKit::Inactive(menu);

    MakeHowToPlay(kit, &root);
    SettingsPanel(kit, &root, 0.0f, 0.0f, false);

    // The question covers the whole list (y 200 to -200 and its labels' height),
    // in front of it.
    GameObject& quit = Placed(kit.UiObject("QuitBG", &root, 0.0f, 0.0f, 1000.0f, 640.0f), kScreenDepth);
    kit.Sprite(quit, "Settings_Panel.png", Shown(1.0f));
    kit.Text(Placed(kit.UiObject("QuitQuestion", &quit, 0.0f, 120.0f, 44.0f, 44.0f), kScreenTextDepth),
             "Quit the game?");
    MakeQuitChoice(kit, "QuitYesBtn", quit, "Yes", -180.0f, -60.0f);
    MakeQuitChoice(kit, "QuitNoBtn", quit, "No", 180.0f, -60.0f);
    GameObject& hint = Placed(kit.UiObject("QuitHint", &quit, 0.0f, -220.0f, 18.0f, 18.0f), kScreenTextDepth);
    TextOptions pale;
    pale.mfRed = 0.8f;
    pale.mfGreen = 0.78f;
    pale.mfBlue = 1.0f;
    for (auto& colour : pale.maStateColours) {
        colour[0] = pale.mfRed;
        colour[1] = pale.mfGreen;
        colour[2] = pale.mfBlue;
    }
    kit.Text(hint, "LEFT/RIGHT choose, ENTER confirm, ESC back", pale);
    // A frame round the chosen label, clear inside (it stands on the choice's
    // anchor, the label in front of it). Its pixels are either opaque or clear: a
    // half see-through sprite over the question's backing would let the level
    // show through.
    kit.Sprite(Placed(kit.UiObject("QuitSelector", &quit, 180.0f, -60.0f, 200.0f, 90.0f), kScreenMarkDepth),
               "Choice_Words.png", Shown(1.0f));
    SceneKit::Inactive(quit);
    return root;
}

} // namespace

GameObject& SettingsPanel(SceneKit& kit, GameObject* parent, float x, float y, bool withFader) {
    // In front of the pause menu's list, which stays on behind it.
    GameObject& panel = Placed(kit.UiObject("Settings", parent, x, y, 1200.0f, 800.0f), kScreenDepth);
    kit.Sprite(panel, "Settings_Panel.png", Shown(0.0f));
    if (withFader) {
        // Transparent to opaque on "StartFadeReverse", back on "StartFade".
        auto& fader = kit.Behaviour<Fader>(panel);
        fader.FadeFrom = 0.0f;
        fader.FadeTowards = 1.0f;
        fader.Bounce = false;
        fader.StartAwake = false;
        fader.StartFadeOut = true;
    }
    // Rows 100 units apart from the top: the labels on the left, starting at
    // kLabelX (the row selector stands left of them, never on them), the check
    // marks ("ON" while the option is on) on the right; the gamma slider under
    // them; the keys at the bottom. The marks and the pointers are drawn from the
    // game's font.
    constexpr float kLabelX = -440.0f;
    TextOptions label;
    label.mnHorizontal = 0;
    const char* rows[] = {"Sound_Btn", "SoundFx_Btn", "Vibrate_Btn", "VSync_Btn"};
    const char* labels[] = {"Music", "Sound effects", "Vibration", "Vertical sync"};
    for (int i = 0; i < 4; ++i) {
        const float rowY = y + 250.0f - 100.0f * float(i);
        kit.Text(Placed(kit.UiObject((std::string(rows[i]) + "_Label").c_str(), &panel, x + kLabelX, rowY, 36.0f, 36.0f),
                        kScreenTextDepth),
                 labels[i], label);
        kit.Sprite(Placed(kit.UiObject(rows[i], &panel, x + 300.0f, rowY, 128.0f, 64.0f), kScreenMarkDepth),
                   "On_Words.png", Shown(1.0f));
    }
    const float sliderY = y - 150.0f;
    kit.Text(Placed(kit.UiObject("Gamma_Label", &panel, x + kLabelX, sliderY, 36.0f, 36.0f), kScreenTextDepth), "Gamma",
             label);
    kit.Sprite(Placed(kit.UiObject("Slider", &panel, x + 200.0f, sliderY, 400.0f, 32.0f), kScreenMarkDepth),
               "Slider.png", Shown(1.0f));
    kit.UiObject("Slider_Begin", &panel, x + 0.0f, sliderY);
    kit.UiObject("Slider_End", &panel, x + 400.0f, sliderY);
    kit.Sprite(Placed(kit.UiObject("GammaPointer", &panel, x + 0.0f, sliderY, 32.0f, 48.0f), kScreenTextDepth),
               "Knob_Words.png", Shown(1.0f));
    GameObject& select = Placed(kit.UiObject("Setting_select", &panel, x - 500.0f, y + 250.0f, 48.0f, 48.0f),
                                kScreenMarkDepth);
    kit.Sprite(select, "Selector_Words.png", Shown(1.0f));
    kit.Audio(select);
    kit.Text(Placed(kit.UiObject("Settings_Keys", &panel, x, y - 270.0f, 22.0f, 22.0f), kScreenTextDepth),
             "UP/DOWN choose   ENTER switch");
    kit.Text(Placed(kit.UiObject("Settings_Keys2", &panel, x, y - 330.0f, 22.0f, 22.0f), kScreenTextDepth),
             "LEFT/RIGHT gamma   ESC back");
    SceneKit::Inactive(panel);
    return panel;
}

CommonKitObjects CommonKit(SceneKit& kit, float spawnX, float spawnY, const CommonKitOptions& options) {
    CommonKitObjects made;
    made.mpHero = &MakeHero(kit, spawnX, spawnY, options.mbFaceRight);

    GameObject& mainCamera = kit.Object("Main Camera", nullptr, spawnX, spawnY);
    SceneKit::Depth(mainCamera, 100.0f);
    kit.CameraOn(mainCamera, kGameSurface);
    kit.Behaviour<CamShake>(mainCamera).camShakeActive = true;
    if (!options.mStrMusic.empty()) kit.Audio(mainCamera, options.mStrMusic, true, true);
    made.mpMainCamera = &mainCamera;

    GameObject& cameraAI = kit.Object("CameraAI", nullptr, spawnX, spawnY);
    kit.Behaviour<CamAi>(cameraAI);
    for (const char* marker : {"HeroFollow", "FocusArea", "CenterY", "PanicZone"})
        kit.Object(marker, nullptr, spawnX, spawnY);
    made.mpCameraAI = &cameraAI;

    GameObject& uiCamera = kit.UiObject("UI Camera");
    SceneKit::Depth(uiCamera, 100.0f);
    kit.CameraOn(uiCamera, kUiSurface);
    made.mpUICamera = &uiCamera;
    // The display and the menu before the faders: the faders are drawn last.
    made.mpPlayerUI = &MakePlayerUI(kit);
    made.mpPauseMenu = &MakePauseMenu(kit);
    made.mpFader = &MakeScreenFader(kit, "Fader", uiCamera, "Black.png", kFaderDepth);
    made.mpWhiteFader = &MakeScreenFader(kit, "White_Fader", uiCamera, "White.png", kFaderDepth + 1.0f);
    GameObject& director = kit.Object("AiDirector");
    kit.Behaviour<AiDirector>(director);
    made.mpAiDirector = &director;
    return made;
}

GameObject& Exit(SceneKit& kit, int levelIndex, float x, float y, float w, float h, const char* name) {
    GameObject& exit = kit.Object(name, nullptr, x, y, w, h);
    kit.Trigger(exit, kTriggerZoneLayer);
    kit.Behaviour<ChangeLevel>(exit).mnNextLevelID = levelIndex;
    return exit;
}

GameObject& MarkedExit(SceneKit& kit, int levelIndex, float x, float groundTop) {
    GameObject& exit = Exit(kit, levelIndex, x, groundTop + 300.0f, 400.0f, 600.0f);
    GameObject& portal = kit.Object("ExitPortal", &exit, x, groundTop + 200.0f, 250.0f, 400.0f);
    SceneKit::Depth(portal, 2.0f);
    SpriteOptions swirl;
    swirl.mbTransparent = true;
    kit.Sprite(portal, "Portal.png", swirl);
    return exit;
}

} // namespace QuorvaneTest
