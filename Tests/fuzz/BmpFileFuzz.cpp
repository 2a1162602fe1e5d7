// Fuzz target of the BMP reader: the input is the file. Whatever it holds, the reader
// gives null or an image whose pixel buffer holds exactly what its size says, within
// the reader's limits; with a settings image the same, and the settings are kept or
// destroyed, never leaked.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "graphics/Image.h"
#include "graphics/ImageFiles.h"

using namespace Quorvane;

namespace {

void Check(const Image* image) {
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuorvaneFuzz::SilenceLogger();
    const std::string path = QuorvaneFuzz::WriteInput("input.bmp", data, size);
    Image* plain = LoadBMP(path, nullptr);
    Check(plain);
    DestroyImage(plain);
    Image* settings = Image::Create();
    settings->mbLinear = size > 0 && (data[0] & 1);
    Image* filled = LoadBMP(path, settings);
    QUORVANE_FUZZ_CHECK(filled == nullptr || filled == settings);
    Check(filled);
    DestroyImage(filled);
    return 0;
}
