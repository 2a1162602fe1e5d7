/*
 * Serialises the tracks and blocks a test has filled in into an EBML file held in memory. An
 * element's size comes before its contents, so Write works from the inside out: each body is built
 * in its own buffer and then appended to its parent by PutElement. The Put functions only append
 * to the buffer they are given, which lets tests combine them freely. Blocks are written in list
 * order, without sorting or checks against the tracks.
 */
#include "support/WebmMuxer.h"

#include <fstream>

namespace QuorvaneTest {

namespace {

// The ids include their own length marker bits, so PutId writes them as they stand.
constexpr uint32_t kEbml = 0x1A45DFA3;
constexpr uint32_t kEbmlVersion = 0x4286;
constexpr uint32_t kEbmlReadVersion = 0x42F7;
constexpr uint32_t kEbmlMaxIdLength = 0x42F2;
constexpr uint32_t kEbmlMaxSizeLength = 0x42F3;
constexpr uint32_t kDocType = 0x4282;
constexpr uint32_t kDocTypeVersion = 0x4287;
constexpr uint32_t kDocTypeReadVersion = 0x4285;
constexpr uint32_t kSegment = 0x18538067;
constexpr uint32_t kInfo = 0x1549A966;
constexpr uint32_t kTimecodeScale = 0x2AD7B1;
constexpr uint32_t kMuxingApp = 0x4D80;
constexpr uint32_t kWritingApp = 0x5741;
constexpr uint32_t kTracks = 0x1654AE6B;
constexpr uint32_t kTrackEntry = 0xAE;
constexpr uint32_t kTrackNumber = 0xD7;
constexpr uint32_t kTrackUid = 0x73C5;
constexpr uint32_t kTrackType = 0x83;
constexpr uint32_t kCodecId = 0x86;
constexpr uint32_t kVideo = 0xE0;
constexpr uint32_t kPixelWidth = 0xB0;
constexpr uint32_t kPixelHeight = 0xBA;
constexpr uint32_t kCluster = 0x1F43B675;
constexpr uint32_t kTimecode = 0xE7;
constexpr uint32_t kSimpleBlock = 0xA3;
constexpr uint32_t kBlockGroup = 0xA0;
constexpr uint32_t kBlock = 0xA1;
constexpr uint32_t kReferenceBlock = 0xFB;

// A size of eight bytes with every value bit set means "unknown"; the reader finds the end from
// the elements that follow.
void PutUnknownSizeHeader(std::vector<uint8_t>& out, uint32_t id) {
    WebmMuxer::PutId(out, id);
    out.push_back(0x01);
    for (int i = 0; i < 7; ++i) out.push_back(0xFF);
}

// Lays out track number, signed 16-bit time relative to the cluster, a flags byte and then the
// frame data.
std::vector<uint8_t> BlockBody(const WebmMuxer::Block& block, int64_t clusterTime, bool simple) {
    std::vector<uint8_t> body;
    WebmMuxer::PutSize(body, block.mnTrack); // a track number is written as a size
    // The offset must fit in 16 signed bits, -32768 to 32767 ms, which limits how much time one
    // cluster can span. A block at 300 ms in a cluster at 267 ms stores 33, as 00 21.
    const int64_t offset = block.mnTimeMs - clusterTime;
    const uint16_t relative = static_cast<uint16_t>(static_cast<int16_t>(offset));
    body.push_back(static_cast<uint8_t>(relative >> 8));
    body.push_back(static_cast<uint8_t>(relative));
    // The key bit exists only in simple blocks; in a group the caller shows it through the
    // reference element.
    body.push_back(simple && block.mbKey ? 0x80 : 0x00);
    body.insert(body.end(), block.mData.begin(), block.mData.end());
    return body;
}

} // namespace

void WebmMuxer::PutId(std::vector<uint8_t>& out, uint32_t id) {
    // The value alone decides the length: 0xA3 takes one byte, 0x4286 two and 0x1A45DFA3 four.
    int bytes = id > 0xFFFFFF ? 4 : id > 0xFFFF ? 3 : id > 0xFF ? 2 : 1;
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(id >> (8 * i)));
}

void WebmMuxer::PutSize(std::vector<uint8_t>& out, uint64_t size) {
    // Each byte of length gives seven value bits. The all-ones value is reserved for "unknown",
    // hence the - 1: 126 fits in one byte as FE, but 127 needs two and becomes 40 7F.
    int bytes = 1;
    while (bytes < 8 && size >= (uint64_t{1} << (7 * bytes)) - 1) ++bytes;
    // The marker bit just above the value bits tells a reader the length: a size of 5 is written
    // as 85.
    const uint64_t marked = size | (uint64_t{1} << (7 * bytes));
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(marked >> (8 * i)));
}

void WebmMuxer::PutElement(std::vector<uint8_t>& out, uint32_t id, const std::vector<uint8_t>& body) {
    PutId(out, id);
    PutSize(out, body.size());
    out.insert(out.end(), body.begin(), body.end());
}

