// Reads back the picture the graphics system has just composited into the game
// window, for tooling that keeps screenshots of a running game. It must be called
// between the final composite and the buffer swap (from the GraphicsSystem's
// pre-swap callback), on the engine thread, with the context current.
#pragma once

#include <cstdint>
#include <vector>

namespace Quorvane {

class FrameCapture {
public:
    // The window's back buffer over the viewport of the final composite: 8-bit RGBA,
    // rows from the top, alpha forced to 255 (the window keeps no meaningful alpha).
    // False, with nothing written, when there is no GL context or the viewport is empty.
    static bool ReadWindowFrame(std::vector<uint8_t>& rgba, int32_t& width, int32_t& height);
};

} // namespace Quorvane
