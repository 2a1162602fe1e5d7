// A small EBML writer that lays out WebM (and Matroska) files for the video
// tests: header, segment, info, tracks, clusters of simple blocks or block
// groups. It writes what the tests ask for, including files a real muxer would
// not make (another codec, an audio track first, no frames, odd times).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace QuorvaneTest {

class WebmMuxer {
public:
    struct Track {
        uint64_t mnNumber = 1;
        uint64_t mnType = 1; // 1 video, 2 audio
        std::string mStrCodec = "V_VP8";
        bool mbWriteCodec = true;
        uint32_t mnWidth = 0; // pixels, video only
        uint32_t mnHeight = 0;
    };
    struct Block {
        uint64_t mnTrack = 1;
        int64_t mnTimeMs = 0; // absolute, milliseconds (timecode scale 1 ms)
        bool mbKey = true;
        // Written as a block group (the key flag then shows by the absence of a
        // reference) instead of a simple block.
        bool mbInGroup = false;
        std::vector<uint8_t> mData;
    };

    std::string mStrDocType = "webm";
    // A new cluster starts every this many blocks.
    uint32_t mnBlocksPerCluster = 8;
    // Segment and clusters with the "unknown" size, as a live stream writes them.
    bool mbUnknownSizes = false;
    std::vector<Track> mTracks;
    std::vector<Block> mBlocks;

    std::vector<uint8_t> Write() const;
    // False when the file could not be written.
    bool WriteFile(const std::string& path) const;

    // EBML building blocks, public for tests that hand-craft damaged files.
    static void PutId(std::vector<uint8_t>& out, uint32_t id);
    static void PutSize(std::vector<uint8_t>& out, uint64_t size);
    static void PutUnsigned(std::vector<uint8_t>& out, uint32_t id, uint64_t value);
    static void PutString(std::vector<uint8_t>& out, uint32_t id, const std::string& text);
    static void PutElement(std::vector<uint8_t>& out, uint32_t id, const std::vector<uint8_t>& body);
};

} // namespace QuorvaneTest
