// The event pump: takes the back end's events one by one and turns them into
// what the engine's window manager expects (system messages, key-downs, wheel,
// sizing), while keeping the PlatformKeyboard state current.
// One per Platform back end (Platform::GetEvents); called once per frame by the
// runtime's window manager.
#pragma once

#include <cstdint>

#include "platform/PlatformEventSink.h"

namespace Quorvane {

class Platform;
class PlatformKeyboard;
struct PlatformEvent;

class PlatformEvents {
public:
    static constexpr int kMaxKeyDownsPerPump = 60;

    PlatformEvents(Platform& platform, PlatformKeyboard& keyboard);

    // Processes waiting events until the queue is empty or maxKeyDowns key-downs have
    // been handled; the rest stays queued for the next call. sink may be null (the
    // state is still updated). Returns the number of key-downs handled.
    int Pump(PlatformEventSink* sink, int maxKeyDowns = kMaxKeyDownsPerPump);

    // Processes one event as Pump does (used by Pump; public for back ends and tests).
    void Process(const PlatformEvent& event, PlatformEventSink* sink);

    // The wheel slot: when set, every wheel event adds its delta (120 per notch) to
    // *slot, so the notches of one frame add up; the owner clears it each frame.
    // Null unhooks it. The slot must outlive the hook.
    void SetWheelSlot(int32_t* slot) { mpWheelSlot = slot; }
    int32_t* GetWheelSlot() const { return mpWheelSlot; }

private:
    Platform& mPlatform;
    PlatformKeyboard& mKeyboard;
    int32_t* mpWheelSlot = nullptr;
};

} // namespace Quorvane
