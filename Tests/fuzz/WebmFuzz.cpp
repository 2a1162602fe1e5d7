// Fuzz target of the WebM reader: the input is a video file. It is opened as the
// renderer opens it, its frame rate measured and every frame read; the first
// frames are decoded with libvpx and converted to RGB as the video system does.
// An input either fails to open (leaving the input empty and the file rewound)
// or yields a VP8/VP9 stream with a usable rate and frames that all lie inside
// the file; reading past the end keeps returning the end.
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "graphics/VideoRenderer.h"
#include "graphics/VideoSystem.h"
#include "graphics/WebmReader.h"

using Quorvane::VideoStreamInfo;
using Quorvane::WebmInput;
using Quorvane::WebmReader;

namespace {

constexpr int kDecodedFrames = 16;

void DecodeAndConvert(const std::vector<std::vector<uint8_t>>& frames, uint32_t fourcc) {
    static Quorvane::VideoSystem* spSystem = new Quorvane::VideoSystem();
    vpx_codec_ctx_t codec;
    vpx_codec_dec_cfg_t config{};
    vpx_codec_iface_t* pInterface = fourcc == WebmReader::kFourccVp9 ? vpx_codec_vp9_dx() : vpx_codec_vp8_dx();
    QUORVANE_FUZZ_CHECK(vpx_codec_dec_init(&codec, pInterface, &config, 0) == VPX_CODEC_OK);
    Quorvane::VideoRenderer::RgbBuffer buffer;
    for (const std::vector<uint8_t>& frame : frames) {
        // As the renderer does: no key frame larger than it would show.
        if (!Quorvane::VideoRenderer::FrameSizeIsAllowed(pInterface, frame.data(), frame.size())) continue;
        if (vpx_codec_decode(&codec, frame.data(), static_cast<unsigned>(frame.size()), nullptr, 0) != VPX_CODEC_OK)
            continue;
        vpx_codec_iter_t iter = nullptr;
        while (const vpx_image_t* pImage = vpx_codec_get_frame(&codec, &iter)) {
            if (pImage->fmt != VPX_IMG_FMT_I420 || pImage->d_w > 256 || pImage->d_h > 256) continue;
            buffer.mCpuPixels.assign(static_cast<size_t>(pImage->d_w) * pImage->d_h * 3, 0);
            buffer.mnWidth = pImage->d_w;
            buffer.mnHeight = pImage->d_h;
            buffer.mnConverted = 0;
            buffer.mpMapped = buffer.mCpuPixels.data();
            spSystem->ConvertFrame(buffer, *pImage, false);
            QUORVANE_FUZZ_CHECK(buffer.IsComplete());
        }
    }
    vpx_codec_destroy(&codec);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuorvaneFuzz::SilenceLogger();
    std::FILE* pFile = std::tmpfile();
    QUORVANE_FUZZ_CHECK(pFile != nullptr);
    if (size) QUORVANE_FUZZ_CHECK(std::fwrite(data, 1, size, pFile) == size);
    std::rewind(pFile);

    WebmInput input;
    VideoStreamInfo info;
    info.mpFile = pFile;
    if (!WebmReader::OpenWebmFile(input, info)) {
        QUORVANE_FUZZ_CHECK(!input.mpReader && !input.mpSegment && !input.mpFrameBuffer);
        QUORVANE_FUZZ_CHECK(std::ftell(pFile) == 0);
        std::fclose(pFile);
        return 0;
    }
    QUORVANE_FUZZ_CHECK(info.mnFourcc == WebmReader::kFourccVp8 || info.mnFourcc == WebmReader::kFourccVp9);
    QUORVANE_FUZZ_CHECK(WebmReader::GuessWebmFrameRate(input, info) == 0);
    QUORVANE_FUZZ_CHECK(input.mpFrameBuffer == nullptr);
    QUORVANE_FUZZ_CHECK(info.mnFrameRateNumerator > 0 && info.mnFrameRateDenominator > 0);
    QUORVANE_FUZZ_CHECK(static_cast<int64_t>(info.mnFrameRateNumerator) <=
                        static_cast<int64_t>(WebmReader::kMaxFramesPerSecond) * info.mnFrameRateDenominator);

    std::vector<std::vector<uint8_t>> frames;
    uint8_t* pBuffer = nullptr;
    size_t nSize = 0;
    size_t nTotal = 0;
    int nResult = 0;
    while ((nResult = WebmReader::ReadWebmFrame(input, &pBuffer, &nSize)) == 0) {
        // Frames are never empty and never claim more than the file holds.
        QUORVANE_FUZZ_CHECK(nSize > 0 && nSize <= size);
        nTotal += nSize;
        QUORVANE_FUZZ_CHECK(nTotal <= size);
        if (frames.size() < kDecodedFrames) frames.emplace_back(pBuffer, pBuffer + nSize);
    }
    QUORVANE_FUZZ_CHECK(nResult == 1);
    QUORVANE_FUZZ_CHECK(WebmReader::ReadWebmFrame(input, &pBuffer, &nSize) == 1);
    WebmReader::FreeWebmInput(input);
    std::fclose(pFile);
    DecodeAndConvert(frames, info.mnFourcc);
    return 0;
}
