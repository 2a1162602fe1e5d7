// Video playback without a GL context: loading and its result codes, pacing by
// the measured rate, looping and the end, the YUV to RGB conversion and its
// deadline, the scene block. Frames land in the renderer's CPU block, which the
// tests read back; the fake platform's clock drives every deadline.
#include <gtest/gtest.h>

#include <vpx/vpx_image.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Renderer.h"
#include "graphics/VideoRenderer.h"
#include "graphics/VideoSystem.h"
#include "graphics/WebmReader.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "objects/eObjFlag.h"
#include "platform/fake/PlatformFake.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"
#include "support/ObjectsEngine.h"
#include "support/TempDir.h"
#include "support/TestVideo.h"
#include "support/WebmMuxer.h"

using namespace Quorvane;
using QuorvaneTest::FlatColour;
using QuorvaneTest::ObjectsEngine;
using QuorvaneTest::Palette;
using QuorvaneTest::TempDir;
using QuorvaneTest::TestVideoDesc;
using QuorvaneTest::WebmMuxer;

namespace {

// The logger is handed a plain function, which carries no state of its own, so the captured lines
// have to land in a global. SetUp clears it, because it outlives each fixture.
std::vector<std::string> gLog;
void CaptureLog(const std::string& text) { gLog.push_back(text); }

struct Rgb {
    int r, g, b;
};

// Uses the same YuvToRgb the conversion tests call, so a mismatch against it points at decoding,
// planes or buffer layout. The formula itself is held to literal values in YuvTriplesGiveTheirRgb.
Rgb Expected(const FlatColour& colour) {
    uint8_t rgb[3];
    VideoSystem::YuvToRgb(colour.mnY, colour.mnU, colour.mnV, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

// The tolerance is inclusive and applies to each channel on its own: with 3, a channel off by 3
// passes and one off by 4 fails. With 0 the colours must be equal.
bool Near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Built from iterators and not from a C string, because video data holds zero bytes that would
// otherwise cut it short.
std::string Bytes(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A clock that moves on by a fixed step every time it is read, so that a
// conversion sees its deadline come closer row by row.
class SteppingPlatform : public PlatformFake {
public:
    explicit SteppingPlatform(uint64_t step) : mnStep(step) {}
    // Moves on first and then returns, so with a step of 10 the reads give 10, 20, 30. Time passes
    // only through reads: code that looks at the clock more often sees its deadline sooner.
    uint64_t GetPerformanceCounter() override { return mnNow += mnStep; }

private:
    uint64_t mnStep;
    uint64_t mnNow = 0;
};

class VideoRendererTest : public ::testing::Test {
protected:
    // The placeholder is written first so that the Resource folder exists when the engine is built
    // on the directory. The log output is swapped last, which keeps the lines of the engine's own
    // start-up out of gLog and so out of the tests' line counts.
    void SetUp() override {
        gLog.clear();
        mDir.Write("Resource/Placeholder.txt", "");
        mpEngine = std::make_unique<ObjectsEngine>(mDir.Path().string(), (mDir.Path() / "User").string());
        mPreviousOutput = LoggerSystem::GetInstance()->SetOutput(&CaptureLog);
    }
    // The engine goes first, while CaptureLog is still installed, so anything logged during its
    // shutdown is captured too. Afterwards the previous output is put back for the tests that
    // follow.
    void TearDown() override {
        mpEngine.reset();
        LoggerSystem::GetInstance()->SetOutput(mPreviousOutput);
    }

    // Dereferences the system unchecked and needs the engine, so it can be called only between
    // SetUp and TearDown.
    VideoSystem& Videos() { return *mpEngine->Engine().GetSystem<VideoSystem>(); }

    void AddVideo(const std::string& relative, const std::vector<uint8_t>& bytes) {
        mDir.Write("Resource/" + relative, Bytes(bytes));
    }
    void AddVideo(const std::string& relative, const TestVideoDesc& desc) {
        AddVideo(relative, QuorvaneTest::MakeTestVideo(desc));
    }

    // An active renderer in the pool with the video loaded.
    VideoRenderer* MakeVideo(const char* name, bool loop = true, VideoErrorCode expected = eVideoError_None) {
        VideoRenderer* pVideo = Videos().CreateComponent();
        pVideo->SetFlags(eObjFlag_Active);
        pVideo->SetLoop(loop);
        // An EXPECT and not an ASSERT: a renderer whose load failed is still returned, which the
        // tests of failed loads need. Names are given relative to Resource, without that prefix.
        EXPECT_EQ(pVideo->LoadVideo(OString(name)), expected) << name;
        return pVideo;
    }

    // Pixels are three bytes each in rows without padding. In a 32 x 16 frame pixel (31, 15) is
    // number 15 * 32 + 31 = 511 and starts at byte 1533. There is no bounds check, so x and y must
    // lie inside the buffer.
    static Rgb PixelOf(const VideoRenderer& video, uint32_t x, uint32_t y) {
        const VideoRenderer::RgbBuffer& buffer = video.GetRgbBuffer();
        const uint8_t* p = buffer.mpMapped + (static_cast<size_t>(y) * buffer.mnWidth + x) * 3;
        return {p[0], p[1], p[2]};
    }

    // Runs updates of dt until a new frame is shown (at most `limit`); the
    // palette index it shows (-1 when none came), judged at two corners.
    int NextShownFrame(VideoRenderer& video, float dt, int limit = 20) {
        // The shown-frame count is compared, not the picture, so a frame that looks like the one
        // before it still counts as new. That matters for a one-frame loop, which shows index 0
        // again and again.
        const uint64_t nBefore = video.GetShownFrameCount();
        for (int i = 0; i < limit; ++i) {
            Videos().Update(dt);
            if (video.GetShownFrameCount() != nBefore) return FrameIndexShown(video);
        }
        return -1;
    }

    // Both opposite corners must match the same palette entry, so a buffer that holds a new frame
    // at the top and an old one at the bottom is not taken for either. The tolerance of 4 leaves
    // room for the VP8 loss of up to 3 levels that FlatColoursComeBackWithinAFewLevels allows.
    static int FrameIndexShown(const VideoRenderer& video) {
        const VideoRenderer::RgbBuffer& buffer = video.GetRgbBuffer();
        const Rgb corner = PixelOf(video, 0, 0);
        const Rgb far = PixelOf(video, buffer.mnWidth - 1, buffer.mnHeight - 1);
        for (uint32_t i = 0; i < 10; ++i)
            if (Near(corner, Expected(Palette(i)), 4) && Near(far, Expected(Palette(i)), 4)) return static_cast<int>(i);
        // Kept apart from the -1 of NextShownFrame: a frame was shown, but its corners fit none of
        // the ten colours.
        return -2;
    }

    TempDir mDir;
    std::unique_ptr<ObjectsEngine> mpEngine;
    LoggerSystem::OutputFunc mPreviousOutput = nullptr;
};

TEST(VideoSystemConversion, YuvTriplesGiveTheirRgb) {
    struct Case {
        int y, u, v;
        Rgb rgb;
    };
    // The expected values are written out rather than computed, which makes this table the fixed
    // point for the other tests. Luma 16 and 235 are the ends of the video range, so they must
    // reach exactly 0 and 255.
    const Case cases[] = {
        {16, 128, 128, {0, 0, 0}},       // black
        {235, 128, 128, {255, 255, 255}}, // white
        {81, 90, 240, {255, 0, 0}},      // red
        {145, 54, 34, {0, 255, 1}},      // green (G clamps)
        {41, 240, 110, {0, 0, 255}},     // blue
        {126, 128, 128, {128, 128, 128}}, // grey
        {0, 0, 0, {0, 135, 0}},          // below the range: R and B clamp at 0
        {255, 255, 255, {255, 125, 255}}, // above it: R and B clamp at 255
    };
    for (const Case& c : cases) {
        uint8_t rgb[3];
        VideoSystem::YuvToRgb(c.y, c.u, c.v, rgb);
        EXPECT_EQ(rgb[0], c.rgb.r) << c.y << "," << c.u << "," << c.v;
        EXPECT_EQ(rgb[1], c.rgb.g) << c.y << "," << c.u << "," << c.v;
        EXPECT_EQ(rgb[2], c.rgb.b) << c.y << "," << c.u << "," << c.v;
    }
}

// A 5 x 3 image (odd both ways) whose every luma sample and every chroma block
// differs, so a wrong plane, stride or subsampling index shows.
struct SmallImage {
    // The strides are wider than the picture on purpose. A luma row has 5 samples and 3 bytes of
    // padding, a chroma row 3 samples and 1 byte. Code that steps by the width instead of the
    // stride lands on the wrong sample from the second row on.
    static constexpr uint32_t kW = 5, kH = 3, kStrideY = 8, kStrideC = 4;
    uint8_t y[kStrideY * kH];
    uint8_t u[kStrideC * 2];
    uint8_t v[kStrideC * 2];
    vpx_image_t image;
    SmallImage() {
        // The steps keep every value inside a byte, so no two samples of a plane are alike: luma
        // runs from 30 to 145, U from 60 to 179, V from 200 down to 109.
        for (uint32_t i = 0; i < sizeof y; ++i) y[i] = static_cast<uint8_t>(30 + i * 5);
        for (uint32_t i = 0; i < sizeof u; ++i) u[i] = static_cast<uint8_t>(60 + i * 17);
        for (uint32_t i = 0; i < sizeof v; ++i) v[i] = static_cast<uint8_t>(200 - i * 13);
        image = vpx_image_t{};
        image.fmt = VPX_IMG_FMT_I420;
        image.d_w = kW;
        image.d_h = kH;
        image.x_chroma_shift = image.y_chroma_shift = 1;
        // The planes point into this object's own arrays. A copied SmallImage would still point at
        // the arrays of its source, so it has to be passed by reference and must outlive the
        // conversion.
        image.planes[VPX_PLANE_Y] = y;
        image.planes[VPX_PLANE_U] = u;
        image.planes[VPX_PLANE_V] = v;
        image.stride[VPX_PLANE_Y] = kStrideY;
        image.stride[VPX_PLANE_U] = image.stride[VPX_PLANE_V] = kStrideC;
    }
    // Finds the colour independently of the converter. For column 4, row 2 it takes luma 2 * 8 + 4
    // = 20, value 130, and chroma (2 / 2) * 4 + 4 / 2 = 6, values 162 and 122. Halving rounds
    // down, so the last odd column and row use a chroma sample of their own.
    Rgb At(uint32_t col, uint32_t row) const {
        uint8_t rgb[3];
        VideoSystem::YuvToRgb(y[row * kStrideY + col], u[(row / 2) * kStrideC + col / 2], v[(row / 2) * kStrideC + col / 2],
                              rgb);
        return {rgb[0], rgb[1], rgb[2]};
    }
};

// The buffer only points into the caller's vector, which must stay alive and must not be resized
// while the buffer is in use. The 0xEE fill stands out from real output, so a pixel that was never
// written shows.
VideoRenderer::RgbBuffer BufferFor(uint32_t width, uint32_t height, std::vector<uint8_t>& pixels) {
    VideoRenderer::RgbBuffer buffer;
    buffer.mnWidth = width;
    buffer.mnHeight = height;
    pixels.assign(width * height * 3, 0xEE);
    buffer.mpMapped = pixels.data();
    return buffer;
}

TEST(VideoSystemConversion, ConvertsEveryPixelFromItsOwnLumaAndChromaBlock) {
    // Declared before the system so that it is destroyed after it: the platform's clock has to be
    // there for as long as the system may read it.
    PlatformFake platform;
    VideoSystem system;
    SmallImage small;
    std::vector<uint8_t> pixels;
    VideoRenderer::RgbBuffer buffer = BufferFor(SmallImage::kW, SmallImage::kH, pixels);
    system.ConvertFrame(buffer, small.image, false);
    EXPECT_EQ(buffer.mnConverted, SmallImage::kW * SmallImage::kH);
    for (uint32_t row = 0; row < SmallImage::kH; ++row)
        for (uint32_t col = 0; col < SmallImage::kW; ++col) {
            const uint8_t* p = &pixels[(row * SmallImage::kW + col) * 3];
            const Rgb want = small.At(col, row);
            // A tolerance of 0 works here because no codec is involved: both sides run the same
            // formula on the same samples, so any difference comes from the indexing.
            EXPECT_TRUE(Near({p[0], p[1], p[2]}, want, 0)) << col << "," << row;
        }
}

TEST(VideoSystemConversion, ResumesMidRowWhereTheLastPassStopped) {
    PlatformFake platform;
    VideoSystem system;
    SmallImage small;
    std::vector<uint8_t> whole, parts;
    VideoRenderer::RgbBuffer one = BufferFor(SmallImage::kW, SmallImage::kH, whole);
    system.ConvertFrame(one, small.image, false);
    VideoRenderer::RgbBuffer split = BufferFor(SmallImage::kW, SmallImage::kH, parts);
    system.ConvertFrame(split, small.image, false);
    // Pretend the pass stopped after 7 pixels (row 1, column 2) and damage the rest.
    split.mnConverted = 7;
    for (size_t i = 7 * 3; i < parts.size(); ++i) parts[i] = 0;
    system.ConvertFrame(split, small.image, false);
    EXPECT_EQ(split.mnConverted, SmallImage::kW * SmallImage::kH);
    EXPECT_EQ(parts, whole);
}

TEST(VideoSystemConversion, LimitedConversionStopsAtTheDeadline) {
    PlatformFake platform;
    VideoSystem system; // deadline: now
    SmallImage small;
    std::vector<uint8_t> pixels;
    VideoRenderer::RgbBuffer buffer = BufferFor(SmallImage::kW, SmallImage::kH, pixels);
    // The deadline has to be checked before the first pixel for the count to stay 0. The unlimited
    // call below then starts from that 0 and must fill the whole frame, ignoring the same expired
    // deadline.
    system.ConvertFrame(buffer, small.image, true);
    EXPECT_EQ(buffer.mnConverted, 0u) << "no time left: nothing converted";
    system.ConvertFrame(buffer, small.image, false);
    EXPECT_EQ(buffer.mnConverted, SmallImage::kW * SmallImage::kH);
}

TEST_F(VideoRendererTest, LoadResultsForMissingForeignAndGoodFiles) {
    AddVideo("Videos/Good.webm", TestVideoDesc{});
    const std::string text = "not a video";
    mDir.Write("Resource/Text.webm", text);
    VideoRenderer* pEmpty = MakeVideo("", true, eVideoError_NoVideo);
    MakeVideo("Nowhere", true, eVideoError_NoVideo);
    VideoRenderer* pText = MakeVideo("Text.webm", true, eVideoError_NotWebm);
    VideoRenderer* pGood = MakeVideo("Good"); // found below a sub-folder, ".webm" added
    EXPECT_EQ(pGood->GetVideoName().c_str(), std::string("Good")) << "the stored name stays as given";
    EXPECT_EQ(pGood->GetState(), VideoRenderer::eState_Stopped);
    EXPECT_EQ(pGood->GetRgbBuffer().mnWidth, 32u);
    EXPECT_EQ(pGood->GetRgbBuffer().mnHeight, 16u);
    EXPECT_NE(pGood->GetFrameImage(), nullptr) << "the first frame is decoded at load";
    // Ten frames from 0 to 0.3 s make 9 intervals in 300000 microseconds. The rate is kept as the
    // fraction 9 * 1000000 / 300000, which is 30 frames a second.
    EXPECT_EQ(pGood->GetStreamInfo().mnFrameRateNumerator, 9000000);
    EXPECT_EQ(pGood->GetStreamInfo().mnFrameRateDenominator, 300000);
    // A video that failed to load never advances.
    pText->Play();
    EXPECT_EQ(pText->ReadNextFrame(), eVideoError_NoVideo);
    pEmpty->Play();
    EXPECT_EQ(pEmpty->ReadNextFrame(), eVideoError_NoVideo);
    EXPECT_EQ(pGood->GetTexture(), nullptr) << "no GL object without a context";
    EXPECT_EQ(pGood->RgbBufferBufferID(), 0u);
    // Four loads and two reads on failed renderers leave just two lines, so an empty name and a
    // read without a video have to stay silent.
    EXPECT_EQ(gLog.size(), 2u) << "one line for the missing file, one for the text";
}

TEST_F(VideoRendererTest, FramesAdvanceAtTheMeasuredRateInOrderForBothCodecs) {
    for (int nCodec : {8, 9}) {
        TestVideoDesc desc;
        desc.mnCodec = nCodec;
        const std::string name = "Clip" + std::to_string(nCodec) + ".webm";
        AddVideo(name, desc);
        VideoRenderer* pVideo = MakeVideo(name.c_str());
        pVideo->Play();
        const float fPeriod = pVideo->GetFramePeriod();
        EXPECT_FLOAT_EQ(fPeriod, 1.0f / 30.0f);
        // A quarter period per update: every fourth update shows the next frame.
        std::vector<int> updatesPerFrame;
        std::vector<int> shown;
        for (int frame = 0; frame < 6; ++frame) {
            const uint64_t nBefore = pVideo->GetShownFrameCount();
            int nUpdates = 0;
            // The cap of 20 updates keeps a renderer that shows nothing from hanging the test. The
            // frame checks after the loop then fail instead.
            while (pVideo->GetShownFrameCount() == nBefore && nUpdates < 20) {
                Videos().Update(fPeriod * 0.25f);
                ++nUpdates;
            }
            updatesPerFrame.push_back(nUpdates);
            shown.push_back(FrameIndexShown(*pVideo));
        }
        EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5})) << "VP" << nCodec;
        // Starts at 1 because the wait for the very first frame depends on how the timer starts.
        // The margin of one update absorbs the rounding of the summed quarter periods, which can
        // tip a frame into the update before or after.
        for (size_t i = 1; i < updatesPerFrame.size(); ++i) EXPECT_NEAR(updatesPerFrame[i], 4, 1) << "VP" << nCodec;
        pVideo->DestroyComponent();
        Videos().PostUpdate();
    }
}

TEST_F(VideoRendererTest, FlatColoursComeBackWithinAFewLevels) {
    struct Case {
        int nCodec;
        uint32_t nWidth, nHeight;
        int nTolerance;
    };
    // VP9 clips have to come back exactly, VP8 clips within 3 levels a channel. The 33 x 17 sizes
    // leave a last column and row that fill only half a chroma block, where a wrong rounding of
    // the chroma size would show.
    const Case cases[] = {{8, 32, 16, 3}, {9, 32, 16, 0}, {9, 33, 17, 0}, {8, 33, 17, 3}};
    for (const Case& c : cases) {
        TestVideoDesc desc;
        desc.mnCodec = c.nCodec;
        desc.mnWidth = c.nWidth;
        desc.mnHeight = c.nHeight;
        const std::string name = "Flat" + std::to_string(c.nCodec) + "_" + std::to_string(c.nWidth) + ".webm";
        AddVideo(name, desc);
        VideoRenderer* pVideo = MakeVideo(name.c_str(), false);
        pVideo->Play();
        for (uint32_t frame = 0; frame < desc.mnFrames; ++frame) {
            ASSERT_GE(NextShownFrame(*pVideo, pVideo->GetFramePeriod()), -1);
            const Rgb want = Expected(Palette(frame));
            // Stepping by the size less one visits just the first and last row, and likewise the
            // columns: with a height of 17, y is 0 and 16, and 32 ends the loop. That gives the
            // four corners.
            for (uint32_t y = 0; y < c.nHeight; y += c.nHeight - 1)
                for (uint32_t x = 0; x < c.nWidth; x += c.nWidth - 1)
                    EXPECT_TRUE(Near(PixelOf(*pVideo, x, y), want, c.nTolerance))
                        << name << " frame " << frame << " at " << x << "," << y;
        }
        EXPECT_EQ(pVideo->GetRgbBuffer().mnWidth, c.nWidth);
    }
}

TEST_F(VideoRendererTest, LoopingVideoReturnsToItsFirstFrameAndKeepsPlaying) {
    AddVideo("Loop.webm", TestVideoDesc{});
    VideoRenderer* pVideo = MakeVideo("Loop.webm", true);
    pVideo->Play();
    std::vector<int> shown;
    // Thirteen frames are the ten of the clip and three of the next round. The index after 9 must
    // be 0, with no gap and no repeat at the seam.
    for (int i = 0; i < 13; ++i) shown.push_back(NextShownFrame(*pVideo, pVideo->GetFramePeriod()));
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2}));
    EXPECT_TRUE(pVideo->IsPlaying());
}

