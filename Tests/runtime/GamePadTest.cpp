// The GamePad on the fake gamepad back end: radial dead zones, the trigger
// threshold, button edges, a pad pulled out, and the rumble's fade and balance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/fake/PlatformFakeGamepad.h"
#include "platform/fake/PlatformFake.h"
#include "runtime/GamePad.h"

using Quorvane::PlatformFakeGamepad;
using Quorvane::GamePad;
using Quorvane::PlatformGamepadState;
using Quorvane::PlatformGamepadVibration;

namespace {

// The pad holds a pointer to the fake, so mFake is declared first and outlives it. SetUp connects
// only the fake; the pad learns of it at the first Poll.
class GamePadTest : public ::testing::Test {
protected:
    void SetUp() override { mFake.SetConnected(true); }

    void Poll() { mPad.PollInputs(); }

    PlatformFakeGamepad mFake;
    GamePad mPad{&mFake};
};

} // namespace

TEST_F(GamePadTest, StartsWithTheDocumentedValues) {
    EXPECT_EQ(mPad.GetLeftStickDeadZone(), 7949.0f);
    EXPECT_EQ(mPad.GetRightStickDeadZone(), 8689.0f);
    EXPECT_EQ(mPad.GetTriggerThreshold(), 30.0f);
    EXPECT_EQ(mPad.GetStickMaximum(), 32767.0f);
    EXPECT_EQ(mPad.GetVibrationDuration(), 10.0f);
    EXPECT_EQ(mPad.GetVibrationTimer(), 0.0f);
    EXPECT_EQ(mPad.GetVibrationStrength(), 0.0f);
    EXPECT_EQ(mPad.GetVibrationBalance(), 0.0f);
    EXPECT_EQ(mPad.GetUserIndex(), 0u);
    // The fake is already connected, but without a poll the pad still reports no controller.
    EXPECT_FALSE(mPad.IsConnected());
}

// The dead zone is cut from the length of the stick vector, and the rest is scaled to 0..1 along
// its direction. For 20000,20000 the length is 28284.27; less 7949 that is 20335.27, over 24818 it
// is 0.81937, and times 0.70711 it is 0.5794.
TEST_F(GamePadTest, LeftStickHasARadialDeadZoneScaledToTheMaximum) {
    struct Case {
        int16_t mnX, mnY;
        float mfX, mfY;
    };
    const Case cases[] = {
        {0, 0, 0.0f, 0.0f},
        {7949, 0, 0.0f, 0.0f},
        {0, -7949, 0.0f, 0.0f},
        {5000, 5000, 0.0f, 0.0f}, // 7071 from the centre: still inside the circle
        {32767, 0, 1.0f, 0.0f},
        {-32768, 0, -1.0f, 0.0f}, // the magnitude is capped at 32767
        {0, 32767, 0.0f, 1.0f},
        {20000, 20000, 0.5794f, 0.5794f},
        {-20000, 20000, -0.5794f, 0.5794f},
    };
    for (const Case& c : cases) {
        mFake.SetLeftStick(c.mnX, c.mnY);
        Poll();
        const float x = mPad.GetStickValue(GamePad::eStickAxis_LeftX);
        const float y = mPad.GetStickValue(GamePad::eStickAxis_LeftY);
        // Rest and full deflection have to be exact, since callers may compare with 0 or 1. Values
        // in between carry float rounding and get a tolerance.
        if (c.mfX == 0.0f || std::fabs(c.mfX) == 1.0f)
            EXPECT_EQ(x, c.mfX) << c.mnX << "," << c.mnY;
        else
            EXPECT_NEAR(x, c.mfX, 5e-5f) << c.mnX << "," << c.mnY;
        if (c.mfY == 0.0f || std::fabs(c.mfY) == 1.0f)
            EXPECT_EQ(y, c.mfY) << c.mnX << "," << c.mnY;
        else
            EXPECT_NEAR(y, c.mfY, 5e-5f) << c.mnX << "," << c.mnY;
    }
}

