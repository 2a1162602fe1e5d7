// The WebM reader over files laid out by the test muxer: which files open, the
// frames of the video track in order with times and key flags, the frame-rate
// measurement, and damaged input.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/WebmReader.h"
#include "runtime/LoggerSystem.h"
#include "support/TestVideo.h"
#include "support/WebmMuxer.h"

using Quorvane::VideoStreamInfo;
using Quorvane::WebmInput;
using Quorvane::WebmReader;
using QuorvaneTest::WebmMuxer;

namespace {

// A file holding the bytes, open for reading at its start, as the renderer
// hands an open file to the reader.
class MemoryFile {
public:
    // The rewind is needed twice over: writing leaves the position at the end, and a C stream must
    // be repositioned between a write and a read. An empty vector is not written, as its data
    // pointer may be null.
    explicit MemoryFile(const std::vector<uint8_t>& bytes) : mpFile(std::tmpfile()) {
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), mpFile);
        std::rewind(mpFile);
    }
    ~MemoryFile() { std::fclose(mpFile); }
    // A copy would close the same FILE a second time.
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    std::FILE* Get() const { return mpFile; }

private:
    std::FILE* mpFile;
};

// Quiets the reader's log lines and counts the errors and warnings.
class LogCounter {
public:
    // The counter is shared by all instances and set to zero by each new one, so only one
    // LogCounter, and so one OpenFile, should be alive at a time.
    LogCounter() { mpPrevious = Quorvane::LoggerSystem::GetInstance()->SetOutput(&Count); Lines() = 0; }
    ~LogCounter() { Quorvane::LoggerSystem::GetInstance()->SetOutput(mpPrevious); }
    static int& Lines() {
        static int sLines = 0;
        return sLines;
    }

private:
    static void Count(const std::string&) { ++Lines(); }
    Quorvane::LoggerSystem::OutputFunc mpPrevious;
};

// The types are Matroska's own: 1 is video, 2 in AudioTrack is audio.
WebmMuxer::Track VideoTrack(uint64_t number, const std::string& codec = "V_VP8") {
    WebmMuxer::Track track;
    track.mnNumber = number;
    track.mnType = 1;
    track.mStrCodec = codec;
    track.mnWidth = 64;
    track.mnHeight = 48;
    return track;
}

WebmMuxer::Track AudioTrack(uint64_t number) {
    WebmMuxer::Track track;
    track.mnNumber = number;
    track.mnType = 2;
    track.mStrCodec = "A_OPUS";
    return track;
}

// Blocks whose payload is the frame number, so reads can be told apart.
WebmMuxer FramesAt(const std::vector<int64_t>& timesMs, const std::string& codec = "V_VP8") {
    WebmMuxer muxer;
    muxer.mTracks.push_back(VideoTrack(1, codec));
    for (size_t i = 0; i < timesMs.size(); ++i) {
        WebmMuxer::Block block;
        block.mnTrack = 1;
        block.mnTimeMs = timesMs[i];
        // Frames 0, 3, 6 and so on are key frames. The tests repeat the same rule when they check
        // the flags.
        block.mbKey = i % 3 == 0;
        block.mData = {static_cast<uint8_t>(i), 0xAB, static_cast<uint8_t>(i * 3)};
        muxer.mBlocks.push_back(block);
    }
    return muxer;
}

std::vector<int64_t> EvenTimes(int count, double fps) {
    std::vector<int64_t> times;
    // Adding 0.5 before the cast rounds to the nearest millisecond. At 30 frames a second the
    // times are 0, 33, 67, 100, and the tenth frame lands exactly on 300.
    for (int i = 0; i < count; ++i) times.push_back(static_cast<int64_t>(i * 1000.0 / fps + 0.5));
    return times;
}

struct OpenFile {
    explicit OpenFile(const std::vector<uint8_t>& bytes) : mFile(bytes) {
        mInfo.mpFile = mFile.Get();
        mnResult = WebmReader::OpenWebmFile(mInput, mInfo);
    }
    // This body runs before the members are destroyed, so the reader's objects are freed while the
    // FILE they read from is still open.
    ~OpenFile() { WebmReader::FreeWebmInput(mInput); }
    // Every frame left, as (payload, time, key).
    struct Read {
        std::vector<uint8_t> mData;
        uint64_t mnTime;
        bool mbKey;
    };
    std::vector<Read> ReadAll() {
        std::vector<Read> reads;
        uint8_t* pBuffer = nullptr;
        size_t nSize = 0;
        // Any result other than 0 ends the loop, the end of the stream and an error alike, so
        // callers check how many frames they got. The bytes are copied out because the next read
        // uses the same buffer pointer again.
        while (WebmReader::ReadWebmFrame(mInput, &pBuffer, &nSize) == 0)
            reads.push_back({std::vector<uint8_t>(pBuffer, pBuffer + nSize), mInput.mnTimestamp, mInput.mbKeyFrame});
        return reads;
    }

