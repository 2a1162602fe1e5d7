/*
 * Indexes the video track of a WebM file in one pass, then hands out its compressed frames from
 * the recorded offsets. OpenWebmFile feeds a WebmFileReader through the webm parser, whose
 * callbacks in SegmentIndexer fill a WebmSegment; from then on ReadWebmFrame walks that list and
 * fetches bytes with ReadAt, without the parser. GuessWebmFrameRate belongs between opening and
 * playback, because it reads frames from the start and then rewinds. WebmInput holds the state
 * between calls and owns the reader, the index and the frame buffer, but not the FILE.
 */
#include "graphics/WebmReader.h"

#include <webm/callback.h>
#include <webm/reader.h>
#include <webm/status.h>
#include <webm/webm_parser.h>

#include <sys/types.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "runtime/LoggerSystem.h"

namespace Quorvane {

// The parser's view of the open file. It does not own the file (the renderer
// closes it); it knows the file's length so that no element can claim more.
class WebmFileReader : public webm::Reader {
public:
    // The file must not be null, as it is used at once. If its length cannot be found mnLength
    // stays 0, and the indexer then rejects the first element that states a size.
    explicit WebmFileReader(std::FILE* file) : mpFile(file) {
        // The length by seeking to the end and back to the start.
        if (fseeko(mpFile, 0, SEEK_END) == 0) {
            const off_t length = ftello(mpFile);
            mnLength = length > 0 ? static_cast<uint64_t>(length) : 0;
        }
        Rewind();
    }

    void Rewind() {
        std::clearerr(mpFile);
        fseeko(mpFile, 0, SEEK_SET);
        mnPosition = 0;
    }

    webm::Status Read(std::size_t count, std::uint8_t* buffer, std::uint64_t* done) override {
        // A short read counts as partial; the call after it gets no bytes and reports the end of
        // the file. A read error looks the same as the end.
        const size_t got = std::fread(buffer, 1, count, mpFile);
        *done = got;
        mnPosition += got;
        if (got == count) return webm::Status(webm::Status::kOkCompleted);
        return webm::Status(got > 0 ? webm::Status::kOkPartial : webm::Status::kEndOfFile);
    }

    webm::Status Skip(std::uint64_t count, std::uint64_t* done) override {
        // Never past the end: a skip there would "succeed" on a seekable file.
        const uint64_t left = mnLength > mnPosition ? mnLength - mnPosition : 0;
        // With a length of 100 and a position of 90, a skip of 20 moves 10 bytes and is partial;
        // the next one finds nothing left and returns kEndOfFile.
        const uint64_t step = count < left ? count : left;
        *done = 0;
        if (step == 0) return webm::Status(webm::Status::kEndOfFile);
        if (fseeko(mpFile, static_cast<off_t>(step), SEEK_CUR) != 0) return webm::Status(webm::Status::kEndOfFile);
        *done = step;
        mnPosition += step;
        return webm::Status(step == count ? webm::Status::kOkCompleted : webm::Status::kOkPartial);
    }

    std::uint64_t Position() const override { return mnPosition; }
    uint64_t GetLength() const { return mnLength; }

    // The bytes [position, position + size) of the file; false when they are not all there.
    bool ReadAt(uint64_t position, uint8_t* buffer, size_t size) {
        // Subtracting from the length avoids position + size, which could wrap around. mnPosition
        // is not updated here, so parsing cannot go on after a ReadAt without a Rewind.
        if (position > mnLength || size > mnLength - position) return false;
        std::clearerr(mpFile);
        if (fseeko(mpFile, static_cast<off_t>(position), SEEK_SET) != 0) return false;
        return std::fread(buffer, 1, size, mpFile) == size;
    }

private:
    std::FILE* mpFile;
    uint64_t mnLength = 0;
    // Counted by hand in Read and Skip; it has to match the real file offset, since Skip works out
    // the remaining bytes from it.
    uint64_t mnPosition = 0;
};

// The frames of the video track in file order, where their bytes lie.
struct WebmSegment {
    // Holds no frame data, only where to find it. Frames packed into the same block share one
    // mnTime.
    struct Frame {
        uint64_t mnPosition; // byte offset in the file
        uint64_t mnSize;     // bytes, at least 1
        uint64_t mnTime;     // nanoseconds
        bool mbKey;
    };
    std::vector<Frame> mFrames;
};

namespace {

// A positive status code is the callback's own: it stops the parse.
constexpr int32_t kStatusSegmentDone = 1;
// Carries only the fact of a rejection; the reason and the position wait in the indexer for
// OpenWebmFile to fetch.
constexpr int32_t kStatusRejected = 2;

// One tick is a millisecond unless the file's Info element gives another scale.
constexpr uint64_t kDefaultTimecodeScale = 1000000; // nanoseconds per tick

// Walks the document once: checks the header, finds the first video track and
// records where each of its frames lies. Everything else is skipped.
class SegmentIndexer : public webm::Callback {
public:
    // The segment is held by reference and appended to, so it must outlive the indexer and start
    // out empty.
    SegmentIndexer(uint64_t fileLength, WebmSegment& segment) : mnFileLength(fileLength), mSegment(segment) {}

