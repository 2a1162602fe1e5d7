/*
 * An audio back end with no device: OpenOutput reports a preset rate or failure, and the mixer
 * produces samples only when Render is called.
 */
#include "platform/FakePlatformAudio.h"

namespace Quorvane {

FakePlatformAudio::FakePlatformAudio(int nSampleRate) : mnSampleRate(nSampleRate) {}

// Closed here because virtual calls made from the base destructor no longer reach this class.
FakePlatformAudio::~FakePlatformAudio() { Close(); }

ePlatformAudioResult FakePlatformAudio::OpenOutput(int& nSampleRate) {
    if (meInitResult != ePlatformAudioResult_Ok)
        return meInitResult;
    nSampleRate = mnSampleRate;
    return ePlatformAudioResult_Ok;
}

ePlatformAudioResult FakePlatformAudio::Render(float* pOut, size_t nFrames) {
    PlatformAudioMixer* pMixer = GetMixer();
    if (!pMixer)
        return ePlatformAudioResult_Uninitialized;
    if (!pOut && nFrames > 0)
        return ePlatformAudioResult_InvalidParam;
    pMixer->Mix(pOut, nFrames);
    return ePlatformAudioResult_Ok;
}

std::vector<float> FakePlatformAudio::Render(size_t nFrames) {
    // Zero-filled, so a failed Render yields silence of the requested length.
    std::vector<float> samples(nFrames * PlatformAudioMixer::kOutputChannels, 0.0f);
    Render(samples.data(), nFrames);
    return samples;
}

} // namespace Quorvane
