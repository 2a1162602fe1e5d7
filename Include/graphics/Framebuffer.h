// One off-screen render target: a GL framebuffer object with up to 15 colour
// textures and an optional depth-stencil renderbuffer. Held by number in the
// graphics system's framebuffer pool (GraphicsSystem::CreateFramebuffers makes the
// six of the engine); cameras draw into one as their surface. The colour textures
// live in the texture system's pool and are removed with the framebuffer.
// Without a GL context one is only a size (no GL objects, no textures).
#pragma once

#include <cstdint>

#include "foundation/AutoArray.h"

namespace Quorvane {

class Texture;

class Framebuffer {
public:
    // At most this many colour attachments (GL_COLOR_ATTACHMENT0 ... 14).
    static constexpr uint32_t kMaxColourTextures = 15;

    // glGenFramebuffers; no textures, no renderbuffer, clear alpha 0. width and
    // height in pixels; alpha chooses four-channel colour textures.
    Framebuffer(uint32_t width, uint32_t height, bool alpha);
    // Deletes the framebuffer and renderbuffer and removes the colour textures.
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    // A colour texture of the framebuffer's size as attachment `index`: pixel format
    // RGBA with alpha, else RGB; internalFormat 0 means the pixel format. dataType
    // only labels the description. The framebuffer stays bound.
    void AddTexture(bool alpha, int index, uint32_t dataType, uint32_t internalFormat);
    // A 24-bit depth, 8-bit stencil renderbuffer, then the draw buffers; leaves
    // framebuffer 0 and renderbuffer 0 bound.
    void AttachDepthStencil();
    // glDrawBuffers over the colour attachments; leaves framebuffer 0 bound.
    void SetDrawBuffers();
    void Bind() const;

    uint32_t GetFramebufferID() const { return mnFramebufferID; }
    uint32_t GetRenderbufferID() const { return mnRenderbufferID; }
    const AutoArray<Texture*>& GetColourTextures() const { return mColourTextures; }
    // Attachment i; null past the last.
    Texture* GetColourTexture(uint64_t i) const { return i < mColourTextures.size() ? mColourTextures[i] : nullptr; }
    bool HasAlpha() const { return mbAlpha; }
    uint32_t GetWidth() const { return mnWidth; }   // pixels
    uint32_t GetHeight() const { return mnHeight; } // pixels
    // Alpha of the colour each frame starts from, 0 to 255.
    uint32_t GetClearAlpha() const { return mnClearAlpha; }
    void SetClearAlpha(uint32_t alpha) { mnClearAlpha = alpha; }

private:
    void BindDrawBuffers();

    uint32_t mnFramebufferID = 0;
    uint32_t mnRenderbufferID = 0;
    AutoArray<Texture*> mColourTextures;
    bool mbAlpha;
    uint32_t mnWidth;
    uint32_t mnHeight;
    uint32_t mnClearAlpha = 0;
};

} // namespace Quorvane
