// The body shared by the fuzz targets of the image readers: the input is the file.
// Whatever it holds, the reader gives null or an image whose pixel buffer holds
// exactly what its size says, within the reader's limits; with a settings image the
// same, and the settings are kept or destroyed, never leaked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "graphics/Image.h"
#include "graphics/ImageFiles.h"

namespace QuorvaneFuzz {

inline void CheckImage(const Quorvane::Image* image) {
    using namespace Quorvane;
    if (!image) return;
    QUORVANE_FUZZ_CHECK(image->mnWidth > 0 && image->mnWidth <= kMaxImageSide);
    QUORVANE_FUZZ_CHECK(image->mnHeight > 0 && image->mnHeight <= kMaxImageSide);
    QUORVANE_FUZZ_CHECK(image->mnLevels >= 1);
    QUORVANE_FUZZ_CHECK(image->mpPixels != nullptr);
    const uint64_t expected = ImageLevelBytes(image->mnWidth, image->mnHeight, image->mnLevels, image->mbCompressed,
                                              CompressedBlockBytes(image->mnInternalFormat), image->mnBytesPerPixel);
    QUORVANE_FUZZ_CHECK(image->mnPixelBytes == expected);
    // Every byte is readable (ASan checks the buffer's bounds).
    uint8_t sum = 0;
    for (uint64_t i = 0; i < image->mnPixelBytes; ++i) sum = uint8_t(sum + image->mpPixels[i]);
    (void)sum;
}

// Runs one reader over the input, written to a file named fileName.
inline int FuzzImageReader(const char* fileName, Quorvane::Image* (*reader)(const std::string&, Quorvane::Image*),
                           const uint8_t* data, size_t size) {
    using namespace Quorvane;
    SilenceLogger();
    const std::string path = WriteInput(fileName, data, size);
    Image* plain = reader(path, nullptr);
    CheckImage(plain);
    DestroyImage(plain);
    Image* settings = Image::Create();
    settings->mbLinear = size > 0 && (data[0] & 1);
    Image* filled = reader(path, settings);
    QUORVANE_FUZZ_CHECK(filled == nullptr || filled == settings);
    CheckImage(filled);
    DestroyImage(filled);
    return 0;
}

} // namespace QuorvaneFuzz
