// Scenes for the menu tests, built in code in a GameTestWorld: the main menu's list,
// pictures and settings panel, and the pause menu under its root with the same
// settings panel. Buttons carry text renderers, the selectors audio sources; the
// interface sounds are written as short WAV files. Header-only.
#pragma once

#include <string>

#include "game/interface/Fader.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "objects/AudioSource.h"
#include "objects/GameObject.h"
#include "game/support/GameTestWorld.h"
#include "support/WavFile.h"

namespace QuorvaneTest {

struct SettingsPanelSpec {
    bool mbPanelSprite = true;
    bool mbSliderEnd = true;
    // Main menu: the panel's fader runs from transparent to opaque on "StartFadeReverse".
    bool mbPanelFader = true;
};

// Slider from x 0 to x 800: notches 100 units apart. Rows 50 units apart from y 250.
inline Quorvane::GameObject& BuildSettingsPanel(GameTestWorld& world, Quorvane::GameObject* parent,
                                                const SettingsPanelSpec& spec = {}) {
    using Quorvane::GameObject;
    GameObject& panel = world.MakeObject("Settings", parent);
    if (spec.mbPanelSprite) world.AttachSprite(panel, 0.0f);
    if (spec.mbPanelFader) {
        Quorvane::Fader& fader = world.AttachBehaviour<Quorvane::Fader>(panel);
        fader.FadeFrom = 0.0f;
        fader.FadeTowards = 1.0f;
        fader.Bounce = false;
        fader.StartAwake = false;
        fader.StartFadeOut = true;
    }
    const char* rows[] = {"Sound_Btn", "SoundFx_Btn", "Vibrate_Btn", "VSync_Btn"};
    for (int i = 0; i < 4; ++i) world.MakeObject(rows[i], &panel, 300.0f, 250.0f - 50.0f * float(i));
    world.MakeObject("GammaPointer", &panel, 555.0f, 50.0f);
    world.Attach<Quorvane::AudioSource>(world.MakeObject("Setting_select", &panel, -200.0f, 0.0f));
    world.MakeObject("Slider_Begin", &panel, 0.0f, 50.0f);
    if (spec.mbSliderEnd) world.MakeObject("Slider_End", &panel, 800.0f, 50.0f);
    panel.SetActive(false);
    return panel;
}

inline void WriteInterfaceSounds(const GameTestWorld& world) {
    const std::string wav = WavFile::Constant16(48000, 1, 64, 1000);
    world.WriteResource("Audio/UI_Select.wav", wav);
    world.WriteResource("Audio/UI_Click.wav", wav);
}

inline Quorvane::GameObject& MakeButton(GameTestWorld& world, const char* name, Quorvane::GameObject* parent,
                                        float y) {
    Quorvane::GameObject& button = world.MakeObject(name, parent, 0.0f, y);
    world.AttachText(button);
    return button;
}

// A picture with a sprite and one child with a sprite, hidden.
inline Quorvane::GameObject& MakePicture(GameTestWorld& world, const char* name, Quorvane::GameObject* parent) {
    Quorvane::GameObject& picture = world.MakeObject(name, parent);
    world.AttachSprite(picture, 0.0f);
    world.AttachSprite(world.MakeObject((std::string(name) + "_Part").c_str(), &picture), 0.0f);
    picture.SetActive(false);
    return picture;
}

// The main menu's scene: list buttons 100 units apart from y 400 (Play) down to 0
// (Quit), "Selector" at x -300, pictures, "BlackScreen", the settings panel.
inline void BuildMainMenuScene(GameTestWorld& world, const SettingsPanelSpec& spec = {}) {
    WriteInterfaceSounds(world);
    const char* buttons[] = {"Play_Button", "Settings_Button", "Howtoplay_Button", "Credits_Button", "Quit_Button"};
    for (int i = 0; i < 5; ++i) MakeButton(world, buttons[i], nullptr, 400.0f - 100.0f * float(i));
    world.Attach<Quorvane::AudioSource>(world.MakeObject("Selector", nullptr, -300.0f, -77.0f));
    MakePicture(world, "Howtoplay", nullptr);
    MakePicture(world, "Credits", nullptr);
    world.MakeObject("BlackScreen");
    BuildSettingsPanel(world, nullptr, spec);
}

// The pause menu's scene: its root "PauseRoot" carries the menu; its direct children
// are "Menu" (the list: buttons 100 units apart from y 400, "Selector"), "Howtoplay",
// "Settings" and the quit confirmation "QuitBG" (with "QuitYesBtn" at x -100 and
// "QuitNoBtn" at x 100, and "QuitSelector"). Gives the root.
inline Quorvane::GameObject& BuildPauseMenuScene(GameTestWorld& world, const SettingsPanelSpec& spec = {}) {
    using Quorvane::GameObject;
    GameObject& root = world.MakeObject("PauseRoot");
    GameObject& menu = world.MakeObject("Menu", &root);
    const char* buttons[] = {"ResumeButton", "HowtoplayButton", "SettingsButton", "MainmenuButton", "QuitButton"};
    for (int i = 0; i < 5; ++i) MakeButton(world, buttons[i], &menu, 400.0f - 100.0f * float(i));
    world.MakeObject("Selector", &menu, -300.0f, -77.0f);
    MakePicture(world, "Howtoplay", &root);
    SettingsPanelSpec pauseSpec = spec;
    pauseSpec.mbPanelFader = false;
    BuildSettingsPanel(world, &root, pauseSpec);
    GameObject& quit = world.MakeObject("QuitBG", &root);
    world.MakeObject("QuitYesBtn", &quit, -100.0f, -20.0f);
    world.MakeObject("QuitNoBtn", &quit, 100.0f, -20.0f);
    world.MakeObject("QuitSelector", &quit, 0.0f, 0.0f);
    menu.SetActive(false);
    quit.SetActive(false);
    return root;
}

} // namespace QuorvaneTest
