#include "platform/PlatformEvents.h"

#include <climits>

#include "platform/Platform.h"
#include "platform/PlatformEvent.h"
#include "platform/PlatformKeyMap.h"
#include "platform/PlatformKeyboard.h"
#include "platform/PlatformVirtualKey.h"

namespace Quorvane {

PlatformEvents::PlatformEvents(Platform& platform, PlatformKeyboard& keyboard)
    : mPlatform(platform), mKeyboard(keyboard) {}

int PlatformEvents::Pump(PlatformEventSink* sink, int maxKeyDowns) {
    int keyDowns = 0;
    PlatformEvent event;
    // Stop before taking the next event once the key-down budget is spent, so the
    // rest of the queue waits for the next frame untouched.
    while (keyDowns < maxKeyDowns && mPlatform.PollEvent(event)) {
        Process(event, sink);
        if (event.meKind == PlatformEvent::eKind_KeyDown && event.mnKey != 0) {
            ++keyDowns;
        }
    }
    return keyDowns;
}

void PlatformEvents::Process(const PlatformEvent& event, PlatformEventSink* sink) {
    switch (event.meKind) {
    case PlatformEvent::eKind_KeyDown:
        if (event.mnKey == 0) {
            return;
        }
    {
        const uint16_t generic = PlatformKeyMap::ToGeneric(event.mnKey);
        // F4 going down with Alt held asks to close the window, whichever of the two
        // is released first; an auto-repeat of a held F4 is the same press.
        const bool closeRequest = generic == eVirtualKey_F4 && !event.mbRepeat &&
                                  !mKeyboard.IsDown(eVirtualKey_F4) && mKeyboard.IsDown(eVirtualKey_Alt);
        mKeyboard.Apply(event);
        if (sink) {
            sink->OnKeyDown(generic);
            if (closeRequest) {
                sink->OnSystemMessage(PlatformEventSink::eMessage_Close, 0);
            }
        }
        return;
    }
    case PlatformEvent::eKind_KeyUp: {
        if (event.mnKey == 0) {
            return;
        }
        // A release is a system key while Alt is held, and for F10 on its own; Alt's
        // own release counts too, since Alt is still down when it happens.
        const bool altHeld = mKeyboard.IsDown(eVirtualKey_Alt);
        const uint16_t generic = PlatformKeyMap::ToGeneric(event.mnKey);
        mKeyboard.Apply(event);
        if (sink && (altHeld || generic == eVirtualKey_F10)) {
            sink->OnSystemMessage(PlatformEventSink::eMessage_SysKeyReleased, generic);
        }
        return;
    }
    case PlatformEvent::eKind_MouseButtonDown:
    case PlatformEvent::eKind_MouseButtonUp:
    case PlatformEvent::eKind_MouseMotion:
        mKeyboard.Apply(event);
        return;
    case PlatformEvent::eKind_MouseWheel:
        if (mpWheelSlot) {
            const int64_t sum = static_cast<int64_t>(*mpWheelSlot) + event.mnWheel;
            *mpWheelSlot = static_cast<int32_t>(sum > INT32_MAX ? INT32_MAX : (sum < INT32_MIN ? INT32_MIN : sum));
        }
        if (sink) {
            sink->OnMouseWheel(event.mnWheel);
        }
        return;
    case PlatformEvent::eKind_FocusGained:
        if (sink) {
            sink->OnSystemMessage(PlatformEventSink::eMessage_Activated, 0);
            sink->OnSystemMessage(PlatformEventSink::eMessage_FocusGained, 0);
        }
        return;
    case PlatformEvent::eKind_FocusLost:
        mKeyboard.Apply(event);
        if (sink) {
            sink->OnSystemMessage(PlatformEventSink::eMessage_Activated, 0);
            sink->OnSystemMessage(PlatformEventSink::eMessage_FocusLost, 0);
        }
        return;
    case PlatformEvent::eKind_Close:
        if (sink) {
            sink->OnSystemMessage(PlatformEventSink::eMessage_Close, 0);
        }
        return;
    case PlatformEvent::eKind_Maximised:
        if (sink) {
            sink->OnWindowMaximised();
        }
        return;
    case PlatformEvent::eKind_Restored:
        if (sink) {
            sink->OnWindowRestored();
        }
        return;
    case PlatformEvent::eKind_Resized:
        if (sink) {
            sink->OnWindowResized(event.mnX, event.mnY);
        }
        return;
    case PlatformEvent::eKind_None:
        return;
    }
}

} // namespace Quorvane
