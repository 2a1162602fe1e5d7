/*
 * Plays a WebM video into a texture shown by the owner's Renderer. LoadVideo finds and opens the
 * file, OpenStream parses it and starts a VP8 or VP9 decoder, ReadNextFrame decodes one packet and
 * GetFrameImage takes the picture out. Once the picture has been converted into the mapped RGB
 * buffer, UploadFrame copies that buffer to the texture. File, stream info, decoder and current
 * image depend on one another, so closing and resetting clear them together. Headless runs decode
 * into plain memory instead.
 */
#include "graphics/VideoRenderer.h"

#include <GL/glew.h>
#include <vpx/vp8dx.h>

#include <cmath>
#include <new>
#include <string>

#include "graphics/GraphicsAPI.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/TextureSystem.h"
#include "graphics/VideoSystem.h"
#include "graphics/WebmReader.h"
#include "objects/ComponentDonor.h"
#include "objects/GameObject.h"
#include "runtime/EngineCore.h"
#include "runtime/FileSystem.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {

// Whether GL objects can be made now: false in headless runs.
bool ContextExists() {
    const GraphicsAPI* pApi = GraphicsAPI::GetInstance();
    return pApi && pApi->GetContext();
}

// The video texture's settings at a size: sRGB (linear RGB when asked), RGB bytes.
Image VideoImage(uint32_t width, uint32_t height, bool linear) {
    Image image;
    image.mbLinear = linear;
    // The unsized sRGB value is replaced by a sized one in the Texture constructor.
    image.mnInternalFormat = linear ? GL_RGB : GL_SRGB;
    image.mnPixelFormat = GL_RGB;
    image.mnBytesPerPixel = 3;
    image.mnLevels = 1;
    image.mnDataType = GL_UNSIGNED_BYTE;
    image.mnWidth = width;
    image.mnHeight = height;
    return image;
}

const char* NameOf(const OString& name) { return name.size() ? name.c_str() : ""; }

} // namespace

// OpenStream compares the stream's code with this table; adding a codec takes a row here and a
// larger array size.
const VideoRenderer::DecoderEntry VideoRenderer::kDecoders[2] = {
    {"vp8", WebmReader::kFourccVp8, &vpx_codec_vp8_dx},
    {"vp9", WebmReader::kFourccVp9, &vpx_codec_vp9_dx},
};

VideoRenderer::VideoRenderer()
    : mpWebmInput(std::make_unique<WebmInput>()), mpStreamInfo(std::make_unique<VideoStreamInfo>()),
      mpDecoderContext(std::make_unique<vpx_codec_ctx_t>()) {
    // Without a context there is no texture or GL buffer, and SetUpRgbBuffer falls back to CPU
    // memory.
    if (ContextExists()) {
        glGenBuffers(1, &mRgbBuffer.mnBufferID);
        MakeTexture();
    }
}

// Delegating gives the copy its own decoder, texture and buffer. It opens the file anew and starts
// at the first frame, wherever the source is.
VideoRenderer::VideoRenderer(const VideoRenderer& other) : VideoRenderer() {
    mnFlags = 0;
    mVideoName = other.mVideoName;
    LoadVideo(mVideoName);
}

VideoRenderer::~VideoRenderer() {
    CloseCurrentVideo();
    // CloseCurrentVideo returns early when no file is open, so the reader's state is freed here as
    // well.
    WebmReader::FreeWebmInput(*mpWebmInput);
    ReleaseTexture();
    ReleaseRgbBuffer();
}

Component* VideoRenderer::Duplicate() const {
    ComponentDonor<VideoRenderer>* donor = ComponentDonor<VideoRenderer>::GetDonor();
    return donor ? donor->GetComponentPool().Emplace(*this) : nullptr;
}

void VideoRenderer::Serialise(TextSerialiser& serial) const {
    serial.InsertStartBlock("VideoRenderer");
    Component::Serialise(serial);
    serial << mVideoName << mbPlayOnStart << mbLoop;
    serial.InsertEndBlock("VideoRenderer");
}

void VideoRenderer::Unserialise(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    Component::Unserialise(serial);
    int32_t nPlayOnStart = 0;
    int32_t nLoop = 0;
    // The flags are read as integers and then tested against 0. LoadVideo comes after them, once
    // the name is known.
    serial >> mVideoName >> nPlayOnStart >> nLoop;
    mbPlayOnStart = nPlayOnStart != 0;
    mbLoop = nLoop != 0;
    serial.ConsumeEndBlock();
    LoadVideo(mVideoName);
}

