// Engine system 9: a registry of named events, each with its receivers
// (CallBackEvent), and a queue of pending firings (event number and arguments),
// delivered in Update. Game behaviours talk through behaviour messages instead;
// the engine itself registers nothing. Owned by EngineCore; owns its records.
#pragma once

#include <cstdint>
#include <utility>

#include "foundation/AutoArray.h"
#include "foundation/OString.h"
#include "runtime/CallBackEvent.h"
#include "runtime/EventCallback.h"
#include "runtime/EventParams.h"
#include "runtime/Systems.h"

namespace Quorvane {

class EventSystem : public Systems {
public:
    // One named event: the hash of its name and its receivers (owned).
    struct Event {
        uint64_t mnNameId = 0;
        AutoArray<CallBackEvent*> mCallbacks;
    };

    static constexpr uint32_t kNoEvent = 0xFFFFFFFFu;

    EventSystem() = default;
    ~EventSystem() override;

    bool Init() override;
    // Delivers the firings queued before this call, in queue order; firings queued
    // by a receiver wait for the next Update.
    void Update(float dt) override;
    // Deletes every record and receiver and drops the pending firings.
    void Shutdown() override;

    // The number of the event with that name, made when it does not exist yet.
    uint32_t RegisterEvent(const OString& name);
    // kNoEvent when there is no such event.
    uint32_t FindEvent(const OString& name) const;
    // Takes ownership of callable. False (and callable deleted) for an unknown event.
    bool AddCallback(uint32_t event, const OString& name, EventCallback* callable);
    // Removes and deletes the receivers of that name; false when there were none.
    bool RemoveCallback(uint32_t event, const OString& name);
    // Delivers at once to every receiver of the event, in the order they were added.
    // Receivers may add receivers and queue firings, but not remove receivers.
    void FireEvent(uint32_t event, const EventParams& params);
    // Queues a firing for the next Update.
    void QueueEvent(uint32_t event, EventParams params);

    uint64_t GetEventCount() const { return mEvents.size(); }
    uint64_t GetCallbackCount(uint32_t event) const;
    uint64_t GetPendingCount() const { return mPending.size(); }
    // The event numbers delivered by the last Update, in delivery order.
    const AutoArray<uint32_t>& GetLastDelivered() const { return mLastDelivered; }

private:
    static void DeleteEvent(Event* record);

    AutoArray<Event*> mEvents;
    AutoArray<uint32_t> mLastDelivered;
    AutoArray<std::pair<uint32_t, EventParams>> mPending;
    uint32_t mnFiringDepth = 0;
};

} // namespace Quorvane