TEST_F(VideoRendererTest, VideoWithoutLoopEndsDoneWithItsLastFrameKept) {
    AddVideo("Once.webm", TestVideoDesc{});
    VideoRenderer* pVideo = MakeVideo("Once.webm", false);
    pVideo->Play();
    // An ASSERT, because the checks below hold only once the whole clip has been shown.
    for (int i = 0; i < 10; ++i) ASSERT_EQ(NextShownFrame(*pVideo, pVideo->GetFramePeriod()), i);
    // Five more periods must pass without a new frame. A renderer that restarted, or showed its
    // last frame again, would raise the count and give an index instead of -1.
    EXPECT_EQ(NextShownFrame(*pVideo, pVideo->GetFramePeriod(), 5), -1);
    EXPECT_TRUE(pVideo->IsDone());
    EXPECT_EQ(pVideo->GetState(), VideoRenderer::eState_Done);
    EXPECT_EQ(FrameIndexShown(*pVideo), 9) << "the last frame stays";
    EXPECT_EQ(pVideo->ReadNextFrame(), eVideoError_EndOfStream);
    // The file stays open, so the video can start over.
    pVideo->ResetVideo();
    // ResetVideo rewinds but does not start playback, so Play has to be called again before frame
    // 0 can come back.
    EXPECT_EQ(pVideo->GetState(), VideoRenderer::eState_Stopped);
    pVideo->Play();
    EXPECT_EQ(NextShownFrame(*pVideo, pVideo->GetFramePeriod()), 0);
}

