// The InputManager driven by injected events on the fake platform and a fake
// gamepad: key and pad edges through bindings, the smoothed axes, dead zones
// and triggers through GetAxis, the rumble, the key snapshots, the settings
// block; and one run against a virtual pad under SDL's real gamepad back end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/fake/PlatformFakeGamepad.h"
#include "platform/fake/PlatformFake.h"
#include "platform/sdl/PlatformSdlGamepad.h"
#include "platform/sdl/PlatformSdlVirtualGamepad.h"
#include "platform/PlatformVirtualKey.h"
#include "runtime/InputManager.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"
#include "support/TempDir.h"

using Quorvane::PlatformFakeGamepad;
using Quorvane::InputManager;
using Quorvane::PlatformGamepadState;
using Quorvane::PlatformGamepadVibration;
using Quorvane::TextSerialiser;

namespace {

// The logger is given a plain function, which has no object to write to, so the lines land in this
// global. SetUp empties it for each test.
std::vector<std::string> gLog;
void CaptureLog(const std::string& text) { gLog.push_back(text); }

// Frames as the engine runs them: the window's pump of the previous frame has
// fed the platform's key state, then Update, the game's reads, PostUpdate.
class InputManagerTest : public ::testing::Test {
protected:
    // The log output is swapped first, so that messages from the later steps are caught. The fake
    // pad has to be in place before Init, because Init already polls the back end and stops its
    // motors.
    void SetUp() override {
        gLog.clear();
        mpPreviousOutput = Quorvane::LoggerSystem::GetInstance()->SetOutput(&CaptureLog);
        mPad.SetConnected(true);
        mInput.SetGamepadBackend(&mPad);
        mInput.LoadDefaults();
        ASSERT_TRUE(mInput.Init());
    }
    // The logger is a singleton that outlives the fixture, so the output found in SetUp is put
    // back for the tests that follow.
    void TearDown() override { Quorvane::LoggerSystem::GetInstance()->SetOutput(mpPreviousOutput); }

    void Frame(float dt = 0.016f) {
        // PostUpdate of the last frame is put off until here, so a test can still read that
        // frame's values after Frame returns. A test that calls PostUpdate itself and then goes on
        // has to clear mbInFrame, or it would run twice.
        if (mbInFrame) mInput.PostUpdate();
        // Tests may queue more key-downs than one pump takes.
        while (mPlatform.GetPendingEventCount() > 0) mPlatform.GetEvents().Pump(nullptr);
        mInput.Update(dt);
        mbInFrame = true;
    }

