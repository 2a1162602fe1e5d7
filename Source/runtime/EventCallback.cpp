/*
 * Holds a receiver that takes either no argument or one text and calls the one chosen by the
 * argument count; a missing text arrives as null, and an empty function is skipped.
 */
#include "runtime/EventCallback.h"

#include <utility>

namespace Quorvane {

EventCallback::EventCallback(std::function<void()> function) : mNoArgument(std::move(function)), mnArgumentCount(0) {}

EventCallback::EventCallback(std::function<void(const char*)> function)
    : mOneText(std::move(function)), mnArgumentCount(1) {}

void EventCallback::Invoke(const EventParams& params) const {
    if (mnArgumentCount == 0) {
        if (mNoArgument)
            mNoArgument();
        return;
    }
    if (mOneText) {
        const char* const* text = params.Get<0, const char*>();
        mOneText(text ? *text : nullptr);
    }
}

} // namespace Quorvane
