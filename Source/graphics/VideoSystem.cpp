/*
 * Advances one playing video per Update and spreads a frame's YUV to RGB conversion over several
 * calls when time runs short. Update picks the renderer, adds the elapsed time to its timer, gets
 * a decoded image and has ConvertFrame fill the RGB buffer; the upload waits until the buffer is
 * complete and a frame period has passed. The buffer's mnConverted carries the progress between
 * calls, and mnDeadline, read through SecondsLeft, stops a limited conversion.
 */
#include "graphics/VideoSystem.h"

#include <cmath>

#include "objects/eObjFlag.h"
#include "platform/PlatformClock.h"

namespace Quorvane {

VideoSystem::VideoSystem() : mnDeadline(PlatformClock::NowNanoseconds()) {}

VideoSystem::~VideoSystem() = default;

void VideoSystem::Update(float dt) {
    VideoRenderer* pVideo = nullptr;
    // There is no break: if several renderers qualify, the last one wins and the timers of the
    // others stand still.
    for (VideoRenderer& video : mComponents) {
        const uint32_t nFlags = video.GetFlags();
        if (!(nFlags & eObjFlag_EditorOnly) && (nFlags & eObjFlag_Active) && video.mnState == VideoRenderer::eState_Playing)
            pVideo = &video;
    }
    if (!pVideo) return;
    VideoRenderer& video = *pVideo;
    VideoRenderer::RgbBuffer& buffer = video.mRgbBuffer;

    // An infinite dt would keep the catch-up loop from ending and a NaN would stay in the timer
    // for good.
    if (std::isfinite(dt) && dt > 0.0f) video.mfTimer += dt;
    const float fPeriod = video.GetFramePeriod();

    // Late: the timer is pulled back one period at a time; at most one frame is
    // read on the way, the rest of the lateness is forgiven.
    if (video.mbFrameReady && video.mfTimer > fPeriod) {
        do {
            if (!video.GetFrameImage() && video.ReadNextFrame() == eVideoError_None) video.GetFrameImage();
            video.mfTimer -= fPeriod;
        } while (video.mfTimer > fPeriod);
    }
    if (video.mbFrameReady)
        mnDeadline = PlatformClock::NowNanoseconds() + static_cast<int64_t>(static_cast<double>(fPeriod) * 1e9);

    // A frame that was late last time is finished without a deadline.
    const bool bLimited = video.mbFrameReady;
    if (buffer.mnConverted == 0) {
        if (const vpx_image_t* pImage = video.GetFrameImage()) {
            ConvertFrame(buffer, *pImage, bLimited);
        } else {
            if (video.ReadNextFrame() != eVideoError_None) return;
            pImage = video.GetFrameImage();
            if (pImage && SecondsLeft() >= kMinimumSlack) ConvertFrame(buffer, *pImage, bLimited);
        }
    } else if (video.mpCurrentImage) {
        ConvertFrame(buffer, *video.mpCurrentImage, bLimited);
    }

    // A 0 x 0 buffer (no frame decoded yet) is "complete" without holding a frame.
    const bool bHasFrame = buffer.mnWidth * buffer.mnHeight != 0;
    if (video.mfTimer < fPeriod || !buffer.IsComplete() || !bHasFrame) {
        video.mbFrameReady = false;
        return;
    }
    video.UploadFrame();
    // Subtracting instead of clearing keeps the remainder: 0.045 with a period of 0.04 leaves
    // 0.005 for the next frame.
    video.mfTimer -= fPeriod;
    video.mbFrameReady = true;
}

double VideoSystem::SecondsLeft() const {
    return static_cast<double>(mnDeadline - PlatformClock::NowNanoseconds()) * 1e-9;
}

void VideoSystem::YuvToRgb(int y, int u, int v, uint8_t rgb[3]) {
    // Fixed point with 8 fraction bits; the constants fold in the offsets (16 for y, 128 for u and
    // v) and 128 for rounding. For y = 16, u = v = 128, c is 0 and each sum is 128, which shifts
    // down to 0: black.
    const int c = 298 * y - 4768;
    const int r = (c + 409 * v - 52224) >> 8;
    const int g = (c - 100 * u - 208 * v + 39552) >> 8;
    const int b = (c + 516 * u - 65920) >> 8;
    rgb[0] = static_cast<uint8_t>(r < 0 ? 0 : r > 255 ? 255 : r);
    rgb[1] = static_cast<uint8_t>(g < 0 ? 0 : g > 255 ? 255 : g);
    rgb[2] = static_cast<uint8_t>(b < 0 ? 0 : b > 255 ? 255 : b);
}

void VideoSystem::ConvertFrame(VideoRenderer::RgbBuffer& buffer, const vpx_image_t& image, bool limited) const {
    if (!buffer.mpMapped || image.d_w == 0) return;
    const uint32_t nWidth = image.d_w;
    const uint32_t nHeight = image.d_h;
    const uint32_t nTotal = buffer.mnWidth * buffer.mnHeight;
    uint32_t n = buffer.mnConverted;
    // Resumes at the first pixel not yet converted: with a width of 640 and n = 1280 that is row
    // 2, column 0, chroma row 1.
    uint32_t nRow = n / nWidth;
    if (nRow >= nHeight) return;
    // The buffer is about to be written: the copy of the last frame out of it
    // must be finished.
    if (n == 0) VideoRenderer::WaitForUpload(buffer);
    uint8_t* pOut = buffer.mpMapped;
    for (; nRow < nHeight; ++nRow) {
        if (limited && SecondsLeft() < kMinimumSlack) break;
        const uint8_t* pY = image.planes[VPX_PLANE_Y] + static_cast<ptrdiff_t>(nRow) * image.stride[VPX_PLANE_Y];
        const uint8_t* pU = image.planes[VPX_PLANE_U] + static_cast<ptrdiff_t>(nRow / 2) * image.stride[VPX_PLANE_U];
        const uint8_t* pV = image.planes[VPX_PLANE_V] + static_cast<ptrdiff_t>(nRow / 2) * image.stride[VPX_PLANE_V];
        for (uint32_t nCol = n % nWidth; nCol < nWidth && n < nTotal; ++nCol, ++n)
            YuvToRgb(pY[nCol], pU[nCol / 2], pV[nCol / 2], pOut + static_cast<size_t>(n) * 3);
    }
    buffer.mnConverted = n;
}

} // namespace Quorvane
