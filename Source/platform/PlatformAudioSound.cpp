#include "platform/PlatformAudioSound.h"

#include "platform/PlatformAudio.h"

namespace Quorvane {

ePlatformAudioResult PlatformAudioSound::Release() const {
    PlatformAudioClip released;
    const ePlatformAudioResult eResult = PlatformAudio::WithMixer(
        mpAudio, [&](PlatformAudioMixer& mixer) { return mixer.RemoveSound(mHandle, released); });
    // released frees its samples here, outside the output lock.
    return eResult;
}

ePlatformAudioResult PlatformAudioSound::GetLengthFrames(uint32_t* pnFrames) const {
    if (!pnFrames)
        return ePlatformAudioResult_InvalidParam;
    return PlatformAudio::WithMixer(mpAudio, [&](PlatformAudioMixer& mixer) {
        const PlatformAudioClip* pClip = mixer.FindSound(mHandle);
        if (!pClip)
            return ePlatformAudioResult_InvalidHandle;
        *pnFrames = static_cast<uint32_t>(static_cast<double>(pClip->GetFrameCount()) * pClip->GetSourceRate() /
                                              mixer.GetSampleRate() + 0.5);
        return ePlatformAudioResult_Ok;
    });
}

ePlatformAudioResult PlatformAudioSound::GetLength(uint32_t* pnMilliseconds) const {
    if (!pnMilliseconds)
        return ePlatformAudioResult_InvalidParam;
    return PlatformAudio::WithMixer(mpAudio, [&](PlatformAudioMixer& mixer) {
        const PlatformAudioClip* pClip = mixer.FindSound(mHandle);
        if (!pClip)
            return ePlatformAudioResult_InvalidHandle;
        *pnMilliseconds =
            static_cast<uint32_t>(static_cast<double>(pClip->GetFrameCount()) * 1000.0 / mixer.GetSampleRate());
        return ePlatformAudioResult_Ok;
    });
}

ePlatformAudioResult PlatformAudioSound::GetDefaultFrequency(float* pfFrequency) const {
    if (!pfFrequency)
        return ePlatformAudioResult_InvalidParam;
    return PlatformAudio::WithMixer(mpAudio, [&](PlatformAudioMixer& mixer) {
        const PlatformAudioClip* pClip = mixer.FindSound(mHandle);
        if (!pClip)
            return ePlatformAudioResult_InvalidHandle;
        *pfFrequency = static_cast<float>(pClip->GetSourceRate());
        return ePlatformAudioResult_Ok;
    });
}

ePlatformAudioResult PlatformAudioSound::GetChannels(int* pnChannels) const {
    if (!pnChannels)
        return ePlatformAudioResult_InvalidParam;
    return PlatformAudio::WithMixer(mpAudio, [&](PlatformAudioMixer& mixer) {
        const PlatformAudioClip* pClip = mixer.FindSound(mHandle);
        if (!pClip)
            return ePlatformAudioResult_InvalidHandle;
        *pnChannels = pClip->GetChannels();
        return ePlatformAudioResult_Ok;
    });
}

} // namespace Quorvane
