// Plays a WebM video (first VP8 or VP9 track) on its object: reads and decodes
// frames with libvpx and hands them to the VideoSystem, which converts them to
// RGB into this renderer's pixel-unpack buffer and copies them into its texture,
// shown through the object's Renderer. Its VideoSystem owns every instance in its
// pool; the renderer owns the open file, the demuxer state, the decoder, the GL
// buffer and (in the texture pool) the texture. Without a GL context it makes no
// GL object: frames are converted into a CPU block instead, so scenes holding
// videos load and play headless.
#pragma once

#include <vpx/vpx_decoder.h>
#include <vpx/vpx_image.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "foundation/OString.h"
#include "objects/Component.h"
#include "objects/ComponentTypes.h"

namespace Quorvane {

struct VideoStreamInfo;
struct WebmInput;
class Texture;
class TextureSystem;
class VideoSystem;

// Results of VideoRenderer::LoadVideo and VideoRenderer::ReadNextFrame.
enum VideoErrorCode : int {
    eVideoError_None = 0,
    eVideoError_NoVideo = 1,     // no video name, file not found, or no video open
    eVideoError_CannotOpen = 2,  // the file cannot be opened
    eVideoError_NotWebm = 3,     // not a WebM file with a VP8 or VP9 video track
    eVideoError_NoDecoder = 4,   // no decoder for the codec, or it cannot start
    eVideoError_EndOfStream = 5, // the end without looping: the video is done
    eVideoError_BadFrame = 6,    // a frame cannot be read or decoded
};

class VideoRenderer : public Component {
public:
    static constexpr uint32_t kFamily = TypeNumber(eComponentFamily::VideoRenderer);
    static constexpr uint32_t kRealType = TypeNumber(eComponentType::VideoRenderer);
    static constexpr bool kMatchRealType = false;

    // The largest frame converted, pixels a side; a larger one is skipped (a
    // corrupt stream could otherwise ask for gigabytes of buffer).
    static constexpr uint32_t kMaxFrameSide = 4096;

    enum eState : int32_t {
        eState_Stopped = 0,
        eState_Playing = 1,
        eState_Paused = 2,
        eState_Done = 3,
    };

    // Where the converted RGB pixels go: the persistently mapped pixel-unpack
    // buffer, or a CPU block without a context.
    struct RgbBuffer {
        uint32_t mnHeight = 0;       // pixels
        uint32_t mnWidth = 0;        // pixels
        uint32_t mnBytesPerPixel = 3;
        uint32_t mnConverted = 0;    // pixels converted of the frame under way
        uint8_t* mpMapped = nullptr; // width x height x 3 bytes, or null
        uint32_t mnBufferID = 0;     // GL buffer name; 0 without a context
        // The fence behind the last upload from the buffer (a GLsync), or null.
        void* mpUploadFence = nullptr;
        std::vector<uint8_t> mCpuPixels; // stands in for the GL buffer without a context

        bool IsComplete() const { return mnConverted == mnWidth * mnHeight; }
    };

    VideoRenderer();
    // The source's video name, loaded anew; flags 0, play on start false, loop true.
    VideoRenderer(const VideoRenderer& other);
    VideoRenderer& operator=(const VideoRenderer&) = delete;
    ~VideoRenderer() override;

    static const char* GetCompileName() { return "Video Renderer"; }
    uint32_t GetComponentType() const override { return kFamily; }
    uint32_t GetRealComponentType() const override { return kRealType; }
    // Gives the owner a Renderer when it has none, puts the video texture in its
    // unit-0 slots and activates it; then loads (or rewinds) the video and starts
    // it when it plays on start.
    void Init() override;
    // A copy in the VideoSystem's pool; null when that system does not exist.
    Component* Duplicate() const override;
    // The "VideoRenderer" block: common values, quoted name, play on start, loop.
    void Serialise(TextSerialiser& serial) const override;
    // Reads the block and loads the named video.
    void Unserialise(TextSerialiser& serial) override;
    void Load() {}
    void Update(float) {}
    void Unload() {}
    void OnDestroy() {}

    // Opens the file of that name (".webm" appended when the name lacks it) found
    // below the resource folder, and decodes its first frame. The stored video
    // name is not changed.
    VideoErrorCode LoadVideo(const OString& name);
    // Closes the file and the decoder; state, buffer and texture stay.
    void CloseCurrentVideo();
    // Rewinds to the first frame with a fresh decoder; the state becomes 0 (1
    // with play on start). Nothing when no file is open.
    void ResetVideo();
    // Reads and decodes the next frame. At the end: with loop the video starts
    // over (state 1), without loop it is done (state 3, result 5).
    VideoErrorCode ReadNextFrame();
    // The decoded image being converted, taking the next one from the decoder
    // when there is none; null when none is ready.
    vpx_image_t* GetFrameImage();

