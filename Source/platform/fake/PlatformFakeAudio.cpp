/*
 * An audio output without a device: nothing plays by itself, and the caller pulls mixed frames
 * through Render on its own thread.
 */
#include "platform/fake/PlatformFakeAudio.h"

namespace Quorvane {

PlatformFakeAudio::PlatformFakeAudio(int nSampleRate) : mnSampleRate(nSampleRate) {}

PlatformFakeAudio::~PlatformFakeAudio() { Close(); }

ePlatformAudioResult PlatformFakeAudio::OpenOutput(int& nSampleRate) {
    if (meInitResult != ePlatformAudioResult_Ok)
        return meInitResult;
    nSampleRate = mnSampleRate;
    return ePlatformAudioResult_Ok;
}

ePlatformAudioResult PlatformFakeAudio::Render(float* pOut, size_t nFrames) {
    PlatformAudioMixer* pMixer = GetMixer();
    if (!pMixer)
        return ePlatformAudioResult_Uninitialized;
    // A null buffer is accepted for zero frames, since an empty vector may have null data.
    if (!pOut && nFrames > 0)
        return ePlatformAudioResult_InvalidParam;
    pMixer->Mix(pOut, nFrames);
    return ePlatformAudioResult_Ok;
}

std::vector<float> PlatformFakeAudio::Render(size_t nFrames) {
    // Zeroed first, so without a mixer the caller gets silence.
    std::vector<float> samples(nFrames * PlatformAudioMixer::kOutputChannels, 0.0f);
    Render(samples.data(), nFrames);
    return samples;
}

} // namespace Quorvane