void VideoRenderer::Init() {
    if (mpOwner) BindToRenderer();
    if (mVideoName.size()) {
        // An open video is rewound rather than looked up on disk again.
        if (mpFile)
            ResetVideo();
        else
            LoadVideo(mVideoName);
        // Has to follow the load or reset, because TakeFirstFrame leaves the state at stopped.
        if (mbPlayOnStart) mnState = eState_Playing;
    }
    if (mpCurrentImage) SetUpRgbBuffer(mpCurrentImage->d_h, mpCurrentImage->d_w);
}

// Makes sure the owner has something to draw the video with, then puts the video texture in its
// slot 0. An existing component of the Renderer family is enough to prevent a new one from being
// added.
void VideoRenderer::BindToRenderer() {
    bool bHasRenderer = false;
    for (Component* component : mpOwner->GetAllComponents())
        if (component && component->GetComponentType() == Renderer::kFamily) bHasRenderer = true;
    if (!bHasRenderer) {
        if (ComponentDonor<Renderer>* donor = ComponentDonor<Renderer>::GetDonor()) {
            Renderer* pRenderer = donor->CreateComponent();
            mpOwner->AddComponent(pRenderer);
            pRenderer->Init();
        }
    }
    if (Renderer* pRenderer = mpOwner->GetComponent<Renderer>()) {
        pRenderer->SetTexture(mpTexture, 0);
        pRenderer->SetFlags(eObjFlag_Active);
    }
}

// On success the first frame is decoded and playback is stopped. If the file is not found, the
// video that was open stays open, since closing happens after the lookup.
VideoErrorCode VideoRenderer::LoadVideo(const OString& name) {
    if (!name.size()) return eVideoError_NoVideo;
    // The name is kept as given; the extension is only for finding the file.
    if (&name != &mVideoName) mVideoName = name;
    std::string strLookup = name.c_str();
    // "intro" is looked up as "intro.webm", while "intro.webm" is left as it is.
    if (strLookup.find(".webm") == std::string::npos) strLookup += ".webm";
    const FileSystem* pFiles = EngineCore::GetInstance()->GetSystem<FileSystem>();
    const std::string strPath = pFiles ? pFiles->GetFullPath(strLookup, eFileDir_Resource) : std::string();
    if (strPath.empty()) {
        LoggerSystem::Log(eLogKind_Warning, "VideoRenderer: no video \"%s\" below the resource folder\n", strLookup.c_str());
        return eVideoError_NoVideo;
    }
    CloseCurrentVideo();
    mpFile = std::fopen(strPath.c_str(), "rb");
    if (!mpFile) {
        LoggerSystem::Log(eLogKind_Error, "VideoRenderer: cannot open \"%s\"\n", strPath.c_str());
        return eVideoError_CannotOpen;
    }
    // Must come after CloseCurrentVideo, which resets the stream info to its defaults.
    mpStreamInfo->mpFile = mpFile;
    mpStreamInfo->mStrSource = strPath;
    mfTimer = 0.0f;
    const VideoErrorCode eResult = OpenStream();
    // A file that is not WebM is closed at once. With a missing decoder it stays open, and
    // ReadNextFrame then reports a bad frame because no decoder is live.
    if (eResult == eVideoError_NotWebm) {
        std::fclose(mpFile);
        mpFile = nullptr;
        *mpStreamInfo = VideoStreamInfo();
        return eResult;
    }
    if (eResult != eVideoError_None) return eResult;
    TakeFirstFrame();
    return eVideoError_None;
}

// Expects the file to be at its start and the stream info to hold its handle and path. LoadVideo
// and ResetVideo both prepare that before calling.
VideoErrorCode VideoRenderer::OpenStream() {
    mnFramesSinceReset = 0;
    mbFrameErrorLogged = false;
    if (!WebmReader::OpenWebmFile(*mpWebmInput, *mpStreamInfo)) return eVideoError_NotWebm; // logged by the reader
    WebmReader::GuessWebmFrameRate(*mpWebmInput, *mpStreamInfo);
    mpFrameData = nullptr;
    mnFrameSize = 0;
    mpDecoder = nullptr;
    for (const DecoderEntry& entry : kDecoders)
        if (entry.mnFourcc == mpStreamInfo->mnFourcc) mpDecoder = &entry;
    if (!mpDecoder) {
        LoggerSystem::Log(eLogKind_Error, "VideoRenderer: no decoder for \"%s\"\n", mpStreamInfo->mStrSource.c_str());
        return eVideoError_NoDecoder;
    }
    if (!StartDecoder()) {
        LoggerSystem::Log(eLogKind_Error, "VideoRenderer: the %s decoder does not start for \"%s\"\n", mpDecoder->mpName,
                          mpStreamInfo->mStrSource.c_str());
        return eVideoError_NoDecoder;
    }
    return eVideoError_None;
}