TEST_F(VideoRendererTest, OnlyTheLastPlayingRendererInThePoolAdvances) {
    AddVideo("A.webm", TestVideoDesc{});
    VideoRenderer* pFirst = MakeVideo("A.webm");
    VideoRenderer* pSecond = MakeVideo("A.webm");
    VideoRenderer* pEditorOnly = MakeVideo("A.webm");
    // This renderer was created last and is playing, so by its place in the pool it would be the
    // one to advance. The editor-only flag has to rule it out and pass the turn to pSecond.
    pEditorOnly->SetFlags(eObjFlag_EditorOnly);
    pFirst->Play();
    pSecond->Play();
    pEditorOnly->Play();
    for (int i = 0; i < 8; ++i) Videos().Update(pFirst->GetFramePeriod());
    EXPECT_EQ(pFirst->GetShownFrameCount(), 0u);
    EXPECT_GT(pSecond->GetShownFrameCount(), 0u);
    EXPECT_EQ(pEditorOnly->GetShownFrameCount(), 0u);
    // Pausing takes pSecond out of the choice, so the same eight updates now advance pFirst. The
    // picture pSecond had reached must not move meanwhile.
    pSecond->Pause();
    EXPECT_TRUE(pSecond->IsPause());
    const uint64_t nSecond = pSecond->GetShownFrameCount();
    for (int i = 0; i < 8; ++i) Videos().Update(pFirst->GetFramePeriod());
    EXPECT_GT(pFirst->GetShownFrameCount(), 0u);
    EXPECT_EQ(pSecond->GetShownFrameCount(), nSecond);
}