    Quorvane::LoggerSystem::OutputFunc mpPreviousOutput = nullptr;
    // The platform and the pad are declared before mInput and so are destroyed after it; mInput
    // keeps using the pad through the back end set in SetUp.
    Quorvane::PlatformFake mPlatform;
    PlatformFakeGamepad mPad;
    InputManager mInput;
    bool mbInFrame = false;
};

// Holds the three answers for one button, so that a single comparison checks them together and a
// failure prints the whole triple.
struct Edges {
    bool mbDown, mbHeld, mbUp;
    bool operator==(const Edges&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Edges& e) {
    return out << "{down " << e.mbDown << ", held " << e.mbHeld << ", up " << e.mbUp << "}";
}
// Asks by binding name, so the answer covers the key and the pad button bound to Jump alike.
Edges JumpEdges(const InputManager& input) {
    return {input.GetButtonDown("Jump"), input.GetButton("Jump"), input.GetButtonUp("Jump")};
}

} // namespace

// For a key, down means in this snapshot and not in the previous one, while held needs both. Held
// therefore starts one frame after down, and a caller that wants the first frame too has to ask
// for both.
TEST_F(InputManagerTest, JumpOnTheKeyboardIsDownFirstHeldFromTheSecondFrameUpAfterRelease) {
    mPlatform.InjectKeyDown(Quorvane::eVirtualKey_Space);
    Frame();
    EXPECT_EQ(JumpEdges(mInput), (Edges{true, false, false}));
    Frame();
    EXPECT_EQ(JumpEdges(mInput), (Edges{false, true, false}));
    Frame();
    EXPECT_EQ(JumpEdges(mInput), (Edges{false, true, false}));
    mPlatform.InjectKeyUp(Quorvane::eVirtualKey_Space);
    Frame();
    EXPECT_EQ(JumpEdges(mInput), (Edges{false, false, true}));
    Frame();
    EXPECT_EQ(JumpEdges(mInput), (Edges{false, false, false}));
}

TEST_F(InputManagerTest, AKeyTappedBetweenTwoFramesIsDownAndHeldForOneFrameThenUp) {
    Frame();
    // Down and up again in the same pump: the key state alone never shows it.
    mPlatform.InjectKeyPress(Quorvane::eVirtualKey_Space);
    Frame();
    // A tapped key has no second frame in which it could become held, so it counts as down and
    // held at once, unlike a key that stays pressed.
    EXPECT_EQ(JumpEdges(mInput), (Edges{true, true, false}));
    Frame();
    // The tap was carried into the previous snapshot like a normal press, which is what gives it a
    // release edge.
    EXPECT_EQ(JumpEdges(mInput), (Edges{false, false, true}));
    Frame();
    EXPECT_EQ(JumpEdges(mInput), (Edges{false, false, false}));
}

// The one held frame adds sensitivity 3 * 0.1 = 0.3 to the axis. In the next frame gravity takes
// the same 0.3 away again, so the tap leaves nothing behind.
TEST_F(InputManagerTest, ATapOfEnterSelectsOnceAndMovesNoAxisForLonger) {
    mPlatform.InjectKeyPress(KEYBOARD_ENTER);
    mPlatform.InjectKeyPress(KEYBOARD_RIGHT);
    Frame(0.1f);
    EXPECT_TRUE(mInput.GetButtonDown("Select"));
    EXPECT_TRUE(mInput.GetButton("Select"));
    // The tap counts as held for its one frame, like any held key.
    EXPECT_NEAR(mInput.GetAxis("Horizontal"), 0.3f, 1e-6f);
    Frame(0.1f);
    EXPECT_FALSE(mInput.GetButtonDown("Select"));
    EXPECT_FALSE(mInput.GetButton("Select"));
    EXPECT_TRUE(mInput.GetButtonUp("Select"));
    EXPECT_NEAR(mInput.GetAxis("Horizontal"), 0.0f, 1e-6f);
    Frame(0.1f);
    EXPECT_FALSE(mInput.GetButtonUp("Select"));
}

TEST_F(InputManagerTest, TwoTapsInTwoFramesAreTwoPresses) {
    std::vector<bool> downs;
    for (int frame = 0; frame < 4; ++frame) {
        // Taps arrive in frames 0 and 2. Frame 1 holds the release of the first, so the second
        // shows as a new press and does not merge with it.
        if (frame == 0 || frame == 2) mPlatform.InjectKeyPress(KEYBOARD_C);
        Frame();
        downs.push_back(mInput.GetButtonDown("Attack"));
    }
    EXPECT_EQ(downs, (std::vector<bool>{true, false, true, false}));
}

TEST_F(InputManagerTest, AHeldKeyLetGoAfterARepeatIsUpInTheNextFrame) {
    mPlatform.InjectKeyDown(Quorvane::eVirtualKey_Space);
    Frame();
    Frame();
    EXPECT_EQ(JumpEdges(mInput), (Edges{false, true, false}));
    // A repeat and a release in one pump look like a tap: a key-down, then a key-up. As the key
    // was already down in the previous snapshot, the pair has to count as a release, not as a new
    // press.
    mPlatform.InjectKeyDown(Quorvane::eVirtualKey_Space, true);
    mPlatform.InjectKeyUp(Quorvane::eVirtualKey_Space);
    Frame();
    EXPECT_EQ(JumpEdges(mInput), (Edges{false, false, true}));
}

TEST_F(InputManagerTest, AKeyPressedAndHeldIsNoTap) {
    mPlatform.InjectKeyDown(KEYBOARD_ENTER);
    Frame();
    // The tapped keys are kept as one bit per key, 32 to a word, so the code shifted right by 5
    // picks the word.
    EXPECT_EQ(mInput.GetTappedKeys()[KEYBOARD_ENTER >> 5], 0u);
    EXPECT_TRUE(mInput.GetButtonDown("Select"));
    // The key is still down after the pump, so the normal rule applies and held waits for the
    // second frame.
    EXPECT_FALSE(mInput.GetButton("Select"));
}

// The key is up again by the time the frame takes its snapshot, so the tap has to be added to the
// current words for that frame. Code that reads the words directly would otherwise miss it.
TEST_F(InputManagerTest, ATappedF1ShowsInTheSnapshotWordsAsWentDown) {
    mPlatform.InjectKeyPress(KEYBOARD_F1);
    Frame();
    const uint32_t* current = mInput.GetCurrentKeys();
    const uint32_t* previous = mInput.GetPreviousKeys();
    EXPECT_TRUE((current[3] & (1u << 16)) && !(previous[3] & (1u << 16)));
    Frame();
    EXPECT_EQ(mInput.GetCurrentKeys()[3], 0u);
    EXPECT_FALSE(mInput.GetKeyDown(KEYBOARD_F1));
}

// The pad has no one-frame delay: held is true together with down, whereas a key reports held from
// its second frame.
TEST_F(InputManagerTest, JumpOnPadAIsHeldAlreadyInItsFirstFrame) {
    mPad.SetButtons(PlatformGamepadState::eButtonMask_A);
    Frame();
    EXPECT_EQ(JumpEdges(mInput), (Edges{true, true, false}));
    EXPECT_TRUE(mInput.GetButtonDown("Select")); // the same button serves both
    Frame();
    EXPECT_EQ(JumpEdges(mInput), (Edges{false, true, false}));
    mPad.SetButtons(0);
    Frame();
    EXPECT_EQ(JumpEdges(mInput), (Edges{false, false, true}));
}

TEST_F(InputManagerTest, NegativePairAnswersOnlyForTheNegativeButtons) {
    mPlatform.InjectKeyDown(Quorvane::eVirtualKey_Left);
    Frame();
    // The second argument picks the side: true asks the negative key and its pad alternative,
    // false the positive ones.
    EXPECT_TRUE(mInput.GetButtonDown("Horizontal", true));
    EXPECT_FALSE(mInput.GetButtonDown("Horizontal", false));
    mPad.SetButtons(PlatformGamepadState::eButtonMask_DpadRight);
    Frame();
    // Left is in its second frame and now held. The d-pad button is in its first and reports down
    // and held at once, so both sides are held together.
    EXPECT_TRUE(mInput.GetButton("Horizontal", true));
    EXPECT_TRUE(mInput.GetButton("Horizontal", false)); // the pad's alternative
    EXPECT_TRUE(mInput.GetButtonDown("Horizontal", false));
}

TEST_F(InputManagerTest, UnknownNamesAreNeverPressedAndReadZero) {
    mPlatform.InjectKeyDown(Quorvane::eVirtualKey_Space);
    Frame();
    Frame();
    // Space has been held for two frames, so Jump itself would answer true here. The near misses
    // show that names must match exactly, in case and in trailing blanks. A null name is accepted
    // too.
    for (const char* name : {"jump", "Jump ", "", "Nothing"}) {
        EXPECT_FALSE(mInput.GetButton(name)) << name;
        EXPECT_FALSE(mInput.GetButtonDown(name)) << name;
        EXPECT_FALSE(mInput.GetButtonUp(name)) << name;
        EXPECT_EQ(mInput.GetAxis(name), 0.0f) << name;
    }
    EXPECT_FALSE(mInput.GetButton(nullptr));
    EXPECT_EQ(mInput.GetAxis(nullptr), 0.0f);
}

TEST_F(InputManagerTest, HorizontalRisesByThreeDtToOneThenFallsAndSnapsToZero) {
    mPlatform.InjectKeyDown(Quorvane::eVirtualKey_Right);
    // The first 0 is the frame in which the key is down but not yet held. After that each frame
    // adds 3 * 0.1, and 0.9 + 0.3 is cut to 1.
    const float rising[] = {0.0f, 0.3f, 0.6f, 0.9f, 1.0f, 1.0f};
    for (float expected : rising) {
        Frame(0.1f);
        EXPECT_NEAR(mInput.GetAxis("Horizontal"), expected, 1e-6f);
    }
    mPlatform.InjectKeyUp(Quorvane::eVirtualKey_Right);
    // Gravity takes 0.3 per frame. From 0.1 a full step would reach -0.2, so the value stops at 0
    // and does not swing to the other side.
    const float falling[] = {0.7f, 0.4f, 0.1f, 0.0f, 0.0f};
    for (float expected : falling) {
        Frame(0.1f);
        EXPECT_NEAR(mInput.GetAxis("Horizontal"), expected, 1e-6f);
    }
    EXPECT_EQ(mInput.GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputManagerTest, ReleasedAxisInsideTheDeadBandSnapsToZero) {
    // A binding is copied, changed and mapped back, and its current value goes with it. This is
    // how the tests put an axis at a chosen starting value.
    InputManager::VirtualButton binding = *mInput.FindBinding("Horizontal");
    binding.mfValue = -0.009f;
    mInput.MapButton(binding);
    // Gravity alone would move the value by only 0.003, to -0.006. It lies within the binding's
    // dead value of 0.01, so it becomes exactly 0.
    Frame(0.001f);
    EXPECT_EQ(mInput.GetAxis("Horizontal"), 0.0f);
    binding.mfValue = -0.5f;
    mInput.MapButton(binding);
    // -0.5 is outside the dead band, so a normal step of 0.3 towards zero is all that happens.
    Frame(0.1f);
    EXPECT_NEAR(mInput.GetAxis("Horizontal"), -0.2f, 1e-6f);
}

TEST_F(InputManagerTest, RightAndLeftTogetherLeaveTheValueWhereItWas) {
    mPlatform.InjectKeyDown(Quorvane::eVirtualKey_Right);
    Frame(0.1f);
    Frame(0.1f);
    mPlatform.InjectKeyDown(Quorvane::eVirtualKey_Left);
    Frame(0.1f); // left is not held yet in its first frame
    const float before = mInput.GetAxis("Horizontal");
    ASSERT_NEAR(before, 0.6f, 1e-6f);
    // With both keys held, the step of +0.3 and the step of -0.3 cancel. From 0.6 the sum reaches
    // 0.9 at most, so the clamp at 1 does not interfere.
    for (int i = 0; i < 3; ++i) {
        Frame(0.1f);
        EXPECT_NEAR(mInput.GetAxis("Horizontal"), before, 1e-6f);
    }
    // Near the end of the range the clamp comes first: 0.9 + 0.3 stops at 1, then -0.3.
    InputManager::VirtualButton binding = *mInput.FindBinding("Horizontal");
    binding.mfValue = 0.9f;
    mInput.MapButton(binding);
    Frame(0.1f);
    EXPECT_NEAR(mInput.GetAxis("Horizontal"), 0.7f, 1e-6f);
}

TEST_F(InputManagerTest, SnapDropsAValueOfTheOtherSignToZeroFirst) {
    mPlatform.InjectKeyDown(Quorvane::eVirtualKey_Left);
    // Uses up the key's first frame, in which it does not push the axis yet, so the next frame
    // shows the effect of one step.
    Frame(0.1f);
    InputManager::VirtualButton binding = *mInput.FindBinding("Horizontal");
    binding.mbSnap = true;
    binding.mfValue = 0.8f;
    mInput.MapButton(binding);
    // With snap on, 0.8 is first dropped to 0 because the push is negative, and then moves to
    // -0.3. Without it, the same push below gives 0.8 - 0.3 = 0.5.
    Frame(0.1f);
    EXPECT_NEAR(mInput.GetAxis("Horizontal"), -0.3f, 1e-6f);

    binding.mbSnap = false;
    binding.mfValue = 0.8f;
    mInput.MapButton(binding);
    Frame(0.1f);
    EXPECT_NEAR(mInput.GetAxis("Horizontal"), 0.5f, 1e-6f);
}

TEST_F(InputManagerTest, LongFrameAfterReleaseKeepsTheAxisInsideMinusOneToOne) {
    mPlatform.InjectKeyDown(Quorvane::eVirtualKey_Right);
    // The first frame does not push and four more reach 1, so ten frames leave the axis firmly at
    // the end of its range.
    for (int i = 0; i < 10; ++i) Frame(0.1f);
    ASSERT_EQ(mInput.GetAxis("Horizontal"), 1.0f);
    mPlatform.InjectKeyUp(Quorvane::eVirtualKey_Right);
    // A scene load: 2.5 s in one frame would have thrown the value to -6.5.
    Frame(2.5f);
    const float value = mInput.GetAxis("Horizontal");
    EXPECT_GE(value, -1.0f);
    EXPECT_LE(value, 1.0f);
    EXPECT_EQ(value, 0.0f);
    // A long frame with the key held ends at the end of the range, not past it.
    mPlatform.InjectKeyDown(Quorvane::eVirtualKey_Left);
    // A short frame gets the key past its first one, in which it does not push. The long frame
    // then applies 3 * 2.5 = 7.5 downwards, which the clamp stops at -1.
    Frame(0.016f);
    Frame(2.5f);
    EXPECT_EQ(mInput.GetAxis("Horizontal"), -1.0f);
}

TEST_F(InputManagerTest, AxisValueThatIsNotANumberRecoversAtOnce) {
    InputManager::VirtualButton binding = *mInput.FindBinding("Horizontal");
    binding.mfSensitivity = INFINITY;
    mInput.MapButton(binding);
    mPlatform.InjectKeyDown(Quorvane::eVirtualKey_Right);
    Frame(0.1f);
    // 0 times infinity is NaN. Once stored it would stay, because adding to NaN gives NaN again,
    // so the value must be repaired in the same frame.
    Frame(0.0f); // a paused frame: 0 x infinity
    EXPECT_FALSE(std::isnan(mInput.GetAxis("Horizontal")));
    // An infinite step in a normal frame is cut to the end of the range.
    Frame(0.1f);
    EXPECT_EQ(mInput.GetAxis("Horizontal"), 1.0f);
}

TEST_F(InputManagerTest, MapButtonReplacesTheWholeBindingValueIncluded) {
    mPlatform.InjectKeyDown(Quorvane::eVirtualKey_Right);
    Frame(0.1f);
    Frame(0.1f);
    ASSERT_GT(mInput.GetAxis("Horizontal"), 0.0f);
    // The name is already bound, so the entry is replaced and the count stays at 17. The
    // half-risen axis value and the old pad alternatives go with the old binding.
    mInput.MapButton("Horizontal", KEYBOARD_D, KEYBOARD_A, NONE, NONE);
    const InputManager::VirtualButton& binding = *mInput.FindBinding("Horizontal");
    EXPECT_EQ(binding.mfValue, 0.0f);
    EXPECT_EQ(binding.mePositive, KEYBOARD_D);
    EXPECT_EQ(binding.meAltPositive, NONE);
    EXPECT_EQ(mInput.GetBindings().size(), 17u);
}

TEST_F(InputManagerTest, DefaultBindingsAreTheSeventeenOfTheGame) {
    // Type 0 is a pair of buttons and type 2 a gamepad axis. For the latter, mnAxis 0 and 1 are
    // the left stick, 2 and 3 the right stick, 4 the left trigger and 5 the right. Some inputs
    // serve two bindings on purpose of the table: pad A is Jump and Select, pad B is Skill B and
    // Back, Escape is Pause and Back.
    struct Row {
        const char* mName;
        eButton mePositive, meNegative, meAltPositive, meAltNegative;
        int32_t mnType, mnAxis;
    };
    const Row rows[] = {
        {"Horizontal", KEYBOARD_RIGHT, KEYBOARD_LEFT, XBUTTON_DPAD_RIGHT, XBUTTON_DPAD_LEFT, 0, 0},
        {"Vertical", KEYBOARD_UP, KEYBOARD_DOWN, XBUTTON_DPAD_UP, XBUTTON_DPAD_DOWN, 0, 0},
        {"L Stick Horizontal", NONE, NONE, NONE, NONE, 2, 0},
        {"L Stick Vertical", NONE, NONE, NONE, NONE, 2, 1},
        {"Camera X", NONE, NONE, NONE, NONE, 2, 2},
        {"Camera Y", NONE, NONE, NONE, NONE, 2, 3},
        {"C_Roll", NONE, NONE, NONE, NONE, 2, 4},
        {"Right Trigger", NONE, NONE, NONE, NONE, 2, 5},
        {"ChangeSkill", KEYBOARD_Q, NONE, XBUTTON_LEFT_SHOULDER, NONE, 0, 0},
        {"Attack", KEYBOARD_C, NONE, XBUTTON_X, NONE, 0, 0},
        {"Jump", KEYBOARD_SPACEBAR, NONE, XBUTTON_A, NONE, 0, 0},
        {"Skill Y", KEYBOARD_Z, NONE, XBUTTON_Y, NONE, 0, 0},
        {"Skill B", KEYBOARD_X, NONE, XBUTTON_B, NONE, 0, 0},
        {"Pause", KEYBOARD_ESCAPE, NONE, XBUTTON_START, NONE, 0, 0},
        {"Select", KEYBOARD_ENTER, NONE, XBUTTON_A, NONE, 0, 0},
        {"Back", KEYBOARD_ESCAPE, NONE, XBUTTON_B, NONE, 0, 0},
        {"Roll", KEYBOARD_CTRL, NONE, XBUTTON_RIGHT_SHOULDER, NONE, 0, 0},
    };
    ASSERT_EQ(mInput.GetBindings().size(), std::size(rows));
    for (const Row& row : rows) {
        const InputManager::VirtualButton* b = mInput.FindBinding(row.mName);
        ASSERT_NE(b, nullptr) << row.mName;
        EXPECT_STREQ(b->mName.c_str(), row.mName);
        EXPECT_EQ(b->mePositive, row.mePositive) << row.mName;
        EXPECT_EQ(b->meNegative, row.meNegative) << row.mName;
        EXPECT_EQ(b->meAltPositive, row.meAltPositive) << row.mName;
        EXPECT_EQ(b->meAltNegative, row.meAltNegative) << row.mName;
        EXPECT_EQ(b->mnType, row.mnType) << row.mName;
        EXPECT_EQ(b->mnAxis, row.mnAxis) << row.mName;
        // Both descriptions of an axis binding hold the same short text; button bindings have one
        // for each side.
        const char* description = row.mnType == 0 ? "Description for Positive Button" : "Desc";
        EXPECT_STREQ(b->mPositiveDescription.c_str(), description) << row.mName;
        EXPECT_STREQ(b->mNegativeDescription.c_str(),
                     row.mnType == 0 ? "Description for Negative Button" : "Desc") << row.mName;
        EXPECT_EQ(b->mfGravity, 3.0f);
        EXPECT_EQ(b->mfDead, 0.01f);
        EXPECT_EQ(b->mfSensitivity, 3.0f);
        EXPECT_FALSE(b->mbSnap);
        EXPECT_FALSE(b->mbInvert);
    }
    // Ordered by the names' bytes: capitals before lower case, space before letters.
    std::vector<std::string> order;
    // C_Roll, for example, comes before Camera X, because '_' is 0x5F and 'a' is 0x61. The
    // settings block is written in this same order.
    for (const auto& entry : mInput.GetBindings()) order.push_back(entry.first.c_str());
    EXPECT_EQ(order.front(), "Attack");
    EXPECT_EQ(order.back(), "Vertical");
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

TEST_F(InputManagerTest, ModifiersAndMouseButtonsAreKeysToo) {
    // Roll is bound to the generic Ctrl: either side presses it.
    mPlatform.InjectKeyDown(Quorvane::eVirtualKey_RightControl);
    mPlatform.InjectMouseButton(Quorvane::eVirtualKey_X2Button, true);
    Frame();
    EXPECT_TRUE(mInput.GetButtonDown("Roll"));
    // The side is kept as well: the right key sets its own code and the generic one, but not the
    // left.
    EXPECT_TRUE(mInput.GetKeyDown(KEYBOARD_RCTRL));
    EXPECT_FALSE(mInput.GetKeyDown(KEYBOARD_LCTRL));
    EXPECT_TRUE(mInput.GetKeyDown(MOUSE_X2));
    Frame();
    // Generic modifiers and mouse buttons follow the key rule, so held is true from this second
    // frame on.
    EXPECT_TRUE(mInput.GetKey(KEYBOARD_CTRL));
    EXPECT_TRUE(mInput.GetKey(MOUSE_X2));
    EXPECT_FALSE(mInput.GetKey(MOUSE_LEFT));
}

TEST_F(InputManagerTest, SnapshotWordsKeepTheirLayoutForDirectReaders) {
    mPlatform.InjectKeyDown(Quorvane::eVirtualKey_F1);
    // One key is injected by its platform code and one by its eButton code. Both land in the
    // snapshot, since the key codes are the same numbers.
    mPlatform.InjectKeyDown(KEYBOARD_F2);
    Frame();
    const uint32_t* current = mInput.GetCurrentKeys();
    const uint32_t* previous = mInput.GetPreviousKeys();
    // F1 and F2 (112, 113) are bits 16 and 17 of the fourth word.
    EXPECT_EQ(current[3], (1u << 16) | (1u << 17));
    EXPECT_EQ(previous[3], 0u);
    for (uint32_t word : {0u, 1u, 2u, 4u, 5u, 6u, 7u}) EXPECT_EQ(current[word], 0u) << word;
    const bool bWentDown = (current[3] & (1u << 16)) && !(previous[3] & (1u << 16));
    EXPECT_EQ(bWentDown, mInput.GetKeyDown(KEYBOARD_F1));
    // PostUpdate moves the current words into the previous ones and clears the current. Code that
    // reads the words directly has to do so between Update and PostUpdate.
    mInput.PostUpdate();
    EXPECT_EQ(mInput.GetPreviousKeys()[3], (1u << 16) | (1u << 17));
    EXPECT_EQ(mInput.GetCurrentKeys()[3], 0u);
}

TEST_F(InputManagerTest, CodesThatNameNoKeyOrPadButtonAreNeverPressed) {
    // With all pad bits and all keys from 1 to 255 down, a bad code that was masked or wrapped
    // onto a real one would read as pressed.
    mPad.SetButtons(0xFFFF);
    for (uint16_t key = 1; key < 256; ++key) mPlatform.InjectKeyDown(key);
    Frame();
    Frame();
    // Shows that the injected keys and pad buttons did arrive, so the answers below are not false
    // merely for lack of input.
    ASSERT_TRUE(mInput.GetKey(XBUTTON_Y));
    ASSERT_TRUE(mInput.GetKey(KEYBOARD_OEM_PERIOD));
    // The codes sit at the edges: 0x100 is just past the 256 keys, 0xFFF just below the pad codes
    // that start at 0x1000, and 0x100E is XBUTTON_LAST, which marks the end and is no button
    // itself.
    for (uint32_t code : {0u, 0x100u, 0x101u, 0x800u, 0xFFFu, 0x100Eu, 0x100Fu, 0x2000u, 0xFFFFu}) {
        const eButton button = static_cast<eButton>(code);
        EXPECT_FALSE(mInput.GetKey(button)) << code;
        EXPECT_FALSE(mInput.GetKeyDown(button)) << code;
        EXPECT_FALSE(mInput.GetKeyUp(button)) << code;
    }
    // Bindings accept such codes as they are; it is the lookup that answers not pressed, so the
    // axis does not move either.
    mInput.MapButton("Odd", static_cast<eButton>(0x100), static_cast<eButton>(0xFFF), XBUTTON_LAST,
                     static_cast<eButton>(0x1234));
    Frame(0.1f);
    EXPECT_FALSE(mInput.GetButton("Odd"));
    EXPECT_FALSE(mInput.GetButton("Odd", true));
    EXPECT_EQ(mInput.GetAxis("Odd"), 0.0f);
}

TEST_F(InputManagerTest, StickAxesGoThroughTheRadialDeadZone) {
    struct Case {
        int16_t mnX, mnY;
        float mfX, mfY;
    };
    const Case cases[] = {
        {7949, 0, 0.0f, 0.0f},
        {32767, 0, 1.0f, 0.0f},
        {-32768, 0, -1.0f, 0.0f},
        {20000, 20000, 0.5794f, 0.5794f},
        {0, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        mPad.SetLeftStick(c.mnX, c.mnY);
        mPad.SetRightStick(c.mnX, c.mnY);
        Frame();
        EXPECT_NEAR(mInput.GetAxis("L Stick Horizontal"), c.mfX, 5e-5f) << c.mnX << "," << c.mnY;
        EXPECT_NEAR(mInput.GetAxis("L Stick Vertical"), c.mfY, 5e-5f) << c.mnX << "," << c.mnY;
        // Index 0 is the left stick and 1 the right, and both getters must give what the bound
        // axis gives.
        EXPECT_EQ(mInput.GetAnalogX(0), mInput.GetAxis("L Stick Horizontal"));
        EXPECT_EQ(mInput.GetAnalogY(0), mInput.GetAxis("L Stick Vertical"));
        // The right stick is only compared with itself. Its dead zone of 8689 gives other numbers
        // than the table: 20000,20000 reads about 0.575 there.
        EXPECT_EQ(mInput.GetAnalogX(1), mInput.GetAxis("Camera X"));
        EXPECT_EQ(mInput.GetAnalogY(1), mInput.GetAxis("Camera Y"));
    }
    mPad.SetLeftStick(32767, 0);
    Frame();
    EXPECT_EQ(mInput.GetAxis("L Stick Horizontal"), 1.0f);
    mPad.SetLeftStick(-32768, 0);
    Frame();
    EXPECT_EQ(mInput.GetAxis("L Stick Horizontal"), -1.0f);
}

TEST_F(InputManagerTest, TriggersReadZeroBelowThirtyAndValueOver255Above) {
    struct Case {
        uint8_t mnIn;
        float mfOut;
    };
    const Case cases[] = {{0, 0.0f}, {29, 0.0f}, {30, 30.0f / 255.0f}, {128, 128.0f / 255.0f}, {255, 1.0f}};
    for (const Case& c : cases) {
        // The right trigger gets the complement, so the two never hold the same value and a swap
        // of sides would show. An input of 30 reads 30/255, about 0.118, because the threshold is
        // not subtracted.
        mPad.SetTriggers(c.mnIn, 255 - c.mnIn);
        Frame();
        EXPECT_EQ(mInput.GetAxis("C_Roll"), c.mfOut) << int(c.mnIn);
        EXPECT_EQ(mInput.GetTriggers(0), c.mfOut) << int(c.mnIn);
        const uint8_t right = 255 - c.mnIn;
        EXPECT_EQ(mInput.GetAxis("Right Trigger"), right < 30 ? 0.0f : right / 255.0f) << int(right);
    }
}

TEST_F(InputManagerTest, WheelReadsInNotchesUntilPostUpdate) {
    // Mouse axis 2 is the wheel. Axis 0 is bound next to it to show that the wheel does not leak
    // into it.
    mInput.MapButton("Zoom", InputManager::eBindingType_MouseAxis, 2);
    mInput.MapButton("Mouse X", InputManager::eBindingType_MouseAxis, 0);
    mPlatform.InjectMouseWheel(120);
    Frame();
    // One notch is 120 units, so 120 reads 1 and the -240 further down reads -2.
    EXPECT_EQ(mInput.GetMouseWheel(), 1.0f);
    EXPECT_EQ(mInput.GetAxis("Zoom"), 1.0f);
    EXPECT_EQ(mInput.GetAxis("Mouse X"), 0.0f);
    mInput.PostUpdate();
    EXPECT_EQ(mInput.GetMouseWheel(), 0.0f);
    EXPECT_EQ(mInput.GetAxis("Zoom"), 0.0f);
    // PostUpdate has just been called by hand, so Frame must not call it again.
    mbInFrame = false;
    mPlatform.InjectMouseWheel(-240);
    Frame();
    EXPECT_EQ(mInput.GetAxis("Zoom"), -2.0f);
}

TEST_F(InputManagerTest, MouseGivesTheCursorInClientPixelsAndNoDelta) {
    mPlatform.InjectMouseMotion(640, 360);
    Frame();
    EXPECT_EQ(mInput.GetMousePosition().x, 640.0f);
    EXPECT_EQ(mInput.GetMousePosition().y, 360.0f);
    // The cursor has moved, yet the delta reads 0. A caller that needs movement has to compare the
    // positions of two frames.
    EXPECT_EQ(mInput.GetMouseDelta().x, 0.0f);
    EXPECT_EQ(mInput.GetMouseDelta().y, 0.0f);
}

TEST_F(InputManagerTest, RumbleFadesFromTheInvokedStrengthAndStopsInTheSixteenthFrame) {
    // The order is strength, decay rate, duration, balance; StartVibration of the pad has no decay
    // rate and takes the duration second. At 40 * 0.016 = 0.64 per frame a duration of 10 lasts
    // 15.6 frames, hence the stop in the 16th.
    mInput.InvokeVibration(0.5f, 40.0f, 10.0f, 0.1f);
    mPad.ClearMotorHistory();
    std::vector<PlatformGamepadVibration> motors;
    for (int frame = 1; frame <= 16; ++frame) {
        Frame(0.016f);
        motors.push_back(mPad.GetMotors());
    }
    EXPECT_EQ(motors[0], (PlatformGamepadVibration{13801, 16869}));
    EXPECT_EQ(motors[14], (PlatformGamepadVibration{589, 720}));
    EXPECT_EQ(motors[15], (PlatformGamepadVibration{0, 0}));
    for (int frame = 1; frame < 15; ++frame) {
        EXPECT_LT(motors[frame].mnLeftMotorSpeed, motors[frame - 1].mnLeftMotorSpeed) << frame;
        EXPECT_LT(motors[frame].mnRightMotorSpeed, motors[frame - 1].mnRightMotorSpeed) << frame;
    }
    // One write per Update, the final stop included.
    EXPECT_EQ(mPad.GetMotorHistory().size(), 16u);
    EXPECT_EQ(mInput.GetVibrationDecayRate(), 40.0f);
}

TEST_F(InputManagerTest, InitStopsTheMotorsOfAConnectedPad) {
    PlatformFakeGamepad pad;
    pad.SetConnected(true);
    // A separate manager is needed, since SetUp has already run Init on the fixture's own. Init
    // has to poll before it stops the motors, because nothing is sent to a pad not known to be
    // connected; that is also why IsController is true without an Update.
    InputManager input;
    input.SetGamepadBackend(&pad);
    ASSERT_TRUE(input.Init());
    ASSERT_EQ(pad.GetMotorHistory().size(), 1u);
    EXPECT_EQ(pad.GetMotorHistory()[0], (PlatformGamepadVibration{0, 0}));
    EXPECT_TRUE(input.IsController());
}

TEST_F(InputManagerTest, VibrationSwitchedOffStopsTheMotorsAndLeavesThemAlone) {
    EXPECT_TRUE(mInput.IsVibrateOn());
    mInput.InvokeVibration(1.0f, 1.0f, 10.0f, 0.0f);
    Frame();
    ASSERT_NE(mPad.GetMotors(), (PlatformGamepadVibration{0, 0}));
    // Switching off sends one stop at once. The frames after it write nothing, so without that
    // stop the motors would keep their last speed.
    mInput.ToggleVibrate(false);
    EXPECT_FALSE(mInput.IsVibrateOn());
    EXPECT_EQ(mPad.GetMotors(), (PlatformGamepadVibration{0, 0}));
    mPad.ClearMotorHistory();
    Frame();
    Frame();
    EXPECT_TRUE(mPad.GetMotorHistory().empty());
    // The timer ran on while switched off. At a decay of 1 it has lost only 0.016 per frame from
    // 10, so the next frame drives the motors again.
    mInput.ToggleVibrate(true);
    Frame();
    EXPECT_NE(mPad.GetMotors(), (PlatformGamepadVibration{0, 0})) << "the rumble's timer is still running";
}

TEST_F(InputManagerTest, SetAndStopVibrateDriveTheMotorsDirectly) {
    // These writes reach the pad without an Update; Init has already found it connected.
    mInput.SetVibrate(1000, 2000);
    EXPECT_EQ(mPad.GetMotors(), (PlatformGamepadVibration{1000, 2000}));
    mInput.StopVibrate();
    EXPECT_EQ(mPad.GetMotors(), (PlatformGamepadVibration{0, 0}));
}

TEST_F(InputManagerTest, DisconnectedPadKeepsItsLastValuesAndReportsNoController) {
    mPad.SetButtons(PlatformGamepadState::eButtonMask_A);
    mPad.SetLeftStick(32767, 0);
    mPad.SetTriggers(255, 40);
    Frame();
    ASSERT_TRUE(mInput.IsController());
    mPad.SetConnected(false);
    mPad.ClearMotorHistory();
    mInput.InvokeVibration(1.0f, 1.0f, 10.0f, 0.0f);
    Frame();
    // The held button, stick and triggers below look just like live input. IsController is what
    // tells a caller that the pad is gone.
    EXPECT_FALSE(mInput.IsController());
    EXPECT_TRUE(mInput.GetButton("Jump"));
    EXPECT_FALSE(mInput.GetButtonDown("Jump"));
    EXPECT_EQ(mInput.GetAxis("L Stick Horizontal"), 1.0f);
    EXPECT_EQ(mInput.GetAxis("C_Roll"), 1.0f);
    EXPECT_EQ(mInput.GetTriggers(1), 40.0f / 255.0f);
    // The rumble is only stored: nothing reaches a pad that is not there.
    EXPECT_TRUE(mPad.GetMotorHistory().empty());
    EXPECT_EQ(mInput.GetGamePad().GetVibrationStrength(), 1.0f);
}

TEST_F(InputManagerTest, KeyNamesCoverEveryCode) {
    const InputManager::KeyNameMap& names = mInput.GetKeyNames();
    // The count includes NONE and the end marker XBUTTON_LAST. It has to change whenever a code is
    // added to or taken from the map.
    EXPECT_EQ(names.size(), 109u);
    EXPECT_STREQ(names.at(NONE).c_str(), "NONE");
    EXPECT_STREQ(names.at(KEYBOARD_A).c_str(), "KEYBOARD_A");
    EXPECT_STREQ(names.at(KEYBOARD_F12).c_str(), "KEYBOARD_F12");
    EXPECT_STREQ(names.at(KEYBOARD_NUMPAD_9).c_str(), "KEYBOARD_NUMPAD_9");
    EXPECT_STREQ(names.at(MOUSE_X2).c_str(), "MOUSE_X2");
    EXPECT_STREQ(names.at(XBUTTON_LAST).c_str(), "XBUTTON_LAST");
}

// ---- settings block ---------------------------------------------------------

namespace {

// SaveSettings writes only the contents, so the block's start and end are the caller's job. The
// file is closed, and the result checked, before the path is handed back for reading.
std::string WriteBlock(const QuorvaneTest::TempDir& dir, const char* file, InputManager& input) {
    const std::string path = (dir.Path() / file).string();
    TextSerialiser out(path.c_str(), TextSerialiser::eMode_Write);
    out.InsertStartBlock("InputManager");
    input.SaveSettings(out);
    out.InsertEndBlock("InputManager");
    EXPECT_TRUE(out.Close());
    return path;
}

// The start of the block has to be consumed first, because LoadSettings begins with the count that
// follows it.
void ReadBlock(const std::string& path, InputManager& input) {
    TextSerialiser in(path.c_str(), TextSerialiser::eMode_Read);
    in.ConsumeStartBlock();
    input.LoadSettings(in);
}

} // namespace

TEST_F(InputManagerTest, SettingsBlockRoundTripsEveryField) {
    // Nearly every field differs from what a default binding holds, so one that is skipped or
    // swapped shows up. The floats are exact in binary and survive the trip through text
    // unchanged, and the comma in a description tests the quoting.
    InputManager::VirtualButton odd;
    odd.mName = OString("Odd One");
    odd.mPositiveDescription = OString("up, then away");
    odd.mNegativeDescription = OString("");
    odd.mePositive = KEYBOARD_OEM_MINUS;
    odd.meNegative = MOUSE_X1;
    odd.meAltPositive = XBUTTON_BACK;
    odd.meAltNegative = XBUTTON_RIGHT_THUMB;
    odd.mfGravity = 0.125f;
    odd.mfDead = 0.25f;
    odd.mfSensitivity = 12.5f;
    odd.mbSnap = true;
    odd.mbInvert = true;
    // No such type or axis is used by the defaults. Both have to come back as they were, without
    // being corrected or logged.
    odd.mnType = 7;
    odd.mnAxis = -3;
    odd.mfValue = 0.75f;
    mInput.MapButton(odd);

    QuorvaneTest::TempDir dir;
    const std::string first = WriteBlock(dir, "first.quor", mInput);
    InputManager loaded;
    loaded.MapButton("Stale", KEYBOARD_A, NONE, NONE, NONE);
    ReadBlock(first, loaded);
    EXPECT_EQ(loaded.FindBinding("Stale"), nullptr) << "loading removes every binding first";
    ASSERT_EQ(loaded.GetBindings().size(), 18u);
    for (const auto& [name, want] : mInput.GetBindings()) {
        const InputManager::VirtualButton* got = loaded.FindBinding(name.c_str());
        ASSERT_NE(got, nullptr) << name.c_str();
        EXPECT_STREQ(got->mPositiveDescription.c_str(), want.mPositiveDescription.c_str());
        // c_str may give null for an empty string, and EXPECT_STREQ treats null and "" as
        // different, so both sides are brought to "" first.
        EXPECT_STREQ(got->mNegativeDescription.c_str() ? got->mNegativeDescription.c_str() : "",
                     want.mNegativeDescription.c_str() ? want.mNegativeDescription.c_str() : "");
        EXPECT_EQ(got->mePositive, want.mePositive);
        EXPECT_EQ(got->meNegative, want.meNegative);
        EXPECT_EQ(got->meAltPositive, want.meAltPositive);
        EXPECT_EQ(got->meAltNegative, want.meAltNegative);
        EXPECT_EQ(got->mfGravity, want.mfGravity);
        EXPECT_EQ(got->mfDead, want.mfDead);
        EXPECT_EQ(got->mfSensitivity, want.mfSensitivity);
        EXPECT_EQ(got->mbSnap, want.mbSnap);
        EXPECT_EQ(got->mbInvert, want.mbInvert);
        EXPECT_EQ(got->mnType, want.mnType);
        EXPECT_EQ(got->mnAxis, want.mnAxis);
        EXPECT_EQ(got->mfValue, 0.0f) << "the value is not stored";
    }
    // Saving the loaded bindings again must give the same bytes, which also covers the order of
    // the records and the format of the numbers.
    const std::string second = WriteBlock(dir, "second.quor", loaded);
    EXPECT_EQ(dir.Read("first.quor"), dir.Read("second.quor"));
    EXPECT_TRUE(gLog.empty());
}

TEST_F(InputManagerTest, SettingsBlockHasTheDocumentedLayout) {
    InputManager input;
    input.MapButton("Jump", KEYBOARD_SPACEBAR, NONE, XBUTTON_A, NONE);
    input.MapButton("C_Roll", InputManager::eBindingType_GamepadAxis, 4);
    QuorvaneTest::TempDir dir;
    WriteBlock(dir, "block.quor", input);
    // The count comes first. Each record is the name, two descriptions, four codes in the order
    // positive, negative, alternative positive, alternative negative, then gravity, dead,
    // sensitivity, type, axis, snap and invert. C_Roll was mapped second but is written first, as
    // records follow name order. 4106 is 0x100A, pad A.
    EXPECT_EQ(dir.Read("block.quor"),
              "[START_InputManager]\n"
              "2,\"C_Roll\",\"Desc\",\"Desc\",0,0,0,0,3,0.01,3,2,4,0,0,"
              "\"Jump\",\"Description for Positive Button\",\"Description for Negative Button\","
              "32,0,4106,0,3,0.01,3,0,0,0,0,\n"
              "[END_InputManager]\n");
}

TEST_F(InputManagerTest, ShortBlockReadsTheMissingRecordAsOneEmptyBinding) {
    QuorvaneTest::TempDir dir;
    const std::string path = dir.Write("short.quor",
                                       "[START_InputManager]\n"
                                       "5,\"Jump\",\"a\",\"b\",32,0,4106,0,3,0.01,3,0,0,1,0,\"Half\",\"x\",\n"
                                       "[END_InputManager]\n")
                                 .string();
    InputManager input;
    ReadBlock(path, input);
    // The count says 5, but the text ends inside the second record. Records three to five read as
    // empty names and fall on the same entry, which leaves Jump, Half and one empty binding.
    ASSERT_EQ(input.GetBindings().size(), 3u);
    const InputManager::VirtualButton* jump = input.FindBinding("Jump");
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->mePositive, KEYBOARD_SPACEBAR);
    EXPECT_EQ(jump->meAltPositive, XBUTTON_A);
    EXPECT_TRUE(jump->mbSnap);
    const InputManager::VirtualButton* half = input.FindBinding("Half");
    ASSERT_NE(half, nullptr);
    EXPECT_STREQ(half->mPositiveDescription.c_str(), "x");
    EXPECT_EQ(half->mfGravity, 0.0f) << "missing values read as 0, not as the defaults";
    EXPECT_EQ(half->mfSensitivity, 0.0f);
    const InputManager::VirtualButton* empty = input.FindBinding("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->mePositive, NONE);
    EXPECT_EQ(empty->mnType, 0);
}

TEST_F(InputManagerTest, BadCodesFromTheSettingsAreLoggedAndNeverPressed) {
    QuorvaneTest::TempDir dir;
    const std::string path = dir.Write("codes.quor",
                                       "[START_InputManager]\n"
                                       "1,\"Jump\",\"a\",\"b\",300,4095,4110,70000,nan,0.01,3,0,0,0,0,\n"
                                       "[END_InputManager]\n")
                                 .string();
    ReadBlock(path, mInput);
    const InputManager::VirtualButton* jump = mInput.FindBinding("Jump");
    ASSERT_NE(jump, nullptr);
    // 300 and 4095 lie between the key and the pad codes, and 4110 is the end marker. All three
    // fit in 16 bits and are kept as read.
    EXPECT_EQ(jump->mePositive, 300);
    EXPECT_EQ(jump->meNegative, 4095);
    EXPECT_EQ(jump->meAltPositive, XBUTTON_LAST);
    // Cut to 16 bits, 70000 would turn into 4464, a different code, so it is replaced with NONE.
    EXPECT_EQ(jump->meAltNegative, NONE) << "a code beyond 16 bits is no button";
    EXPECT_EQ(jump->mfGravity, 3.0f) << "a gravity that is not a number falls back to the default";
    // One line for each of the four bad codes and one for the gravity. Each must start with the
    // file's path and the binding's name, which the rfind at position 0 checks.
    EXPECT_EQ(gLog.size(), 5u);
    for (const std::string& line : gLog) EXPECT_EQ(line.rfind(path + ": input binding \"Jump\"", 0), 0u) << line;

    mPad.SetButtons(0xFFFF);
    for (uint16_t key = 1; key < 256; ++key) mPlatform.InjectKeyDown(key);
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_FALSE(mInput.GetButton("Jump"));
    EXPECT_FALSE(mInput.GetButton("Jump", true));
    EXPECT_EQ(mInput.GetAxis("Jump"), 0.0f);
}

TEST_F(InputManagerTest, NegativeCountReadsNoBindings) {
    QuorvaneTest::TempDir dir;
    const std::string path =
        dir.Write("neg.quor", "[START_InputManager]\n-4,\"Jump\",\n[END_InputManager]\n").string();
    // The defaults from SetUp are dropped before the count is judged, so a bad count leaves no
    // bindings at all, and one message.
    ReadBlock(path, mInput);
    EXPECT_TRUE(mInput.GetBindings().empty());
    EXPECT_EQ(gLog.size(), 1u);
}

// ---- the real SDL gamepad back end ----------------------------------------

namespace {

// Uses a back end of its own, which is gone again before the test makes its pad. It asks for index
// 0, the slot a GamePad polls by default.
bool RealPadPresent() {
    Quorvane::PlatformSdlGamepad gamepad;
    PlatformGamepadState state;
    return gamepad.GetState(0, state);
}

} // namespace

TEST(InputManagerSdl, VirtualPadReceivesTheRumbleAndGivesItsButtons) {
    // This has to come before the virtual pad is made, or the check would find that one and skip
    // each time.
    if (RealPadPresent()) GTEST_SKIP() << "a real game controller is connected";
    Quorvane::PlatformSdlVirtualGamepad pad;
    ASSERT_TRUE(pad.IsAttached());
    // The pad is attached by now, so the poll inside Init finds it, and the stop sent there is the
    // first thing the motors see.
    InputManager input; // the platform's own gamepad back end: SDL's game controllers
    input.LoadDefaults();
    ASSERT_TRUE(input.Init());
    ASSERT_TRUE(input.IsController());
    EXPECT_EQ(pad.GetMotors(), (PlatformGamepadVibration{0, 0}));

    PlatformGamepadState state;
    state.mnButtons = PlatformGamepadState::eButtonMask_A;
    state.mnThumbLX = 32767;
    state.mnLeftTrigger = 255;
    pad.SetInputs(state);

    // The same rumble as on the fake pad, so the numbers below must match that test and show that
    // this back end passes the speeds on unchanged.
    input.InvokeVibration(0.5f, 40.0f, 10.0f, 0.1f);
    std::vector<PlatformGamepadVibration> motors;
    for (int frame = 1; frame <= 16; ++frame) {
        input.Update(0.016f);
        // The press edge exists in the first frame only, so these reads are made once, between
        // Update and PostUpdate.
        if (frame == 1) {
            EXPECT_TRUE(input.GetButtonDown("Jump"));
            EXPECT_TRUE(input.GetButton("Jump"));
            EXPECT_EQ(input.GetAxis("L Stick Horizontal"), 1.0f);
            EXPECT_EQ(input.GetAxis("C_Roll"), 1.0f);
        }
        motors.push_back(pad.GetMotors());
        input.PostUpdate();
    }
    EXPECT_EQ(motors[0], (PlatformGamepadVibration{13801, 16869}));
    EXPECT_EQ(motors[14], (PlatformGamepadVibration{589, 720}));
    EXPECT_EQ(motors[15], (PlatformGamepadVibration{0, 0}));

    pad.Detach();
    // The loss is noticed at the next poll, not at Detach itself.
    input.Update(0.016f);
    EXPECT_FALSE(input.IsController());
    EXPECT_TRUE(input.GetButton("Jump")) << "a pulled pad keeps its last buttons";
    input.PostUpdate();
}