bool VideoRenderer::StartDecoder() {
    // An earlier decoder is destroyed before its context is overwritten below, or its memory would
    // be lost.
    StopDecoder();
    vpx_codec_dec_cfg_t config{};
    config.threads = 0;
    // Zero width and height mean the size is not known yet; the decoder learns it from the stream.
    config.w = 0;
    config.h = 0;
    *mpDecoderContext = vpx_codec_ctx_t();
    // Remembering the outcome lets StopDecoder destroy just those contexts that were really
    // initialised.
    mbDecoderLive = vpx_codec_dec_init(mpDecoderContext.get(), mpDecoder->mpInterface(), &config, 0) == VPX_CODEC_OK;
    return mbDecoderLive;
}

void VideoRenderer::StopDecoder() {
    if (mbDecoderLive) vpx_codec_destroy(mpDecoderContext.get());
    mbDecoderLive = false;
    // The image and the iterator refer to memory owned by the decoder, so they must not outlive
    // it.
    mpCurrentImage = nullptr;
    mFrameIterator = nullptr;
}

// Decodes one frame right away so that a stopped video has a picture ready. If nothing can be
// read, the current image stays null.
void VideoRenderer::TakeFirstFrame() {
    mnState = eState_Stopped;
    if (ReadNextFrame() != eVideoError_None) return;
    mpCurrentImage = GetFrameImage();
    if (mpCurrentImage) SetUpRgbBuffer(mpCurrentImage->d_h, mpCurrentImage->d_w);
}

// Does nothing without an open file, so it can be called repeatedly. Name, texture and RGB buffer
// are kept for the next video.
void VideoRenderer::CloseCurrentVideo() {
    if (!mpFile) return;
    std::fclose(mpFile);
    mpFile = nullptr;
    WebmReader::FreeWebmInput(*mpWebmInput);
    StopDecoder();
    *mpStreamInfo = VideoStreamInfo();
    mpFrameData = nullptr;
    mnFrameSize = 0;
}

// Restarts the open file from its first byte with a new reader state and a new decoder. The same
// texture and buffer object stay in use if the size allows.
void VideoRenderer::ResetVideo() {
    if (!mpFile) return;
    // Clears the end-of-file and error marks left by the last read, which could otherwise make
    // later reads look failed.
    std::clearerr(mpFile);
    std::fseek(mpFile, 0, SEEK_SET);
    WebmReader::FreeWebmInput(*mpWebmInput);
    StopDecoder();
    // Saved because the next statement replaces the whole struct, path included.
    const std::string strSource = mpStreamInfo->mStrSource;
    *mpStreamInfo = VideoStreamInfo();
    mpStreamInfo->mpFile = mpFile;
    mpStreamInfo->mStrSource = strSource;
    mpFrameData = nullptr;
    mnFrameSize = 0;
    mfTimer = 0.0f;
    mnState = mbPlayOnStart ? eState_Playing : eState_Stopped;
    if (OpenStream() != eVideoError_None) return;
    TakeFirstFrame();
}