    // The order of the members matters: the counter is installed before the file is opened and
    // removed only after everything else is gone, and the file outlives the input that reads it.
    LogCounter mLog;
    MemoryFile mFile;
    WebmInput mInput;
    VideoStreamInfo mInfo;
    int mnResult = 0;
};

// What a failed open must leave behind: no parser objects, no frame buffer and a frame index back
// at 0.
bool IsEmpty(const WebmInput& input) {
    return !input.mpReader && !input.mpSegment && !input.mpFrameBuffer && input.mnFrameIndex == 0;
}

} // namespace

TEST(WebmReader, EncodedVideosOpenWithTheirCodeAndSize) {
    struct Case {
        int nCodec;
        uint32_t nWidth, nHeight;
        uint32_t nFourcc;
    };
    const Case cases[] = {{8, 32, 16, WebmReader::kFourccVp8},
                          {9, 32, 16, WebmReader::kFourccVp9},
                          {9, 33, 18, WebmReader::kFourccVp9}};
    for (const Case& c : cases) {
        QuorvaneTest::TestVideoDesc desc;
        desc.mnCodec = c.nCodec;
        desc.mnWidth = c.nWidth;
        desc.mnHeight = c.nHeight;
        OpenFile file(QuorvaneTest::MakeTestVideo(desc));
        ASSERT_EQ(file.mnResult, 1) << "VP" << c.nCodec;
        EXPECT_EQ(file.mInfo.mnFourcc, c.nFourcc);
        // Checks the layout in memory: on a little-endian machine the code's lowest byte is the
        // 'V', so its four bytes read as text from left to right.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file.mInfo.mnFourcc), 4), c.nCodec == 8 ? "VP80" : "VP90");
        EXPECT_EQ(file.mInfo.mnWidth, c.nWidth);
        EXPECT_EQ(file.mInfo.mnHeight, c.nHeight);
        const auto reads = file.ReadAll();
        ASSERT_EQ(reads.size(), 10u);
        EXPECT_TRUE(reads[0].mbKey);
        EXPECT_FALSE(reads[1].mbKey);
        EXPECT_TRUE(reads[4].mbKey);
        // Times are nanoseconds: the tenth frame at 300 ms gives 300000000.
        EXPECT_EQ(reads[9].mnTime, 300000000u);
    }
}

TEST(WebmReader, ReadsVideoFramesInOrderWithTimesAndKeyFlagsAndStopsAtTheEnd) {
    OpenFile file(FramesAt({0, 40, 80, 120, 160}).Write());
    ASSERT_EQ(file.mnResult, 1);
    const auto reads = file.ReadAll();
    ASSERT_EQ(reads.size(), 5u);
    for (size_t i = 0; i < reads.size(); ++i) {
        EXPECT_EQ(reads[i].mData, (std::vector<uint8_t>{static_cast<uint8_t>(i), 0xAB, static_cast<uint8_t>(i * 3)}));
        EXPECT_EQ(reads[i].mnTime, i * 40000000u);
        EXPECT_EQ(reads[i].mbKey, i % 3 == 0);
    }
    uint8_t* pBuffer = nullptr;
    size_t nSize = 77;
    // The end is 1, not an error, and it has to stay that way: a second read past the end gives 1
    // again.
    EXPECT_EQ(WebmReader::ReadWebmFrame(file.mInput, &pBuffer, &nSize), 1);
    EXPECT_TRUE(file.mInput.mbEndOfStream);
    EXPECT_EQ(WebmReader::ReadWebmFrame(file.mInput, &pBuffer, &nSize), 1);
}

TEST(WebmReader, KeyFlagOfABlockGroupComesFromItsReferences) {
    WebmMuxer muxer = FramesAt({0, 40, 80, 120});
    // A block in a group has no key flag of its own; it counts as a key frame when it refers to no
    // other block. Frames 0 and 3 must therefore come out as keys, just as they do from simple
    // blocks.
    for (auto& block : muxer.mBlocks) block.mbInGroup = true;
    muxer.mBlocks[2].mbInGroup = false; // groups and simple blocks may mix
    OpenFile file(muxer.Write());
    ASSERT_EQ(file.mnResult, 1);
    const auto reads = file.ReadAll();
    ASSERT_EQ(reads.size(), 4u);
    EXPECT_TRUE(reads[0].mbKey);
    EXPECT_FALSE(reads[1].mbKey);
    EXPECT_FALSE(reads[2].mbKey);
    EXPECT_TRUE(reads[3].mbKey);
    EXPECT_EQ(reads[1].mData[0], 1);
}

