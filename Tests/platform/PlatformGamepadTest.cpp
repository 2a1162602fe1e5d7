// The gamepad back ends: the fake one, SDL's value conversions, and the SDL back
// end driven through a virtual Xbox 360 pad (hot-plug, every button bit, sticks
// with +Y up, triggers, packet numbers, rumble).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fake/PlatformFakeGamepad.h"
#include "platform/sdl/PlatformSdlGamepad.h"
#include "platform/sdl/PlatformSdlVirtualGamepad.h"
#include "support/TempDir.h"

using Quorvane::PlatformFakeGamepad;
using Quorvane::PlatformSdlGamepad;
using Quorvane::PlatformGamepadState;
using Quorvane::PlatformGamepadVibration;
using Quorvane::PlatformSdlVirtualGamepad;

namespace {

// The order matters: the mask test below compares this table by index with the expected values, so
// both need the same 14 entries in the same order. The SDL button test also walks it.
const uint16_t kButtonMasks[] = {
    PlatformGamepadState::eButtonMask_DpadUp,       PlatformGamepadState::eButtonMask_DpadDown,
    PlatformGamepadState::eButtonMask_DpadLeft,     PlatformGamepadState::eButtonMask_DpadRight,
    PlatformGamepadState::eButtonMask_Start,        PlatformGamepadState::eButtonMask_Back,
    PlatformGamepadState::eButtonMask_LeftThumb,    PlatformGamepadState::eButtonMask_RightThumb,
    PlatformGamepadState::eButtonMask_LeftShoulder, PlatformGamepadState::eButtonMask_RightShoulder,
    PlatformGamepadState::eButtonMask_A,            PlatformGamepadState::eButtonMask_B,
    PlatformGamepadState::eButtonMask_X,            PlatformGamepadState::eButtonMask_Y,
};

// Builds a state from its inputs alone. The packet number keeps its default, as the back ends
// number their own states.
PlatformGamepadState Inputs(uint16_t nButtons, uint8_t nLeftTrigger, uint8_t nRightTrigger, int16_t nLX, int16_t nLY,
                            int16_t nRX, int16_t nRY) {
    PlatformGamepadState state;
    state.mnButtons = nButtons;
    state.mnLeftTrigger = nLeftTrigger;
    state.mnRightTrigger = nRightTrigger;
    state.mnThumbLX = nLX;
    state.mnThumbLY = nLY;
    state.mnThumbRX = nRX;
    state.mnThumbRY = nRY;
    return state;
}

// The SDL tests want the machine to have no pad of its own, so that the virtual
// one is controller 0.
bool RealPadPresent() {
    // This probe object is gone before the function returns, so the test that follows starts with
    // a back end of its own.
    PlatformSdlGamepad gamepad;
    PlatformGamepadState state;
    return gamepad.GetState(0, state);
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, which has
// to be the test itself. Use it before attaching a virtual pad, which the probe would otherwise
// take for a real one.
#define SKIP_IF_REAL_PAD()                                                                                             \
    if (RealPadPresent())                                                                                              \
    GTEST_SKIP() << "a real game controller is connected"

} // namespace

TEST(PlatformGamepadState, ButtonMasksHaveXInputsValues) {
    // The values jump from 0x0200 to 0x1000, as XInput leaves 0x0400 and 0x0800 without a button.
    const uint16_t expected[] = {0x0001, 0x0002, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040,
                                 0x0080, 0x0100, 0x0200, 0x1000, 0x2000, 0x4000, 0x8000};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(kButtonMasks[i], expected[i]) << i;
}

TEST(PlatformFakeGamepad, ReportsWhatIsSetAndRecordsMotors) {
    PlatformFakeGamepad pad;
    // Every input starts non-zero, so the check after the failed read proves that GetState clears
    // the caller's state and does not just leave it alone.
    PlatformGamepadState state = Inputs(1, 2, 3, 4, 5, 6, 7);
    EXPECT_FALSE(pad.GetState(0, state));
    EXPECT_TRUE(state.SameInputs(PlatformGamepadState()));
    // With no pad connected a motor command fails and stays out of the history.
    EXPECT_FALSE(pad.SetState(0, {100, 200}));
    EXPECT_TRUE(pad.GetMotorHistory().empty());

    pad.SetConnected(true);
    pad.SetInputs(Inputs(PlatformGamepadState::eButtonMask_A, 30, 255, 20000, -20000, 1, -1));
    ASSERT_TRUE(pad.GetState(0, state));
    EXPECT_EQ(state.mnButtons, PlatformGamepadState::eButtonMask_A);
    EXPECT_EQ(state.mnLeftTrigger, 30);
    EXPECT_EQ(state.mnThumbLY, -20000);
    EXPECT_FALSE(pad.GetState(1, state)) << "only controller 0 exists";

    const uint32_t nPacket = pad.GetInputs().mnPacketNumber;
    // A is already down, so this sets the same inputs again and the packet number stays. Centring
    // the stick, which stood at 20000, -20000, is a real change and moves it.
    pad.SetButtons(PlatformGamepadState::eButtonMask_A);
    EXPECT_EQ(pad.GetInputs().mnPacketNumber, nPacket) << "same inputs, same packet";
    pad.SetLeftStick(0, 0);
    EXPECT_NE(pad.GetInputs().mnPacketNumber, nPacket);

    EXPECT_TRUE(pad.SetState(0, {13801, 16869}));
    EXPECT_TRUE(pad.SetState(0, {0, 0}));
    ASSERT_EQ(pad.GetMotorHistory().size(), 2u);
    EXPECT_EQ(pad.GetMotorHistory()[0], (PlatformGamepadVibration{13801, 16869}));
    EXPECT_EQ(pad.GetMotors(), (PlatformGamepadVibration{0, 0}));
    // The three calls to GetState count, including the two that returned false. Motor calls and
    // GetInputs do not.
    EXPECT_EQ(pad.GetPollCount(), 3u);
}

TEST(PlatformSdlGamepad, ConvertsTriggersAndFlipsStickY) {
    struct TriggerCase {
        int16_t mnSdl;
        uint8_t mnXInput;
    };
    // SDL's 0 to 32767 is brought down to 0 to 255 and anything negative reads as 0. Half way,
    // 16384 gives 128, while 64 is too small to reach 1.
    const TriggerCase triggers[] = {{0, 0}, {-5, 0}, {32767, 255}, {16384, 128}, {129, 1}, {64, 0}};
    for (const TriggerCase& c : triggers)
        EXPECT_EQ(PlatformSdlGamepad::ConvertTrigger(c.mnSdl), c.mnXInput) << c.mnSdl;

    struct StickCase {
        int16_t mnSdl;
        int16_t mnXInput;
    };
    // SDL counts down as positive and XInput counts up, so the sign flips. Negating -32768 gives
    // 32768, which does not fit in int16_t, so that one value becomes 32767.
    const StickCase sticks[] = {{0, 0}, {1, -1}, {-1, 1}, {-32768, 32767}, {32767, -32767}, {20000, -20000}};
    for (const StickCase& c : sticks)
        EXPECT_EQ(PlatformSdlGamepad::ConvertStickY(c.mnSdl), c.mnXInput) << c.mnSdl;
}

TEST(PlatformSdlGamepad, NoPadReadsAsDisconnectedAndZero) {
    SKIP_IF_REAL_PAD();
    PlatformSdlGamepad gamepad;
    ASSERT_TRUE(gamepad.IsAvailable()) << gamepad.GetLastError();
    // Filled with junk first, so that a read of zeros can only come from the back end clearing it.
    PlatformGamepadState state = Inputs(0xFFFF, 9, 9, 9, 9, 9, 9);
    EXPECT_FALSE(gamepad.GetState(0, state));
    EXPECT_TRUE(state.SameInputs(PlatformGamepadState()));
    EXPECT_FALSE(gamepad.SetState(0, {1, 1}));
    EXPECT_FALSE(gamepad.GetState(3, state));
}

TEST(PlatformSdlGamepad, FindsAPadPluggedInLaterAndDropsItWhenPulled) {
    SKIP_IF_REAL_PAD();
    PlatformSdlGamepad gamepad;
    PlatformGamepadState state;
    // Reading once with nothing attached makes this a hot-plug test: the same object has to notice
    // the pad that appears afterwards, with no restart.
    EXPECT_FALSE(gamepad.GetState(0, state));
    {
        PlatformSdlVirtualGamepad pad;
        ASSERT_TRUE(pad.IsAttached());
        pad.SetInputs(Inputs(PlatformGamepadState::eButtonMask_B, 0, 0, 0, 0, 0, 0));
        ASSERT_TRUE(gamepad.GetState(0, state));
        EXPECT_EQ(state.mnButtons, PlatformGamepadState::eButtonMask_B);
        const uint32_t nFirstPacket = state.mnPacketNumber;
        // Detached by hand while the object is still in scope, so the pad is pulled before the
        // second one takes its place as controller 0.
        pad.Detach();
        EXPECT_FALSE(gamepad.GetState(0, state));

        PlatformSdlVirtualGamepad second;
        ASSERT_TRUE(second.IsAttached());
        ASSERT_TRUE(gamepad.GetState(0, state));
        // The second pad was given no inputs, so a B still showing here would be left over from
        // the first.
        EXPECT_EQ(state.mnButtons, 0);
        EXPECT_NE(state.mnPacketNumber, nFirstPacket) << "a new pad gives a new packet";
    }
    EXPECT_FALSE(gamepad.GetState(0, state));
}

TEST(PlatformSdlGamepad, EveryButtonReachesItsXInputBit) {
    SKIP_IF_REAL_PAD();
    PlatformSdlVirtualGamepad pad;
    ASSERT_TRUE(pad.IsAttached());
    PlatformSdlGamepad gamepad;
    PlatformGamepadState state;
    // One button at a time, compared with the whole button word, so a swapped pair or a stray
    // extra bit fails.
    for (uint16_t nMask : kButtonMasks) {
        pad.SetInputs(Inputs(nMask, 0, 0, 0, 0, 0, 0));
        ASSERT_TRUE(gamepad.GetState(0, state));
        EXPECT_EQ(state.mnButtons, nMask);
    }
    // All 14 buttons at once: 0xFFFF without the two unused bits 0x0400 and 0x0800.
    pad.SetInputs(Inputs(0xF3FF, 0, 0, 0, 0, 0, 0));
    ASSERT_TRUE(gamepad.GetState(0, state));
    EXPECT_EQ(state.mnButtons, 0xF3FF);
}

TEST(PlatformSdlGamepad, SticksAndTriggersArriveInXInputsShape) {
    SKIP_IF_REAL_PAD();
    PlatformSdlVirtualGamepad pad;
    ASSERT_TRUE(pad.IsAttached());
    PlatformSdlGamepad gamepad;
    // What is set on the virtual pad and what should be read back. The two differ only in the last
    // case, where mnThumbLY goes in as -32768 and comes out as -32767.
    struct Case {
        PlatformGamepadState mIn;
        PlatformGamepadState mOut;
    };
    const Case cases[] = {
        {Inputs(0, 29, 30, 7949, 0, 0, 0), Inputs(0, 29, 30, 7949, 0, 0, 0)},
        {Inputs(0, 255, 0, 20000, 20000, -20000, -20000), Inputs(0, 255, 0, 20000, 20000, -20000, -20000)},
        {Inputs(0, 0, 255, -32768, 32767, 32767, 1), Inputs(0, 0, 255, -32768, 32767, 32767, 1)},
        // Full down on a down-positive device stops one short of XInput's -32768.
        {Inputs(0, 0, 0, 0, -32768, 0, -1), Inputs(0, 0, 0, 0, -32767, 0, -1)},
    };
    for (const Case& c : cases) {
        pad.SetInputs(c.mIn);
        // A fresh state for each case, so no value can carry over from the one before.
        PlatformGamepadState state;
        ASSERT_TRUE(gamepad.GetState(0, state));
        EXPECT_EQ(state.mnLeftTrigger, c.mOut.mnLeftTrigger);
        EXPECT_EQ(state.mnRightTrigger, c.mOut.mnRightTrigger);
        EXPECT_EQ(state.mnThumbLX, c.mOut.mnThumbLX);
        EXPECT_EQ(state.mnThumbLY, c.mOut.mnThumbLY);
        EXPECT_EQ(state.mnThumbRX, c.mOut.mnThumbRX);
        EXPECT_EQ(state.mnThumbRY, c.mOut.mnThumbRY);
    }
    // Every trigger step survives the trip through SDL.
    for (int nValue = 0; nValue <= 255; ++nValue) {
        // The triggers run in opposite directions, and since 255 is odd they are never equal, so a
        // left and right mix-up shows at every step. The ASSERTs below stop at the first bad value
        // instead of reporting up to 256 of them.
        pad.SetInputs(Inputs(0, static_cast<uint8_t>(nValue), static_cast<uint8_t>(255 - nValue), 0, 0, 0, 0));
        PlatformGamepadState state;
        ASSERT_TRUE(gamepad.GetState(0, state));
        ASSERT_EQ(state.mnLeftTrigger, nValue);
        ASSERT_EQ(state.mnRightTrigger, 255 - nValue);
    }
}

TEST(PlatformSdlGamepad, PacketNumberChangesOnlyWithTheInputs) {
    SKIP_IF_REAL_PAD();
    PlatformSdlVirtualGamepad pad;
    ASSERT_TRUE(pad.IsAttached());
    PlatformSdlGamepad gamepad;
    PlatformGamepadState state;
    ASSERT_TRUE(gamepad.GetState(0, state));
    const uint32_t nFirst = state.mnPacketNumber;
    // A connected pad starts above zero, so its first packet differs from a zero-initialised
    // number.
    EXPECT_NE(nFirst, 0u);
    ASSERT_TRUE(gamepad.GetState(0, state));
    EXPECT_EQ(state.mnPacketNumber, nFirst);
    // A stick move of 100 out of 32767 is enough for a new packet: the back end reports small
    // movements and applies no dead zone of its own.
    pad.SetInputs(Inputs(0, 0, 0, 100, 0, 0, 0));
    ASSERT_TRUE(gamepad.GetState(0, state));
    EXPECT_NE(state.mnPacketNumber, nFirst);
}

TEST(PlatformSdlGamepad, MotorSpeedsReachThePad) {
    SKIP_IF_REAL_PAD();
    PlatformSdlVirtualGamepad pad;
    ASSERT_TRUE(pad.IsAttached());
    PlatformSdlGamepad gamepad;
    PlatformGamepadState state;
    // Makes sure the pad is found as controller 0 before any motor is driven.
    ASSERT_TRUE(gamepad.GetState(0, state));
    struct Case {
        uint16_t mnLeft, mnRight;
    };
    // Unequal pairs, and each motor alone at full speed, show that left and right are not swapped.
    // The last pair switches both off.
    const Case cases[] = {{13801, 16869}, {589, 720}, {65535, 0}, {0, 65535}, {0, 0}};
    for (const Case& c : cases) {
        EXPECT_TRUE(gamepad.SetState(0, {c.mnLeft, c.mnRight}));
        EXPECT_EQ(pad.GetMotors(), (PlatformGamepadVibration{c.mnLeft, c.mnRight}));
    }
    // At least one rumble call for each of the five cases. More are allowed, so the back end may
    // send extra ones.
    EXPECT_GE(pad.GetRumbleCount(), std::size(cases));
}

TEST(PlatformSdlGamepad, ReadsMappingsFromTheWorkingFolder) {
    QuorvaneTest::TempDir dir;
    // A mapping for a made-up device, in SDL's text format.
    const std::string line =
        "03000000aaaa0000bbbb000000000000,Test Pad,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,platform:Linux,\n";
    dir.Write("gamecontrollerdb.txt", "# comment\n" + line);
    const std::filesystem::path old = std::filesystem::current_path();
    // The folder has to be current before the back end is built, because the startup count is
    // taken from what the constructor loaded.
    std::filesystem::current_path(dir.Path());
    int nStartup = 0;
    {
        PlatformSdlGamepad gamepad;
        nStartup = gamepad.GetStartupMappingCount();
        // A file that cannot be opened gives -1, which keeps it apart from a file with no usable
        // mapping, and the error text names the file.
        EXPECT_EQ(gamepad.LoadMappings((dir.Path() / "missing.txt").string()), -1);
        EXPECT_NE(gamepad.GetLastError().find("missing.txt"), std::string::npos);
    }
    // Go back before the checks end and the temporary folder is removed, or the process would be
    // left in a folder that no longer exists.
    std::filesystem::current_path(old);
    // One mapping: the comment line is not counted. SDL skips mappings for other platforms, so
    // this count relies on the line's Linux tag matching the machine.
    EXPECT_EQ(nStartup, 1);
}