void WebmMuxer::PutUnsigned(std::vector<uint8_t>& out, uint32_t id, uint64_t value) {
    std::vector<uint8_t> body;
    // Uses the fewest bytes that hold the value, high byte first, and at least one, so 0 still has
    // a body. 1000000 becomes 0F 42 40.
    int bytes = 1;
    while (bytes < 8 && (value >> (8 * bytes)) != 0) ++bytes;
    for (int i = bytes - 1; i >= 0; --i) body.push_back(static_cast<uint8_t>(value >> (8 * i)));
    PutElement(out, id, body);
}

void WebmMuxer::PutString(std::vector<uint8_t>& out, uint32_t id, const std::string& text) {
    PutElement(out, id, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> WebmMuxer::Write() const {
    std::vector<uint8_t> header;
    PutUnsigned(header, kEbmlVersion, 1);
    PutUnsigned(header, kEbmlReadVersion, 1);
    PutUnsigned(header, kEbmlMaxIdLength, 4);
    PutUnsigned(header, kEbmlMaxSizeLength, 8);
    PutString(header, kDocType, mStrDocType);
    PutUnsigned(header, kDocTypeVersion, 2);
    PutUnsigned(header, kDocTypeReadVersion, 2);

    std::vector<uint8_t> segment;
    std::vector<uint8_t> info;
    // The scale is in nanoseconds per tick; 1000000 makes a tick one millisecond, so mnTimeMs can
    // be written without conversion.
    PutUnsigned(info, kTimecodeScale, 1000000);
    PutString(info, kMuxingApp, "QuorvaneTest");
    PutString(info, kWritingApp, "QuorvaneTest");
    PutElement(segment, kInfo, info);

    std::vector<uint8_t> tracks;
    for (const Track& track : mTracks) {
        std::vector<uint8_t> entry;
        PutUnsigned(entry, kTrackNumber, track.mnNumber);
        // Derived from the number, so tracks with different numbers get different ids: 1 gives
        // 7919, 2 gives 15838.
        PutUnsigned(entry, kTrackUid, track.mnNumber * 7919);
        PutUnsigned(entry, kTrackType, track.mnType);
        // Leaving the codec out lets a test see how a reader treats a track without one.
        if (track.mbWriteCodec) PutString(entry, kCodecId, track.mStrCodec);
        if (track.mnType == 1) {
            std::vector<uint8_t> video;
            PutUnsigned(video, kPixelWidth, track.mnWidth);
            PutUnsigned(video, kPixelHeight, track.mnHeight);
            PutElement(entry, kVideo, video);
        }
        PutElement(tracks, kTrackEntry, entry);
    }
    PutElement(segment, kTracks, tracks);

    // mnBlocksPerCluster must be at least 1, or the loop would never advance. Ten blocks at 8 per
    // cluster make clusters of 8 and 2; with no blocks there are no clusters.
    for (size_t first = 0; first < mBlocks.size(); first += mnBlocksPerCluster) {
        // The cluster time is unsigned, so a negative first time becomes 0 and the block keeps its
        // sign in the relative offset: -20 ms is stored as -20 from 0.
        const int64_t clusterTime = mBlocks[first].mnTimeMs < 0 ? 0 : mBlocks[first].mnTimeMs;
        std::vector<uint8_t> cluster;
        PutUnsigned(cluster, kTimecode, static_cast<uint64_t>(clusterTime));
        for (size_t i = first; i < mBlocks.size() && i < first + mnBlocksPerCluster; ++i) {
            const Block& block = mBlocks[i];
            if (!block.mbInGroup) {
                PutElement(cluster, kSimpleBlock, BlockBody(block, clusterTime, true));
                continue;
            }
            std::vector<uint8_t> group;
            PutElement(group, kBlock, BlockBody(block, clusterTime, false));
            // A group has no key flag, so a non-key block is recognised by carrying a reference.
            if (!block.mbKey) {
                // A reference to the previous frame (a signed offset in ticks).
                PutElement(group, kReferenceBlock, {0xDF});
            }
            PutElement(cluster, kBlockGroup, group);
        }
        if (mbUnknownSizes) {
            // The cluster follows its header without a length, so it is appended directly rather
            // than through PutElement, which would write the real size.
            PutUnknownSizeHeader(segment, kCluster);
            segment.insert(segment.end(), cluster.begin(), cluster.end());
        } else {
            PutElement(segment, kCluster, cluster);
        }
    }

    std::vector<uint8_t> file;
    // The EBML header keeps a real size in both modes; only the segment and its clusters can be
    // open-ended.
    PutElement(file, kEbml, header);
    if (mbUnknownSizes) {
        PutUnknownSizeHeader(file, kSegment);
        file.insert(file.end(), segment.begin(), segment.end());
    } else {
        PutElement(file, kSegment, segment);
    }
    return file;
}

bool WebmMuxer::WriteFile(const std::string& path) const {
    const std::vector<uint8_t> bytes = Write();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // If the path can't be opened the stream is already in a failed state, the write does nothing
    // and the result is false.
    return static_cast<bool>(out);
}

} // namespace QuorvaneTest
