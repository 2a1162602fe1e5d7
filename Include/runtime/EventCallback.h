// A receiver of events: a callable that takes either no argument or one text
// (`const char*`), and says which, so the sender can build a matching
// EventParams pack. Owned by whoever registered it (the event system's records,
// the file system's watches).
#pragma once

#include <cstdint>
#include <functional>

#include "runtime/EventParams.h"

namespace Quorvane {

class EventCallback {
public:
    explicit EventCallback(std::function<void()> function);
    explicit EventCallback(std::function<void(const char*)> function);

    // 0 or 1.
    uint32_t GetArgumentCount() const { return mnArgumentCount; }
    // Calls the function with the pack's arguments. A one-argument callback given a
    // pack without a text at index 0 receives null.
    void Invoke(const EventParams& params) const;

private:
    std::function<void()> mNoArgument;
    std::function<void(const char*)> mOneText;
    uint32_t mnArgumentCount;
};

} // namespace Quorvane
