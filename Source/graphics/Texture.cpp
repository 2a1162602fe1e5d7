/*
 * Owns one GL texture from its pixels to its deletion. The constructor takes the pixel buffer out
 * of an Image, Create makes the GL object and sets its sampling, and Upload sends the mip levels
 * and then frees the buffer. After that the pixels live in GL alone, while size and format stay
 * readable here. Create and Upload need a current context; the constructor does not.
 */
#include "graphics/Texture.h"

#include <GL/glew.h>

#include "foundation/DefaultAllocator.h"
#include "graphics/Image.h"
#include "graphics/ImageFiles.h"

namespace Quorvane {

namespace {

// Formats that a core context refuses, and what stands in for them. Settings files
// keep the old values.
void ToCoreFormats(uint32_t& internalFormat, uint32_t& pixelFormat) {
    switch (internalFormat) {
    case GL_SRGB_ALPHA: internalFormat = GL_SRGB8_ALPHA8; break;
    case GL_SRGB: internalFormat = GL_SRGB8; break;
    case GL_LUMINANCE: internalFormat = GL_R8; break;
    default: break;
    }
    if (pixelFormat == GL_LUMINANCE) pixelFormat = GL_RED;
}

} // namespace

Texture::Texture(const OString& path, Image& image)
    : mPath(path), mName(std::move(image.mName)), mbNoSettings(image.mbNoSettings),
      mbCompressed(image.mbCompressed), mbLinear(image.mbLinear), mnInternalFormat(image.mnInternalFormat),
      mnPixelFormat(image.mnPixelFormat), mnWidth(image.mnWidth), mnHeight(image.mnHeight),
      mnBytesPerPixel(image.mnBytesPerPixel), mnLevels(image.mnLevels), mnDataType(Image::kUnsignedByte),
      mpPixels(image.mpPixels), mnPixelBytes(image.mnPixelBytes) {
    // The buffer has changed hands: clearing the image's pointer keeps it from being freed twice.
    image.mName = OString();
    image.mpPixels = nullptr;
    image.mnPixelBytes = 0;
    ToCoreFormats(mnInternalFormat, mnPixelFormat);
}

Texture::~Texture() {
    // A texture that was never created has no name, so destroying it makes no GL call.
    if (mnTextureID != 0) glDeleteTextures(1, &mnTextureID);
    mnTextureID = 0;
    // Still holds pixels only if Upload never ran.
    DefaultAllocator<void>::Free(mpPixels);
    mpPixels = nullptr;
}

void Texture::Create() {
    glGenTextures(1, &mnTextureID);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(mnTarget, mnTextureID);
    glTexParameteri(mnTarget, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(mnTarget, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(mnTarget, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(mnTarget, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // ToCoreFormats has already turned luminance into this pair, so old grey images get here too.
    if (mnInternalFormat == GL_R8 && mnPixelFormat == GL_RED) {
        // One grey channel read as (R, R, R, 1), as luminance was.
        const GLint swizzle[4] = {GL_RED, GL_RED, GL_RED, GL_ONE};
        glTexParameteriv(mnTarget, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    // The parameters above must be set first, as Upload leaves the target unbound.
    Upload();
    glBindTexture(mnTarget, 0);
}

void Texture::Upload() {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(mnTarget, mnTextureID);
    const uint32_t blockBytes = CompressedBlockBytes(mnInternalFormat);
    const uint8_t* data = mpPixels;
    // Counts down the bytes left in the buffer, so a file that is too short ends the chain early
    // rather than being read past its end.
    uint64_t remaining = mpPixels ? mnPixelBytes : 0;
    uint32_t w = mnWidth;
    uint32_t h = mnHeight;
    uint32_t level = 0;
    // Sides are halved and rounded down, and the chain stops when either reaches 0: 8x2 gives 8x2
    // and 4x1, then 2x0 ends it. A texture of size 0x0 gets no storage at all.
    for (; w != 0 && h != 0 && level < mnLevels; ++level, w /= 2, h /= 2) {
        const uint64_t size = ImageLevelBytes(w, h, 1, mbCompressed, blockBytes, mnBytesPerPixel);
        // A level the buffer does not hold in full is not read (storage only when
        // there are no pixels at all, as for render targets).
        if (mpPixels && size > remaining) break;
        const void* levelData = mpPixels ? data : nullptr;
        if (mbCompressed) {
            glCompressedTexImage2D(mnTarget, GLint(level), mnInternalFormat, GLsizei(w), GLsizei(h), 0, GLsizei(size),
                                   levelData);
        } else {
            glTexImage2D(mnTarget, GLint(level), GLint(mnInternalFormat), GLsizei(w), GLsizei(h), 0, mnPixelFormat,
                         mnDataType, levelData);
        }
        if (mpPixels) {
            data += size;
            remaining -= size;
        }
    }
    mnUploadedLevels = level;
    if (level > 1) {
        // GL expects a chain down to 1x1 unless told otherwise, and a mipmapped filter on an
        // incomplete chain samples as black. With 3 levels uploaded the last index is 2.
        glTexParameteri(mnTarget, GL_TEXTURE_MAX_LEVEL, GLint(level - 1));
        if (mbCompressed) glTexParameteri(mnTarget, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_LINEAR);
    }
    glBindTexture(mnTarget, 0);
    // GL has copied the data by now. The pointer is cleared because the destructor frees it again.
    DefaultAllocator<void>::Free(mpPixels);
    mpPixels = nullptr;
    mnPixelBytes = 0;
}

void Texture::Bind(uint32_t unit) const {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(mnTarget, mnTextureID);
}

} // namespace Quorvane