TEST_F(VideoRendererTest, AFrameLateAgainstItsDeadlineIsFinishedInTheNextUpdate) {
    AddVideo("Late.webm", TestVideoDesc{});
    VideoRenderer* pVideo = MakeVideo("Late.webm", false);
    pVideo->Play();
    const float fPeriod = pVideo->GetFramePeriod();
    {
        // Each clock read eats a quarter of the period: a few rows per update.
        SteppingPlatform clock(static_cast<uint64_t>(fPeriod * 0.25e9));
        Videos().Update(fPeriod);
        const uint32_t nConverted = pVideo->GetRgbBuffer().mnConverted;
        EXPECT_GT(nConverted, 0u);
        EXPECT_LT(nConverted, 32u * 16u) << "the conversion spreads over updates";
        EXPECT_EQ(pVideo->GetShownFrameCount(), 0u);
        // Late now: the rest is converted without a deadline and shown.
        Videos().Update(fPeriod);
        EXPECT_EQ(pVideo->GetShownFrameCount(), 1u);
    }
    // Index 0 in both corners shows that the second update completed the frame already begun, and
    // did not drop it for the next one.
    EXPECT_EQ(FrameIndexShown(*pVideo), 0);
}

TEST_F(VideoRendererTest, LongStallPullsTheTimerBackInsteadOfSkippingFrames) {
    AddVideo("Stall.webm", TestVideoDesc{});
    VideoRenderer* pVideo = MakeVideo("Stall.webm", false);
    pVideo->Play();
    const float fPeriod = pVideo->GetFramePeriod();
    EXPECT_EQ(NextShownFrame(*pVideo, fPeriod), 0);
    // Five periods at once: one frame is shown, the next few follow one per period.
    EXPECT_EQ(NextShownFrame(*pVideo, fPeriod * 5.0f), 1);
    EXPECT_EQ(NextShownFrame(*pVideo, fPeriod), 2);
    EXPECT_EQ(NextShownFrame(*pVideo, fPeriod), 3);
}