    webm::Status OnElementBegin(const webm::ElementMetadata& metadata, webm::Action* action) override {
        if (!mbStarted && metadata.id != webm::Id::kEbml) return Reject("the file does not begin with an EBML header");
        mbStarted = true;
        // Every allocation the parser makes is bounded by an element's size:
        // holding each size to the file's length keeps a corrupt length field harmless.
        if (metadata.size != webm::kUnknownElementSize) {
            // The element's body starts after its header. In a file of 100 bytes a body starting
            // at 40 may claim at most 60; testing by subtraction keeps a huge size from wrapping
            // around. An element of unknown size has no number to test, but the elements inside it
            // are tested in turn.
            const uint64_t start = metadata.position + metadata.header_size;
            if (start > mnFileLength || metadata.size > mnFileLength - start)
                return Reject("an element runs past the end of the file", metadata.position);
        }
        *action = webm::Action::kRead;
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnEbml(const webm::ElementMetadata&, const webm::Ebml& ebml) override {
        const std::string& docType = ebml.doc_type.value();
        if (docType != "webm" && docType != "matroska") return Reject("the document type is not webm");
        mbSawHeader = true;
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnSegmentBegin(const webm::ElementMetadata& metadata, webm::Action* action) override {
        if (!mbSawHeader) return Reject("a segment comes before the EBML header", metadata.position);
        mbSawSegment = true;
        *action = webm::Action::kRead;
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnInfo(const webm::ElementMetadata& metadata, const webm::Info& info) override {
        // A scale of 0 would put every frame at time 0 and leave nothing to measure a frame rate
        // from.
        if (info.timecode_scale.value() == 0) return Reject("the timecode scale is 0", metadata.position);
        mnTimecodeScale = info.timecode_scale.value();
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnTrackEntry(const webm::ElementMetadata&, const webm::TrackEntry& track) override {
        // The first video track wins; later ones and other kinds of track are passed over without
        // an error.
        if (mbHaveTrack || track.track_type.value() != webm::TrackType::kVideo) return webm::Status(webm::Status::kOkCompleted);
        mbHaveTrack = true;
        mnTrackNumber = track.track_number.value();
        // Presence is noted apart from the value, so that CheckTrack can tell a missing codec id
        // from an unsupported one.
        mbHaveCodec = track.codec_id.is_present();
        mStrCodec = track.codec_id.value();
        if (track.video.is_present()) {
            const uint64_t nLimit = std::numeric_limits<uint32_t>::max();
            const uint64_t nWidth = track.video.value().pixel_width.value();
            const uint64_t nHeight = track.video.value().pixel_height.value();
            // Clamped because a plain cast would wrap: 4294967296 would turn into 0, here it
            // becomes 4294967295.
            mnWidth = static_cast<uint32_t>(nWidth < nLimit ? nWidth : nLimit);
            mnHeight = static_cast<uint32_t>(nHeight < nLimit ? nHeight : nLimit);
        }
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnClusterBegin(const webm::ElementMetadata&, const webm::Cluster& cluster,
                                webm::Action* action) override {
        // Block times are signed offsets from this value, so it has to be stored before the
        // cluster's blocks are handled.
        mnClusterTimecode = cluster.timecode.value();
        *action = webm::Action::kRead;
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnSimpleBlockBegin(const webm::ElementMetadata&, const webm::SimpleBlock& block,
                                    webm::Action* action) override {
        BeginBlock(block, block.is_key_frame, action);
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnBlockBegin(const webm::ElementMetadata&, const webm::Block& block, webm::Action* action) override {
        // Whether it is a key frame shows only at the group's end, by its references.
        BeginBlock(block, true, action);
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnBlockGroupEnd(const webm::ElementMetadata&, const webm::BlockGroup& group) override {
        if (mbInVideoBlock) {
            // A block that refers to no other is a key frame. This replaces the provisional value
            // from OnBlockBegin in the frames the block added, which run from mnBlockFirstFrame to
            // the end of the list.
            const bool bKey = group.references.empty();
            for (size_t i = mnBlockFirstFrame; i < mSegment.mFrames.size(); ++i) mSegment.mFrames[i].mbKey = bKey;
        }
        // Cleared so that a following group without a block of this track cannot change the flags
        // of these frames.
        mbInVideoBlock = false;
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnSimpleBlockEnd(const webm::ElementMetadata&, const webm::SimpleBlock&) override {
        mbInVideoBlock = false;
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnFrame(const webm::FrameMetadata& metadata, webm::Reader* reader, std::uint64_t* remaining) override {
        if (mbInVideoBlock) {
            // Upholds the rule that mnSize is at least 1.
            if (metadata.size == 0) return Reject("a video frame is empty", metadata.position);
            mSegment.mFrames.push_back({metadata.position, metadata.size, mnBlockTime, mbBlockKey});
        }
        // The base method moves the reader past the frame's bytes; they are not loaded while
        // indexing.
        return webm::Callback::OnFrame(metadata, reader, remaining);
    }

    webm::Status OnSegmentEnd(const webm::ElementMetadata&) override {
        // Only the first segment is played; whatever follows it is not read.
        return webm::Status(kStatusSegmentDone);
    }

    // After the parse: "" when a playable track was found, else why not.
    std::string CheckTrack() const {
        // Tested from the outside in, so the message names the first thing missing rather than a
        // consequence of it.
        if (!mbSawHeader) return "no EBML header";
        if (!mbSawSegment) return "no segment";
        if (!mbHaveTrack) return "no video track";
        if (!mbHaveCodec) return "the video track names no codec";
        if (GetFourcc() == 0) return "the video codec \"" + mStrCodec + "\" is neither VP8 nor VP9";
        return std::string();
    }

    uint32_t GetFourcc() const {
        // Only the first five characters count, so an id with a suffix matches too; a shorter or
        // empty id matches neither and gives 0.
        if (mStrCodec.compare(0, 5, "V_VP8") == 0) return WebmReader::kFourccVp8;
        if (mStrCodec.compare(0, 5, "V_VP9") == 0) return WebmReader::kFourccVp9;
        return 0;
    }

    const std::string& GetFailure() const { return mStrFailure; }
    uint64_t GetFailurePosition() const { return mnFailurePosition; }
    uint64_t GetTrackNumber() const { return mnTrackNumber; }
    uint32_t GetWidth() const { return mnWidth; }
    uint32_t GetHeight() const { return mnHeight; }

private:
    // Position 0 means there is no place to report, and OpenWebmFile then leaves the byte out of
    // its message.
    webm::Status Reject(const char* why, uint64_t position = 0) {
        mStrFailure = why;
        mnFailurePosition = position;
        return webm::Status(kStatusRejected);
    }

    void BeginBlock(const webm::Block& block, bool bKey, webm::Action* action) {
        // Blocks of other tracks, and blocks that come before a video track is known, are skipped
        // whole. For the rest, the fields set below are what OnFrame and OnBlockGroupEnd work
        // from.
        mbInVideoBlock = mbHaveTrack && block.track_number == mnTrackNumber;
        *action = mbInVideoBlock ? webm::Action::kRead : webm::Action::kSkip;
        if (!mbInVideoBlock) return;
        mbBlockKey = bKey;
        mnBlockFirstFrame = mSegment.mFrames.size();
        mnBlockTime = BlockTime(block.timecode);
    }

    // (cluster time + block offset) x scale, in nanoseconds; a time before 0 is 0
    // and one beyond the 64-bit range the largest time.
    uint64_t BlockTime(int16_t offset) const {
        // The wide type lets the product be compared with the 64-bit maximum before it is
        // narrowed. Cluster time 1000, offset -40 and scale 1000000 give 960 ticks, or 960000000
        // ns; cluster time 5 with the same offset gives 0.
        const unsigned __int128 nTicks = static_cast<unsigned __int128>(mnClusterTimecode);
        if (offset < 0 && nTicks < static_cast<unsigned>(-offset)) return 0;
        const unsigned __int128 nSum = offset < 0 ? nTicks - static_cast<unsigned>(-offset) : nTicks + offset;
        const unsigned __int128 nTime = nSum * mnTimecodeScale;
        const uint64_t nMax = std::numeric_limits<uint64_t>::max();
        return nTime > nMax ? nMax : static_cast<uint64_t>(nTime);
    }

    uint64_t mnFileLength;
    WebmSegment& mSegment;
    std::string mStrFailure;
    uint64_t mnFailurePosition = 0;
    bool mbStarted = false;
    bool mbSawHeader = false;
    bool mbSawSegment = false;
    bool mbHaveTrack = false;
    bool mbHaveCodec = false;
    std::string mStrCodec;
    uint64_t mnTrackNumber = 0;
    uint32_t mnWidth = 0;
    uint32_t mnHeight = 0;
    uint64_t mnTimecodeScale = kDefaultTimecodeScale;
    uint64_t mnClusterTimecode = 0;
    bool mbInVideoBlock = false;
    bool mbBlockKey = false;
    size_t mnBlockFirstFrame = 0;
    uint64_t mnBlockTime = 0;
};

// A label for log messages. The pointer may lead into info, so it is good only while mStrSource is
// unchanged.
const char* Source(const VideoStreamInfo& info) {
    return info.mStrSource.empty() ? "video" : info.mStrSource.c_str();
}

// Resets the place in the frame list but keeps the index and the buffer. The file needs no seek,
// because ReadAt seeks for each frame.
void Rewind(WebmInput& input) {
    input.mnFrameIndex = 0;
    input.mnTimestamp = 0;
    input.mbKeyFrame = false;
    input.mbEndOfStream = false;
}

} // namespace

int WebmReader::OpenWebmFile(WebmInput& input, VideoStreamInfo& info) {
    if (!info.mpFile) return 0;
    // Drops whatever an earlier opening left in the input. The new reader keeps using info.mpFile,
    // so that file must stay open as long as frames are read.
    FreeWebmInput(input);
    input.mpReader = new WebmFileReader(info.mpFile);
    input.mpSegment = new WebmSegment();

    SegmentIndexer indexer(input.mpReader->GetLength(), *input.mpSegment);
    webm::WebmParser parser;
    webm::Status status = parser.Feed(&indexer, input.mpReader);
    // Our reader never blocks; a partial result only repeats while it moves on.
    uint64_t nLastPosition = input.mpReader->Position();
    while (status.code == webm::Status::kOkPartial) {
        status = parser.Feed(&indexer, input.mpReader);
        // A parse that stalls keeps its partial status and is reported below as a damaged file.
        if (input.mpReader->Position() == nLastPosition) break;
        nLastPosition = input.mpReader->Position();
    }

    std::string strFailure;
    if (status.code == kStatusRejected) {
        strFailure = indexer.GetFailure();
        if (indexer.GetFailurePosition() != 0) strFailure += " (byte " + std::to_string(indexer.GetFailurePosition()) + ")";
    } else if (status.code != webm::Status::kOkCompleted && status.code != kStatusSegmentDone) {
        strFailure = status.code == webm::Status::kEndOfFile
                         ? std::string("the file ends inside an element")
                         : "the file is damaged (parser status " + std::to_string(status.code) + " near byte " +
                               std::to_string(input.mpReader->Position()) + ")";
    } else {
        // Reaching the end of the document and stopping after the first segment both count as a
        // finished parse; what remains is whether a usable track turned up.
        strFailure = indexer.CheckTrack();
    }
    if (!strFailure.empty()) {
        LoggerSystem::Log(eLogKind_Error, "%s: not a playable WebM video: %s\n", Source(info), strFailure.c_str());
        // Puts the caller's file back at its start; this has to come before FreeWebmInput deletes
        // the reader. info has not been changed at this point.
        input.mpReader->Rewind();
        FreeWebmInput(input);
        return 0;
    }

    input.mnVideoTrackNumber = indexer.GetTrackNumber();
    info.mnFourcc = indexer.GetFourcc();
    // 0/0 stands until GuessWebmFrameRate sets a rate.
    info.mnFrameRateNumerator = 0;
    info.mnFrameRateDenominator = 0;
    info.mnWidth = indexer.GetWidth();
    info.mnHeight = indexer.GetHeight();
    Rewind(input);
    return 1;
}

int WebmReader::ReadWebmFrame(WebmInput& input, uint8_t** buffer, size_t* size) {
    // Returns 0 with a frame, 1 at the end and -1 on failure. The frame lies in the input's own
    // buffer and is overwritten by the next one.
    if (input.mbEndOfStream || !input.mpSegment || !input.mpReader) return 1;
    if (input.mnFrameIndex >= input.mpSegment->mFrames.size()) {
        *size = 0;
        input.mbEndOfStream = true;
        return 1;
    }
    // The index moves on before the read, so after a failure the next call tries the following
    // frame.
    const WebmSegment::Frame& frame = input.mpSegment->mFrames[input.mnFrameIndex++];
    // Indexing held every frame to the file's length, so this stays bounded.
    if (frame.mnSize > input.mnFrameBufferCapacity) {
        if (frame.mnSize > std::numeric_limits<size_t>::max()) return -1;
        // The new block is obtained before the old one goes, so a failed allocation leaves buffer
        // and capacity matching. The buffer only grows: sizes 1000, 500 and 1500 allocate at the
        // first and third frame.
        uint8_t* pGrown = new (std::nothrow) uint8_t[static_cast<size_t>(frame.mnSize)];
        if (!pGrown) return -1;
        delete[] input.mpFrameBuffer;
        input.mpFrameBuffer = pGrown;
        input.mnFrameBufferCapacity = static_cast<size_t>(frame.mnSize);
    }
    *buffer = input.mpFrameBuffer;
    *size = static_cast<size_t>(frame.mnSize);
    input.mnTimestamp = frame.mnTime;
    input.mbKeyFrame = frame.mbKey;
    return input.mpReader->ReadAt(frame.mnPosition, input.mpFrameBuffer, *size) ? 0 : -1;
}

int WebmReader::GuessWebmFrameRate(WebmInput& input, VideoStreamInfo& info) {
    constexpr uint64_t kOneSecond = 1000000000ull;
    int64_t nCount = 0;
    uint8_t* pBuffer = nullptr;
    size_t nSize = 0;
    // Relies on the timestamp of 0 that Rewind left. Reading stops at the first frame at or past
    // one second, at 50 frames, or when no frame can be read.
    while (input.mnTimestamp < kOneSecond) {
        if (nCount == 50 || ReadWebmFrame(input, &pBuffer, &nSize) != 0) break;
        ++nCount;
    }
    // n frames span n - 1 intervals, and both numbers are scaled to microseconds. Frames every 40
    // ms from 0 stop at the 26th, at 1 s: 25000000 / 1000000 = 25 per second.
    const int64_t nNumerator = nCount * 1000000 - 1000000;
    const int64_t nDenominator = static_cast<int64_t>(input.mnTimestamp / 1000);
    // Two frames are the least that span an interval. The limit on the denominator protects the
    // 32-bit cast below, and the rate is tested by multiplying, which needs no division.
    const bool bMeasured = nCount >= 2 && nNumerator > 0 && nDenominator > 0 &&
                           nDenominator <= std::numeric_limits<int32_t>::max() &&
                           nNumerator <= static_cast<int64_t>(kMaxFramesPerSecond) * nDenominator;
    if (bMeasured) {
        info.mnFrameRateNumerator = static_cast<int32_t>(nNumerator);
        info.mnFrameRateDenominator = static_cast<int32_t>(nDenominator);
    } else {
        // A period of 0 would never let the catch-up loop finish, an infinite
        // one would freeze the video.
        LoggerSystem::Log(eLogKind_Warning, "%s: frame rate cannot be measured (%lld frames in the first second); playing at %d fps\n",
                          Source(info), static_cast<long long>(nCount), kFallbackFramesPerSecond);
        info.mnFrameRateNumerator = kFallbackFramesPerSecond * 1000000;
        info.mnFrameRateDenominator = 1000000;
    }
    // The buffer used here was the input's; nothing may keep pointing at it.
    delete[] input.mpFrameBuffer;
    input.mpFrameBuffer = nullptr;
    // Must drop to 0 along with the pointer; otherwise ReadWebmFrame would take the buffer for
    // large enough and read into null.
    input.mnFrameBufferCapacity = 0;
    Rewind(input);
    return 0;
}

void WebmReader::FreeWebmInput(WebmInput& input) {
    delete input.mpReader;
    delete input.mpSegment;
    delete[] input.mpFrameBuffer;
    // Resets all fields at once so that no deleted pointer stays behind. The FILE is left open for
    // its owner.
    input = WebmInput();
}

} // namespace Quorvane
