// Video benchmarks at 640x360 and 1920x1080 (VP9, frames with gradients):
// the engine's work per frame (libvpx decode plus the CPU YUV to RGB conversion
// of VideoSystem::ConvertFrame) against a plain libvpx decode of the same stream,
// which is what a command-line decoder does; and the conversion alone, whose
// share of the engine's frame the two give. Read "s_per_frame" (seconds per
// frame) and divide within one run: the machines are shared and noisy.
#include <benchmark/benchmark.h>
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

#include <cstdint>
#include <map>
#include <vector>

#include "graphics/VideoRenderer.h"
#include "graphics/VideoSystem.h"
#include "support/TestVideo.h"

namespace {

struct Stream {
    uint32_t mnWidth = 0, mnHeight = 0;
    std::vector<QuorvaneTest::EncodedFrame> mFrames;
};

// Encoded once per size; a 1080p stream takes a moment to make.
const Stream& StreamOf(uint32_t width, uint32_t height) {
    static std::map<uint64_t, Stream> sStreams;
    Stream& stream = sStreams[(static_cast<uint64_t>(width) << 32) | height];
    if (stream.mFrames.empty()) {
        QuorvaneTest::TestVideoDesc desc;
        desc.mnCodec = 9;
        desc.mnWidth = width;
        desc.mnHeight = height;
        desc.mnFrames = height > 400 ? 8 : 30;
        desc.mnKeyEvery = 30;
        desc.mbGradient = true;
        stream.mnWidth = width;
        stream.mnHeight = height;
        stream.mFrames = QuorvaneTest::EncodeTestFrames(desc);
    }
    return stream;
}

class Decoder {
public:
    Decoder() {
        vpx_codec_dec_cfg_t config{};
        mbLive = vpx_codec_dec_init(&mCodec, vpx_codec_vp9_dx(), &config, 0) == VPX_CODEC_OK;
    }
    ~Decoder() {
        if (mbLive) vpx_codec_destroy(&mCodec);
    }
    bool IsLive() const { return mbLive; }
    // The image of the frame, null when it gave none.
    const vpx_image_t* Decode(const QuorvaneTest::EncodedFrame& frame) {
        if (vpx_codec_decode(&mCodec, frame.mData.data(), static_cast<unsigned>(frame.mData.size()), nullptr, 0) !=
            VPX_CODEC_OK)
            return nullptr;
        vpx_codec_iter_t iter = nullptr;
        return vpx_codec_get_frame(&mCodec, &iter);
    }

private:
    vpx_codec_ctx_t mCodec{};
    bool mbLive = false;
};

void ReportPerFrame(benchmark::State& state, size_t frames) {
    state.counters["s_per_frame"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}

Quorvane::VideoRenderer::RgbBuffer MakeBuffer(const Stream& stream, std::vector<uint8_t>& pixels) {
    Quorvane::VideoRenderer::RgbBuffer buffer;
    buffer.mnWidth = stream.mnWidth;
    buffer.mnHeight = stream.mnHeight;
    pixels.assign(static_cast<size_t>(stream.mnWidth) * stream.mnHeight * 3, 0);
    buffer.mpMapped = pixels.data();
    return buffer;
}

// Baseline: what a command-line decoder does with each frame.
void BM_PlainLibvpxDecode(benchmark::State& state) {
    const Stream& stream = StreamOf(static_cast<uint32_t>(state.range(0)), static_cast<uint32_t>(state.range(1)));
    for (auto _ : state) {
        Decoder decoder;
        if (!decoder.IsLive()) state.SkipWithError("no VP9 decoder");
        for (const QuorvaneTest::EncodedFrame& frame : stream.mFrames) benchmark::DoNotOptimize(decoder.Decode(frame));
    }
    ReportPerFrame(state, stream.mFrames.size());
}

// The engine's frame: the same decode, then the conversion into the RGB buffer.
void BM_DecodeAndConvert(benchmark::State& state) {
    const Stream& stream = StreamOf(static_cast<uint32_t>(state.range(0)), static_cast<uint32_t>(state.range(1)));
    Quorvane::VideoSystem system;
    std::vector<uint8_t> pixels;
    Quorvane::VideoRenderer::RgbBuffer buffer = MakeBuffer(stream, pixels);
    for (auto _ : state) {
        Decoder decoder;
        for (const QuorvaneTest::EncodedFrame& frame : stream.mFrames) {
            const vpx_image_t* pImage = decoder.Decode(frame);
            if (!pImage) continue;
            buffer.mnConverted = 0;
            system.ConvertFrame(buffer, *pImage, false);
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    ReportPerFrame(state, stream.mFrames.size());
}

// The conversion alone, of one decoded frame.
void BM_ConvertOnly(benchmark::State& state) {
    const Stream& stream = StreamOf(static_cast<uint32_t>(state.range(0)), static_cast<uint32_t>(state.range(1)));
    Quorvane::VideoSystem system;
    std::vector<uint8_t> pixels;
    Quorvane::VideoRenderer::RgbBuffer buffer = MakeBuffer(stream, pixels);
    Decoder decoder;
    const vpx_image_t* pImage = decoder.Decode(stream.mFrames.front());
    if (!pImage) {
        state.SkipWithError("the first frame does not decode");
        return;
    }
    for (auto _ : state) {
        buffer.mnConverted = 0;
        system.ConvertFrame(buffer, *pImage, false);
        benchmark::DoNotOptimize(pixels.data());
    }
    ReportPerFrame(state, 1);
}

BENCHMARK(BM_PlainLibvpxDecode)->Args({640, 360})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAndConvert)->Args({640, 360})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertOnly)->Args({640, 360})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

} // namespace
