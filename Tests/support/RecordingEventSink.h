// An event sink for tests: records everything the platform pump hands it, in
// order, as readable entries ("msg 5 115", "key 65", "wheel 120", "max", ...).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/PlatformEventSink.h"

namespace QuorvaneTest {

// Writes each callback as one text entry in mLog, which alone keeps the order across the different
// kinds of event. System messages and key presses also go, as raw numbers, into lists of their
// own, so a test can compare values without parsing text. The lists grow until clear() is called.
class RecordingEventSink : public Quorvane::PlatformEventSink {
public:
    void OnSystemMessage(uint32_t message, size_t parameter) override {
        mMessages.emplace_back(message, parameter);
        mLog.push_back("msg " + std::to_string(message) + " " + std::to_string(parameter));
    }
    void OnKeyDown(uint16_t virtualKey) override {
        mKeyDowns.push_back(virtualKey);
        mLog.push_back("key " + std::to_string(virtualKey));
    }
    // The sign is kept, so a delta of -120 gives "wheel -120".
    void OnMouseWheel(int32_t delta) override { mLog.push_back("wheel " + std::to_string(delta)); }
    void OnWindowMaximised() override { mLog.push_back("max"); }
    void OnWindowRestored() override { mLog.push_back("restore"); }
    void OnWindowResized(int32_t width, int32_t height) override {
        mLog.push_back("size " + std::to_string(width) + "x" + std::to_string(height));
    }

    // Empties the three lists together, so that mLog and the typed lists keep describing the same
    // events.
    void clear() {
        mMessages.clear();
        mKeyDowns.clear();
        mLog.clear();
    }

    std::vector<std::pair<uint32_t, size_t>> mMessages;
    std::vector<uint16_t> mKeyDowns;
    std::vector<std::string> mLog;
};

} // namespace QuorvaneTest
