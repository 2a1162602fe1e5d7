// The pause menu through the engine loop: "Pause" stops time before it takes the
// hero's controls, the list counts frames at time scale 0 (Resume four frames after
// "Select", Main menu the same), the quit confirmation, "Pause" ignored inside a
// screen, and removing the menu's object while paused giving time back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/interface/PauseMenu.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "platform/PlatformGamepadState.h"
#include "platform/PlatformVirtualKey.h"
#include "game/support/MenuScenes.h"

using Quorvane::GameObject;
using Quorvane::PauseMenu;
using Quorvane::PlatformGamepadState;
using QuorvaneTest::GameTestWorld;

namespace {

using Lines = std::vector<std::string>;

// Positions here are the menu's indices, which OpenAt() takes: 0 resumes, 1 opens how-to-play, 3
// leaves for the main menu and 4 quits.
const char* const kButtons[] = {"ResumeButton", "HowtoplayButton", "SettingsButton", "MainmenuButton", "QuitButton"};

// A hero is made before the scene starts because the menu's effect on the controls is read from
// the messages that hero receives. The time scale is read from mWorld, so it can still be checked
// once the menu or the scene is gone.
class PauseMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        mWorld.WriteEmptyScenes({"MainMenuFinal.qscene"});
        mpRoot = &QuorvaneTest::BuildPauseMenuScene(mWorld);
        mpMenu = &mWorld.AttachBehaviour<PauseMenu>(*mpRoot);
        mWorld.MakeHero(0.0f, 0.0f);
        mWorld.StartScene();
        mWorld.Frame();
    }
    GameObject* Find(const char* name) { return mWorld.Scenes().FindGameObject_cstr(name); }
    void Tap(uint16_t key) {
        mWorld.TapKey(key);
        mWorld.Frame();
        mWorld.Frame();
    }
    // Opens the menu with Escape and walks down to the entry, leaving "Select" to the caller so
    // that it can count frames from there. A failed ASSERT leaves this helper but not the calling
    // test.
    void OpenAt(int index) {
        Tap(Quorvane::eVirtualKey_Escape);
        for (int i = 0; i < index; ++i) Tap(Quorvane::eVirtualKey_Down);
        ASSERT_EQ(mpMenu->GetIndex(), index);
    }
    // Returns -1 if no entry has text state 1; two at once are reported as a failure.
    int Highlighted() {
        int found = -1;
        for (int i = 0; i < 5; ++i)
            if (Find(kButtons[i])->GetComponent<Quorvane::TextRenderer>()->GetTextState() == 1) {
                EXPECT_EQ(found, -1) << "two highlighted";
                found = i;
            }
        return found;
    }
    Lines Hero() { return mWorld.HeroLog().maLines; }
    // The time scale in force when each hero message arrived, in the order of Hero()'s lines. This
    // is what proves the order of steps: 0 beside DisableControls(true) means time had stopped
    // before the controls were taken.
    std::vector<float> HeroScales() { return mWorld.HeroLog().maTimeScales; }

    GameTestWorld mWorld;
    GameObject* mpRoot = nullptr;
    PauseMenu* mpMenu = nullptr;
};

} // namespace

TEST_F(PauseMenuTest, PauseStopsTimeThenTakesTheControlsAndShowsTheListOnResume) {
    EXPECT_FALSE(Find("Menu")->IsActive());
    mWorld.TapKey(Quorvane::eVirtualKey_Escape);
    // A single frame does it all: time stops, the hero is told, and the list appears with its
    // first entry highlighted.
    mWorld.Frame();
    EXPECT_TRUE(mpMenu->IsOpen());
    EXPECT_FLOAT_EQ(mWorld.GetTimeScale(), 0.0f);
    EXPECT_EQ(Hero(), Lines{"DisableControls(true)"});
    EXPECT_EQ(HeroScales(), std::vector<float>{0.0f});
    EXPECT_TRUE(Find("Menu")->IsActive());
    EXPECT_EQ(Highlighted(), 0);
    EXPECT_FLOAT_EQ(Find("Selector")->GetTransform().GetGlobalPosition()[1], 400.0f);
    // The second "Pause" closes it: time first, then the controls.
    mWorld.Frame();
    Tap(Quorvane::eVirtualKey_Escape);
    EXPECT_FALSE(mpMenu->IsOpen());
    EXPECT_FLOAT_EQ(mWorld.GetTimeScale(), 1.0f);
    EXPECT_EQ(Hero(), (Lines{"DisableControls(true)", "DisableControls(false)"}));
    EXPECT_EQ(HeroScales(), (std::vector<float>{0.0f, 1.0f}));
    EXPECT_FALSE(Find("Menu")->IsActive());
}

