/*
 * Wraps a GL framebuffer object with its colour textures and a depth-stencil renderbuffer where
 * one is wanted. The textures are made through the texture system and handed back to it on
 * destruction, while the framebuffer and renderbuffer ids are owned here. Colour textures have to
 * be added before AttachDepthStencil or SetDrawBuffers, since both enable as many draw buffers as
 * there are textures at that moment. With an id of 0, as without a context, the building methods
 * do nothing.
 */
#include "graphics/Framebuffer.h"

#include <GL/glew.h>

#include <string>

#include "graphics/GraphicsSystem.h"
#include "graphics/Image.h"
#include "graphics/Texture.h"
#include "graphics/TextureSystem.h"
#include "runtime/EngineCore.h"

namespace Quorvane {

namespace {
constexpr GLenum kAttachments[Framebuffer::kMaxColourTextures] = {
    GL_COLOR_ATTACHMENT0,  GL_COLOR_ATTACHMENT1,  GL_COLOR_ATTACHMENT2,  GL_COLOR_ATTACHMENT3,
    GL_COLOR_ATTACHMENT4,  GL_COLOR_ATTACHMENT5,  GL_COLOR_ATTACHMENT6,  GL_COLOR_ATTACHMENT7,
    GL_COLOR_ATTACHMENT8,  GL_COLOR_ATTACHMENT9,  GL_COLOR_ATTACHMENT10, GL_COLOR_ATTACHMENT11,
    GL_COLOR_ATTACHMENT12, GL_COLOR_ATTACHMENT13, GL_COLOR_ATTACHMENT14,
};

TextureSystem* Textures() { return EngineCore::GetInstance()->GetSubSystem<TextureSystem>(); }
} // namespace

Framebuffer::Framebuffer(uint32_t width, uint32_t height, bool alpha)
    : mbAlpha(alpha), mnWidth(width), mnHeight(height) {
    // Without a context it is a plain description (tests of the camera maths).
    if (GraphicsSystem::HasContext()) glGenFramebuffers(1, &mnFramebufferID);
}

Framebuffer::~Framebuffer() {
    if (mnFramebufferID) glDeleteFramebuffers(1, &mnFramebufferID);
    if (mnRenderbufferID) glDeleteRenderbuffers(1, &mnRenderbufferID);
    if (TextureSystem* textures = Textures())
        for (Texture* texture : mColourTextures) textures->RemoveTexture(texture);
    mColourTextures.clear();
}

// Returns silently on a bad index or when there is nothing to build with. On success this
// framebuffer stays bound, whereas AttachDepthStencil and SetDrawBuffers end on framebuffer 0.
void Framebuffer::AddTexture(bool alpha, int index, uint32_t dataType, uint32_t internalFormat) {
    TextureSystem* textures = Textures();
    if (!mnFramebufferID || !textures || index < 0 || static_cast<uint32_t>(index) >= kMaxColourTextures) return;
    const uint32_t format = alpha ? GL_RGBA : GL_RGB;
    Image image;
    image.mbLinear = true;
    // An internalFormat of 0 means the storage follows the pixel format: with alpha false, both
    // are GL_RGB.
    image.mnInternalFormat = internalFormat ? internalFormat : format;
    image.mnPixelFormat = format;
    image.mnWidth = mnWidth;
    image.mnHeight = mnHeight;
    image.mnBytesPerPixel = mbAlpha ? 4 : 3;
    image.mnLevels = 1;
    image.mnDataType = dataType;
    // Not a file: the path only names the target.
    const std::string name = "Framebuffer " + std::to_string(mnWidth) + "x" + std::to_string(mnHeight) + " attachment " +
                             std::to_string(index);
    Texture* texture = textures->CreateTexture(OString(name.c_str()), image);
    if (!texture) return;
    mColourTextures.push_back(texture);
    glBindFramebuffer(GL_FRAMEBUFFER, mnFramebufferID);
    glFramebufferTexture2D(GL_FRAMEBUFFER, kAttachments[index], GL_TEXTURE_2D, texture->GetTextureID(), 0);
}

void Framebuffer::AttachDepthStencil() {
    if (!mnFramebufferID) return;
    glGenRenderbuffers(1, &mnRenderbufferID);
    glBindRenderbuffer(GL_RENDERBUFFER, mnRenderbufferID);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(mnWidth),
                          static_cast<GLsizei>(mnHeight));
    glBindFramebuffer(GL_FRAMEBUFFER, mnFramebufferID);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, mnRenderbufferID);
    BindDrawBuffers();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

void Framebuffer::SetDrawBuffers() {
    if (!mnFramebufferID) return;
    glBindFramebuffer(GL_FRAMEBUFFER, mnFramebufferID);
    BindDrawBuffers();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Acts on whatever framebuffer is bound, so the callers bind theirs first. Three textures enable
// attachments 0, 1 and 2, which means the indexes given to AddTexture must run from 0 without
// gaps.
void Framebuffer::BindDrawBuffers() {
    const uint64_t count = mColourTextures.size() < kMaxColourTextures ? mColourTextures.size() : kMaxColourTextures;
    glDrawBuffers(static_cast<GLsizei>(count), kAttachments);
}

void Framebuffer::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, mnFramebufferID); }

} // namespace Quorvane
