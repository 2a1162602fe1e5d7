// "MainMenuFinal": the title menu. On the interface layer, seen by "UI Camera":
// the castle backdrop, the title at the top, the list of five text buttons down
// the middle (Play at the top, y 200, to Quit at y -200, 100 apart) with
// "Selector" left of the longest label, and the screens the entries open, all
// hidden at the start and all below the title: the settings panel (whose fader
// runs transparent to opaque on "StartFadeReverse"), the how-to-play card (every
// key and what it does) and the credits card, both drawn from the game's font
// (scripts/generate_words.py). "BlackScreen" covers the screen at the start and
// clears in one second. The menu music plays from the camera.
#include "game/interface/Fader.h"
#include "game/interface/MainMenu.h"
#include "Content/GameScenes.h"
#include "Content/SceneKit.h"

namespace QuorvaneTest {

using namespace Quorvane;

namespace {

SpriteOptions Faded(float alpha) {
    SpriteOptions options;
    options.mfAlpha = alpha;
    return options;
}

// The title's text is centred at y 420 and reaches down to about y 350; every
// screen an entry opens stays below kScreensTop, so none of them hides it.
constexpr float kTitleY = 420.0f;
constexpr float kScreensTop = 320.0f;
// A card 1440 x 810 (the screen's shape) whose top is at kScreensTop.
constexpr float kCardWidth = 1440.0f;
constexpr float kCardHeight = 810.0f;
constexpr float kCardY = kScreensTop - 0.5f * kCardHeight;
// The label "How to play", the longest, reaches about 320 left of the middle at
// the buttons' size; the selector stands clear of it.
constexpr float kSelectorX = -400.0f;

// A card faded in and out by the menu (with its direct children's sprites, of
// which it has none), hidden at the start.
GameObject& Card(SceneKit& kit, const char* name, const char* texture) {
    GameObject& card = kit.UiObject(name, nullptr, 0.0f, kCardY, kCardWidth, kCardHeight);
    SceneKit::Depth(card, 5.0f);
    kit.Sprite(card, texture, Faded(0.0f));
    SceneKit::Inactive(card);
    return card;
}
} // namespace

void BuildSceneMainMenuFinal(SceneKit& kit) {
    kit.Begin("MainMenuFinal");
    GameObject& camera = kit.UiObject("UI Camera");
    SceneKit::Depth(camera, 100.0f);
    kit.CameraOn(camera, kUiSurface);
    kit.Audio(camera, "MenuTheme.wav", true, true);

    kit.Sprite(kit.UiObject("MenuBackground", nullptr, 0.0f, 0.0f, 1920.0f, 1080.0f), "Backdrop_Castle.png");
    GameObject& title = kit.UiObject("Title", nullptr, 0.0f, kTitleY, 96.0f, 96.0f);
    SceneKit::Depth(title, 1.0f);
    kit.Text(title, "QUORVANE");

    const char* buttons[] = {"Play_Button", "Settings_Button", "Howtoplay_Button", "Credits_Button", "Quit_Button"};
    const char* labels[] = {"Play", "Settings", "How to play", "Credits", "Quit"};
    for (int i = 0; i < 5; ++i) {
        GameObject& button = kit.UiObject(buttons[i], nullptr, 0.0f, 200.0f - 100.0f * float(i), 48.0f, 48.0f);
        SceneKit::Depth(button, 1.0f);
        kit.Text(button, labels[i]);
    }
    // Beside "Play_Button"; the menu moves it to each entry's height. Its sound
    // source plays the interface sounds.
    GameObject& selector = kit.UiObject("Selector", nullptr, kSelectorX, 200.0f, 48.0f, 48.0f);
    SceneKit::Depth(selector, 1.0f);
    kit.Sprite(selector, "Selector_Words.png", Faded(1.0f));
    kit.Audio(selector);

    Card(kit, "Howtoplay", "Controls_Words.png");
    Card(kit, "Credits", "Credits_Words.png");
    // 800 tall: its top at kScreensTop.
    SettingsPanel(kit, nullptr, 0.0f, kScreensTop - 400.0f, true);

    // Opaque at the start, clearing over one second (from 1 to 0, then idle).
    GameObject& black = kit.UiObject("BlackScreen", nullptr, 0.0f, 0.0f, 1920.0f, 1080.0f);
    SceneKit::Depth(black, 50.0f);
    // Full screen over everything: the transparent pass, drawn last.
    SpriteOptions cover = Faded(1.0f);
    cover.mbTransparent = true;
    kit.Sprite(black, "Black.png", cover);
    auto& fade = kit.Behaviour<Fader>(black);
    fade.FadeFrom = 1.0f;
    fade.FadeTowards = 0.0f;
    fade.FadeDuration = 1.0f;
    fade.StartFadeOut = true;
    fade.Bounce = false;

    kit.Behaviour<MainMenu>(kit.Object("MainMenu"));
}

} // namespace QuorvaneTest