    void Play() { mnState = eState_Playing; }
    void Pause() { mnState = eState_Paused; }
    void PlayOnStart(bool playOnStart) { mbPlayOnStart = playOnStart; }
    void SetLoop(bool loop) { mbLoop = loop; }
    bool IsPlaying() const { return mnState == eState_Playing; }
    bool IsPause() const { return mnState == eState_Paused; }
    bool IsDone() const { return mnState == eState_Done; }
    int32_t GetState() const { return mnState; }
    bool GetPlayOnStart() const { return mbPlayOnStart; }
    bool GetLoop() const { return mbLoop; }
    const OString& GetVideoName() const { return mVideoName; }
    void SetVideoName(const OString& name) { mVideoName = name; }
    // The video texture; null without a GL context.
    Texture* GetTexture() const { return mpTexture; }
    uint32_t RgbBufferBufferID() const { return mRgbBuffer.mnBufferID; }
    const RgbBuffer& GetRgbBuffer() const { return mRgbBuffer; }
    bool BufferIsComplete() const { return mRgbBuffer.IsComplete(); }
    // The same; when complete, the converted count starts again at 0.
    bool BufferIsComplete();
    // Seconds per frame from the stream's rate (1/30 s when there is none).
    float GetFramePeriod() const;
    const VideoStreamInfo& GetStreamInfo() const { return *mpStreamInfo; }
    // False for a key frame whose header asks for more than kMaxFrameSide pixels a
    // side: decoding it would make libvpx allocate buffers of that size.
    static bool FrameSizeIsAllowed(vpx_codec_iface_t* decoder, const uint8_t* data, size_t size);
    // Frames uploaded (or, headless, completed) since the renderer was made.
    uint64_t GetShownFrameCount() const { return mnShownFrames; }

private:
    friend class VideoSystem;

    struct DecoderEntry {
        const char* mpName;
        uint32_t mnFourcc;
        vpx_codec_iface_t* (*mpInterface)();
    };
    static const DecoderEntry kDecoders[2];

    // Opens the stream of the open file and starts a decoder for it; the stored
    // decoder entry is chosen here. Result as LoadVideo's.
    VideoErrorCode OpenStream();
    bool StartDecoder();
    void StopDecoder();
    // Takes the first decoded frame after a load or reset.
    void TakeFirstFrame();
    static bool IsConvertible(const vpx_image_t& image);
    // Sizes the buffer and the texture for frames of width x height pixels.
    void SetUpRgbBuffer(uint32_t height, uint32_t width);
    void ReleaseRgbBuffer();
    // Waits for the copy of the last upload so the buffer may be written again.
    static void WaitForUpload(RgbBuffer& buffer);
    // Copies the converted frame into the texture and fences the copy.
    void UploadFrame();
    void MakeTexture();
    // Gives the texture storage of the new size; it stays the same object.
    void ResizeTexture(uint32_t height, uint32_t width);
    void ReleaseTexture();
    void BindToRenderer();
    void LogFrameError(const char* what);

    OString mVideoName;
    std::FILE* mpFile = nullptr;
    const DecoderEntry* mpDecoder = nullptr;
    std::unique_ptr<WebmInput> mpWebmInput;
    std::unique_ptr<VideoStreamInfo> mpStreamInfo;
    std::unique_ptr<vpx_codec_ctx_t> mpDecoderContext;
    bool mbDecoderLive = false;
    uint8_t* mpFrameData = nullptr; // belongs to the WebM input
    size_t mnFrameSize = 0;         // bytes
    vpx_codec_iter_t mFrameIterator = nullptr;
    Texture* mpTexture = nullptr;
    TextureSystem* mpTextureOwner = nullptr; // the pool the texture lives in
    vpx_image_t* mpCurrentImage = nullptr;
    RgbBuffer mRgbBuffer;
    int32_t mnState = eState_Stopped;
    float mfTimer = 0.0f; // seconds toward the next frame
    bool mbPlayOnStart = false;
    bool mbLoop = true;
    bool mbFrameReady = true;
    // Frames decoded since the last load or reset: an end with none means the
    // stream has no frame, and looping would restart it forever.
    uint32_t mnFramesSinceReset = 0;
    bool mbFrameErrorLogged = false;
    uint64_t mnShownFrames = 0;
};

} // namespace Quorvane
