// The image readers and the BMP writer. TextureSystem::LoadTexture picks a reader by
// the first letter of the file's extension; the font system stores its glyph
// atlases with WriteBMP. Each reader takes the path and the settings image read
// from the texture's settings file (or null): it fills the settings image and
// returns it, or makes a new image named after the file. A file that cannot be
// read, or that a reader rejects, gives null with one log line; a given settings
// image is destroyed then.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/Image.h"

namespace Quorvane {

// Pictures wider or taller than this are rejected by every reader (pixels).
constexpr uint32_t kMaxImageSide = 16384;

// 8-bit RGBA through lodepng; internal format GL_SRGB8_ALPHA8 by default.
Image* LoadPNG(const std::string& path, Image* settings);
// Uncompressed 8-, 24- and 32-bit BMP, delivered as 8-bit RGBA.
Image* LoadBMP(const std::string& path, Image* settings);
// DXT1/3/5 compressed and 8-, 24-, 32-bit uncompressed DDS with their mip levels.
Image* LoadDDS(const std::string& path, Image* settings);
// Writes a 24-bit (1 or 3 bytes per pixel) or 32-bit (4 bytes per pixel) BMP of the
// image's first level, bottom row first. False when the image cannot be stored this
// way or the file cannot be written (no file is left then).
bool WriteBMP(const std::string& path, const Image& image);

// The bytes of levels [0, levels) of a w x h picture: compressed with the given
// block size (8 or 16 bytes per 4x4 block), or bytesPerPixel per pixel. The walk
// stops when a side reaches 0, as the upload does.
uint64_t ImageLevelBytes(uint32_t width, uint32_t height, uint32_t levels, bool compressed, uint32_t blockBytes,
                         uint32_t bytesPerPixel);
// 8 for the two DXT1 formats, 16 for every other compressed format.
uint32_t CompressedBlockBytes(uint32_t internalFormat);

} // namespace Quorvane