TEST_F(VideoRendererTest, UnmeasurableRateFallsBackToThirtyFpsAndLoops) {
    TestVideoDesc desc;
    // A single frame spans no time, so there is nothing to divide by and the default period of
    // 1/30 s applies.
    desc.mnFrames = 1;
    AddVideo("Still.webm", desc);
    VideoRenderer* pVideo = MakeVideo("Still.webm", true);
    EXPECT_FLOAT_EQ(pVideo->GetFramePeriod(), 1.0f / 30.0f);
    pVideo->Play();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(NextShownFrame(*pVideo, 1.0f / 30.0f), 0);
    EXPECT_TRUE(pVideo->IsPlaying());
}

TEST_F(VideoRendererTest, LoopingVideoWithoutFramesEndsInsteadOfRestartingForever) {
    WebmMuxer muxer = QuorvaneTest::MakeTestVideoMuxer(TestVideoDesc{});
    // Removes the frames but keeps the track, so the file still opens and the load succeeds. Only
    // the first read finds that there is nothing to show.
    muxer.mBlocks.clear();
    AddVideo("Empty.webm", muxer.Write());
    VideoRenderer* pVideo = MakeVideo("Empty.webm", true);
    pVideo->Play();
    // At the end a looping video goes back to its start. Here the start is the end as well, so the
    // read has to give up after a rewind that yields no frame, or it would never return.
    EXPECT_EQ(pVideo->ReadNextFrame(), eVideoError_EndOfStream);
    EXPECT_TRUE(pVideo->IsDone());
    for (int i = 0; i < 4; ++i) Videos().Update(1.0f / 30.0f);
    EXPECT_EQ(pVideo->GetShownFrameCount(), 0u);
}

