// Video playback with a GL context: frames go through the persistently mapped
// pixel-unpack buffer into the video texture, which is read back with
// glReadPixels from a framebuffer holding it. Fixed frames of 1/60 s drive the
// video system; the fake platform's clock holds every deadline. Each test saves
// the frames it checks as PNG files in "output/" beside the test program.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <lodepng.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Renderer.h"
#include "graphics/ShaderSystem.h"
#include "graphics/Texture.h"
#include "graphics/VideoRenderer.h"
#include "graphics/VideoSystem.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "objects/eObjFlag.h"
#include "runtime/LoggerSystem.h"
#include "support/GLTestContext.h"
#include "support/ObjectsEngine.h"
#include "support/TempDir.h"
#include "support/TestVideo.h"
#include "support/WebmMuxer.h"

using namespace Quorvane;
using QuorvaneTest::GLTestContext;
using QuorvaneTest::ObjectsEngine;
using QuorvaneTest::Palette;
using QuorvaneTest::TempDir;
using QuorvaneTest::TestVideoDesc;

namespace {

constexpr float kFixedFrame = 1.0f / 60.0f;

struct Rgb {
    int r, g, b;
};

// Goes through the video system's own YUV conversion, so rounding is the same on both sides and a
// test can ask for tolerance 0. An error in the conversion itself would therefore not show up
// here.
Rgb Expected(uint32_t paletteIndex) {
    const QuorvaneTest::FlatColour colour = Palette(paletteIndex);
    uint8_t rgb[3];
    VideoSystem::YuvToRgb(colour.mnY, colour.mnU, colour.mnV, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

// The tolerance holds for each channel by itself, not for the sum of the differences.
bool Near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::filesystem::path OutputFolder() {
    char exe[4096] = {};
    // readlink adds no terminating zero. The zeroed buffer and the size less one make sure that
    // there is one.
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    // If the link can't be read, the pictures go to an "output" folder in the system's temporary
    // folder.
    std::filesystem::path folder = n > 0 ? std::filesystem::path(exe).parent_path() : std::filesystem::temp_directory_path();
    folder /= "output";
    std::filesystem::create_directories(folder);
    return folder;
}

// The texture's pixels as stored, read through a framebuffer.
struct ReadBack {
    // Pixels lie in rows from y = 0 without padding, three bytes each. At() relies on this and
    // doesn't check its arguments.
    uint32_t mnWidth = 0, mnHeight = 0;
    std::vector<uint8_t> mRgb;
    Rgb At(uint32_t x, uint32_t y) const {
        const uint8_t* p = &mRgb[(static_cast<size_t>(y) * mnWidth + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

ReadBack ReadTexture(const Texture& texture) {
    ReadBack back;
    back.mnWidth = texture.GetWidth();
    back.mnHeight = texture.GetHeight();
    back.mRgb.assign(static_cast<size_t>(back.mnWidth) * back.mnHeight * 3, 0);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.GetTextureID(), 0);
    // An incomplete framebuffer would make glReadPixels fail and leave the buffer at its zeros,
    // which could pass for a black frame.
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    // Rows are packed without padding. With the default alignment of 4, a row of the 33-pixel
    // video would take 100 bytes instead of 99, and GL would write past the end of the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glReadPixels(0, 0, static_cast<GLsizei>(back.mnWidth), static_cast<GLsizei>(back.mnHeight), GL_RGB,
                 GL_UNSIGNED_BYTE, back.mRgb.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return back;
}

void SavePng(const ReadBack& back, const std::string& name) {
    const std::string path = (OutputFolder() / (name + ".png")).string();
    // lodepng returns 0 on success. Rows are saved in the order they were read, with y = 0 at the
    // top of the picture.
    EXPECT_EQ(lodepng_encode24_file(path.c_str(), back.mRgb.data(), back.mnWidth, back.mnHeight), 0u) << path;
}

// Every pixel of the read-back frame within tolerance of one colour.
bool IsFlat(const ReadBack& back, const Rgb& colour, int tolerance) {
    // A read-back without pixels counts as flat, since neither loop runs; tests that care about
    // this check the texture's size as well.
    for (uint32_t y = 0; y < back.mnHeight; ++y)
        for (uint32_t x = 0; x < back.mnWidth; ++x)
            if (!Near(back.At(x, y), colour, tolerance)) return false;
    return true;
}

// Turns a frame into its number in the test video, where frame i is filled with palette colour i.
// The first match wins, and -1 means that the frame is mixed, torn or of an unknown colour, so a
// wrong frame shows up in the compared list.
int PaletteIndexOf(const ReadBack& back, int tolerance) {
    for (uint32_t i = 0; i < 10; ++i)
        if (IsFlat(back, Expected(i), tolerance)) return static_cast<int>(i);
    return -1;
}

class VideoRendererGL : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here leaves mpEngine null; TearDown still runs and resets the null pointer
        // without effect.
        if (!mpGL->IsReady()) GTEST_SKIP() << mpGL->GetProblem();
        // The game's shaders, so that a renderer has its unit-0 slot.
        std::filesystem::create_directories(mDir.Path() / "Resource");
        // The shaders are copied before the engine is made on the same folder, and the list is
        // loaded from there once it runs.
        std::filesystem::copy(std::filesystem::path(QUORVANE_SOURCE_DIR) / "Resource/Shader", mDir.Path() / "Resource/Shader");
        mpEngine = std::make_unique<ObjectsEngine>(mDir.Path().string(), (mDir.Path() / "User").string());
        LoggerSystem::GetInstance()->SetOutput([](const std::string&) {});
        ASSERT_TRUE(mpEngine->Engine().GetSubSystem<ShaderSystem>()->LoadShaderList(ShaderSystem::kDefaultShaderList, false));
    }
    void TearDown() override { mpEngine.reset(); } // GL objects go before the context

    VideoSystem& Videos() { return *mpEngine->Engine().GetSystem<VideoSystem>(); }

    void AddVideo(const std::string& name, const TestVideoDesc& desc) {
        const std::vector<uint8_t> bytes = QuorvaneTest::MakeTestVideo(desc);
        // Built from iterators because video data holds zero bytes, at which a string made from a
        // plain pointer would end.
        mDir.Write("Resource/Videos/" + name, std::string(bytes.begin(), bytes.end()));
    }

    // A scene object showing the video, as a scene file would make it.
    VideoRenderer* MakeVideoObject(const char* name, bool loop) {
        GameObject* pObject = mpEngine->Scenes().GetCurrentScene().CreateGameObject();
        pObject->SetFlag(eObjFlag_Active);
        VideoRenderer* pVideo = Videos().CreateComponent();
        pVideo->SetFlags(eObjFlag_Active);
        // Name, loop and start behaviour are set before Init(), after which the tests expect a
        // texture and a buffer to be there. The name may come with ".webm" or without it, as the
        // callers show.
        pVideo->SetVideoName(OString(name));
        pVideo->SetLoop(loop);
        pVideo->PlayOnStart(true);
        pObject->AddComponent(pVideo);
        pVideo->Init();
        // Kept so that a test can reach the object's Renderer or destroy it. A second call
        // overwrites it.
        mpObject = pObject;
        return pVideo;
    }

    // Fixed frames until the next frame is shown (at most 10); its read-back.
    ReadBack NextFrame(VideoRenderer& video, int* pnUpdates = nullptr) {
        const uint64_t nBefore = video.GetShownFrameCount();
        int nUpdates = 0;
        // The limit keeps a video that has ended or stalled from looping forever. In that case the
        // texture still holds the earlier frame, and its number appears twice in a test's list.
        while (video.GetShownFrameCount() == nBefore && nUpdates < 10) {
            Videos().Update(kFixedFrame);
            ++nUpdates;
        }
        if (pnUpdates) *pnUpdates = nUpdates;
        return ReadTexture(*video.GetTexture());
    }

    // Made with the fixture, so the context exists before SetUp builds the engine.
    std::unique_ptr<GLTestContext> mpGL = std::make_unique<GLTestContext>(32, 32);
    TempDir mDir;
    std::unique_ptr<ObjectsEngine> mpEngine;
    GameObject* mpObject = nullptr;
};

TEST_F(VideoRendererGL, Vp8AndVp9PlayTheirFlatColoursIntoTheTextureAtTheMeasuredRate) {
    for (int nCodec : {8, 9}) {
        TestVideoDesc desc;
        desc.mnCodec = nCodec;
        const std::string name = "Flat" + std::to_string(nCodec) + ".webm";
        AddVideo(name, desc);
        VideoRenderer* pVideo = MakeVideoObject(name.c_str(), true);
        ASSERT_NE(pVideo->GetTexture(), nullptr);
        EXPECT_NE(pVideo->RgbBufferBufferID(), 0u);
        EXPECT_EQ(pVideo->GetTexture()->GetWidth(), 32u);
        EXPECT_EQ(pVideo->GetTexture()->GetHeight(), 16u);
        EXPECT_EQ(pVideo->GetTexture()->GetInternalFormat(), static_cast<uint32_t>(GL_SRGB8));
        // MakeVideoObject adds no Renderer, so the one found here came with the video component,
        // already active and with the video texture in slot 0.
        Renderer* pRenderer = mpObject->GetComponent<Renderer>();
        ASSERT_NE(pRenderer, nullptr);
        EXPECT_TRUE(pRenderer->IsActive());
        EXPECT_EQ(pRenderer->GetTexture(0), pVideo->GetTexture()) << "the object shows the video texture";
        // VP9 frames must match the palette exactly, while VP8 ones may be off by up to 3 in each
        // channel.
        const int nTolerance = nCodec == 8 ? 3 : 0;
        std::vector<int> shown;
        std::vector<int> updates;
        for (int i = 0; i < 6; ++i) {
            int nUpdates = 0;
            const ReadBack back = NextFrame(*pVideo, &nUpdates);
            if (i == 2) SavePng(back, "Vp" + std::to_string(nCodec) + "Frame2");
            shown.push_back(PaletteIndexOf(back, nTolerance));
            // The first count is recorded but not checked below, as it covers the start of
            // playback and not the distance between two frames.
            updates.push_back(nUpdates);
        }
        EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5})) << "VP" << nCodec;
        // 30 frames a second in frames of 1/60 s: every second update shows one.
        for (size_t i = 1; i < updates.size(); ++i) EXPECT_NEAR(updates[i], 2, 1) << "VP" << nCodec << " frame " << i;
        // Destroyed, with the frame ended, before the next pass makes the object for the other
        // codec and overwrites mpObject.
        mpObject->Destroy();
        mpEngine->EndFrame();
    }
}

TEST_F(VideoRendererGL, LoopingReturnsToTheFirstFrame) {
    AddVideo("Loop.webm", TestVideoDesc{});
    VideoRenderer* pVideo = MakeVideoObject("Loop", true);
    std::vector<int> shown;
    // The video has ten frames, so the eleventh and twelfth shown must be colours 0 and 1 again. A
    // frame dropped or repeated at the seam would shift the list.
    for (int i = 0; i < 12; ++i) shown.push_back(PaletteIndexOf(NextFrame(*pVideo), 3));
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}));
    EXPECT_TRUE(pVideo->IsPlaying());
}

