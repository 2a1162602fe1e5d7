// A decoded picture on its way from an image reader (ImageFiles.h) or a settings
// file (TextureSystem::LoadMetaData) to texture creation. Allocated from the memory
// pool by Image::Create and freed by DestroyImage; the texture takes the name and
// the pixels when it is made.
#pragma once

#include <cstdint>

#include "foundation/OString.h"

namespace Quorvane {

struct Image {
    static constexpr uint32_t kUnsignedByte = 0x1401; // GL_UNSIGNED_BYTE

    // A new image in the pool: every field 0 except the data type.
    static Image* Create();

    OString mName;
    bool mbNoSettings = false; // no settings file was found for it
    bool mbCompressed = false; // the pixels are S3TC (DXT) blocks
    bool mbLinear = false;     // linear colour, not sRGB
    uint32_t mnInternalFormat = 0;
    uint32_t mnPixelFormat = 0;
    uint32_t mnWidth = 0;  // pixels
    uint32_t mnHeight = 0; // pixels
    uint32_t mnBytesPerPixel = 0;
    uint32_t mnLevels = 0;
    uint32_t mnDataType = kUnsignedByte;
    // Every level one after the other, the largest first, rows from the top of the
    // picture; a memory-pool block of mnPixelBytes bytes, or null.
    uint8_t* mpPixels = nullptr;
    uint64_t mnPixelBytes = 0;
};

// Frees the image's name, its pixels when it still holds them, and the record.
// Null is ignored.
void DestroyImage(Image* image);

} // namespace Quorvane
