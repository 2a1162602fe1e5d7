// The heads-up display's counter and hit overlay through the engine loop (frames of
// 1/64 s): "SetCounter" shakes the counter and shows "x<n> COMBO" at full alpha, the
// counter fades after mfCounterDuration while the hero is told the combo time left,
// and "TakeImpact" shows the overlay for mfImpactStay, then fades it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/interface/PlayerUIController.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "game/support/GameTestWorld.h"

using Quorvane::GameObject;
using Quorvane::PlayerUIController;
using QuorvaneTest::GameTestWorld;
using Lines = std::vector<std::string>;

namespace {

// One sixty-fourth is a power of two, so its small multiples are exact in a float and combo times
// can be compared as text.
constexpr float kFrame = GameTestWorld::kFrameSeconds;

// The line expected in the hero's log for one combo-time message. Six significant digits hold each
// multiple of 1/64 up to one exactly: 1 - 1/64 gives "SetComboTimer(0.984375)".
std::string ComboTimer(float seconds) {
    char text[64];
    std::snprintf(text, sizeof(text), "SetComboTimer(%g)", static_cast<double>(seconds));
    return text;
}

class PlayerUIControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        mWorld.MakeHero(0.0f, 0.0f);
        mpDisplay = &mWorld.MakeObject("PlayerUI");
        mpCounterObject = &mWorld.MakeObject("Combat Counter", mpDisplay);
        mpCounter = &mWorld.AttachText(*mpCounterObject);
        mWorld.AttachRecorder(*mpCounterObject);
        mpImpact = &mWorld.AttachSprite(mWorld.MakeObject("UI_Hit_Impact", mpDisplay), 1.0f);
        mpUI = &mWorld.AttachBehaviour<PlayerUIController>(*mpDisplay);
        // Started last, once the hero, the display's children and the controller are all in place.
        mWorld.StartScene();
    }
    // The count must go out as unsigned int: the controller does not take the same message with an
    // int.
    void Counter(unsigned int count) { mWorld.Behaviours().SendMessage(mpDisplay, "SetCounter", count); }
    std::string Text() const {
        const char* text = mpCounter->GetText().c_str();
        return text ? text : "";
    }
    // Filters the hero's whole log, oldest first, so the size counts messages since the start of
    // the test, not since the last call.
    Lines Timers() {
        Lines lines;
        for (const std::string& line : mWorld.HeroLog().maLines)
            if (line.rfind("SetComboTimer", 0) == 0) lines.push_back(line);
        return lines;
    }

    GameTestWorld mWorld;
    GameObject* mpDisplay = nullptr;
    GameObject* mpCounterObject = nullptr;
    Quorvane::TextRenderer* mpCounter = nullptr;
    Quorvane::SpriteRenderer* mpImpact = nullptr;
    PlayerUIController* mpUI = nullptr;
};

} // namespace

TEST_F(PlayerUIControllerTest, StartsWithTheCounterAndOverlayHidden) {
    EXPECT_EQ(Text(), "0");
    EXPECT_FALSE(mpCounter->IsActive());
    EXPECT_FALSE(mpImpact->IsActive());
}

TEST_F(PlayerUIControllerTest, CounterShowsShakesThenFadesWhileTheHeroIsToldTheTimeLeft) {
    Counter(3u);
    // Checked before any frame has run: the shake goes out while the message is being handled.
    EXPECT_EQ(GameTestWorld::MessageLogFor(*mpCounterObject), Lines{"InvokeShake(0.5, 45, 20, 2)"});
    EXPECT_TRUE(mpCounter->IsActive());
    mWorld.Frame();
    EXPECT_EQ(Text(), "x3 COMBO");
    mWorld.Frame(31);
    Counter(4u); // 0.5 s later: full alpha again, the second shake
    // One frame short of the full second. Counted from the first count, the fade would already
    // have begun, so this also shows that the second count restarts the wait.
    mWorld.Frame(63);
    EXPECT_EQ(Text(), "x4 COMBO");
    EXPECT_FLOAT_EQ(mpCounter->GetColor()[3], 1.0f);
    EXPECT_TRUE(Timers().empty());
    mWorld.Frame(); // 1 s after the second count: the fade begins, at full alpha
    EXPECT_FLOAT_EQ(mpCounter->GetColor()[3], 1.0f);
    EXPECT_EQ(Timers(), Lines{ComboTimer(1.0f - kFrame)});
    struct Row {
        int frame; // of the fade
        // Alpha runs one frame behind the time sent to the hero: on fade frame 32 it is 1 - 31/64
        // = 0.515625, while the message already says 0.5.
        float alpha;
    } const rows[] = {{2, 1.0f - kFrame}, {32, 1.0f - 31 * kFrame}, {64, 1.0f - 63 * kFrame}};
    // The frame just run is frame 1 of the fade, so fade frame n is base + n.
    const int base = mWorld.FrameCount() - 1;
    for (const Row& row : rows) {
        mWorld.Frame(base + row.frame - mWorld.FrameCount());
        EXPECT_NEAR(mpCounter->GetColor()[3], row.alpha, 1e-5f) << row.frame;
        EXPECT_EQ(Timers().back(), ComboTimer(1.0f - row.frame * kFrame)) << row.frame;
    }
    // Hidden 2 s after the second count; one combo-time message per frame of the fade.
    EXPECT_FALSE(mpCounter->IsActive());
    EXPECT_EQ(Timers().size(), 64u);
    EXPECT_EQ(Timers().back(), ComboTimer(0.0f));
    // Once hidden, the counter sends no further combo times.
    mWorld.Frame(10);
    EXPECT_EQ(Timers().size(), 64u);
    // One shake for each of the two counts, and nothing from the fade.
    EXPECT_EQ(GameTestWorld::MessageLogFor(*mpCounterObject).size(), 2u);
}

