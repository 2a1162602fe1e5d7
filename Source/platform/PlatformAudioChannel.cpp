/*
 * Forwards calls on a channel to the mixer of the system it came from. An object holds just a
 * system pointer and a handle, while the state lives in the mixer, so copies control the same
 * channel. Setters pass a lambda to PlatformAudio::WithMixer, and simple getters pass a mixer
 * method to ReadFromMixer. The result code goes back to the caller.
 */
#include "platform/PlatformAudioChannel.h"

#include "platform/PlatformAudioChannelGroup.h"
#include "platform/PlatformAudio.h"

namespace Quorvane {

// Const, as are the other setters, because the handle stays the same and only the mixer's state
// changes.
ePlatformAudioResult PlatformAudioChannel::SetVolume(float fVolume) const {
    return PlatformAudio::WithMixer(
        mpAudio, [&](PlatformAudioMixer& mixer) { return mixer.SetChannelVolume(mHandle, fVolume); });
}

ePlatformAudioResult PlatformAudioChannel::GetVolume(float* pfVolume) const {
    return PlatformAudio::ReadFromMixer(mpAudio, mHandle, pfVolume, &PlatformAudioMixer::GetChannelVolume);
}

ePlatformAudioResult PlatformAudioChannel::SetFrequency(float fFrequency) const {
    return PlatformAudio::WithMixer(
        mpAudio, [&](PlatformAudioMixer& mixer) { return mixer.SetChannelFrequency(mHandle, fFrequency); });
}

ePlatformAudioResult PlatformAudioChannel::GetFrequency(float* pfFrequency) const {
    return PlatformAudio::ReadFromMixer(mpAudio, mHandle, pfFrequency, &PlatformAudioMixer::GetChannelFrequency);
}

ePlatformAudioResult PlatformAudioChannel::SetPitch(float fPitch) const {
    return PlatformAudio::WithMixer(mpAudio,
                                    [&](PlatformAudioMixer& mixer) { return mixer.SetChannelPitch(mHandle, fPitch); });
}

ePlatformAudioResult PlatformAudioChannel::GetPitch(float* pfPitch) const {
    return PlatformAudio::ReadFromMixer(mpAudio, mHandle, pfPitch, &PlatformAudioMixer::GetChannelPitch);
}

ePlatformAudioResult PlatformAudioChannel::SetPaused(bool bPaused) const {
    return PlatformAudio::WithMixer(
        mpAudio, [&](PlatformAudioMixer& mixer) { return mixer.SetChannelPaused(mHandle, bPaused); });
}

ePlatformAudioResult PlatformAudioChannel::GetPaused(bool* pbPaused) const {
    return PlatformAudio::ReadFromMixer(mpAudio, mHandle, pbPaused, &PlatformAudioMixer::GetChannelPaused);
}

ePlatformAudioResult PlatformAudioChannel::IsPlaying(bool* pbPlaying) const {
    // Checked here because the lambda dereferences the pointer. The value is then set to false, so
    // a call that cannot reach the mixer reads as not playing.
    if (!pbPlaying)
        return ePlatformAudioResult_InvalidParam;
    *pbPlaying = false;
    return PlatformAudio::WithMixer(mpAudio,
                                    [&](PlatformAudioMixer& mixer) { return mixer.IsPlaying(mHandle, *pbPlaying); });
}

ePlatformAudioResult PlatformAudioChannel::Stop() const {
    return PlatformAudio::WithMixer(mpAudio, [&](PlatformAudioMixer& mixer) { return mixer.StopChannel(mHandle); });
}

ePlatformAudioResult PlatformAudioChannel::GetPosition(uint32_t* pnMilliseconds) const {
    if (!pnMilliseconds)
        return ePlatformAudioResult_InvalidParam;
    // The mixer reports seconds and the cast drops the fraction: 0.0609 s gives 60 ms. On an error
    // the caller's value is left untouched.
    double dSeconds = 0.0;
    const ePlatformAudioResult eResult = PlatformAudio::WithMixer(
        mpAudio, [&](PlatformAudioMixer& mixer) { return mixer.GetChannelPosition(mHandle, dSeconds); });
    // The small margin keeps an exact 60 ms from reading as 59.999...
    if (eResult == ePlatformAudioResult_Ok)
        *pnMilliseconds = static_cast<uint32_t>(dSeconds * 1000.0 + 1e-6);
    return eResult;
}

ePlatformAudioResult PlatformAudioChannel::GetChannelGroup(PlatformAudioChannelGroup* pGroup) const {
    if (!pGroup)
        return ePlatformAudioResult_InvalidParam;
    // The mixer returns a bare handle, which is paired with this channel's system to make a usable
    // group. On failure *pGroup keeps its old value.
    PlatformAudioHandle group;
    const ePlatformAudioResult eResult = PlatformAudio::WithMixer(
        mpAudio, [&](PlatformAudioMixer& mixer) { return mixer.GetChannelGroup(mHandle, group); });
    if (eResult == ePlatformAudioResult_Ok)
        *pGroup = PlatformAudioChannelGroup(mpAudio, group);
    return eResult;
}

} // namespace Quorvane
