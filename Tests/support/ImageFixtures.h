// Image files built byte by byte, for the reader tests, the texture tests and the
// graphics benchmarks: BMP and DDS headers with chosen fields (hostile ones too), and
// PNG files written through lodepng. Header-only.
#pragma once

#include <lodepng.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace QuorvaneTest {

using Bytes = std::vector<uint8_t>;

inline void PutBytes(Bytes& out, const void* data, size_t size) {
    if (size == 0) return;
    const size_t at = out.size();
    out.resize(at + size);
    std::memcpy(out.data() + at, data, size);
}
template <typename T>
void Put(Bytes& out, T value) {
    PutBytes(out, &value, sizeof(T));
}

struct BmpSpec {
    int32_t mnWidth = 1;
    int32_t mnHeight = 1;
    uint16_t mnBits = 24;
    uint32_t mnCompression = 0;
    uint32_t mnInfoSize = 40;
    uint32_t mnColoursUsed = 0;
    Bytes mPalette;     // 4 bytes per entry (blue, green, red, fourth)
    Bytes mPixels;      // rows as stored, padding included
    int64_t mnDataOffset = -1; // -1: right after the palette
};

inline Bytes BmpBytes(const BmpSpec& spec) {
    Bytes out;
    const uint32_t offset = spec.mnDataOffset >= 0 ? uint32_t(spec.mnDataOffset)
                                                   : uint32_t(14 + spec.mnInfoSize + spec.mPalette.size());
    Put<uint16_t>(out, 0x4D42);
    Put<uint32_t>(out, uint32_t(offset + spec.mPixels.size()));
    Put<uint32_t>(out, 0);
    Put<uint32_t>(out, offset);
    Put<uint32_t>(out, spec.mnInfoSize);
    Put<int32_t>(out, spec.mnWidth);
    Put<int32_t>(out, spec.mnHeight);
    Put<uint16_t>(out, 1);
    Put<uint16_t>(out, spec.mnBits);
    Put<uint32_t>(out, spec.mnCompression);
    Put<uint32_t>(out, uint32_t(spec.mPixels.size()));
    Put<uint32_t>(out, 2835);
    Put<uint32_t>(out, 2835);
    Put<uint32_t>(out, spec.mnColoursUsed);
    Put<uint32_t>(out, 0);
    if (spec.mnInfoSize > 40) out.resize(out.size() + spec.mnInfoSize - 40, 0);
    PutBytes(out, spec.mPalette.data(), spec.mPalette.size());
    if (out.size() < offset) out.resize(offset, 0);
    PutBytes(out, spec.mPixels.data(), spec.mPixels.size());
    return out;
}

struct DdsSpec {
    uint32_t mnWidth = 4;
    uint32_t mnHeight = 4;
    uint32_t mnMipCount = 0;
    const char* mpFourCC = "DXT1"; // null: uncompressed with mnBitCount
    uint32_t mnBitCount = 32;
    uint64_t mnDataBytes = 8;
    uint8_t mnFill = 0x5A;
};

inline Bytes DdsBytes(const DdsSpec& spec) {
    Bytes out;
    PutBytes(out, "DDS ", 4);
    Put<uint32_t>(out, 124);
    Put<uint32_t>(out, 0x1007);
    Put<uint32_t>(out, spec.mnHeight);
    Put<uint32_t>(out, spec.mnWidth);
    Put<uint32_t>(out, 0);
    Put<uint32_t>(out, 0);
    Put<uint32_t>(out, spec.mnMipCount);
    out.resize(out.size() + 44, 0);
    Put<uint32_t>(out, 32);
    Put<uint32_t>(out, spec.mpFourCC ? 0x4u : 0x40u);
    uint32_t code = 0;
    if (spec.mpFourCC) std::memcpy(&code, spec.mpFourCC, 4);
    Put<uint32_t>(out, code);
    Put<uint32_t>(out, spec.mpFourCC ? 0 : spec.mnBitCount);
    out.resize(out.size() + 36, 0);
    out.resize(out.size() + spec.mnDataBytes, spec.mnFill);
    return out;
}

// An RGBA picture, rows from the top; false when lodepng cannot write it.
inline bool WritePng(const std::string& path, uint32_t width, uint32_t height, const Bytes& rgba) {
    return lodepng_encode32_file(path.c_str(), rgba.data(), width, height) == 0;
}

inline std::string AsString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The 4 x 4 test picture: red top left, green top right, blue bottom left, white
// bottom right, each a 2 x 2 block; rows from the top.
inline Bytes QuadrantPixels() {
    const uint8_t red[4] = {255, 0, 0, 255}, green[4] = {0, 255, 0, 255}, blue[4] = {0, 0, 255, 255},
                  white[4] = {255, 255, 255, 255};
    Bytes out;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const uint8_t* c = y < 2 ? (x < 2 ? red : green) : (x < 2 ? blue : white);
            PutBytes(out, c, 4);
        }
    }
    return out;
}

} // namespace QuorvaneTest