TEST_F(GamePadTest, JustOutsideTheDeadZoneGivesATinyValue) {
    mFake.SetLeftStick(7950, 0);
    Poll();
    const float x = mPad.GetStickValue(GamePad::eStickAxis_LeftX);
    EXPECT_GT(x, 0.0f);
    // One unit past the edge gives 1/24818, about 0.00004. The output starts from 0 there instead
    // of jumping to 7950/32767, about 0.24.
    EXPECT_NEAR(x, 1.0f / (32767.0f - 7949.0f), 1e-7f);
}

TEST_F(GamePadTest, StoresRawDirectionAndBothMagnitudesPerAxis) {
    mFake.SetLeftStick(20000, 20000);
    Poll();
    const GamePad::StickAxis& x = mPad.GetStickAxis(GamePad::eStickAxis_LeftX);
    const GamePad::StickAxis& y = mPad.GetStickAxis(GamePad::eStickAxis_LeftY);
    EXPECT_EQ(x.mfRaw, 20000.0f);
    EXPECT_NEAR(x.mfDirection, 0.70710678f, 1e-6f);
    EXPECT_NEAR(x.mfDeadZoned, 28284.271f - 7949.0f, 0.01f);
    EXPECT_NEAR(x.mfNormalised, 0.81937f, 1e-4f);
    // Both magnitudes belong to the whole stick, so its two axes carry the same numbers; the raw
    // value and the direction are what differ per axis.
    EXPECT_EQ(y.mfDeadZoned, x.mfDeadZoned);
    EXPECT_EQ(y.mfNormalised, x.mfNormalised);
}

TEST_F(GamePadTest, RightStickUsesItsOwnDeadZone) {
    mFake.SetRightStick(8689, 0);
    Poll();
    EXPECT_EQ(mPad.GetStickValue(GamePad::eStickAxis_RightX), 0.0f);
    mFake.SetRightStick(8000, 0); // live on the left stick, dead on the right
    mFake.SetLeftStick(8000, 0);
    Poll();
    EXPECT_EQ(mPad.GetStickValue(GamePad::eStickAxis_RightX), 0.0f);
    EXPECT_GT(mPad.GetStickValue(GamePad::eStickAxis_LeftX), 0.0f);
    mFake.SetRightStick(0, -32768);
    Poll();
    EXPECT_EQ(mPad.GetStickValue(GamePad::eStickAxis_RightY), -1.0f);
    EXPECT_EQ(mPad.GetStickValue(GamePad::eStickAxis_RightX), 0.0f);
}

// The threshold itself passes: 29 reads 0 and 30 reads 30. Values that pass are neither shifted
// nor rescaled, so the output jumps from 0 to 30.
TEST_F(GamePadTest, TriggersBelowTheThresholdReadZero) {
    struct Case {
        uint8_t mnIn, mnOut;
    };
    const Case cases[] = {{0, 0}, {29, 0}, {30, 30}, {31, 31}, {255, 255}};
    for (const Case& c : cases) {
        mFake.SetTriggers(c.mnIn, c.mnIn);
        Poll();
        EXPECT_EQ(mPad.GetLeftTrigger(), c.mnOut) << int(c.mnIn);
        EXPECT_EQ(mPad.GetRightTrigger(), c.mnOut) << int(c.mnIn);
    }
}

TEST_F(GamePadTest, EveryButtonIsDownInItsFirstFrameHeldWhileDownAndUpAfter) {
    for (uint32_t i = 0; i < GamePad::kButtonCount; ++i) {
        mFake.SetButtons(GamePad::kButtonMasks[i]);
        // Frame 1 has the press edge. Frames 2 and 3 repeat the same input, to show that the edge
        // lasts one poll while held stays true from the first.
        for (int frame = 1; frame <= 3; ++frame) {
            Poll();
            EXPECT_EQ(mPad.IsButtonDown(i), frame == 1) << "button " << i << " frame " << frame;
            EXPECT_TRUE(mPad.IsButtonHeld(i)) << "button " << i << " frame " << frame;
            EXPECT_FALSE(mPad.IsButtonUp(i)) << "button " << i << " frame " << frame;
            // A wrong or doubled entry in the mask table would show here as a second button held.
            for (uint32_t other = 0; other < GamePad::kButtonCount; ++other) {
                if (other != i) {
                    EXPECT_FALSE(mPad.IsButtonHeld(other)) << other;
                }
            }
        }
        mFake.SetButtons(0);
        Poll();
        EXPECT_FALSE(mPad.IsButtonDown(i));
        EXPECT_FALSE(mPad.IsButtonHeld(i));
        EXPECT_TRUE(mPad.IsButtonUp(i)) << "button " << i;
        // A second poll with nothing pressed ends the release edge.
        Poll();
        EXPECT_FALSE(mPad.IsButtonUp(i)) << "button " << i;
    }
}