TEST_F(VideoRendererTest, FrameOfANewSizeSetsTheBufferUpAgain) {
    TestVideoDesc small;
    small.mnCodec = 9;
    small.mnFrames = 2;
    // Every frame is a key frame, so the first large one can be decoded without referring to a
    // picture of the other size.
    small.mnKeyEvery = 1;
    TestVideoDesc large = small;
    large.mnWidth = 48;
    large.mnHeight = 24;
    WebmMuxer muxer = QuorvaneTest::MakeTestVideoMuxer(small);
    WebmMuxer second = QuorvaneTest::MakeTestVideoMuxer(large);
    for (WebmMuxer::Block block : second.mBlocks) {
        // The loop works on copies of the blocks and moves them 67 ms on, two periods of 1/30 s
        // rounded. They follow the two small frames at an even pace, so the measured rate stays
        // usable.
        block.mnTimeMs += 67;
        muxer.mBlocks.push_back(block);
    }
    AddVideo("Grows.webm", muxer.Write());
    VideoRenderer* pVideo = MakeVideo("Grows.webm", false);
    pVideo->Play();
    const float fPeriod = pVideo->GetFramePeriod();
    EXPECT_EQ(NextShownFrame(*pVideo, fPeriod), 0);
    EXPECT_EQ(NextShownFrame(*pVideo, fPeriod), 1);
    // The palette starts over with the second clip, so its first frame is index 0 again. The track
    // header still describes the small clip; the new size can come only from the decoded frame.
    EXPECT_EQ(NextShownFrame(*pVideo, fPeriod), 0);
    EXPECT_EQ(pVideo->GetRgbBuffer().mnWidth, 48u);
    EXPECT_EQ(pVideo->GetRgbBuffer().mnHeight, 24u);
    EXPECT_TRUE(Near(PixelOf(*pVideo, 47, 23), Expected(Palette(0)), 0));
}

