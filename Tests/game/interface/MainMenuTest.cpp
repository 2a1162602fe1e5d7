// The main menu through the engine loop: moving along the list with keys and the
// stick (wrapping, one step per deflection, the move frame ignoring "Select", "Back"
// ignored), the frames Play and Quit take, the how-to-play and credits pictures with
// the pad guard on "Back", and the highlight kept when a screen returns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/interface/MainMenu.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "objects/AudioSource.h"
#include "platform/PlatformGamepadState.h"
#include "platform/PlatformVirtualKey.h"
#include "game/support/MenuScenes.h"

using Quorvane::GameObject;
using Quorvane::MainMenu;
using Quorvane::PlatformGamepadState;
using QuorvaneTest::GameTestWorld;

namespace {

// The order is the menu's index order: Highlighted() returns a position in this array and the
// tests compare it with GetIndex(), so 0 is Play and 4 is Quit. A reordered list needs the same
// change here.
const char* const kButtons[] = {"Play_Button", "Settings_Button", "Howtoplay_Button", "Credits_Button",
                                "Quit_Button"};

// Each test starts on a running menu with one frame already played and Play highlighted. Keys,
// stick and pad are set on mWorld, Frame() lets the menu react, and the outcome is read back from
// the scene's objects, the menu's getters or the engine.
class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        mWorld.WriteEmptyScenes({"IntroCutScene.qscene"});
        QuorvaneTest::BuildMainMenuScene(mWorld);
        mpMenu = &mWorld.AttachBehaviour<MainMenu>(mWorld.MakeObject("MainMenu"));
        // The recorder has to be attached before the choice is made, because the Play test reads
        // from it which messages the button received.
        mWorld.AttachRecorder(*Find("Play_Button"));
        mWorld.StartScene();
        mWorld.Frame();
    }
    // Callers dereference the result unchecked, so a name must exist in the built scene, also
    // while its object is inactive.
    GameObject* Find(const char* name) { return mWorld.Scenes().FindGameObject_cstr(name); }
    // Text state 1 marks the highlighted entry. The result is -1 when no entry has it. A second
    // highlighted entry fails the test from in here without stopping it, and the later one is
    // returned.
    int Highlighted() {
        int found = -1;
        for (int i = 0; i < 5; ++i)
            if (Find(kButtons[i])->GetComponent<Quorvane::TextRenderer>()->GetTextState() == 1) {
                EXPECT_EQ(found, -1) << "two highlighted";
                found = i;
            }
        return found;
    }
    float SelectorY() { return Find("Selector")->GetTransform().GetGlobalPosition()[1]; }
    std::string LastSound() { return Find("Selector")->GetComponent<Quorvane::AudioSource>()->GetFileName(); }
    // Two frames pass per tap. Tests that count frames from "Select" therefore call TapKey() and
    // Frame() themselves.
    void Tap(uint16_t key) {
        mWorld.TapKey(key);
        mWorld.Frame();
        mWorld.Frame();
    }
    float Alpha(const char* name) { return Find(name)->GetComponent<Quorvane::SpriteRenderer>()->GetTint()[3]; }

    GameTestWorld mWorld;
    MainMenu* mpMenu = nullptr;
};

// One walk from the freshly opened list: the keys to tap in order and the index they must end on.
// "dddu" goes 0, 1, 2, 3 and back to 2.
struct Walk {
    const char* mpKeys; // d: down, u: up
    int mnIndex;
};

class MainMenuWalkTest : public MainMenuTest, public ::testing::WithParamInterface<Walk> {};

} // namespace

TEST_P(MainMenuWalkTest, KeysMoveTheHighlightAndSelectorAndWrap) {
    EXPECT_EQ(Highlighted(), 0);
    for (const char* key = GetParam().mpKeys; *key; ++key)
        Tap(*key == 'd' ? Quorvane::eVirtualKey_Down : Quorvane::eVirtualKey_Up);
    const int index = GetParam().mnIndex;
    EXPECT_EQ(mpMenu->GetIndex(), index);
    EXPECT_EQ(Highlighted(), index);
    // Entries lie 100 units apart from y = 400 downwards, so index 3 puts the selector at 100 and
    // index 4 at 0.
    EXPECT_FLOAT_EQ(SelectorY(), 400.0f - 100.0f * float(index));
    EXPECT_NE(LastSound().find("UI_Select.wav"), std::string::npos);
    // A move changes the selector's height and leaves its x alone.
    EXPECT_FLOAT_EQ(Find("Selector")->GetTransform().GetGlobalPosition()[0], -300.0f);
}

