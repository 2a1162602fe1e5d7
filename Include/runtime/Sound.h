// A sound loaded by the sound system: the back end's decoded sound and the file
// name it is cached under. The SoundSystem owns every Sound and frees them all in
// its Shutdown; sources only point at them.
#pragma once

#include <string>
#include <utility>

#include "platform/PlatformAudioSound.h"

namespace Quorvane {

class Sound {
public:
    // fDefaultFrequency: the file's own sample rate (Hz), the natural playback speed.
    Sound(const PlatformAudioSound& sound, std::string name, float fDefaultFrequency)
        : mSound(sound), mStrName(std::move(name)), mfDefaultFrequency(fDefaultFrequency) {}
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    const PlatformAudioSound& GetPlatformSound() const { return mSound; }
    // The cache key: the file name without folders.
    const std::string& GetName() const { return mStrName; }
    // Hz; a source's frequency multiplies this.
    float GetDefaultFrequency() const { return mfDefaultFrequency; }

private:
    PlatformAudioSound mSound;
    std::string mStrName;
    float mfDefaultFrequency;
};

} // namespace Quorvane
