// How many channels the software mixer mixes in real time on one core, at 48 kHz
// stereo: "channels_rt" is channel-seconds of sound mixed per second of CPU,
// so at least 256 means 256 simultaneous channels keep up. Against SDL's own
// mixing primitive, SDL_MixAudioFormat, fed ready float buffers (no rate
// conversion, no groups: the cheapest thing one could do instead).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <vector>

#include "platform/PlatformAudioMixer.h"

using Quorvane::PlatformAudioClip;
using Quorvane::PlatformAudioHandle;
using Quorvane::PlatformAudioMixer;

namespace {

constexpr int kRate = 48000;
constexpr size_t kBlock = 1024; // frames per device callback

std::vector<float> Tone(size_t nFrames, int nRate) {
    std::vector<float> samples(nFrames);
    for (size_t i = 0; i < nFrames; ++i)
        samples[i] = 0.1f * std::sin(6.2831853f * 440.0f * static_cast<float>(i) / static_cast<float>(nRate));
    return samples;
}

// nSourceRate 48000 plays one stored frame per output frame; 44100 makes every
// channel interpolate, as the game's 44.1 kHz sounds do.
void MixChannels(benchmark::State& state, int nSourceRate) {
    const int nChannels = static_cast<int>(state.range(0));
    PlatformAudioMixer mixer(kRate, PlatformAudioMixer::kMaxChannelLimit);
    const PlatformAudioHandle sound =
        mixer.AddSound(PlatformAudioClip::FromSamples(Tone(size_t(kRate) * 30, kRate), 1, nSourceRate));
    PlatformAudioHandle group = mixer.AddGroup("FX");
    std::vector<float> out(kBlock * 2);
    for (auto _ : state) {
        // Channels that ran out are started again, so the count stays the same.
        for (uint32_t n = mixer.GetPlayingCount(); n < static_cast<uint32_t>(nChannels); ++n) {
            PlatformAudioHandle channel;
            mixer.StartChannel(sound, group, false, channel);
            mixer.SetChannelVolume(channel, 0.5f);
        }
        mixer.Mix(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["channels_rt"] = benchmark::Counter(
        static_cast<double>(nChannels) * kBlock / kRate * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}

void BM_MixerSameRate(benchmark::State& state) { MixChannels(state, kRate); }
void BM_MixerResampled(benchmark::State& state) { MixChannels(state, 44100); }

void BM_SDLMixAudioFormat(benchmark::State& state) {
    const int nChannels = static_cast<int>(state.range(0));
    // Each channel's next block, already stereo float at the output rate.
    const std::vector<float> tone = Tone(kBlock * 2, kRate);
    std::vector<float> out(kBlock * 2);
    for (auto _ : state) {
        SDL_memset(out.data(), 0, out.size() * sizeof(float));
        for (int c = 0; c < nChannels; ++c)
            SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out.data()), reinterpret_cast<const Uint8*>(tone.data()),
                               AUDIO_F32SYS, static_cast<Uint32>(out.size() * sizeof(float)), SDL_MIX_MAXVOLUME / 2);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["channels_rt"] = benchmark::Counter(
        static_cast<double>(nChannels) * kBlock / kRate * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_MixerSameRate)->Arg(1)->Arg(64)->Arg(256)->Arg(512);
BENCHMARK(BM_MixerResampled)->Arg(1)->Arg(64)->Arg(256)->Arg(512);
BENCHMARK(BM_SDLMixAudioFormat)->Arg(1)->Arg(64)->Arg(256)->Arg(512);