TEST_F(VideoRendererTest, DamagedFrameGivesResultSixAndOneLogLine) {
    WebmMuxer muxer = QuorvaneTest::MakeTestVideoMuxer(TestVideoDesc{});
    // Block 0 stays whole because the load already decodes the first frame. The mapping changes
    // every byte: byte * 31 + 7 differs from the byte by 30 * byte + 7, which is odd and so never
    // a multiple of 256.
    for (size_t i = 1; i < muxer.mBlocks.size(); ++i)
        for (uint8_t& byte : muxer.mBlocks[i].mData) byte = static_cast<uint8_t>(byte * 31 + 7);
    muxer.mBlocks[1].mData.resize(3);
    AddVideo("Broken.webm", muxer.Write());
    VideoRenderer* pVideo = MakeVideo("Broken.webm", false);
    gLog.clear();
    EXPECT_EQ(pVideo->ReadNextFrame(), eVideoError_BadFrame);
    pVideo->Play();
    // Far more updates than the clip has frames. The bad ones must neither stop playback short of
    // the end nor add a log line each.
    for (int i = 0; i < 40; ++i) Videos().Update(pVideo->GetFramePeriod());
    EXPECT_EQ(gLog.size(), 1u);
    EXPECT_TRUE(pVideo->IsDone());
}

TEST_F(VideoRendererTest, InitGivesTheOwnerAnActiveRendererAndStartsOnRequest) {
    AddVideo("Intro.webm", TestVideoDesc{});
    Scene& scene = mpEngine->Scenes().GetCurrentScene();
    GameObject* pObject = scene.CreateGameObject();
    VideoRenderer* pVideo = Videos().CreateComponent();
    pVideo->SetVideoName(OString("Intro"));
    pVideo->PlayOnStart(true);
    // The renderer has to belong to its object before Init, because Init puts a Renderer on the
    // owner. Init also loads the video by the name set above; nothing here calls LoadVideo.
    pObject->AddComponent(pVideo);
    pVideo->Init();
    Renderer* pRenderer = pObject->GetComponent<Renderer>();
    ASSERT_NE(pRenderer, nullptr);
    EXPECT_TRUE(pRenderer->IsActive());
    EXPECT_EQ(pObject->GetComponents<Renderer>().size(), 1u);
    EXPECT_TRUE(pVideo->IsPlaying());
    EXPECT_EQ(pVideo->GetRgbBuffer().mnWidth, 32u);
    // A second Init rewinds the open file and finds the renderer already there.
    pVideo->Init();
    EXPECT_EQ(pObject->GetComponents<Renderer>().size(), 1u);
    EXPECT_TRUE(pVideo->IsPlaying());
}

