// Turns an open WebM file into the compressed frames of its first video track,
// in file order, with their times and key flags, for the video renderer. The
// renderer owns the WebmInput and the VideoStreamInfo it passes in; the file
// stays the renderer's. The two records are declared here because they are this
// reader's interface and nothing else fills them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace Quorvane {

class WebmFileReader;
struct WebmSegment;

// What the reader learns about the stream of an open file.
struct VideoStreamInfo {
    std::FILE* mpFile = nullptr; // not owned
    // "VP80" or "VP90", its bytes in memory order; 0 when unknown.
    uint32_t mnFourcc = 0;
    // From the track header, pixels.
    uint32_t mnWidth = 0;
    uint32_t mnHeight = 0;
    // Frames per second = numerator / denominator.
    int32_t mnFrameRateNumerator = 0;
    int32_t mnFrameRateDenominator = 0;
    // Names the file in log lines.
    std::string mStrSource;
};

// The demuxer state of one open file; empty when every pointer is null.
struct WebmInput {
    WebmFileReader* mpReader = nullptr; // owned
    WebmSegment* mpSegment = nullptr;   // owned: the frames of the video track
    uint8_t* mpFrameBuffer = nullptr;   // owned: the last frame read; grows, never shrinks
    size_t mnFrameBufferCapacity = 0;   // bytes
    size_t mnFrameIndex = 0;            // next frame of the video track
    uint64_t mnVideoTrackNumber = 0;
    uint64_t mnTimestamp = 0; // time of the last frame read, nanoseconds
    bool mbKeyFrame = false;  // the last frame read is a key frame
    bool mbEndOfStream = false;
};

class WebmReader {
public:
    static constexpr uint32_t kFourccVp8 = 0x30385056u; // "VP80"
    static constexpr uint32_t kFourccVp9 = 0x30395056u; // "VP90"
    // Rate given to a stream whose first second cannot be measured.
    static constexpr int32_t kFallbackFramesPerSecond = 30;
    // Highest rate taken from a measurement; a faster one would make the frame
    // period vanish against a float timer.
    static constexpr int32_t kMaxFramesPerSecond = 1000;

    // 1 when info.mpFile holds a WebM (or Matroska) file whose first video track
    // is VP8 or VP9: its track, size and code are filled in and the frames are
    // ready to read from the first. 0 otherwise, with one log line, the file
    // rewound and the input emptied. The whole file is indexed here (frame data
    // is skipped, not read), so a damaged or truncated file fails now; no element
    // may claim more bytes than the file holds.
    static int OpenWebmFile(WebmInput& input, VideoStreamInfo& info);

    // Counts the frames of the first second (at most 50) and sets the rate to
    // (count - 1) / time of the last frame read; a rate that cannot be measured
    // this way (fewer than two frames, all at one instant, or above
    // kMaxFramesPerSecond) becomes kFallbackFramesPerSecond, logged. Rewinds to
    // the first frame and frees the frame buffer. Returns 0.
    static int GuessWebmFrameRate(WebmInput& input, VideoStreamInfo& info);

    // 0: the next frame's bytes are in *buffer (the input's frame buffer, valid
    // until the next read or FreeWebmInput) and its length in *size. 1: the end
    // of the stream (size 0; every later call returns 1 too). -1: the file could
    // not be read or the buffer not allocated.
    static int ReadWebmFrame(WebmInput& input, uint8_t** buffer, size_t* size);

    // Deletes the reader, the segment and the frame buffer and empties the input.
    static void FreeWebmInput(WebmInput& input);
};

} // namespace Quorvane
