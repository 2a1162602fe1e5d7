// The settings screen in both menus through the engine loop: the gamma slider's
// setup and steps with the knob's notch, the four switches reaching the sound, input
// and graphics systems with their check marks, how each variant shows and hides its
// panel, and the mended cases (no panel sprite, no slider end).
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "game/interface/MainMenu.h"
#include "game/interface/PauseMenu.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/SpriteRenderer.h"
#include "objects/AudioSource.h"
#include "platform/PlatformVirtualKey.h"
#include "runtime/InputManager.h"
#include "runtime/SoundSystem.h"
#include "game/support/MenuScenes.h"

using Quorvane::GameObject;
using Quorvane::SettingsScreen;
using QuorvaneTest::GameTestWorld;
using QuorvaneTest::SettingsPanelSpec;
using eVariant = SettingsScreen::eVariant;

namespace {

// Builds a menu scene, drives it to the open settings screen with key taps, and compares what the
// screen shows with what the engine systems hold. The parameterised fixtures derived from this one
// set the variant in SetUp, and each test then calls Open before anything else, because the menu
// and screen pointers are null until then. From there, taps and stick positions go in through the
// world, frames run, and the helpers read back gamma, knob position, panel alpha and the open
// screen. Where timing matters, the tests count frames from the key press to the expected state.
class SettingsFixture : public ::testing::Test {
protected:
    // Builds the variant's menu (gamma stored first), opens the settings entry and
    // runs until the screen is active.
    void Open(float storedGamma = 2.0f, const SettingsPanelSpec& spec = {}) {
        // Gamma has to be in the graphics system before the menu exists, since the screen takes
        // its starting value from there and limits it.
        mWorld.System<Quorvane::GraphicsSystem>().SetGamma(storedGamma);
        if (meVariant == eVariant::MainMenu) {
            QuorvaneTest::BuildMainMenuScene(mWorld, spec);
            mpMain = &mWorld.AttachBehaviour<Quorvane::MainMenu>(mWorld.MakeObject("MainMenu"));
            mpScreen = &mpMain->mSettings;
            mWorld.StartScene();
            mWorld.Frame();
            Tap(Quorvane::eVirtualKey_Down);
        } else {
            // The pause menu sits on the scene's root object and has to be opened with Escape
            // first; its settings entry is two steps down, against one in the main menu.
            GameObject& root = QuorvaneTest::BuildPauseMenuScene(mWorld, spec);
            mpPause = &mWorld.AttachBehaviour<Quorvane::PauseMenu>(root);
            mpScreen = &mpPause->mSettings;
            mWorld.StartScene();
            mWorld.Frame();
            Tap(Quorvane::eVirtualKey_Escape);
            Tap(Quorvane::eVirtualKey_Down);
            Tap(Quorvane::eVirtualKey_Down);
        }
        // TapKey is called directly here, without the two frames of Tap, so that the frame
        // handling Enter is included in mnOpenFrames.
        mWorld.TapKey(Quorvane::eVirtualKey_Enter);
        mnOpenFrames = mWorld.FramesUntil([&] { return mpScreen->GetStep() == SettingsScreen::eStep::Active; }, 100);
        ASSERT_GT(mnOpenFrames, 0);
    }
    void Tap(uint16_t key) {
        mWorld.TapKey(key);
        mWorld.Frame();
        mWorld.Frame();
    }
    GameObject* Find(const char* name) { return mWorld.Scenes().FindGameObject_cstr(name); }
    float KnobX() { return Find("GammaPointer")->GetTransform().GetGlobalPosition()[0]; }
    // Needs a sprite on the panel, so the test that builds the panel without one does not call
    // this.
    float PanelAlpha() { return Find("Settings")->GetComponent<Quorvane::SpriteRenderer>()->GetTint()[3]; }
    // Open sets just one of the two menu pointers, so a null mpMain means the pause menu is
    // running.
    bool InList() {
        return mpMain ? mpMain->GetOpenScreen() == Quorvane::MainMenu::kNoScreen
                      : mpPause->GetOpenScreen() == Quorvane::PauseMenu::kNoScreen;
    }
    float Gamma() { return mWorld.System<Quorvane::GraphicsSystem>().GetGamma(); }