TEST_F(VideoRendererTest, BlockWritesNameAndFlagsAndReadsMissingLoopAsFalse) {
    AddVideo("Title.webm", TestVideoDesc{});
    VideoRenderer fresh;
    EXPECT_TRUE(fresh.GetLoop());
    EXPECT_FALSE(fresh.GetPlayOnStart());
    const std::string path = (mDir.Path() / "Block.txt").string();
    {
        VideoRenderer written;
        // Both flags are set opposite to the defaults checked above, so a block that wrote
        // defaults instead of the actual values would not give 1,0.
        written.SetVideoName(OString("Title"));
        written.PlayOnStart(true);
        written.SetLoop(false);
        TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Write);
        written.Serialise(serial);
    }
    const std::string text = mDir.Read("Block.txt");
    EXPECT_NE(text.find("\"Title\",1,0,"), std::string::npos) << text;
    // The block ends after the play flag. Loop must then read as false although a new renderer
    // starts with true, so the reader has to set it and cannot just leave the field alone.
    mDir.Write("Short.txt", "[START_VideoRenderer]\n7,0,18446744073709551615,\"Title\",1,\n[END_VideoRenderer]\n");
    VideoRenderer read;
    {
        TextSerialiser serial((mDir.Path() / "Short.txt").string().c_str(), TextSerialiser::eMode_Read);
        read.Unserialise(serial);
    }
    EXPECT_EQ(read.GetVideoName().c_str(), std::string("Title"));
    EXPECT_TRUE(read.GetPlayOnStart());
    EXPECT_FALSE(read.GetLoop());
    EXPECT_NE(read.GetFrameImage(), nullptr) << "the block's video is loaded at once";
}

TEST_F(VideoRendererTest, CopyLoadsTheSameVideoWithDefaultFlags) {
    AddVideo("Copy.webm", TestVideoDesc{});
    VideoRenderer* pVideo = MakeVideo("Copy");
    // Both flags are moved off their defaults, so the copy's false and true below can only mean
    // that they were not taken over. The name is carried across and its video loaded anew.
    pVideo->PlayOnStart(true);
    pVideo->SetLoop(false);
    VideoRenderer* pCopy = static_cast<VideoRenderer*>(pVideo->Duplicate());
    ASSERT_NE(pCopy, nullptr);
    EXPECT_NE(pCopy->GetID(), pVideo->GetID());
    EXPECT_EQ(pCopy->GetFlags(), 0u);
    EXPECT_FALSE(pCopy->GetPlayOnStart());
    EXPECT_TRUE(pCopy->GetLoop());
    EXPECT_EQ(pCopy->GetVideoName().c_str(), std::string("Copy"));
    EXPECT_NE(pCopy->GetFrameImage(), nullptr);
}

} // namespace

namespace {

TEST_F(VideoRendererTest, KeyFrameAskingForAHugePictureIsRefusedUndecoded) {
    WebmMuxer muxer = QuorvaneTest::MakeTestVideoMuxer(TestVideoDesc{});
    std::vector<uint8_t>& key = muxer.mBlocks[4].mData;
    ASSERT_TRUE(muxer.mBlocks[4].mbKey);
    ASSERT_GE(key.size(), 10u);
    ASSERT_EQ(key[3], 0x9D) << "a VP8 key frame: tag, start code, then width and height";
    // A VP8 key frame stores its width in bytes 6 and 7, low byte first: 0x3E80 is 16000. The rest
    // of the frame is untouched, so it still looks like a valid key frame of an enormous picture.
    key[6] = 0x80; // width 16000
    key[7] = 0x3E;
    AddVideo("Huge.webm", muxer.Write());
    VideoRenderer* pVideo = MakeVideo("Huge.webm", false);
    gLog.clear();
    // Frame 0 was decoded by the load, so three reads use up frames 1 to 3 and the fourth meets
    // the changed block 4.
    for (int i = 1; i < 4; ++i) EXPECT_EQ(pVideo->ReadNextFrame(), eVideoError_None) << "frame " << i;
    EXPECT_EQ(pVideo->ReadNextFrame(), eVideoError_BadFrame);
    ASSERT_EQ(gLog.size(), 1u);
    EXPECT_NE(gLog[0].find("too large"), std::string::npos) << gLog[0];
}

} // namespace