TEST_F(GamePadTest, ButtonIndicesPastTheTableAreNeverPressed) {
    mFake.SetButtons(0xFFFF);
    Poll();
    EXPECT_EQ(mPad.GetButtons(), 0xFFFF);
    // kButtonCount is the first index past the table. With all 16 mask bits set, an index that
    // slipped through to a bit test could read as pressed.
    for (uint32_t index : {GamePad::kButtonCount, 15u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(mPad.IsButtonDown(index));
        EXPECT_FALSE(mPad.IsButtonHeld(index));
        EXPECT_FALSE(mPad.IsButtonUp(index));
    }
}

TEST_F(GamePadTest, PulledOutPadKeepsItsLastValuesAndReportsNoController) {
    mFake.SetInputs([] {
        PlatformGamepadState state;
        state.mnButtons = PlatformGamepadState::eButtonMask_A;
        state.mnLeftTrigger = 200;
        state.mnThumbLX = 32767;
        state.mnThumbRY = -32768;
        return state;
    }());
    Poll();
    ASSERT_TRUE(mPad.IsConnected());
    // Index 10 is the place of A in kButtonMasks, not its mask bit.
    ASSERT_TRUE(mPad.IsButtonDown(10));

    mFake.SetConnected(false);
    // This poll finds no pad. It has to leave the buttons, triggers and sticks alone and still
    // move the edge state on, or the press of the frame before would repeat.
    Poll();
    EXPECT_FALSE(mPad.IsConnected());
    EXPECT_TRUE(mPad.IsButtonHeld(10));
    EXPECT_EQ(mPad.GetButtons(), PlatformGamepadState::eButtonMask_A);
    EXPECT_EQ(mPad.GetLeftTrigger(), 200);
    EXPECT_EQ(mPad.GetStickValue(GamePad::eStickAxis_LeftX), 1.0f);
    EXPECT_EQ(mPad.GetStickValue(GamePad::eStickAxis_RightY), -1.0f);
    // Mended: the edge seen before the pad went is not repeated in every frame after.
    EXPECT_FALSE(mPad.IsButtonDown(10));
    EXPECT_FALSE(mPad.IsButtonUp(10));

    // Plugged back in with A still down: held, and no second press.
    mFake.SetConnected(true);
    // A counted as held during the gap, so the first good poll sees no change from up to down.
    Poll();
    EXPECT_TRUE(mPad.IsConnected());
    EXPECT_TRUE(mPad.IsButtonHeld(10));
    EXPECT_FALSE(mPad.IsButtonDown(10));
}

// 100 and 200 both lie inside the dead zone of 7949, so the stick value stays 0 throughout. The
// change is seen in the packet number, not in the processed values.
TEST_F(GamePadTest, PacketChangeFollowsTheBackEndsPacketNumber) {
    mFake.SetLeftStick(100, 0);
    Poll();
    EXPECT_TRUE(mPad.HasPacketChanged());
    Poll();
    EXPECT_FALSE(mPad.HasPacketChanged());
    mFake.SetLeftStick(200, 0);
    Poll();
    EXPECT_TRUE(mPad.HasPacketChanged());
}

TEST_F(GamePadTest, MotorsAreOnlySentToAConnectedPad) {
    mPad.SetMotors(100, 200); // not polled yet: not known to be connected
    EXPECT_TRUE(mFake.GetMotorHistory().empty());
    Poll();
    mPad.SetMotors(100, 200);
    EXPECT_EQ(mFake.GetMotors(), (PlatformGamepadVibration{100, 200}));
    EXPECT_EQ(mPad.GetVibration(), (PlatformGamepadVibration{100, 200}));
    mFake.SetConnected(false);
    Poll();
    // Emptied so that a write by the SetMotors below would be the only entry.
    mFake.ClearMotorHistory();
    mPad.SetMotors(300, 400);
    EXPECT_TRUE(mFake.GetMotorHistory().empty());
}

// Each call takes 0.016 * 40 = 0.64 off a timer of 10, and the speeds scale with what is left.
// Balance 0.1 gives the left motor 0.45 of 65535, cut to 29490, and the right the remaining 36045.
// Frame 1 has fade 0.936: 29490 * 0.5 * 0.936 is 13801 once the fraction is dropped.
TEST_F(GamePadTest, RumbleFadesOverTheDurationAndSplitsByBalance) {
    Poll();
    mPad.StartVibration(0.5f, 10.0f, 0.1f);
    mFake.ClearMotorHistory();
    for (int frame = 0; frame < 16; ++frame) mPad.AdvanceVibration(0.016f, 40.0f, true);
    const auto& history = mFake.GetMotorHistory();
    ASSERT_EQ(history.size(), 16u);
    for (int frame = 1; frame <= 15; ++frame) {
        const float fade = (10.0f - 0.64f * frame) / 10.0f;
        EXPECT_NEAR(history[frame - 1].mnLeftMotorSpeed, 29490.0f * 0.5f * fade, 1.0f) << frame;
        EXPECT_NEAR(history[frame - 1].mnRightMotorSpeed, 36045.0f * 0.5f * fade, 1.0f) << frame;
    }
    EXPECT_EQ(history[0], (PlatformGamepadVibration{13801, 16869}));
    EXPECT_EQ(history[14], (PlatformGamepadVibration{589, 720}));
    // After 15 frames 0.4 is left, less than one step of 0.64. The 16th call therefore ends the
    // rumble with an explicit stop and clears timer and strength.
    EXPECT_EQ(history[15], (PlatformGamepadVibration{0, 0}));
    EXPECT_EQ(mPad.GetVibrationTimer(), 0.0f);
    EXPECT_EQ(mPad.GetVibrationStrength(), 0.0f);
}

// Balance -1 is all left and 1 all right; 0 splits into 32767 and 32768, which still add up to
// 65535. Outside that range, NaN included, there is no split and both motors get the full
// strength.
TEST_F(GamePadTest, BalanceEndsPutTheWholeRumbleOnOneMotor) {
    Poll();
    struct Case {
        float mfBalance;
        uint16_t mnLeft, mnRight;
    };
    // Decay 0 keeps the fade at 1.
    const Case cases[] = {{-1.0f, 65535, 0}, {0.0f, 32767, 32768}, {1.0f, 0, 65535},
                          {2.0f, 65535, 65535}, {-1.5f, 65535, 65535}, {NAN, 65535, 65535}};
    for (const Case& c : cases) {
        mPad.StartVibration(1.0f, 10.0f, c.mfBalance);
        mPad.AdvanceVibration(0.016f, 0.0f, true);
        EXPECT_EQ(mFake.GetMotors(), (PlatformGamepadVibration{c.mnLeft, c.mnRight})) << c.mfBalance;
    }
}

TEST_F(GamePadTest, OutsideTheBalanceRangeBothMotorsFadeAlike) {
    Poll();
    mPad.StartVibration(0.5f, 10.0f, 2.0f);
    mPad.AdvanceVibration(0.016f, 40.0f, true);
    // The fade is (10 - 0.64) / 10 = 0.936 and half strength is 32767.5, so both motors get 30670
    // after the fraction is dropped.
    const uint16_t expected = static_cast<uint16_t>(0.936f * (0.5f * 65535.0f));
    EXPECT_EQ(mFake.GetMotors(), (PlatformGamepadVibration{expected, expected}));
}

// The duration only grows: 3 is below the starting 10 and changes nothing, 12 raises it, and the
// later 3 still runs for 12. Each start sets the timer back to the full duration.
TEST_F(GamePadTest, NewRumbleRestartsAtTheLongestDurationAskedFor) {
    mPad.StartVibration(1.0f, 3.0f, 0.0f);
    EXPECT_EQ(mPad.GetVibrationDuration(), 10.0f);
    EXPECT_EQ(mPad.GetVibrationTimer(), 10.0f);
    mPad.StartVibration(1.0f, 12.0f, 0.0f);
    EXPECT_EQ(mPad.GetVibrationTimer(), 12.0f);
    mPad.StartVibration(1.0f, 3.0f, 0.0f);
    EXPECT_EQ(mPad.GetVibrationDuration(), 12.0f);
    EXPECT_EQ(mPad.GetVibrationTimer(), 12.0f);
}

TEST_F(GamePadTest, StrengthIsClampedToZeroToOne) {
    // NaN fails every ordered comparison, so a clamp written as two comparisons could let it
    // through; here it has to become 0.
    const float cases[][2] = {{-0.5f, 0.0f}, {0.25f, 0.25f}, {3.0f, 1.0f}, {NAN, 0.0f}};
    for (const auto& c : cases) {
        mPad.StartVibration(c[0], 10.0f, 0.0f);
        EXPECT_EQ(mPad.GetVibrationStrength(), c[1]) << c[0];
    }
}

TEST_F(GamePadTest, DisabledRumbleRunsItsTimerButLeavesTheMotorsAlone) {
    Poll();
    mPad.StartVibration(1.0f, 10.0f, 0.0f);
    mFake.ClearMotorHistory();
    // The timer loses 0.1 * 10 = 1 although nothing is sent, so a rumble can run out while
    // disabled.
    mPad.AdvanceVibration(0.1f, 10.0f, false);
    EXPECT_TRUE(mFake.GetMotorHistory().empty());
    EXPECT_FLOAT_EQ(mPad.GetVibrationTimer(), 9.0f);
}

TEST_F(GamePadTest, IdleRumbleKeepsWritingStoppedMotors) {
    Poll();
    mFake.ClearMotorHistory();
    // No rumble was started, yet each call writes one stop. Tests that count motor writes rely on
    // one entry per enabled call.
    for (int i = 0; i < 3; ++i) mPad.AdvanceVibration(0.016f, 1.0f, true);
    ASSERT_EQ(mFake.GetMotorHistory().size(), 3u);
    for (const PlatformGamepadVibration& v : mFake.GetMotorHistory()) EXPECT_EQ(v, (PlatformGamepadVibration{0, 0}));
}

TEST_F(GamePadTest, NegativeDecayCannotDriveTheMotorsPastFullSpeed) {
    Poll();
    mPad.StartVibration(1.0f, 10.0f, 5.0f);
    // A negative decay makes the timer grow. Left unchecked it would reach 110, a fade of 11, and
    // the product would no longer fit the 16-bit motor speed. Balance 5 sends the rumble to both
    // motors.
    for (int i = 0; i < 100; ++i) mPad.AdvanceVibration(1.0f, -1.0f, true);
    EXPECT_EQ(mFake.GetMotors(), (PlatformGamepadVibration{65535, 65535}));
}

TEST(GamePadBackend, FakePlatformGivesAPadThatIsNeverConnected) {
    // Made before the pad, which then has a back end without any call to SetBackend.
    Quorvane::PlatformFake platform;
    GamePad pad;
    ASSERT_NE(pad.GetBackend(), nullptr);
    pad.PollInputs();
    EXPECT_FALSE(pad.IsConnected());

    PlatformFakeGamepad lent;
    lent.SetConnected(true);
    pad.SetBackend(&lent);
    pad.PollInputs();
    EXPECT_TRUE(pad.IsConnected());
    // The pad does not own the lent back end, which is destroyed before it at the end of the test,
    // so it is taken away first. Polling after a null is allowed and reports no controller.
    pad.SetBackend(nullptr);
    pad.PollInputs();
    EXPECT_FALSE(pad.IsConnected());
}
