// A viewport in pixels of a render surface: what Camera::GetViewport reports and
// what the scene drawing hands to glViewport.
#pragma once

namespace Gfx {

struct Viewport {
    float x = 0.0f;      // left edge, pixels
    float y = 0.0f;      // lower edge (OpenGL window coordinates), pixels
    float width = 0.0f;  // pixels
    float height = 0.0f; // pixels
};

} // namespace Gfx