// Decodes one packet without fetching its picture, which is left to GetFrameImage. At the end of
// the stream it either restarts, reporting no error, or marks the video as done.
VideoErrorCode VideoRenderer::ReadNextFrame() {
    if (!mpFile || !mVideoName.size()) return eVideoError_NoVideo;
    // A reset that could not rebuild the stream leaves nothing to decode with.
    if (!mbDecoderLive) {
        LogFrameError("there is no decoder");
        return eVideoError_BadFrame;
    }
    // 0 means a frame was read, 1 the end of the stream, and anything else a failure.
    const int nRead = WebmReader::ReadWebmFrame(*mpWebmInput, &mpFrameData, &mnFrameSize);
    if (nRead == 1) {
        // A stream with no frame at all would restart at once, again and again.
        if (mbLoop && mnFramesSinceReset > 0) {
            // The reset decodes the first frame through this same method. OpenStream has set the
            // frame count to 0 by then, so the inner call cannot reset again and the recursion
            // ends.
            ResetVideo();
            // Set again because the reset ends in TakeFirstFrame, which stops playback.
            mnState = eState_Playing;
            return eVideoError_None;
        }
        if (mbLoop)
            LoggerSystem::Log(eLogKind_Warning, "VideoRenderer: \"%s\" has no frame to loop over\n", NameOf(mVideoName));
        // The reader's state is released but the file stays open, so ResetVideo can still rewind
        // and replay it.
        WebmReader::FreeWebmInput(*mpWebmInput);
        mnState = eState_Done;
        mpFrameData = nullptr;
        mnFrameSize = 0;
        mFrameIterator = nullptr;
        return eVideoError_EndOfStream;
    }
    if (nRead != 0) {
        LogFrameError("a frame cannot be read");
        return eVideoError_BadFrame;
    }
    // Tested before decoding, so that an oversized key frame never makes the decoder allocate its
    // planes.
    if (!FrameSizeIsAllowed(mpDecoder->mpInterface(), mpFrameData, mnFrameSize)) {
        LogFrameError("a frame is too large and is skipped");
        return eVideoError_BadFrame;
    }
    if (vpx_codec_decode(mpDecoderContext.get(), mpFrameData, static_cast<unsigned int>(mnFrameSize), nullptr, 0) !=
        VPX_CODEC_OK) {
        LogFrameError("a frame cannot be decoded");
        return eVideoError_BadFrame;
    }
    ++mnFramesSinceReset;
    // A null iterator makes the next fetch begin with the first picture of the packet just
    // decoded.
    mFrameIterator = nullptr;
    return eVideoError_None;
}

void VideoRenderer::LogFrameError(const char* what) {
    // One line per load: a damaged stream would otherwise log every frame.
    if (mbFrameErrorLogged) return;
    // OpenStream clears this flag, so each pass of a looping video can log once more.
    mbFrameErrorLogged = true;
    LoggerSystem::Log(eLogKind_Error, "VideoRenderer: \"%s\": %s\n", NameOf(mVideoName), what);
}

bool VideoRenderer::FrameSizeIsAllowed(vpx_codec_iface_t* decoder, const uint8_t* data, size_t size) {
    vpx_codec_stream_info_t info{};
    // The library expects the caller to fill in the struct's size before the peek.
    info.sz = sizeof info;
    // The size parameter is an unsigned int: a larger value is capped, as a plain cast would wrap
    // it to a small number.
    const unsigned int nSize = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned int>(size);
    // Only key frames carry a size the peek can read; the rest keep the size.
    if (vpx_codec_peek_stream_info(decoder, data, nSize, &info) != VPX_CODEC_OK || !info.is_kf) return true;
    return info.w <= kMaxFrameSide && info.h <= kMaxFrameSide;
}

bool VideoRenderer::IsConvertible(const vpx_image_t& image) {
    // Both formats are 8-bit planar and differ in the order of their chroma planes. A shift of 1
    // halves each chroma side: 640x480 luma comes with 320x240 chroma.
    return (image.fmt == VPX_IMG_FMT_I420 || image.fmt == VPX_IMG_FMT_YV12) && image.x_chroma_shift == 1 &&
           image.y_chroma_shift == 1;
}

// Returns the same picture until it has been converted in full, then asks the decoder for the next
// one. Pictures that cannot be shown are skipped, and null means that the current packet has none
// left.
vpx_image_t* VideoRenderer::GetFrameImage() {
    if (!mpFile) return nullptr;
    if (BufferIsComplete()) mpCurrentImage = nullptr;
    if (!mpCurrentImage) {
        while (mbDecoderLive) {
            vpx_image_t* pImage = vpx_codec_get_frame(mpDecoderContext.get(), &mFrameIterator);
            if (!pImage) break;
            if (!IsConvertible(*pImage)) {
                LogFrameError("a frame is not 8-bit 4:2:0 and is skipped");
                continue;
            }
            if (pImage->d_w == 0 || pImage->d_h == 0 || pImage->d_w > kMaxFrameSide || pImage->d_h > kMaxFrameSide) {
                LogFrameError("a frame is too large and is skipped");
                continue;
            }
            // The size may change mid-stream: the buffer and the texture follow it.
            if (pImage->d_w != mRgbBuffer.mnWidth || pImage->d_h != mRgbBuffer.mnHeight)
                SetUpRgbBuffer(pImage->d_h, pImage->d_w);
            // The decoder owns this picture and may reuse it on the next decode, so it must be
            // converted before then.
            mpCurrentImage = pImage;
            break;
        }
        mbFrameReady = true;
    }
    return mpCurrentImage;
}

