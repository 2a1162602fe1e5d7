// One playing instance of a sound, in the manner of FMOD's Channel: a copyable
// handle returned by PlatformAudio::PlaySound. When the sound has played to its
// end, is stopped, or its sound or system goes away, the handle is dead: every
// call then does nothing and returns ePlatformAudioResult_InvalidHandle, and
// IsPlaying gives false. Getters leave their output untouched on failure. Like a
// pointer, a const handle still controls its channel.
#pragma once

#include "platform/PlatformAudioHandle.h"
#include "platform/PlatformAudioResult.h"

namespace Quorvane {

class PlatformAudio;
class PlatformAudioChannelGroup;

class PlatformAudioChannel {
public:
    PlatformAudioChannel() = default;

    // Linear gain, kept in [0, 3]; NaN is refused.
    ePlatformAudioResult SetVolume(float fVolume) const;
    ePlatformAudioResult GetVolume(float* pfVolume) const;
    // Playback rate in Hz (the sound's own rate is natural speed; higher plays
    // faster and higher). Must be finite and above 0.
    ePlatformAudioResult SetFrequency(float fFrequency) const;
    ePlatformAudioResult GetFrequency(float* pfFrequency) const;
    // Speed factor on top of the frequency: 2 an octave up, 0.5 an octave down.
    ePlatformAudioResult SetPitch(float fPitch) const;
    ePlatformAudioResult GetPitch(float* pfPitch) const;
    ePlatformAudioResult SetPaused(bool bPaused) const;
    ePlatformAudioResult GetPaused(bool* pbPaused) const;
    // True until the channel ends, paused or not. Always writes *pbPlaying.
    ePlatformAudioResult IsPlaying(bool* pbPlaying) const;
    ePlatformAudioResult Stop() const;
    // Position in milliseconds of the sound's own timeline.
    ePlatformAudioResult GetPosition(uint32_t* pnMilliseconds) const;
    ePlatformAudioResult GetChannelGroup(PlatformAudioChannelGroup* pGroup) const;

    bool IsNull() const { return mpAudio == nullptr || mHandle.IsNull(); }
    PlatformAudio* GetSystem() const { return mpAudio; }
    PlatformAudioHandle GetHandle() const { return mHandle; }
    bool operator==(const PlatformAudioChannel&) const = default;

private:
    friend class PlatformAudio;
    PlatformAudioChannel(PlatformAudio* pAudio, PlatformAudioHandle handle) : mpAudio(pAudio), mHandle(handle) {}

    PlatformAudio* mpAudio = nullptr;
    PlatformAudioHandle mHandle;
};

} // namespace Quorvane