TEST(WebmReader, AudioTrackFirstStillFindsTheVideoTrackAndSkipsAudioBlocks) {
    WebmMuxer muxer = FramesAt({0, 40, 80}, "V_VP9");
    // Inserting at the front moves the video track to index 1, and it is renumbered to 2 because
    // the audio track now holds 1. A reader that took the first track, or assumed number 1, would
    // end up with the audio.
    muxer.mTracks.insert(muxer.mTracks.begin(), AudioTrack(1));
    muxer.mTracks[1].mnNumber = 2;
    std::vector<WebmMuxer::Block> blocks;
    for (auto block : muxer.mBlocks) {
        WebmMuxer::Block audio;
        audio.mnTrack = 1;
        audio.mnTimeMs = block.mnTimeMs;
        audio.mData = {0xEE, 0xEE};
        // Each audio block goes in ahead of the video block of the same time. Its 0xEE payload
        // matches no frame number, so one that slipped through would show in the data as well as
        // in the count.
        blocks.push_back(audio);
        block.mnTrack = 2;
        blocks.push_back(block);
    }
    muxer.mBlocks = blocks;
    OpenFile file(muxer.Write());
    ASSERT_EQ(file.mnResult, 1);
    EXPECT_EQ(file.mInfo.mnFourcc, WebmReader::kFourccVp9);
    EXPECT_EQ(file.mInput.mnVideoTrackNumber, 2u);
    const auto reads = file.ReadAll();
    ASSERT_EQ(reads.size(), 3u);
    for (size_t i = 0; i < reads.size(); ++i) EXPECT_EQ(reads[i].mData[0], i);
}

TEST(WebmReader, LiveStreamWithUnknownSizesReadsEveryFrame) {
    WebmMuxer muxer = FramesAt(EvenTimes(20, 30));
    muxer.mbUnknownSizes = true;
    // Six blocks to a cluster split 20 frames into clusters of 6, 6, 6 and 2. Without sizes the
    // reader has to notice the start of the next cluster by itself, three times over.
    muxer.mnBlocksPerCluster = 6;
    OpenFile file(muxer.Write());
    ASSERT_EQ(file.mnResult, 1);
    EXPECT_EQ(file.ReadAll().size(), 20u);
}

TEST(WebmReader, FilesWithoutAPlayableVideoTrackDoNotOpen) {
    struct Case {
        const char* name;
        WebmMuxer muxer;
    };
    std::vector<Case> cases;
    cases.push_back({"H.264 in Matroska", FramesAt({0, 40}, "V_MPEG4/ISO/AVC")});
    // Matroska is the container where this codec belongs, and the next test shows that the reader
    // accepts that document type. The refusal here is thus due to the codec alone.
    cases.back().muxer.mStrDocType = "matroska";
    cases.push_back({"no codec id", FramesAt({0, 40})});
    cases.back().muxer.mTracks[0].mbWriteCodec = false;
    cases.push_back({"audio only", FramesAt({0, 40})});
    cases.back().muxer.mTracks[0] = AudioTrack(1);
    cases.push_back({"another document type", FramesAt({0, 40})});
    cases.back().muxer.mStrDocType = "quicktime";
    for (Case& c : cases) {
        OpenFile file(c.muxer.Write());
        EXPECT_EQ(file.mnResult, 0) << c.name;
        EXPECT_TRUE(IsEmpty(file.mInput)) << c.name;
        // The caller still owns the file after a failed open and gets it back at its start,
        // wherever the parsing stopped.
        EXPECT_EQ(std::ftell(file.mFile.Get()), 0) << c.name << ": the file is rewound";
        EXPECT_EQ(LogCounter::Lines(), 1) << c.name;
    }
}

TEST(WebmReader, MatroskaDocumentTypeWithVp9Opens) {
    WebmMuxer muxer = FramesAt({0, 40}, "V_VP9");
    muxer.mStrDocType = "matroska";
    OpenFile file(muxer.Write());
    EXPECT_EQ(file.mnResult, 1);
}

