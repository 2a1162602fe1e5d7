// Test videos made on the spot: flat-colour I420 frames encoded with libvpx
// (VP8 lossy at the finest quantizers, VP9 lossless) and laid out by WebmMuxer.
// Frame i has colour Palette(i), so a test knows what any frame must show.
// Shared by the video tests, the fuzz seeds and the video benchmark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/WebmMuxer.h"

namespace QuorvaneTest {

struct FlatColour {
    uint8_t mnY, mnU, mnV;
};

// Ten well-separated colours (red first, then green, blue, white, black ...).
FlatColour Palette(uint32_t index);

struct TestVideoDesc {
    int mnCodec = 8; // 8 or 9
    uint32_t mnWidth = 32;
    uint32_t mnHeight = 16;
    uint32_t mnFrames = 10;
    uint32_t mnFramesPerSecond = 30;
    uint32_t mnKeyEvery = 4;
    // Frames of a picture with horizontal and vertical gradients instead of flat
    // colours (for the benchmark: closer to real footage).
    bool mbGradient = false;
};

struct EncodedFrame {
    std::vector<uint8_t> mData;
    bool mbKey = false;
};

// One packet per frame; empty when the encoder could not be set up.
std::vector<EncodedFrame> EncodeTestFrames(const TestVideoDesc& desc);

// A muxer holding one video track ("V_VP8" or "V_VP9") with the encoded frames at
// round(i * 1000 / fps) ms, ready to write or to alter first.
WebmMuxer MakeTestVideoMuxer(const TestVideoDesc& desc);
std::vector<uint8_t> MakeTestVideo(const TestVideoDesc& desc);

} // namespace QuorvaneTest