TEST_F(PlayerUIControllerTest, HitOverlayStaysThenFades) {
    mpUI->mfImpactStay = 0.25f; // 16 frames
    mpUI->mfImpactFade = 0.5f;  // 32 frames
    mWorld.Behaviours().SendMessage(mpDisplay, "TakeImpact");
    // Frames are counted from the hit. Each fade frame takes off (1/64) / 0.5 = 2/64, beginning
    // with frame 17, so frame 32 has lost 16 * 2/64 = 0.5 and frame 48 reaches zero and hides the
    // overlay.
    struct Row {
        int frame;
        bool active;
        float alpha;
    } const rows[] = {{1, true, 1.0f},           {16, true, 1.0f},  {17, true, 1.0f - 2 * kFrame},
                      {32, true, 0.5f},          {47, true, 2 * kFrame}, {48, false, 0.0f}};
    // A wrong alpha set on purpose: the first row passes only if the controller writes full alpha
    // itself.
    mpImpact->SetAlpha(0.3f);
    for (const Row& row : rows) {
        mWorld.Frame(row.frame - mWorld.FrameCount());
        EXPECT_EQ(mpImpact->IsActive(), row.active) << row.frame;
        EXPECT_NEAR(mpImpact->GetTint()[3], row.alpha, 1e-5f) << row.frame;
    }
    // A new hit restarts it at once.
    mWorld.Behaviours().SendMessage(mpDisplay, "TakeImpact");
    mWorld.Frame();
    EXPECT_TRUE(mpImpact->IsActive());
    EXPECT_FLOAT_EQ(mpImpact->GetTint()[3], 1.0f);
}

// Dividing by a zero fade time could give NaN or infinity, and isfinite rejects both.
TEST_F(PlayerUIControllerTest, ZeroFadeTimesHideAtOnceWithoutNaN) {
    mpUI->mfCounterDuration = 0.0f;
    mpUI->mfCounterFadeDuration = 0.0f;
    mpUI->mfImpactStay = 0.0f;
    mpUI->mfImpactFade = 0.0f;
    Counter(1u);
    mWorld.Behaviours().SendMessage(mpDisplay, "TakeImpact");
    mWorld.Frame(3);
    EXPECT_FALSE(mpCounter->IsActive());
    EXPECT_FALSE(mpImpact->IsActive());
    EXPECT_TRUE(std::isfinite(mpCounter->GetColor()[3]));
    EXPECT_TRUE(std::isfinite(mpImpact->GetTint()[3]));
    // Even a fade of no length sends the hero one combo time.
    EXPECT_EQ(Timers().size(), 1u);
}

TEST_F(PlayerUIControllerTest, MessagesWithOtherArgumentTypesAreNotTaken) {
    mWorld.Behaviours().SendMessage(mpDisplay, "SetCounter", 3); // an int, not unsigned
    mWorld.Behaviours().SendMessage(mpDisplay, "GoToHealthPercentage", 0.5); // a double
    // A frame is run so that an effect delayed until the next update would show as well.
    mWorld.Frame();
    EXPECT_FALSE(mpCounter->IsActive());
    EXPECT_FLOAT_EQ(mpUI->mfHealth, 1.0f);
}