// Reports a finished conversion once: the count goes back to 0 on success, ready for the next
// picture.
bool VideoRenderer::BufferIsComplete() {
    if (!mRgbBuffer.IsComplete()) return false;
    mRgbBuffer.mnConverted = 0;
    return true;
}

float VideoRenderer::GetFramePeriod() const {
    const float fRate = static_cast<float>(mpStreamInfo->mnFrameRateNumerator) /
                        static_cast<float>(mpStreamInfo->mnFrameRateDenominator);
    // A rate of 30/1 gives about 0.033 seconds. A numerator of 0 gives infinity and a denominator
    // of 0 gives 0 or NaN, and the test below catches these cases.
    const float fPeriod = 1.0f / fRate;
    // No stream (or none measured): the rate the reader falls back to.
    if (!std::isfinite(fPeriod) || fPeriod <= 0.0f) return 1.0f / static_cast<float>(WebmReader::kFallbackFramesPerSecond);
    return fPeriod;
}

// ---- GL side -------------------------------------------------------------

void VideoRenderer::SetUpRgbBuffer(uint32_t height, uint32_t width) {
    // Prepares memory for one RGB picture and restarts the conversion. Note the argument order:
    // height comes before width.
    RgbBuffer& buffer = mRgbBuffer;
    buffer.mnHeight = height;
    buffer.mnWidth = width;
    buffer.mnConverted = 0;
    // Widened before multiplying so that large sizes do not overflow 32 bits. At 3 bytes per
    // pixel, 640x480 takes 921600 bytes.
    const size_t nBytes = static_cast<size_t>(width) * height * buffer.mnBytesPerPixel;
    if (!ContextExists()) {
        buffer.mCpuPixels.assign(nBytes, 0);
        buffer.mpMapped = buffer.mCpuPixels.data();
        return;
    }
    // The GPU may still be reading the last frame from the buffer that is about to be replaced.
    WaitForUpload(buffer);
    // While an unpack buffer is bound, GL reads a null pixel pointer as offset 0 into it. Creating
    // the resized texture passes null to mean storage without data, so nothing may be bound here.
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    if (!mpTexture) MakeTexture();
    ResizeTexture(height, width);
    // Buffer storage cannot change size: a mapped buffer is replaced.
    if (buffer.mpMapped) {
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, buffer.mnBufferID);
        glUnmapBuffer(GL_PIXEL_UNPACK_BUFFER);
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
        glDeleteBuffers(1, &buffer.mnBufferID);
        buffer.mnBufferID = 0;
        buffer.mpMapped = nullptr;
    }
    // The buffer made in the constructor has no storage yet, so the first call can use it as it
    // is.
    if (!buffer.mnBufferID) glGenBuffers(1, &buffer.mnBufferID);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, buffer.mnBufferID);
    // Mapping persistently requires storage created with the same persistent and write flags.
    glBufferStorage(GL_PIXEL_UNPACK_BUFFER, static_cast<GLsizeiptr>(nBytes), nullptr,
                    GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_DYNAMIC_STORAGE_BIT);
    // The mapping stays in place from frame to frame. With explicit flushing, written bytes are
    // guaranteed to reach GL only after the flush in UploadFrame.
    buffer.mpMapped = static_cast<uint8_t*>(glMapBufferRange(
        GL_PIXEL_UNPACK_BUFFER, 0, static_cast<GLsizeiptr>(nBytes),
        GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_FLUSH_EXPLICIT_BIT | GL_MAP_INVALIDATE_RANGE_BIT));
    // Left bound, it would redirect the pixel pointers of unrelated texture uploads.
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    if (!buffer.mpMapped)
        LoggerSystem::Log(eLogKind_Error, "VideoRenderer: the %ux%u frame buffer cannot be mapped\n", width, height);
}

