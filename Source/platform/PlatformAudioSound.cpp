/*
 * Answers queries about one loaded sound and releases it, going through PlatformAudio::WithMixer
 * to reach the mixer that owns the clip. The object itself brings only a handle and mpAudio, so
 * after a release through one copy, the mixer no longer finds the sound for the others. The length
 * queries convert from stored frames, which run at the mixer's rate.
 */
#include "platform/PlatformAudioSound.h"

#include "platform/PlatformAudio.h"

namespace Quorvane {

// A null output is refused, a dead handle or system gives InvalidHandle, and
// read(clip, mixer) fills *pValue under the output lock.
template <typename T, typename Read>
ePlatformAudioResult PlatformAudioSound::ReadClip(T* pValue, Read&& read) const {
    if (!pValue)
        return ePlatformAudioResult_InvalidParam;
    return PlatformAudio::WithMixer(mpAudio, [&](PlatformAudioMixer& mixer) {
        const PlatformAudioClip* pClip = mixer.FindSound(mHandle);
        if (!pClip)
            return ePlatformAudioResult_InvalidHandle;
        *pValue = read(*pClip, mixer);
        return ePlatformAudioResult_Ok;
    });
}

// RemoveSound also ends each channel still playing this sound before it moves the clip out.
ePlatformAudioResult PlatformAudioSound::Release() const {
    PlatformAudioClip released;
    const ePlatformAudioResult eResult = PlatformAudio::WithMixer(
        mpAudio, [&](PlatformAudioMixer& mixer) { return mixer.RemoveSound(mHandle, released); });
    // released frees its samples here, outside the output lock.
    return eResult;
}

ePlatformAudioResult PlatformAudioSound::GetLengthFrames(uint32_t* pnFrames) const {
    return ReadClip(pnFrames, [](const PlatformAudioClip& clip, const PlatformAudioMixer& mixer) {
        // Converts back to frames at the source rate, rounded to nearest: 24000 stored frames at a
        // 48000 Hz mixer, from a 44100 Hz source, give 22050.
        return static_cast<uint32_t>(static_cast<double>(clip.GetFrameCount()) * clip.GetSourceRate() /
                                         mixer.GetSampleRate() + 0.5);
    });
}

ePlatformAudioResult PlatformAudioSound::GetLength(uint32_t* pnMilliseconds) const {
    return ReadClip(pnMilliseconds, [](const PlatformAudioClip& clip, const PlatformAudioMixer& mixer) {
        // The cast drops the fraction: 1000 frames at 48000 Hz are 20.83 ms and give 20.
        return static_cast<uint32_t>(static_cast<double>(clip.GetFrameCount()) * 1000.0 / mixer.GetSampleRate());
    });
}

ePlatformAudioResult PlatformAudioSound::GetDefaultFrequency(float* pfFrequency) const {
    return ReadClip(pfFrequency, [](const PlatformAudioClip& clip, const PlatformAudioMixer&) {
        return static_cast<float>(clip.GetSourceRate());
    });
}

ePlatformAudioResult PlatformAudioSound::GetChannels(int* pnChannels) const {
    return ReadClip(pnChannels,
                    [](const PlatformAudioClip& clip, const PlatformAudioMixer&) { return clip.GetChannels(); });
}

} // namespace Quorvane
