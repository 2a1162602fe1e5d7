// Fuzz target of the WAV loader of the platform audio back end: the input is a
// sound file. It is decoded by PlatformAudioClip::DecodeWav at two mixer rates
// (one that resamples the usual 44100 Hz files and one that does not), then
// loaded through PlatformAudio::CreateSound on the fake back end, played and
// mixed for a few frames. A decoded clip has one or two channels and samples
// within full scale; a failure leaves it empty with a reason; the mix stays
// finite and within full scale.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/fake/PlatformFakeAudio.h"
#include "platform/PlatformAudioChannel.h"
#include "platform/PlatformAudioChannelGroup.h"
#include "platform/PlatformAudioClip.h"
#include "platform/PlatformAudioSound.h"

using Quorvane::PlatformFakeAudio;
using Quorvane::PlatformAudioClip;
using Quorvane::ePlatformAudioResult;

namespace {

void Decode(const uint8_t* data, size_t size, int nRate) {
    PlatformAudioClip clip;
    std::string error;
    const ePlatformAudioResult eResult = PlatformAudioClip::DecodeWav(data, size, nRate, clip, error);
    if (eResult != Quorvane::ePlatformAudioResult_Ok) {
        QUORVANE_FUZZ_CHECK(!error.empty());
        QUORVANE_FUZZ_CHECK(clip.GetFrameCount() == 0);
        return;
    }
    QUORVANE_FUZZ_CHECK(clip.GetChannels() >= 1 && clip.GetChannels() <= 2);
    // Rates outside 1 kHz .. 768 kHz are refused: no sound has them, and a
    // tiny file at a few hertz would expand to hundreds of megabytes.
    QUORVANE_FUZZ_CHECK(clip.GetSourceRate() >= 1000 && clip.GetSourceRate() <= 768000);
    // Nothing may come out of more bytes than went in, beyond what the rate change
    // and the 4-to-1 ADPCM expansion allow.
    const double fMaxFrames = 8.0 * static_cast<double>(size) * nRate / clip.GetSourceRate() + 64.0;
    QUORVANE_FUZZ_CHECK(static_cast<double>(clip.GetFrameCount()) <= fMaxFrames);
    const size_t nSamples = clip.GetFrameCount() * static_cast<size_t>(clip.GetChannels());
    for (size_t i = 0; i < nSamples; ++i)
        QUORVANE_FUZZ_CHECK(std::isfinite(clip.GetSamples()[i]) && std::fabs(clip.GetSamples()[i]) <= 1.0f);
}

void LoadAndPlay(const uint8_t* data, size_t size) {
    static PlatformFakeAudio* spAudio = [] {
        auto* pAudio = new PlatformFakeAudio(48000);
        QUORVANE_FUZZ_CHECK(pAudio->Init(8) == Quorvane::ePlatformAudioResult_Ok);
        return pAudio;
    }();
    const std::string path = QuorvaneFuzz::WriteInput("Sound.wav", data, size);
    Quorvane::PlatformAudioSound sound;
    const ePlatformAudioResult eResult = spAudio->CreateSound(path.c_str(), 0, &sound);
    if (eResult != Quorvane::ePlatformAudioResult_Ok) {
        QUORVANE_FUZZ_CHECK(sound.IsNull());
        QUORVANE_FUZZ_CHECK(spAudio->GetLastError().find(path) != std::string::npos);
        return;
    }
    QUORVANE_FUZZ_CHECK(!sound.IsNull());
    Quorvane::PlatformAudioChannel channel;
    QUORVANE_FUZZ_CHECK(spAudio->PlaySound(sound, Quorvane::PlatformAudioChannelGroup(), false, &channel) ==
                        Quorvane::ePlatformAudioResult_Ok);
    uint32_t nFrames = 0;
    QUORVANE_FUZZ_CHECK(sound.GetLengthFrames(&nFrames) == Quorvane::ePlatformAudioResult_Ok);
    const std::vector<float> mix = spAudio->Render(256);
    QUORVANE_FUZZ_CHECK(mix.size() == 512);
    for (float fSample : mix) QUORVANE_FUZZ_CHECK(std::isfinite(fSample) && std::fabs(fSample) <= 1.0f);
    QUORVANE_FUZZ_CHECK(sound.Release() == Quorvane::ePlatformAudioResult_Ok);
    QUORVANE_FUZZ_CHECK(spAudio->GetPlayingChannels() == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuorvaneFuzz::SilenceLogger();
    Decode(data, size, 48000);
    Decode(data, size, 44100);
    LoadAndPlay(data, size);
    return 0;
}