TEST_F(VideoRendererGL, WithoutLoopTheVideoEndsDoneAndKeepsItsLastFrame) {
    TestVideoDesc desc;
    desc.mnCodec = 9;
    AddVideo("Once.webm", desc);
    VideoRenderer* pVideo = MakeVideoObject("Once", false);
    for (int i = 0; i < 10; ++i) NextFrame(*pVideo);
    // Ten updates are a sixth of a second, five frame times, so the last frame's time runs out and
    // the state can change to done.
    for (int i = 0; i < 10; ++i) Videos().Update(kFixedFrame);
    EXPECT_EQ(pVideo->GetState(), VideoRenderer::eState_Done);
    EXPECT_TRUE(pVideo->IsDone());
    const ReadBack back = ReadTexture(*pVideo->GetTexture());
    SavePng(back, "OnceLastFrame");
    // Colour 9 belongs to the tenth and last frame; ending must neither clear the texture nor go
    // back to frame 0.
    EXPECT_TRUE(IsFlat(back, Expected(9), 0));
}

TEST_F(VideoRendererGL, OddWidthVideoShows) {
    TestVideoDesc desc;
    desc.mnCodec = 9;
    // A row of 33 RGB pixels is 99 bytes, not a multiple of four, so an upload that assumes padded
    // rows would skew the picture and it would no longer be flat.
    desc.mnWidth = 33;
    desc.mnHeight = 17;
    AddVideo("Odd.webm", desc);
    VideoRenderer* pVideo = MakeVideoObject("Odd", true);
    EXPECT_EQ(pVideo->GetTexture()->GetWidth(), 33u);
    // The first frame is passed over, and the second, colour 1, is checked.
    NextFrame(*pVideo);
    const ReadBack back = NextFrame(*pVideo);
    SavePng(back, "OddWidthFrame1");
    EXPECT_TRUE(IsFlat(back, Expected(1), 0));
}