TEST_F(PauseMenuTest, OpeningAlwaysHighlightsResumeAndTheStickMovesAtPointEight) {
    OpenAt(0);
    // 0.85 moves the highlight here, although the main menu ignores the same deflection. Holding
    // it for ten frames still gives one step.
    mWorld.SetLeftStick(0.0f, -0.85f);
    mWorld.Frame(10);
    EXPECT_EQ(mpMenu->GetIndex(), 1);
    mWorld.SetLeftStick(0.0f, 0.0f);
    mWorld.Frame();
    mWorld.SetLeftStick(0.0f, 0.85f);
    mWorld.Frame(10);
    EXPECT_EQ(mpMenu->GetIndex(), 0);
    mWorld.SetLeftStick(0.0f, 0.0f);
    mWorld.Frame();
    // Up from index 0 wraps to 4. The two Escapes then close and reopen the menu, which must
    // forget that position and start on Resume.
    Tap(Quorvane::eVirtualKey_Up);
    EXPECT_EQ(mpMenu->GetIndex(), 4);
    EXPECT_EQ(Highlighted(), 4);
    Tap(Quorvane::eVirtualKey_Escape);
    Tap(Quorvane::eVirtualKey_Escape);
    EXPECT_EQ(mpMenu->GetIndex(), 0);
    EXPECT_EQ(Highlighted(), 0);
}

TEST_F(PauseMenuTest, ResumeGivesTimeAndControlsBackFourFramesAfterSelect) {
    OpenAt(0);
    mWorld.TapKey(Quorvane::eVirtualKey_Enter);
    // The wait is counted in frames because scaled time stands still while paused. After four
    // frames the menu is still open and time still stopped; the fifth frame closes it.
    mWorld.Frame(4);
    EXPECT_TRUE(mpMenu->IsOpen());
    EXPECT_FLOAT_EQ(mWorld.GetTimeScale(), 0.0f);
    mWorld.Frame();
    EXPECT_FALSE(mpMenu->IsOpen());
    EXPECT_FLOAT_EQ(mWorld.GetTimeScale(), 1.0f);
    EXPECT_EQ(Hero(), (Lines{"DisableControls(true)", "DisableControls(false)"}));
    EXPECT_EQ(HeroScales().back(), 1.0f);
    EXPECT_FALSE(Find("Menu")->IsActive());
    EXPECT_EQ(mpMenu->GetOpenScreen(), PauseMenu::kNoScreen);
}

TEST_F(PauseMenuTest, MainMenuRestoresTimeBeforeTheSceneChanges) {
    OpenAt(3);
    mWorld.TapKey(Quorvane::eVirtualKey_Enter);
    mWorld.Frame(4);
    EXPECT_NE(mWorld.CurrentScene().GetAllObjects().size(), 0u);
    // The fifth frame empties the scene, one later than Play in the main menu.
    mWorld.Frame();
    EXPECT_EQ(mWorld.CurrentScene().GetAllObjects().size(), 0u);
    EXPECT_EQ(mWorld.RequestedScene(), "MainMenuFinal.qscene");
    // The scale is not reset by the loss of the paused scene's objects alone: left at 0, it would
    // keep the main menu's time stopped too.
    EXPECT_FLOAT_EQ(mWorld.GetTimeScale(), 1.0f);
}