void VideoRenderer::ReleaseRgbBuffer() {
    RgbBuffer& buffer = mRgbBuffer;
    if (buffer.mnBufferID) {
        // Waits for a pending copy, then unmaps before deleting. In headless runs there is no
        // buffer name, and clearing the CPU pixels is enough.
        WaitForUpload(buffer);
        if (buffer.mpMapped) {
            glBindBuffer(GL_PIXEL_UNPACK_BUFFER, buffer.mnBufferID);
            glUnmapBuffer(GL_PIXEL_UNPACK_BUFFER);
            glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
        }
        glDeleteBuffers(1, &buffer.mnBufferID);
    }
    buffer.mnBufferID = 0;
    buffer.mpMapped = nullptr;
    buffer.mCpuPixels.clear();
}

// Has to run before the buffer is written or replaced after an upload. With no fence pending it
// returns at once.
void VideoRenderer::WaitForUpload(RgbBuffer& buffer) {
    if (!buffer.mpUploadFence) return;
    // Under llvmpipe the copy out of the buffer may still be pending when the
    // CPU is about to write the next frame into it. Bounded: a lost context
    // must not hang the game.
    GLsync fence = static_cast<GLsync>(buffer.mpUploadFence);
    // Each wait lasts at most 100000000 ns, or 0.1 s, so 20 rounds give up after about 2 seconds.
    // The flush bit makes sure the fence itself has been sent to the GPU.
    for (int i = 0; i < 20; ++i) {
        const GLenum eWait = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 100000000);
        // Leaves on success and on failure alike; just a timeout is worth another round.
        if (eWait != GL_TIMEOUT_EXPIRED) break;
    }
    glDeleteSync(fence);
    buffer.mpUploadFence = nullptr;
}

// Sends the converted picture to the texture and releases it, so that GetFrameImage moves on.
// Without a GL buffer the copy is skipped, but the frame still counts as shown.
void VideoRenderer::UploadFrame() {
    RgbBuffer& buffer = mRgbBuffer;
    buffer.mnConverted = 0;
    if (buffer.mnBufferID && buffer.mpMapped && mpTexture) {
        const size_t nBytes = static_cast<size_t>(buffer.mnWidth) * buffer.mnHeight * buffer.mnBytesPerPixel;
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, buffer.mnBufferID);
        // Must precede the copy, which could otherwise read stale bytes.
        glFlushMappedBufferRange(GL_PIXEL_UNPACK_BUFFER, 0, static_cast<GLsizeiptr>(nBytes));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, mpTexture->GetTextureID());
        // The null pointer is an offset of 0 into the bound unpack buffer, so the pixels come from
        // there. The texture must already have this size, which SetUpRgbBuffer sees to.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(buffer.mnWidth),
                        static_cast<GLsizei>(buffer.mnHeight), GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
        // Marks the point at which the GPU has finished the copy; WaitForUpload waits for it.
        buffer.mpUploadFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    }
    mpCurrentImage = nullptr;
    ++mnShownFrames;
}

void VideoRenderer::MakeTexture() {
    mpTextureOwner = EngineCore::GetInstance()->GetSubSystem<TextureSystem>();
    if (!mpTextureOwner) return;
    // At 0x0 the texture gets a name but no storage; ResizeTexture gives it a real size later. Its
    // empty path keeps FindTexture from matching it to a file.
    Image image = VideoImage(0, 0, false);
    mpTexture = mpTextureOwner->CreateTexture(OString(), image);
}

void VideoRenderer::ResizeTexture(uint32_t height, uint32_t width) {
    if (!mpTexture) return;
    // Frames of an unchanged size keep the texture and its GL name.
    if (mpTexture->GetWidth() == width && mpTexture->GetHeight() == height) return;
    // Rebuilt in its own pool slot: renderers and behaviours holding the
    // pointer keep a valid texture, which records the new size.
    const OString path = mpTexture->GetPath();
    // Path and colour space are taken from the old texture, which has to happen before it is
    // destroyed.
    Image image = VideoImage(width, height, mpTexture->IsLinear());
    // Deletes the old GL texture but leaves the pool slot in place, and the new object is built at
    // the same address. The GL name can change, so it should be fetched again rather than stored.
    mpTexture->~Texture();
    Texture* pTexture = new (mpTexture) Texture(path, image);
    pTexture->Create();
    mpTexture = pTexture;
}

void VideoRenderer::ReleaseTexture() {
    // The system that made the texture is remembered so that it goes back to the right pool. In
    // headless runs both pointers may be null and there is nothing to return.
    if (mpTexture && mpTextureOwner) mpTextureOwner->RemoveTexture(mpTexture);
    mpTexture = nullptr;
    mpTextureOwner = nullptr;
}

} // namespace Quorvane