TEST_F(VideoRendererGL, NewFrameSizeKeepsTheSameTextureWithTheNewSize) {
    TestVideoDesc small;
    small.mnCodec = 9;
    small.mnFrames = 2;
    // Every frame is a key frame, so the first one of the larger video can be decoded without any
    // frame before it.
    small.mnKeyEvery = 1;
    TestVideoDesc large = small;
    large.mnWidth = 20;
    large.mnHeight = 10;
    QuorvaneTest::WebmMuxer muxer = QuorvaneTest::MakeTestVideoMuxer(small);
    for (QuorvaneTest::WebmMuxer::Block block : QuorvaneTest::MakeTestVideoMuxer(large).mBlocks) {
        // Two frames at 30 a second last about 67 ms, so the added blocks carry on where the small
        // video ends. The loop variable is a copy, and changing its time leaves the source block
        // as it was.
        block.mnTimeMs += 67;
        muxer.mBlocks.push_back(block);
    }
    const std::vector<uint8_t> bytes = muxer.Write();
    mDir.Write("Resource/Grows.webm", std::string(bytes.begin(), bytes.end()));
    VideoRenderer* pVideo = MakeVideoObject("Grows", false);
    Texture* pTexture = pVideo->GetTexture();
    // Noted before any frame is played, while the buffer still has the size for 32 x 16 pixels.
    const uint32_t nFirstBuffer = pVideo->RgbBufferBufferID();
    NextFrame(*pVideo);
    NextFrame(*pVideo);
    // The third frame is the first of the larger video, so its colour is number 0 again and not 2.
    const ReadBack back = NextFrame(*pVideo);
    // The Texture object must stay the same one, since the Renderer's slot points to it; only its
    // size and storage change.
    EXPECT_EQ(pVideo->GetTexture(), pTexture);
    EXPECT_EQ(mpObject->GetComponent<Renderer>()->GetTexture(0), pVideo->GetTexture());
    EXPECT_EQ(pTexture->GetWidth(), 20u);
    EXPECT_EQ(pTexture->GetHeight(), 10u);
    EXPECT_NE(pVideo->RgbBufferBufferID(), nFirstBuffer) << "storage of a new size needs a new buffer";
    EXPECT_TRUE(IsFlat(back, Expected(0), 0));
}

TEST_F(VideoRendererGL, UploadIsFencedAndTheFenceIsWaitedOnBeforeTheNextWrite) {
    AddVideo("Fence.webm", TestVideoDesc{});
    VideoRenderer* pVideo = MakeVideoObject("Fence", true);
    NextFrame(*pVideo);
    // While the fence is pending, GL may still be reading from the mapped buffer, and writing the
    // next frame into it could alter the picture being copied.
    EXPECT_NE(pVideo->GetRgbBuffer().mpUploadFence, nullptr) << "the copy out of the buffer is fenced";
    // The next update starts writing the next frame: the fence is waited on and gone.
    Videos().Update(kFixedFrame);
    // At 30 frames a second the next frame is due about two updates after the last, so this single
    // update catches it in between: conversion has begun, and the fence must have been waited on
    // before the first write.
    EXPECT_GT(pVideo->GetRgbBuffer().mnConverted, 0u);
    EXPECT_EQ(pVideo->GetRgbBuffer().mpUploadFence, nullptr);
}

} // namespace
