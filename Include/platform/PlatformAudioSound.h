// A sound made by PlatformAudio::CreateSound, in the manner of FMOD's Sound: a
// small copyable handle; the samples belong to the audio system until Release.
// Every call on a released sound, or after the system is closed or destroyed,
// does nothing and returns ePlatformAudioResult_InvalidHandle.
#pragma once

#include <cstdint>

#include "platform/PlatformAudioHandle.h"
#include "platform/PlatformAudioResult.h"

namespace Quorvane {

class PlatformAudio;

class PlatformAudioSound {
public:
    PlatformAudioSound() = default;

    // Frees the samples; channels playing the sound stop.
    ePlatformAudioResult Release() const;
    // Length in milliseconds of the sound at its own rate.
    ePlatformAudioResult GetLength(uint32_t* pnMilliseconds) const;
    // Length in frames at the sound's own rate.
    ePlatformAudioResult GetLengthFrames(uint32_t* pnFrames) const;
    // The sound's own rate (Hz), the frequency a new channel plays it at.
    ePlatformAudioResult GetDefaultFrequency(float* pfFrequency) const;
    ePlatformAudioResult GetChannels(int* pnChannels) const;

    bool IsNull() const { return mpAudio == nullptr || mHandle.IsNull(); }
    PlatformAudio* GetSystem() const { return mpAudio; }
    PlatformAudioHandle GetHandle() const { return mHandle; }
    bool operator==(const PlatformAudioSound&) const = default;

private:
    friend class PlatformAudio;
    PlatformAudioSound(PlatformAudio* pAudio, PlatformAudioHandle handle) : mpAudio(pAudio), mHandle(handle) {}
    // The getters above: read(clip, mixer) fills *pValue under the output lock.
    // Defined in the .cpp, its only user.
    template <typename T, typename Read>
    ePlatformAudioResult ReadClip(T* pValue, Read&& read) const;

    PlatformAudio* mpAudio = nullptr;
    PlatformAudioHandle mHandle;
};

} // namespace Quorvane