    eVariant meVariant = eVariant::MainMenu;
    GameTestWorld mWorld;
    Quorvane::MainMenu* mpMain = nullptr;
    Quorvane::PauseMenu* mpPause = nullptr;
    SettingsScreen* mpScreen = nullptr;
    int mnOpenFrames = 0;
};

// One slider run: the gamma stored before opening, the taps to make, then the gamma and knob notch
// expected at the end.
struct GammaCase {
    float mfStored;
    const char* mpSteps; // r: right, l: left
    float mfGamma;
    int mnNotch;
};

// Found by googletest through argument lookup, so it has to stay in GammaCase's namespace; it
// makes failure messages readable.
void PrintTo(const GammaCase& c, std::ostream* out) {
    *out << "gamma " << c.mfStored << " steps \"" << c.mpSteps << "\"";
}

// Notches are half a unit of gamma counted from 1.0 and rounded down: 2.7 gives (2.7 - 1) / 0.5 =
// 3.4, so notch 3. The range is 1.0 to 5.0, notches 0 to 8. A stored 1.3 drops to 1.0 at setup,
// which is why one step right gives 1.5 and not 1.8.
const GammaCase kGammaCases[] = {
    {2.2f, "", 2.2f, 2},  {2.2f, "r", 2.7f, 3}, {4.5f, "r", 5.0f, 8},  {5.0f, "r", 5.0f, 8},  {1.5f, "l", 1.0f, 0},
    {1.0f, "l", 1.0f, 0}, {7.0f, "", 5.0f, 8},  {1.2f, "", 1.0f, 0},   {3.0f, "rrl", 3.5f, 5}, {1.3f, "r", 1.5f, 1},
};

class SettingsGammaTest : public SettingsFixture,
                          public ::testing::WithParamInterface<std::tuple<eVariant, GammaCase>> {
protected:
    void SetUp() override { meVariant = std::get<0>(GetParam()); }
};

class SettingsScreenTest : public SettingsFixture, public ::testing::WithParamInterface<eVariant> {
protected:
    void SetUp() override { meVariant = GetParam(); }
};

class SettingsToggleTest : public SettingsFixture, public ::testing::WithParamInterface<std::tuple<eVariant, int>> {
protected:
    void SetUp() override { meVariant = std::get<0>(GetParam()); }
    // The engine's value behind a row's switch.
    bool EngineSwitch(int row) {
        // Sound has volumes rather than flags, so any volume other than 0 counts as on.
        switch (row) {
        case 0: return mWorld.System<Quorvane::SoundSystem>().GetBGM() != 0.0f;
        case 1: return mWorld.System<Quorvane::SoundSystem>().GetFX() != 0.0f;
        case 2: return mWorld.System<Quorvane::InputManager>().IsVibrateOn();
        default: return mWorld.System<Quorvane::GraphicsSystem>().GetVsync();
        }
    }
};

// Indexed by row, in the same order as the cases of EngineSwitch.
const char* const kCheckMarks[] = {"Sound_Btn", "SoundFx_Btn", "Vibrate_Btn", "VSync_Btn"};

} // namespace

