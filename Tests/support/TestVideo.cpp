/*
 * Turns a TestVideoDesc into encoded frames and then into a WebM file in memory. FillFrame paints
 * one image that is reused for every frame, EncodeTestFrames runs it through libvpx and copies out
 * the packets, and MakeTestVideoMuxer gives each packet a time and places it in a single track.
 * MakeTestVideo writes that muxer out directly; tests that want to alter the tracks or blocks take
 * the muxer instead.
 */
#include "support/TestVideo.h"

#include <vpx/vp8cx.h>
#include <vpx/vpx_encoder.h>
#include <vpx/vpx_image.h>

#include <cstring>

namespace QuorvaneTest {

FlatColour Palette(uint32_t index) {
    static const FlatColour kColours[10] = {
        {81, 90, 240},   // red
        {145, 54, 34},   // green
        {41, 240, 110},  // blue
        {235, 128, 128}, // white
        {16, 128, 128},  // black
        {210, 16, 146},  // yellow
        {170, 166, 16},  // cyan
        {106, 202, 222}, // magenta
        {126, 128, 128}, // grey
        {60, 160, 100},  // dark teal
    };
    // The colours repeat after ten, so frame 10 is red again.
    return kColours[index % 10];
}

namespace {

void FillFrame(vpx_image_t& image, const TestVideoDesc& desc, uint32_t frame) {
    const FlatColour colour = Palette(frame);
    // I420 halves the chroma planes in both directions, rounded up so that odd sizes keep their
    // last column and row: a width of 33 needs 17 chroma samples.
    const uint32_t nChromaW = (desc.mnWidth + 1) / 2;
    const uint32_t nChromaH = (desc.mnHeight + 1) / 2;
    for (uint32_t y = 0; y < desc.mnHeight; ++y) {
        // Rows are found by stride, which may be larger than the width.
        uint8_t* row = image.planes[VPX_PLANE_Y] + y * image.stride[VPX_PLANE_Y];
        // The modulo keeps gradient luma within 16 to 235. For x = 10, y = 4, frame = 2 the sum is
        // 70 + 12 + 10 = 92, giving 108.
        for (uint32_t x = 0; x < desc.mnWidth; ++x)
            row[x] = desc.mbGradient ? static_cast<uint8_t>(16 + (x * 7 + y * 3 + frame * 5) % 220) : colour.mnY;
    }
    for (uint32_t y = 0; y < nChromaH; ++y) {
        uint8_t* u = image.planes[VPX_PLANE_U] + y * image.stride[VPX_PLANE_U];
        uint8_t* v = image.planes[VPX_PLANE_V] + y * image.stride[VPX_PLANE_V];
        for (uint32_t x = 0; x < nChromaW; ++x) {
            u[x] = desc.mbGradient ? static_cast<uint8_t>(64 + (x * 2 + frame) % 128) : colour.mnU;
            v[x] = desc.mbGradient ? static_cast<uint8_t>(64 + (y * 2 + frame) % 128) : colour.mnV;
        }
    }
}

} // namespace

std::vector<EncodedFrame> EncodeTestFrames(const TestVideoDesc& desc) {
    std::vector<EncodedFrame> frames;
    vpx_codec_iface_t* pInterface = desc.mnCodec == 9 ? vpx_codec_vp9_cx() : vpx_codec_vp8_cx();
    vpx_codec_enc_cfg_t config;
    if (vpx_codec_enc_config_default(pInterface, &config, 0) != VPX_CODEC_OK) return frames;
    config.g_w = desc.mnWidth;
    config.g_h = desc.mnHeight;
    config.g_timebase.num = 1;
    // One tick lasts one frame, so the frame index can serve directly as the timestamp in the
    // encode call.
    config.g_timebase.den = static_cast<int>(desc.mnFramesPerSecond);
    config.g_threads = 1;
    config.g_lag_in_frames = 0; // one packet out for each frame in
    config.g_error_resilient = 0;
    // Zero turns frame dropping off; a dropped frame would shift every later packet away from its
    // Palette index.
    config.rc_dropframe_thresh = 0;
    config.rc_end_usage = VPX_VBR;
    config.rc_target_bitrate = 2000;
    config.rc_min_quantizer = 0;
    // Flat frames get a fine quantizer so that the decoded colours stay close to the palette;
    // gradient frames may be compressed harder.
    config.rc_max_quantizer = desc.mbGradient ? 40 : 4;
    config.kf_mode = VPX_KF_AUTO;
    config.kf_min_dist = 0;
    config.kf_max_dist = desc.mnKeyEvery;

    vpx_codec_ctx_t codec;
    if (vpx_codec_enc_init(&codec, pInterface, &config, 0) != VPX_CODEC_OK) return frames;
    vpx_codec_control(&codec, VP8E_SET_CPUUSED, 8);
    // Lossless mode is a VP9 control, so VP8 relies on the low quantizer limit above.
    if (desc.mnCodec == 9 && !desc.mbGradient) vpx_codec_control(&codec, VP9E_SET_LOSSLESS, 1u);

    vpx_image_t image;
    if (!vpx_img_alloc(&image, VPX_IMG_FMT_I420, desc.mnWidth, desc.mnHeight, 1)) {
        vpx_codec_destroy(&codec);
        return frames;
    }
    // Runs one step past the last frame: that step passes a null image, which tells the encoder to
    // flush what it still holds.
    for (uint32_t i = 0; i <= desc.mnFrames; ++i) {
        const bool bFlush = i == desc.mnFrames;
        if (!bFlush) FillFrame(image, desc, i);
        // mnKeyEvery must not be 0. With 4 and ten frames, keys are forced at 0, 4 and 8.
        const vpx_enc_frame_flags_t flags = (!bFlush && i % desc.mnKeyEvery == 0) ? VPX_EFLAG_FORCE_KF : 0;
        // An encoding error ends the loop, and the frames gathered so far are still returned.
        if (vpx_codec_encode(&codec, bFlush ? nullptr : &image, i, 1, flags, VPX_DL_REALTIME) != VPX_CODEC_OK) break;
        vpx_codec_iter_t iter = nullptr;
        while (const vpx_codec_cx_pkt_t* packet = vpx_codec_get_cx_data(&codec, &iter)) {
            if (packet->kind != VPX_CODEC_CX_FRAME_PKT) continue;
            EncodedFrame frame;
            const auto* bytes = static_cast<const uint8_t*>(packet->data.frame.buf);
            // The packet's memory belongs to the codec and is only good until its next call, so
            // the bytes are copied.
            frame.mData.assign(bytes, bytes + packet->data.frame.sz);
            // Taken from the packet rather than from the index, because in automatic mode the
            // encoder may add key frames of its own.
            frame.mbKey = (packet->data.frame.flags & VPX_FRAME_IS_KEY) != 0;
            frames.push_back(std::move(frame));
        }
    }
    vpx_img_free(&image);
    vpx_codec_destroy(&codec);
    return frames;
}

WebmMuxer MakeTestVideoMuxer(const TestVideoDesc& desc) {
    WebmMuxer muxer;
    WebmMuxer::Track track;
    track.mnNumber = 1;
    track.mnType = 1;
    track.mStrCodec = desc.mnCodec == 9 ? "V_VP9" : "V_VP8";
    track.mnWidth = desc.mnWidth;
    track.mnHeight = desc.mnHeight;
    muxer.mTracks.push_back(track);
    const std::vector<EncodedFrame> frames = EncodeTestFrames(desc);
    for (size_t i = 0; i < frames.size(); ++i) {
        WebmMuxer::Block block;
        block.mnTrack = 1;
        // Adding half the divisor rounds to the nearest millisecond: at 30 fps frame 1 is 1015 /
        // 30 = 33 and frame 2 is 2015 / 30 = 67. The rate must not be 0.
        block.mnTimeMs = static_cast<int64_t>((i * 1000 + desc.mnFramesPerSecond / 2) / desc.mnFramesPerSecond);
        block.mbKey = frames[i].mbKey;
        block.mData = frames[i].mData;
        muxer.mBlocks.push_back(std::move(block));
    }
    return muxer;
}

std::vector<uint8_t> MakeTestVideo(const TestVideoDesc& desc) { return MakeTestVideoMuxer(desc).Write(); }

} // namespace QuorvaneTest
