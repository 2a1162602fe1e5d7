/*
 * Drives the event pump with injected input and checks two results: what reaches the sink, and
 * what the keyboard object holds afterwards. Injected events wait in the fake's queue until Pump
 * takes them in order, updates key, mouse and wheel state, and calls the sink. The tests therefore
 * inject first, pump, and only then compare. RecordingEventSink keeps one combined text log plus
 * separate lists of key-downs and messages, so a test can check the order across kinds or look at
 * one kind alone.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/fake/PlatformFake.h"
#include "platform/PlatformVirtualKey.h"
#include "support/RecordingEventSink.h"

using namespace Quorvane;
using QuorvaneTest::RecordingEventSink;

namespace {

class PlatformEventsFixture : public ::testing::Test {
protected:
    // Returns the number of key-downs handled, not the number of events; other events are
    // processed without being counted.
    int Pump() { return mFake.GetEvents().Pump(&mSink); }
    PlatformKeyboard& Keys() { return mFake.GetKeyboard(); }

    PlatformFake mFake;
    RecordingEventSink mSink;
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(PlatformEventsFixture, AltF4ClosesOnF4DownAndReportsTheSystemKeyRelease) {
    mFake.InjectAltF4();
    Pump();
    // Alt and F4 go down (key-downs with generic codes), F4's key-down with Alt held
    // asks to close (6), F4 comes up while Alt is held (5 with F4), then Alt itself
    // comes up (5 with Alt).
    EXPECT_EQ(mSink.mLog, (Log{"key 18", "key 115", "msg 6 0", "msg 5 115", "msg 5 18"}));
}

// The rules behind the table: a first F4 key-down with either Alt held asks to close, and a repeat
// does not. A key-up sends the system release if Alt was down just before it, or if the key is
// F10. Codes are reported in generic form, so a left Alt arrives as Alt. When Alt is released
// first, its own key-up sends the message and the later F4 key-up sends nothing.
TEST_F(PlatformEventsFixture, KeyPressesProduceSystemMessagesOnlyWithAltOrF10) {
    enum eStroke { Down, Repeat, Up };
    constexpr uint16_t F4 = eVirtualKey_F4, F10 = eVirtualKey_F10, LAlt = eVirtualKey_LeftAlt,
                       RAlt = eVirtualKey_RightAlt, Alt = eVirtualKey_Alt, RShift = eVirtualKey_RightShift,
                       Shift = eVirtualKey_Shift, LCtrl = eVirtualKey_LeftControl, A = eVirtualKey_A;
    constexpr uint32_t Close = PlatformEventSink::eMessage_Close;
    constexpr uint32_t SysKey = PlatformEventSink::eMessage_SysKeyReleased;
    struct Case {
        const char* mpName;
        std::vector<std::pair<uint16_t, eStroke>> mKeys;
        std::vector<std::pair<uint32_t, size_t>> mExpected;
    };
    const Case cases[] = {
        {"F4 alone", {{F4, Down}, {F4, Up}}, {}},
        {"F4 alone, held", {{F4, Down}, {F4, Repeat}, {F4, Up}}, {}},
        {"Alt+F4", {{LAlt, Down}, {F4, Down}, {F4, Up}}, {{Close, 0}, {SysKey, F4}}},
        {"right Alt+F4", {{RAlt, Down}, {F4, Down}, {F4, Up}}, {{Close, 0}, {SysKey, F4}}},
        {"Alt+F4, Alt released first", {{LAlt, Down}, {F4, Down}, {LAlt, Up}, {F4, Up}}, {{Close, 0}, {SysKey, Alt}}},
        {"Alt+F4, F4 held", {{LAlt, Down}, {F4, Down}, {F4, Repeat}, {F4, Repeat}, {F4, Up}},
         {{Close, 0}, {SysKey, F4}}},
        {"Alt+F4 twice", {{LAlt, Down}, {F4, Down}, {F4, Up}, {F4, Down}, {F4, Up}},
         {{Close, 0}, {SysKey, F4}, {Close, 0}, {SysKey, F4}}},
        {"F4 held, then Alt", {{F4, Down}, {LAlt, Down}, {F4, Repeat}, {F4, Up}}, {{SysKey, F4}}},
        {"F10 alone", {{F10, Down}, {F10, Up}}, {{SysKey, F10}}},
        {"Alt+Shift released", {{LAlt, Down}, {RShift, Down}, {RShift, Up}}, {{SysKey, Shift}}},
        {"Ctrl+A", {{LCtrl, Down}, {A, Down}, {A, Up}, {LCtrl, Up}}, {}},
    };
    for (const Case& c : cases) {
        mSink.clear();
        // Several cases end with Alt still down. Without this reset, the Alt left by "Alt+Shift
        // released" would make the key-ups of "Ctrl+A" send system messages.
        Keys().ReleaseAll();
        for (const auto& [key, stroke] : c.mKeys) {
            stroke == Up ? mFake.InjectKeyUp(key) : mFake.InjectKeyDown(key, stroke == Repeat);
        }
        // The whole sequence is handled in one pump, so Alt has to be judged as it stood at each
        // event, not as it stands at the end.
        Pump();
        EXPECT_EQ(mSink.mMessages, c.mExpected) << c.mpName;
    }
}

TEST_F(PlatformEventsFixture, FocusActivationAndCloseMessages) {
    mFake.InjectFocusGained();
    mFake.InjectFocusLost();
    mFake.InjectClose();
    Pump();
    // Both focus changes send message 4 first, followed by 0 for a gain and 1 for a loss.
    EXPECT_EQ(mSink.mLog, (Log{"msg 4 0", "msg 0 0", "msg 4 0", "msg 1 0", "msg 6 0"}));
}

TEST_F(PlatformEventsFixture, KeyDownsBeyondSixtyWaitForTheNextPump) {
    for (int i = 0; i < 61; ++i) {
        // The first is a real press and the other 60 are repeats, which use up the budget just the
        // same.
        mFake.InjectKeyDown('A', i > 0);
    }
    mFake.InjectClose();
    EXPECT_EQ(Pump(), 60);
    EXPECT_EQ(mSink.mKeyDowns.size(), 60u);
    EXPECT_TRUE(mSink.mMessages.empty());
    // The 61st key-down and the close behind it remain. The close is not pulled ahead of the
    // waiting key, so queue order survives the limit.
    EXPECT_EQ(mFake.GetPendingEventCount(), 2u);
    EXPECT_EQ(Pump(), 1);
    EXPECT_EQ(mSink.mKeyDowns.size(), 61u);
    EXPECT_EQ(mSink.mMessages, (std::vector<std::pair<uint32_t, size_t>>{{6, 0}}));
}

TEST_F(PlatformEventsFixture, SmallerKeyDownBudgetIsHonoured) {
    for (int i = 0; i < 5; ++i) {
        mFake.InjectKeyPress('0' + i);
    }
    EXPECT_EQ(mFake.GetEvents().Pump(&mSink, 2), 2);
    // The second key-down is the last event taken: its key-up waits.
    EXPECT_EQ(mSink.mKeyDowns, (std::vector<uint16_t>{'0', '1'}));
    EXPECT_TRUE(Keys().IsDown('1'));
    // Five presses make ten events. The pump took '0' down, '0' up and '1' down, which leaves
    // seven.
    EXPECT_EQ(mFake.GetPendingEventCount(), 7u);
}

TEST_F(PlatformEventsFixture, ModifiersKeepGenericAndSidedCodes) {
    struct Step {
        uint16_t mnKey;
        bool mbDown;
        bool mbLeft, mbRight, mbGeneric;
    };
    const struct {
        uint16_t mnLeft, mnRight, mnGeneric;
    } modifiers[] = {{0xA0, 0xA1, 0x10}, {0xA2, 0xA3, 0x11}, {0xA4, 0xA5, 0x12}};
    for (const auto& m : modifiers) {
        // Each row gives the key, its direction, and then the expected left, right and generic
        // states. The generic code is down while either side is: with both Shifts held, releasing
        // 0xA0 leaves 0x10 down because of 0xA1, and releasing 0xA1 clears it.
        const Step steps[] = {
            {m.mnLeft, true, true, false, true},   {m.mnRight, true, true, true, true},
            {m.mnLeft, false, false, true, true},  {m.mnRight, false, false, false, false},
            {m.mnGeneric, true, true, false, true}, // a generic injection means the left key
            {m.mnGeneric, false, false, false, false},
        };
        for (const Step& s : steps) {
            s.mbDown ? mFake.InjectKeyDown(s.mnKey) : mFake.InjectKeyUp(s.mnKey);
            // Pumping after every step exposes the state between events; a single pump at the end
            // would show just the last row.
            Pump();
            EXPECT_EQ(Keys().IsDown(m.mnLeft), s.mbLeft) << std::hex << m.mnLeft;
            EXPECT_EQ(Keys().IsDown(m.mnRight), s.mbRight) << std::hex << m.mnRight;
            EXPECT_EQ(Keys().IsDown(m.mnGeneric), s.mbGeneric) << std::hex << m.mnGeneric;
        }
    }
}

TEST_F(PlatformEventsFixture, KeyDownsReportGenericCodes) {
    mFake.InjectKeyDown(eVirtualKey_RightShift);
    mFake.InjectKeyDown(eVirtualKey_LeftControl);
    mFake.InjectKeyDown(eVirtualKey_RightAlt);
    mFake.InjectKeyDown('Q');
    Pump();
    // The sink gets the generic code for sided modifiers, although the keyboard state keeps the
    // sides apart.
    EXPECT_EQ(mSink.mKeyDowns, (std::vector<uint16_t>{0x10, 0x11, 0x12, 'Q'}));
}

TEST_F(PlatformEventsFixture, KeyStateMatchesGetKeyboardStateLayout) {
    mFake.InjectSdlKeyDown(SDLK_SPACE, SDL_SCANCODE_SPACE);
    mFake.InjectSdlKeyDown(SDLK_F1, SDL_SCANCODE_F1);
    mFake.InjectKeyDown('C');
    mFake.InjectKeyUp('C');
    mFake.InjectMouseButton(eVirtualKey_RightButton, true);
    Pump();
    uint8_t state[256];
    Keys().GetKeyboardState(state);
    for (int i = 0; i < 256; ++i) {
        // Space, F1 and the right mouse button are held; 'C' was released again and must read 0. A
        // held key is exactly 0x80, with no other bit set.
        const bool down = i == 0x20 || i == 0x70 || i == 0x02;
        EXPECT_EQ(state[i], down ? 0x80 : 0x00) << "key " << i;
    }
    EXPECT_FALSE(Keys().IsDown(0));
    // Codes beyond the 256 entries read as not down.
    EXPECT_FALSE(Keys().IsDown(300));
}

TEST_F(PlatformEventsFixture, PressedKeysKeepATapUntilTheyAreTaken) {
    mFake.InjectKeyPress('C');
    mFake.InjectKeyDown(eVirtualKey_Space);
    mFake.InjectKeyDown(eVirtualKey_RightShift);
    Pump();
    uint8_t pressed[256];
    // Unlike GetKeyboardState, this reports keys that went down since the last take, even if they
    // are up by now. That is how the tap of 'C', pressed and released within one pump, is still
    // seen.
    Keys().TakePressedKeys(pressed);
    for (int i = 0; i < 256; ++i) {
        // The right shift counts for its generic code too.
        const bool bPressed = i == 'C' || i == 0x20 || i == eVirtualKey_RightShift || i == eVirtualKey_Shift;
        EXPECT_EQ(pressed[i], bPressed ? 0x80 : 0x00) << "key " << i;
    }
    EXPECT_FALSE(Keys().IsDown('C'));
    // Taken: the next read starts empty, though space is still down.
    Keys().TakePressedKeys(pressed);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(pressed[i], 0x00) << "key " << i;
    EXPECT_TRUE(Keys().IsDown(eVirtualKey_Space));
}

TEST_F(PlatformEventsFixture, RepeatsOfAHeldKeyAreNoNewPress) {
    mFake.InjectKeyDown('C');
    Pump();
    uint8_t pressed[256];
    // Takes the original press away, so that anything found by the second take could come only
    // from the repeat.
    Keys().TakePressedKeys(pressed);
    EXPECT_EQ(pressed[static_cast<int>('C')], 0x80);
    // Held, repeated, then let go in one pump: it was down all along, never tapped.
    mFake.InjectKeyDown('C', true);
    mFake.InjectKeyUp('C');
    Pump();
    Keys().TakePressedKeys(pressed);
    EXPECT_EQ(pressed[static_cast<int>('C')], 0x00);
}

TEST_F(PlatformEventsFixture, LosingTheFocusForgetsPressesNotYetTaken) {
    mFake.InjectKeyPress('C');
    // 'C' is already up at this point, so what the focus loss discards is the remembered press,
    // not a held key.
    mFake.InjectFocusLost();
    Pump();
    uint8_t pressed[256];
    Keys().TakePressedKeys(pressed);
    EXPECT_EQ(pressed[static_cast<int>('C')], 0x00);
}

TEST_F(PlatformEventsFixture, MouseButtonsAndCursor) {
    mFake.InjectMouseMotion(320, 200);
    mFake.InjectMouseButton(eVirtualKey_LeftButton, true);
    mFake.InjectMouseButton(eVirtualKey_MiddleButton, true);
    mFake.InjectMouseButton(eVirtualKey_X1Button, true);
    mFake.InjectMouseButton(eVirtualKey_X2Button, true);
    Pump();
    EXPECT_EQ(Keys().GetCursorX(), 320);
    EXPECT_EQ(Keys().GetCursorY(), 200);
    // Mouse buttons share the key table: 1 is left, 4 middle, 5 and 6 the X buttons. The right
    // button, 2, was not pressed.
    for (uint16_t code : {1, 4, 5, 6}) {
        EXPECT_TRUE(Keys().IsDown(code)) << code;
    }
    EXPECT_FALSE(Keys().IsDown(2));
    // Mouse buttons are not key-downs of the window's key ring.
    EXPECT_TRUE(mSink.mKeyDowns.empty());
    mFake.InjectMouseMotion(-5, 1000); // outside the client area: still reported
    mFake.InjectMouseButton(eVirtualKey_LeftButton, false);
    Pump();
    EXPECT_FALSE(Keys().IsDown(1));
    EXPECT_EQ(Keys().GetCursorX(), -5);
    EXPECT_EQ(Keys().GetCursorY(), 1000);
}

TEST_F(PlatformEventsFixture, FocusLossReleasesHeldKeys) {
    mFake.InjectKeyDown(eVirtualKey_LeftAlt);
    mFake.InjectKeyDown(eVirtualKey_Right);
    mFake.InjectMouseButton(eVirtualKey_LeftButton, true);
    mFake.InjectFocusLost();
    Pump();
    // No key-up was injected; the focus loss alone clears the generic and left Alt, the right
    // arrow and the left mouse button.
    for (uint16_t code : {0x12, 0xA4, 0x27, 0x01}) {
        EXPECT_FALSE(Keys().IsDown(code)) << code;
    }
}

TEST_F(PlatformEventsFixture, WheelAddsUpInTheSlotAndReachesTheSink) {
    int32_t slot = 0;
    mFake.GetEvents().SetWheelSlot(&slot);
    mFake.InjectMouseWheel(120);
    mFake.InjectMouseWheel(120);
    mFake.InjectMouseWheel(-40);
    Pump();
    // The slot holds the sum, 120 + 120 - 40 = 200, while the sink gets each movement separately.
    // The pump writes through the caller's pointer, so the variable must stay alive until the slot
    // is replaced or set to null.
    EXPECT_EQ(slot, 200);
    EXPECT_EQ(mSink.mLog, (Log{"wheel 120", "wheel 120", "wheel -40"}));
    slot = 0;
    mFake.GetEvents().SetWheelSlot(nullptr);
    mFake.InjectMouseWheel(120);
    Pump();
    EXPECT_EQ(slot, 0);
}

TEST_F(PlatformEventsFixture, WheelSlotSaturatesInsteadOfOverflowing) {
    int32_t slot = INT32_MAX - 10;
    mFake.GetEvents().SetWheelSlot(&slot);
    mFake.InjectMouseWheel(120);
    Pump();
    // Adding 120 would pass the limit by 110, so the sum stops at INT32_MAX instead of wrapping to
    // a negative value.
    EXPECT_EQ(slot, INT32_MAX);
    // Detaches the local variable before it goes out of scope, as the fixture's fake outlives the
    // test body.
    mFake.GetEvents().SetWheelSlot(nullptr);
}

TEST_F(PlatformEventsFixture, SizingEventsReachTheSink) {
    mFake.InjectMaximised();
    mFake.InjectResized(1920, 1040);
    mFake.InjectRestored();
    Pump();
    EXPECT_EQ(mSink.mLog, (Log{"max", "size 1920x1040", "restore"}));
}

TEST_F(PlatformEventsFixture, NullSinkStillUpdatesTheState) {
    mFake.InjectKeyDown('W');
    mFake.InjectMouseMotion(7, 8);
    mFake.InjectClose();
    // With no sink the events are still consumed, and the result still counts the one key-down
    // among the three.
    EXPECT_EQ(mFake.GetEvents().Pump(nullptr), 1);
    EXPECT_TRUE(Keys().IsDown('W'));
    EXPECT_EQ(Keys().GetCursorX(), 7);
    EXPECT_EQ(mFake.GetPendingEventCount(), 0u);
}

TEST_F(PlatformEventsFixture, KeysWithoutVirtualCodeAreIgnored) {
    PlatformEvent event;
    event.meKind = PlatformEvent::eKind_KeyDown;
    event.mnKey = 0;
    mFake.InjectEvent(event);
    mFake.InjectSdlKeyDown(SDLK_UNKNOWN);
    // Neither key-down counts, so keys without a code do not use up the key-down budget.
    EXPECT_EQ(Pump(), 0);
    EXPECT_TRUE(mSink.mLog.empty());
}
