/*
 * Copies the window's back buffer into a top-down RGBA byte array with every alpha byte set to
 * 255. GL hands over rows bottom first, so the pixels land in a second buffer and are copied out
 * in reverse row order. It must run before the buffers are swapped, while GL_VIEWPORT still holds
 * the window's area.
 */
#include "graphics/FrameCapture.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstring>

#include "graphics/GraphicsSystem.h"

namespace Quorvane {

bool FrameCapture::ReadWindowFrame(std::vector<uint8_t>& rgba, int32_t& width, int32_t& height) {
    if (!GraphicsSystem::HasContext()) return false;
    // The final composite sets the viewport to the window's client area.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0) return false;
    const size_t rowBytes = static_cast<size_t>(viewport[2]) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * static_cast<size_t>(viewport[3]));
    GLint previousFramebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    width = viewport[2];
    height = viewport[3];
    rgba.resize(bottomUp.size());
    // With a height of 3, row 0 takes source row 2, row 1 takes row 1 and row 2 takes row 0.
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(&rgba[static_cast<size_t>(row) * rowBytes],
                    &bottomUp[static_cast<size_t>(height - 1 - row) * rowBytes], rowBytes);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

} // namespace Quorvane