// "u" wraps from the first entry to the last, and "ddddd" passes 4 and lands on 0 again. "dddd"
// and "uu" approach the same end without and with a wrap.
INSTANTIATE_TEST_SUITE_P(MainMenu, MainMenuWalkTest,
                         ::testing::Values(Walk{"d", 1}, Walk{"u", 4}, Walk{"ddddd", 0}, Walk{"dddd", 4},
                                           Walk{"uu", 3}, Walk{"dddu", 2}));

TEST_F(MainMenuTest, HeldStickMovesOnePerDeflectionAndOnlyBeyondPointNine) {
    mWorld.SetLeftStick(0.0f, -1.0f);
    // Ten frames at full deflection give a single step. Negative y moves down the list.
    mWorld.Frame(10);
    EXPECT_EQ(mpMenu->GetIndex(), 1);
    // The stick has to be back at the centre for a frame before the next deflection counts.
    mWorld.SetLeftStick(0.0f, 0.0f);
    mWorld.Frame();
    mWorld.SetLeftStick(0.0f, -1.0f);
    mWorld.Frame();
    EXPECT_EQ(mpMenu->GetIndex(), 2);
    mWorld.SetLeftStick(0.0f, 0.0f);
    mWorld.Frame();
    mWorld.SetLeftStick(0.0f, 0.85f);
    mWorld.Frame(5);
    EXPECT_EQ(mpMenu->GetIndex(), 2);
    // The stick goes from 0.85 to full without being centred and still moves the highlight from 2
    // to 1, so a deflection below the threshold does not use up the step.
    mWorld.SetLeftStick(0.0f, 1.0f);
    mWorld.Frame(5);
    EXPECT_EQ(mpMenu->GetIndex(), 1);
    EXPECT_EQ(Highlighted(), 1);
}

TEST_F(MainMenuTest, MoveFrameIgnoresSelectAndBackDoesNothingInTheList) {
    mWorld.TapKey(Quorvane::eVirtualKey_Down);
    // Both taps are queued before a frame runs, so the menu meets them together. Three frames are
    // enough for an accepted "Select" to show up in GetOpenScreen(), as the how-to-play test sees
    // it after two.
    mWorld.TapKey(Quorvane::eVirtualKey_Enter);
    mWorld.Frame(3);
    EXPECT_EQ(mpMenu->GetIndex(), 1);
    EXPECT_EQ(mpMenu->GetOpenScreen(), MainMenu::kNoScreen);
    Tap(Quorvane::eVirtualKey_Escape);
    EXPECT_EQ(mpMenu->GetOpenScreen(), MainMenu::kNoScreen);
    EXPECT_EQ(mpMenu->GetIndex(), 1);
}

TEST_F(MainMenuTest, PlayLoadsTheIntroductionThreeFramesAfterSelect) {
    mWorld.TapKey(Quorvane::eVirtualKey_Enter);
    mWorld.Frame();
    // The log is read now, while the button exists: the scene's objects are gone by the fourth
    // frame.
    EXPECT_EQ(GameTestWorld::MessageLogFor(*Find("Play_Button")), std::vector<std::string>{"StartFadeReverse()"});
    EXPECT_NE(LastSound().find("UI_Click.wav"), std::string::npos);
    mWorld.Frame(2);
    EXPECT_NE(mWorld.CurrentScene().GetAllObjects().size(), 0u);
    mWorld.Frame();
    // An empty object list marks the change of scene. It comes in the fourth frame, three after
    // the one that took "Select".
    EXPECT_EQ(mWorld.CurrentScene().GetAllObjects().size(), 0u);
    EXPECT_EQ(mWorld.RequestedScene(), "IntroCutScene.qscene");
}

TEST_F(MainMenuTest, QuitSetsTheQuitFlagThreeFramesAfterSelectAndThenReturnsToTheList) {
    // Up from Play wraps to index 4, Quit.
    Tap(Quorvane::eVirtualKey_Up);
    mWorld.TapKey(Quorvane::eVirtualKey_Enter);
    mWorld.Frame(3);
    EXPECT_FALSE(mWorld.Engine().GetQuitState());
    mWorld.Frame();
    EXPECT_TRUE(mWorld.Engine().GetQuitState());
    // The entry is still open in the frame that sets the flag and is left one frame later. The
    // flag alone does not stop the test world, so that return can be observed.
    EXPECT_EQ(mpMenu->GetOpenScreen(), MainMenu::eEntry_Quit);
    mWorld.Frame();
    EXPECT_EQ(mpMenu->GetOpenScreen(), MainMenu::kNoScreen);
}

