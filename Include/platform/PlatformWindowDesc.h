// What to create a window with (Platform::CreateWindow). Sizes are client-area
// pixels; positions are screen pixels of the client area's top-left corner.
#pragma once

#include <cstdint>
#include <string>

namespace Quorvane {

struct PlatformWindowDesc {
    static constexpr int32_t kPositionCentred = INT32_MIN;
    static constexpr int32_t kPositionDefault = INT32_MIN + 1;

    std::string mStrTitle;      // UTF-8
    int32_t mnWidth = 1920;     // client pixels
    int32_t mnHeight = 1080;    // client pixels
    int32_t mnX = kPositionDefault;
    int32_t mnY = kPositionDefault;
    bool mbHidden = true;       // created hidden; Show makes it visible
    bool mbBordered = true;     // caption and frame
    bool mbResizable = false;   // a sizing border (and a working maximise button)
    bool mbOpenGL = true;       // the graphics subsystem will make a GL context on it
};

} // namespace Quorvane