TEST_P(SettingsGammaTest, SetupLimitsTheStoredGammaAndStepsMoveTheKnobByNotches) {
    const GammaCase& c = std::get<1>(GetParam());
    Open(c.mfStored);
    // Up from the music row wraps to the gamma row.
    Tap(Quorvane::eVirtualKey_Up);
    EXPECT_EQ(mpScreen->mnRow, SettingsScreen::kGammaRow);
    // An empty step string makes no taps, so those cases check the setup limit alone. "rrl" from
    // 3.0 goes 3.5, 4.0, 3.5 and ends with the knob at x = 500.
    for (const char* step = c.mpSteps; *step; ++step)
        Tap(*step == 'r' ? Quorvane::eVirtualKey_Right : Quorvane::eVirtualKey_Left);
    EXPECT_FLOAT_EQ(Gamma(), c.mfGamma);
    // The screen keeps its own copy of gamma, which has to agree with the graphics system after
    // every run.
    EXPECT_FLOAT_EQ(mpScreen->mfGamma, c.mfGamma);
    // Positions go through the parent's matrix: equal to a few ulps.
    EXPECT_NEAR(KnobX(), 100.0f * float(c.mnNotch), 1e-3f);
    EXPECT_NEAR(Find("GammaPointer")->GetTransform().GetGlobalPosition()[1], 50.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsGammaTest,
                         ::testing::Combine(::testing::Values(eVariant::MainMenu, eVariant::PauseMenu),
                                            ::testing::ValuesIn(kGammaCases)));

TEST_P(SettingsToggleTest, SelectFlipsTheEngineSwitchAndItsCheckMark) {
    const int row = std::get<1>(GetParam());
    Open();
    for (int i = 0; i < row; ++i) Tap(Quorvane::eVirtualKey_Down);
    ASSERT_EQ(mpScreen->mnRow, row);
    const bool bBefore = EngineSwitch(row);
    EXPECT_EQ(Find(kCheckMarks[row])->IsActive(), bBefore);
    // Two presses, so both directions are covered whatever the starting state, and the switch ends
    // where it began.
    for (bool expected : {!bBefore, bBefore}) {
        Tap(Quorvane::eVirtualKey_Enter);
        EXPECT_EQ(EngineSwitch(row), expected);
        EXPECT_EQ(Find(kCheckMarks[row])->IsActive(), expected);
        const std::string sound = Find("Setting_select")->GetComponent<Quorvane::AudioSource>()->GetFileName();
        // Compares two booleans: the click file must be set in the main menu and must not be in
        // the pause menu.
        EXPECT_EQ(sound.find("UI_Click.wav") != std::string::npos, meVariant == eVariant::MainMenu);
    }
    // The other switches stay as they were.
    for (int other = 0; other < 4; ++other)
        if (other != row) {
            EXPECT_EQ(Find(kCheckMarks[other])->IsActive(), EngineSwitch(other)) << other;
        }
}

// Two variants by four rows; Range leaves out its end, so the rows are 0 to 3.
INSTANTIATE_TEST_SUITE_P(Settings, SettingsToggleTest,
                         ::testing::Combine(::testing::Values(eVariant::MainMenu, eVariant::PauseMenu),
                                            ::testing::Range(0, 4)));

TEST_P(SettingsScreenTest, HeldStickStepsGammaOnceAndMovingRowsClearsTheHold) {
    Open(2.0f);
    Tap(Quorvane::eVirtualKey_Up);
    mWorld.SetLeftStick(1.0f, 0.0f);
    // Ten frames of a held stick count as one push: 2.0 goes to 2.5 and stays there.
    mWorld.Frame(10);
    EXPECT_FLOAT_EQ(Gamma(), 2.5f);
    // Away and back while the stick stays right: the hold is cleared by the move.
    Tap(Quorvane::eVirtualKey_Down);
    Tap(Quorvane::eVirtualKey_Up);
    EXPECT_FLOAT_EQ(Gamma(), 3.0f);
    // One frame at the centre ends the hold, so the push left counts as new and takes a single
    // step from 3.0 to 2.5.
    mWorld.SetLeftStick(0.0f, 0.0f);
    mWorld.Frame();
    mWorld.SetLeftStick(-1.0f, 0.0f);
    mWorld.Frame(3);
    EXPECT_FLOAT_EQ(Gamma(), 2.5f);
}

TEST_P(SettingsScreenTest, ShowsAndHidesItsPanelInItsOwnWay) {
    Open();
    if (meVariant == eVariant::MainMenu) {
        // The panel's fader shows it; the screen waits for 0.8 (about 26 of the 32 frames).
        EXPECT_GE(PanelAlpha(), 0.8f);
        EXPECT_GE(mnOpenFrames, 26);
        EXPECT_LE(mnOpenFrames, 29);
    } else {
        // The choice, the entry, then two frames of fading by itself.
        EXPECT_EQ(mnOpenFrames, 4);
        // The pause menu's own fade runs past 1 and is not cut off, so the alpha is exactly 1.25
        // after its two frames.
        EXPECT_FLOAT_EQ(PanelAlpha(), 1.25f);
    }
    EXPECT_TRUE(Find("Settings")->IsActive());
    // Leaves row 0, so that the check after reopening can tell a kept row (1) from a reset one
    // (0).
    Tap(Quorvane::eVirtualKey_Down);
    mWorld.Frame(40); // let the main menu's fader finish
    mWorld.TapKey(Quorvane::eVirtualKey_Escape);
    const int frames = mWorld.FramesUntil([&] { return InList(); }, 100);
    if (meVariant == eVariant::MainMenu) {
        const std::string sound = Find("Setting_select")->GetComponent<Quorvane::AudioSource>()->GetFileName();
        EXPECT_NE(sound.find("UI_Click.wav"), std::string::npos);
        // At 1/32 per frame from full alpha, 28 frames leave 0.125 and 29 leave about 0.094, the
        // first value below 0.1.
        EXPECT_GE(frames, 29);
        EXPECT_LT(PanelAlpha(), 0.1f);
    } else {
        // The "Back" frame, then one frame of fading out.
        EXPECT_EQ(frames, 2);
        EXPECT_FLOAT_EQ(PanelAlpha(), 0.0f);
    }
    EXPECT_FALSE(Find("Settings")->IsActive());

    // Coming back: the main menu keeps the row, the pause menu starts on row 0.
    if (meVariant == eVariant::PauseMenu) {
        // The pause menu's list starts from the top again, while the main menu still has the
        // settings entry selected.
        Tap(Quorvane::eVirtualKey_Down);
        Tap(Quorvane::eVirtualKey_Down);
    }
    mWorld.Frame();
    mWorld.TapKey(Quorvane::eVirtualKey_Enter);
    ASSERT_GT(mWorld.FramesUntil([&] { return mpScreen->GetStep() == SettingsScreen::eStep::Active; }, 100), 0);
    EXPECT_EQ(mpScreen->mnRow, meVariant == eVariant::MainMenu ? 1 : 0);
}

TEST_P(SettingsScreenTest, PanelWithoutSpriteStillOpensAndCloses) {
    SettingsPanelSpec spec;
    spec.mbPanelSprite = false;
    Open(2.0f, spec);
    // With no alpha to wait for, the main menu variant opens as fast as the pause menu, instead of
    // taking 26 frames or more.
    EXPECT_LE(mnOpenFrames, 4);
    Tap(Quorvane::eVirtualKey_Enter);
    // The mark going off shows that the screen takes input even though its panel cannot be seen.
    EXPECT_FALSE(Find("Sound_Btn")->IsActive());
    mWorld.TapKey(Quorvane::eVirtualKey_Escape);
    EXPECT_EQ(mWorld.FramesUntil([&] { return InList(); }, 100), 2);
}

TEST_P(SettingsScreenTest, MissingSliderEndLeavesTheKnobWhileGammaSteps) {
    SettingsPanelSpec spec;
    spec.mbSliderEnd = false;
    Open(2.0f, spec);
    Tap(Quorvane::eVirtualKey_Up);
    Tap(Quorvane::eVirtualKey_Right);
    EXPECT_FLOAT_EQ(Gamma(), 2.5f);
    // With both slider ends, gamma 2.5 would put the knob on notch 3, x = 300; without one it
    // stays at 555 while gamma still changes.
    EXPECT_NEAR(KnobX(), 555.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsScreenTest, ::testing::Values(eVariant::MainMenu, eVariant::PauseMenu),
                         [](const auto& info) {
                             // Gives the tests readable suffixes in place of index numbers;
                             // googletest requires them to be unique and free of spaces.
                             return std::string(info.param == eVariant::MainMenu ? "MainMenu" : "PauseMenu");
                         });