TEST(WebmReader, DamagedFilesFailWithOneLogLine) {
    const std::vector<uint8_t> good = QuorvaneTest::MakeTestVideo({});
    std::vector<std::pair<const char*, std::vector<uint8_t>>> cases;
    const std::string text = "This is not a video at all, just text in a .webm file.\n";
    cases.push_back({"text", std::vector<uint8_t>(text.begin(), text.end())});
    cases.push_back({"empty", {}});
    cases.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + 40)});
    // The frames before the cut are whole, yet the open must already fail: the file's structure is
    // checked up to its end before a frame is read.
    cases.push_back({"cut in the last frame", std::vector<uint8_t>(good.begin(), good.end() - 3)});
    // A segment that claims 2^56 - 2 bytes.
    std::vector<uint8_t> huge(good.begin(), good.begin() + 40);
    std::vector<uint8_t> segment;
    WebmMuxer::PutId(segment, 0x18538067);
    // The leading 0x01 announces an eight-byte size, and the 56 bits after it hold 2^56 - 2. One
    // more would set all bits, which means an unknown size, as in a live stream, and would be a
    // different case.
    segment.insert(segment.end(), {0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE});
    std::vector<uint8_t> hugeFile;
    WebmMuxer::PutElement(hugeFile, 0x1A45DFA3, {0x42, 0x82, 0x84, 'w', 'e', 'b', 'm'});
    hugeFile.insert(hugeFile.end(), segment.begin(), segment.end());
    hugeFile.insert(hugeFile.end(), 64, 0x00);
    cases.push_back({"huge segment size", hugeFile});
    // A codec id that claims far more bytes than the file has.
    WebmMuxer muxer = FramesAt({0});
    muxer.mTracks[0].mStrCodec = std::string(200, 'V');
    std::vector<uint8_t> longCodec = muxer.Write();
    // Looks for the codec element, id 0x86, with its two-byte size 0x40 200. Setting the middle
    // byte to 0x7F turns the size from 200 into 0x3F * 256 + 200 = 16328, while the data stays as
    // it was.
    for (size_t i = 0; i + 2 < longCodec.size(); ++i)
        if (longCodec[i] == 0x86 && longCodec[i + 1] == 0x40 && longCodec[i + 2] == 200) longCodec[i + 1] = 0x7F;
    cases.push_back({"codec id past the end", longCodec});
    for (auto& [name, bytes] : cases) {
        OpenFile file(bytes);
        EXPECT_EQ(file.mnResult, 0) << name;
        EXPECT_TRUE(IsEmpty(file.mInput)) << name;
        EXPECT_EQ(LogCounter::Lines(), 1) << name;
    }
}

TEST(WebmReader, EveryTruncationOfAVideoFailsCleanly) {
    const std::vector<uint8_t> good = QuorvaneTest::MakeTestVideo({});
    // Every length from 0 to one byte short of the whole is tried, so cuts fall inside ids, sizes
    // and payloads alike. The ASSERTs stop at the first length that opens and print it.
    for (size_t n = 0; n < good.size(); ++n) {
        OpenFile file(std::vector<uint8_t>(good.begin(), good.begin() + n));
        ASSERT_EQ(file.mnResult, 0) << n << " bytes";
        ASSERT_TRUE(IsEmpty(file.mInput));
    }
}

TEST(WebmReader, FrameRateOfTenFramesAtThirtyFps) {
    OpenFile file(FramesAt(EvenTimes(10, 30)).Write());
    ASSERT_EQ(file.mnResult, 1);
    EXPECT_EQ(WebmReader::GuessWebmFrameRate(file.mInput, file.mInfo), 0);
    // Nine intervals between ten frames, in millionths: 9 * 1000000 over 300000 microseconds,
    // which is 30. Counting the frames instead of the gaps would give 33.3.
    EXPECT_EQ(file.mInfo.mnFrameRateNumerator, 9000000);
    EXPECT_EQ(file.mInfo.mnFrameRateDenominator, 300000);
}

TEST(WebmReader, FrameRateOfTheFirstSecondAtTwentyFiveFps) {
    // Frames at 0, 0.04, ... 2 s: 26 reads reach 1.0 s.
    OpenFile file(FramesAt(EvenTimes(51, 25)).Write());
    ASSERT_EQ(file.mnResult, 1);
    WebmReader::GuessWebmFrameRate(file.mInput, file.mInfo);
    // The measurement stops at the frame that reaches one second, although the clip runs on to 2
    // s. The 26th read has the time 1.0 s, which makes 25 intervals over 1000000 microseconds.
    EXPECT_EQ(file.mInfo.mnFrameRateNumerator, 25000000);
    EXPECT_EQ(file.mInfo.mnFrameRateDenominator, 1000000);
    const float fPeriod = 1.0f / (static_cast<float>(file.mInfo.mnFrameRateNumerator) /
                                  static_cast<float>(file.mInfo.mnFrameRateDenominator));
    EXPECT_FLOAT_EQ(fPeriod, 0.04f);
}