TEST_F(PauseMenuTest, QuitAsksFirstStartingOnNo) {
    OpenAt(4);
    mWorld.TapKey(Quorvane::eVirtualKey_Enter);
    mWorld.Frame(3); // the choice, the entry, the show step
    EXPECT_TRUE(Find("QuitBG")->IsActive());
    // x = 100 is the "No" position, so an unthinking second "Select" cancels.
    EXPECT_FLOAT_EQ(Find("QuitSelector")->GetTransform().GetGlobalPosition()[0], 100.0f);
    Tap(Quorvane::eVirtualKey_Enter);
    EXPECT_EQ(mpMenu->GetOpenScreen(), PauseMenu::kNoScreen);
    EXPECT_FALSE(Find("QuitBG")->IsActive());
    // Cancelling returns to Resume, not to Quit, unlike the main menu, which keeps its highlight.
    // The second half therefore has to tap Up to reach index 4 again.
    EXPECT_EQ(mpMenu->GetIndex(), 0);
    EXPECT_EQ(Highlighted(), 0);
    EXPECT_FALSE(mWorld.Engine().GetQuitState());

    Tap(Quorvane::eVirtualKey_Up);
    mWorld.TapKey(Quorvane::eVirtualKey_Enter);
    mWorld.Frame(4);
    Tap(Quorvane::eVirtualKey_Right);
    // Right takes the selector from x = 100 round to -100, the confirming answer.
    EXPECT_FLOAT_EQ(Find("QuitSelector")->GetTransform().GetGlobalPosition()[0], -100.0f);
    EXPECT_FLOAT_EQ(Find("QuitSelector")->GetTransform().GetGlobalPosition()[1], -20.0f);
    mWorld.TapKey(Quorvane::eVirtualKey_Enter);
    mWorld.Frame();
    // The confirmed quit takes effect in the second frame after "Select", and time runs again by
    // then.
    EXPECT_FALSE(mWorld.Engine().GetQuitState());
    mWorld.Frame();
    EXPECT_TRUE(mWorld.Engine().GetQuitState());
    EXPECT_FLOAT_EQ(mWorld.GetTimeScale(), 1.0f);
}

TEST_F(PauseMenuTest, PauseIsIgnoredInsideAScreenAndBackReturnsThenCloses) {
    OpenAt(1);
    mWorld.TapKey(Quorvane::eVirtualKey_Enter);
    mWorld.Frame(4);
    // Four frames cover the choice, the entry and two fade steps. The alpha passes 1 without being
    // clamped.
    const float fShown = Find("Howtoplay")->GetComponent<Quorvane::SpriteRenderer>()->GetTint()[3];
    EXPECT_FLOAT_EQ(fShown, 1.25f); // 0 -> 0.5 -> 1.25 in two frames
    // The pad's Start button is used because Escape also means "Back" inside a screen: it would
    // close the picture, and an ignored "Pause" could not be told apart from it.
    mWorld.SetPadButtons(PlatformGamepadState::eButtonMask_Start);
    mWorld.Frame(2);
    mWorld.SetPadButtons(0);
    mWorld.Frame();
    EXPECT_EQ(mpMenu->GetOpenScreen(), PauseMenu::eEntry_Howtoplay);
    EXPECT_TRUE(mpMenu->IsOpen());
    // The same key works one level at a time: first it leaves the picture with the menu still
    // open, then from the list it closes the menu.
    Tap(Quorvane::eVirtualKey_Escape);
    EXPECT_EQ(mpMenu->GetOpenScreen(), PauseMenu::kNoScreen);
    EXPECT_FALSE(Find("Howtoplay")->IsActive());
    EXPECT_TRUE(mpMenu->IsOpen());
    Tap(Quorvane::eVirtualKey_Escape);
    EXPECT_FALSE(mpMenu->IsOpen());
    EXPECT_FLOAT_EQ(mWorld.GetTimeScale(), 1.0f);
}

TEST_F(PauseMenuTest, RemovingTheMenuWhilePausedGivesTimeBack) {
    OpenAt(2);
    EXPECT_FLOAT_EQ(mWorld.GetTimeScale(), 0.0f);
    // With its object gone the menu can no longer be used to resume, so removal itself has to
    // restore the scale. mpRoot and mpMenu must not be used after this.
    mpRoot->Destroy();
    mWorld.Frame();
    EXPECT_FLOAT_EQ(mWorld.GetTimeScale(), 1.0f);
}
