/*
 * Keeps named events with their receivers and delivers a firing either at once through FireEvent
 * or, when queued, in the next Update. An event id is its index in mEvents, and records leave that
 * list only in Shutdown, so ids stay valid until then. The system owns the event records, the
 * callback entries and the callables given to AddCallback.
 */
#include "runtime/EventSystem.h"

#include <cassert>

namespace Quorvane {

EventSystem::~EventSystem() {
    Shutdown();
}

bool EventSystem::Init() {
    return true;
}

void EventSystem::DeleteEvent(Event* record) {
    for (CallBackEvent* callback : record->mCallbacks) {
        delete callback->mpCallable;
        delete callback;
    }
    delete record;
}

void EventSystem::Shutdown() {
    assert(mnFiringDepth == 0 && "the event system shuts down outside a delivery");
    for (Event* record : mEvents)
        DeleteEvent(record);
    mEvents.clear();
    mLastDelivered.clear();
    mPending.clear();
}

void EventSystem::Update(float /*dt*/) {
    mLastDelivered.clear();
    if (mPending.IsEmpty())
        return;
    // Receivers may queue new firings while we deliver these.
    AutoArray<std::pair<uint32_t, EventParams>> firing(std::move(mPending));
    // Firings queued by receivers land in mPending, not in this list, and wait for the next
    // Update, so an event that queues itself cannot loop here.
    for (const auto& [event, params] : firing) {
        FireEvent(event, params);
        mLastDelivered.push_back(event);
    }
}

uint32_t EventSystem::RegisterEvent(const OString& name) {
    const uint32_t existing = FindEvent(name);
    if (existing != kNoEvent)
        return existing;
    Event* record = new Event;
    record->mnNameId = name.id();
    mEvents.push_back(record);
    return static_cast<uint32_t>(mEvents.size() - 1);
}

uint32_t EventSystem::FindEvent(const OString& name) const {
    const uint64_t id = name.id();
    for (uint64_t i = 0; i < mEvents.size(); ++i) {
        if (mEvents[i]->mnNameId == id)
            return static_cast<uint32_t>(i);
    }
    return kNoEvent;
}

// Takes ownership of callable even on failure, so the caller must not use or delete it after a
// false result.
bool EventSystem::AddCallback(uint32_t event, const OString& name, EventCallback* callable) {
    if (event >= mEvents.size()) {
        delete callable;
        return false;
    }
    mEvents[event]->mCallbacks.push_back(new CallBackEvent{name, callable});
    return true;
}

bool EventSystem::RemoveCallback(uint32_t event, const OString& name) {
    assert(mnFiringDepth == 0 && "receivers are removed outside a delivery");
    if (event >= mEvents.size())
        return false;
    AutoArray<CallBackEvent*>& callbacks = mEvents[event]->mCallbacks;
    bool removed = false;
    // The index moves on only when nothing was removed, as Remove shifts the next entry into place
    // i; two neighbours of the same name both go.
    for (uint64_t i = 0; i < callbacks.size();) {
        if (callbacks[i]->mName == name) {
            delete callbacks[i]->mpCallable;
            delete callbacks[i];
            callbacks.Remove(i); // keeps the delivery order of the others
            removed = true;
        } else {
            ++i;
        }
    }
    return removed;
}

void EventSystem::FireEvent(uint32_t event, const EventParams& params) {
    if (event >= mEvents.size())
        return;
    // By index: a receiver may add receivers (they are called too), which can move
    // the list. Removing receivers from inside a delivery is not allowed.
    ++mnFiringDepth;
    // Event records are allocated one by one, so this reference survives a receiver that registers
    // events and makes mEvents grow.
    const AutoArray<CallBackEvent*>& callbacks = mEvents[event]->mCallbacks;
    for (uint64_t i = 0; i < callbacks.size(); ++i)
        callbacks[i]->mpCallable->Invoke(params);
    --mnFiringDepth;
}

// The id is not checked until delivery, where FireEvent ignores an unknown one.
void EventSystem::QueueEvent(uint32_t event, EventParams params) {
    mPending.push_back(std::pair<uint32_t, EventParams>(event, std::move(params)));
}

uint64_t EventSystem::GetCallbackCount(uint32_t event) const {
    return event < mEvents.size() ? mEvents[event]->mCallbacks.size() : 0;
}

} // namespace Quorvane