TEST_F(MainMenuTest, HowToPlayFadesInIgnoresBackWhileThePadIsBusyAndReturnsWithTheHighlightKept) {
    Tap(Quorvane::eVirtualKey_Down);
    Tap(Quorvane::eVirtualKey_Down);
    mWorld.TapKey(Quorvane::eVirtualKey_Enter);
    mWorld.Frame(2); // the choice, then the start step
    EXPECT_EQ(mpMenu->GetOpenScreen(), MainMenu::eEntry_Howtoplay);
    mWorld.Frame();
    EXPECT_TRUE(Find("Howtoplay")->IsActive());
    // The first fade frame adds 6/64 = 0.09375 to the picture and its part alike. At that rate the
    // eleventh frame passes 1 (1.03125), so the 15 frames below leave room, and the check is "at
    // least 1" because the sum need not hit 1 exactly.
    EXPECT_FLOAT_EQ(Alpha("Howtoplay"), 6.0f * GameTestWorld::kFrameSeconds);
    EXPECT_FLOAT_EQ(Alpha("Howtoplay_Part"), 6.0f * GameTestWorld::kFrameSeconds);
    mWorld.Frame(15);
    EXPECT_GE(Alpha("Howtoplay"), 1.0f);

    // Each button is down for a frame of its own before B joins it, so the pad is already busy
    // when "Back" arrives. The picture must stay opaque through the release as well.
    for (uint16_t held : {PlatformGamepadState::eButtonMask_A, PlatformGamepadState::eButtonMask_DpadUp,
                          PlatformGamepadState::eButtonMask_DpadDown}) {
        mWorld.SetPadButtons(held);
        mWorld.Frame();
        mWorld.SetPadButtons(held | PlatformGamepadState::eButtonMask_B);
        mWorld.Frame();
        mWorld.SetPadButtons(0);
        mWorld.Frame();
        EXPECT_GE(Alpha("Howtoplay"), 1.0f) << held;
    }
    // B alone does start the fade out, which shows that the guard above depended on the other
    // button and not on B.
    mWorld.SetPadButtons(PlatformGamepadState::eButtonMask_B);
    mWorld.Frame(2);
    mWorld.SetPadButtons(0);
    EXPECT_LT(Alpha("Howtoplay"), 1.0f);
    const int frames = mWorld.FramesUntil([&] { return mpMenu->GetOpenScreen() == MainMenu::kNoScreen; }, 30);
    EXPECT_GT(frames, 0);
    // The fade out ends on exactly 0, and the picture and the black screen are switched off by the
    // time the list is back.
    EXPECT_FLOAT_EQ(Alpha("Howtoplay"), 0.0f);
    EXPECT_FALSE(Find("Howtoplay")->IsActive());
    EXPECT_FALSE(Find("BlackScreen")->IsActive());
    EXPECT_EQ(mpMenu->GetIndex(), 2);
    EXPECT_EQ(Highlighted(), 2);
    EXPECT_FLOAT_EQ(SelectorY(), 200.0f);
}

TEST_F(MainMenuTest, CreditsTakeBackWhileThePadAIsHeld) {
    for (int i = 0; i < 3; ++i) Tap(Quorvane::eVirtualKey_Down);
    mWorld.TapKey(Quorvane::eVirtualKey_Enter);
    mWorld.Frame(20);
    EXPECT_GE(Alpha("Credits"), 1.0f);
    // The same A then A+B sequence that how-to-play ignores closes the credits. One frame of B is
    // enough, as the pad is released before the wait.
    mWorld.SetPadButtons(PlatformGamepadState::eButtonMask_A);
    mWorld.Frame();
    mWorld.SetPadButtons(PlatformGamepadState::eButtonMask_A | PlatformGamepadState::eButtonMask_B);
    mWorld.Frame();
    mWorld.SetPadButtons(0);
    EXPECT_GT(mWorld.FramesUntil([&] { return mpMenu->GetOpenScreen() == MainMenu::kNoScreen; }, 30), 0);
    EXPECT_EQ(Highlighted(), 3);
}
