// Fuzz target of a texture's settings file (".qmeta"): the input is the settings of
// a small PNG and of a small BMP, read by TextureSystem::LoadMetaData and handed to
// the image readers as the engine does. Whatever the settings say, the RGBA readers
// give plain 8-bit RGBA pixels of the picture's size, not flagged compressed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "graphics/Image.h"
#include "graphics/ImageFiles.h"
#include "graphics/TextureSystem.h"
#include "support/ObjectsEngine.h"

using namespace Quorvane;

namespace {

QuorvaneTest::ObjectsEngine& Engine() {
    static std::unique_ptr<QuorvaneTest::ObjectsEngine> spEngine = [] {
        QuorvaneFuzz::WriteInput("Resource/Placeholder.txt", std::string());
        const std::string folder = QuorvaneFuzz::ScratchFolder().string();
        // The engine's sources hold one 4 x 4 picture of each kind.
        const std::string png = QuorvaneFuzz::ReadFile(QUORVANE_SOURCE_DIR "/Tests/graphics/data/Quadrants.png");
        QuorvaneFuzz::WriteInput("Picture.png", png);
        const std::string bmp = QuorvaneFuzz::ReadFile(QUORVANE_SOURCE_DIR "/Tests/fuzz/seeds/BmpFile/TwoByTwo24.bmp");
        QuorvaneFuzz::WriteInput("Picture.bmp", bmp);
        return std::make_unique<QuorvaneTest::ObjectsEngine>(folder, folder + "/User");
    }();
    return *spEngine;
}

void CheckReader(Image* (*reader)(const std::string&, Image*), const char* file, const uint8_t* data, size_t size) {
    const std::string picture = (QuorvaneFuzz::ScratchFolder() / file).string();
    QuorvaneFuzz::WriteInput(std::string(file) + ".qmeta", data, size);
    TextureSystem textures;
    Image* settings = textures.LoadMetaData(OString(picture.c_str()));
    Image* image = reader(picture, settings);
    QUORVANE_FUZZ_CHECK(image != nullptr);
    QUORVANE_FUZZ_CHECK(!settings || image == settings);
    QUORVANE_FUZZ_CHECK(!image->mbCompressed);
    QUORVANE_FUZZ_CHECK(image->mnBytesPerPixel == 4 && image->mnLevels == 1);
    QUORVANE_FUZZ_CHECK(image->mnWidth != 0 && image->mnHeight != 0);
    QUORVANE_FUZZ_CHECK(image->mnPixelBytes == uint64_t(image->mnWidth) * image->mnHeight * 4);
    QUORVANE_FUZZ_CHECK(image->mnInternalFormat != 0 && image->mnPixelFormat != 0);
    DestroyImage(image);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine();
    QuorvaneFuzz::SilenceLogger();
    CheckReader(&LoadPNG, "Picture.png", data, size);
    CheckReader(&LoadBMP, "Picture.bmp", data, size);
    return 0;
}