TEST(WebmReader, FrameRateGuessRewindsToTheFirstFrameAndKeepsNoBuffer) {
    OpenFile file(FramesAt(EvenTimes(10, 30)).Write());
    ASSERT_EQ(file.mnResult, 1);
    WebmReader::GuessWebmFrameRate(file.mInput, file.mInfo);
    EXPECT_EQ(file.mInput.mpFrameBuffer, nullptr);
    // The ten frames cover only 0.3 s, so the measurement runs into the end of the file. The flag
    // that sets has to be cleared with the rewind, or playback would end before its first frame.
    EXPECT_FALSE(file.mInput.mbEndOfStream);
    const auto reads = file.ReadAll();
    ASSERT_EQ(reads.size(), 10u);
    EXPECT_EQ(reads[0].mData[0], 0);
    EXPECT_EQ(reads[0].mnTime, 0u);
}

TEST(WebmReader, UnmeasurableFrameRatesFallBackToThirtyFps) {
    struct Case {
        const char* name;
        std::vector<int64_t> times;
    };
    // No frame, one frame and equal times leave no span to divide by. In the fourth case the first
    // frame already lies past the measured second. In the last, ten intervals in 1 ms would come
    // to 10000 frames a second.
    const Case cases[] = {
        {"no frame", {}},
        {"one frame", {0}},
        {"all at one instant", {0, 0, 0, 0}},
        {"first frame after a second", {5000, 5040}},
        {"a thousand frames in a millisecond", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        OpenFile file(FramesAt(c.times).Write());
        ASSERT_EQ(file.mnResult, 1) << c.name;
        WebmReader::GuessWebmFrameRate(file.mInput, file.mInfo);
        // The fallback is written as 30000000 / 1000000, which a measured 30 (9000000 / 300000
        // above) does not equal in its parts. The test can thus tell the default from a lucky
        // measurement.
        EXPECT_EQ(file.mInfo.mnFrameRateNumerator, 30000000) << c.name;
        EXPECT_EQ(file.mInfo.mnFrameRateDenominator, 1000000) << c.name;
        EXPECT_EQ(LogCounter::Lines(), 1) << c.name;
    }
}

// Writes the fuzz target's seed files (run by hand with
// --gtest_also_run_disabled_tests after changing the muxer or the encoder).
TEST(WebmFuzzSeeds, DISABLED_WriteSeedFiles) {
    // The path starts from the source directory given by the build, so the seeds land in the
    // source tree whatever the working directory is. Existing files of these names are replaced.
    const std::filesystem::path folder = std::filesystem::path(QUORVANE_SOURCE_DIR) / "Tests/fuzz/seeds/Webm";
    std::filesystem::create_directories(folder);
    QuorvaneTest::TestVideoDesc vp8;
    vp8.mnFrames = 6;
    ASSERT_TRUE(QuorvaneTest::MakeTestVideoMuxer(vp8).WriteFile((folder / "Vp8.webm").string()));
    // Copied from the VP8 description, so it keeps the six frames and changes only the codec and
    // the size.
    QuorvaneTest::TestVideoDesc vp9 = vp8;
    vp9.mnCodec = 9;
    vp9.mnWidth = 33;
    vp9.mnHeight = 17;
    WebmMuxer groups = QuorvaneTest::MakeTestVideoMuxer(vp9);
    for (auto& block : groups.mBlocks) block.mbInGroup = true;
    ASSERT_TRUE(groups.WriteFile((folder / "Vp9OddWidthBlockGroups.webm").string()));
    WebmMuxer live = QuorvaneTest::MakeTestVideoMuxer(vp8);
    live.mbUnknownSizes = true;
    live.mnBlocksPerCluster = 3;
    ASSERT_TRUE(live.WriteFile((folder / "LiveUnknownSizes.webm").string()));
    WebmMuxer audio = FramesAt({0, 40, 80}, "V_VP9");
    audio.mTracks.insert(audio.mTracks.begin(), AudioTrack(2));
    audio.mBlocks.push_back({2, 20, true, false, {1, 2, 3}});
    ASSERT_TRUE(audio.WriteFile((folder / "AudioTrackFirst.webm").string()));
    // The reader refuses this codec, as FilesWithoutAPlayableVideoTrackDoNotOpen checks. As a seed
    // it leads the fuzzer into the refusing path with an otherwise well-formed file.
    WebmMuxer other = FramesAt({0, 40}, "V_MPEG4/ISO/AVC");
    other.mStrDocType = "matroska";
    ASSERT_TRUE(other.WriteFile((folder / "OtherCodec.mkv").string()));
}
