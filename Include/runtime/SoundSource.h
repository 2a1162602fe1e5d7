// The playing half of an audio source: which sound, the channel of its last start,
// its group, volume, frequency and pitch, looping, and the paused, playing and
// start-request flags. The SoundSystem serves the start request in its next Update
// and refreshes the channel every frame. The object model's AudioSource component
// is built on it (the runtime cannot see components), so everything here is also
// the component's interface. Does not own its sound (the SoundSystem's cache does)
// nor its channel (the back end's).
#pragma once

#include <string>

#include "runtime/Channel.h"
#include "runtime/eSoundType.h"

namespace Quorvane {

class Sound;
class SoundSystem;

class SoundSource {
public:
    static constexpr float kMaxVolume = 3.0f;
    static constexpr const char* kDefaultFileName = "Samsara.mp3";

    // Volume, frequency and pitch 1, music group, no loop, file name "Samsara.mp3".
    SoundSource();
    // The settings are copied (group, loop, volume, frequency, pitch, file name);
    // the copy has no sound and no channel and is neither playing, paused nor waiting.
    SoundSource(const SoundSource& other);
    SoundSource& operator=(const SoundSource&) = delete;
    // Stops the channel: a freed source is never heard again.
    ~SoundSource();

    // No sound: nothing. Paused: resumes the channel (or, with no channel left,
    // asks for a start). Otherwise asks for a start from the beginning, in the
    // sound system's next Update.
    void Play();
    // With a channel and a sound: pauses the channel.
    void Pause();
    // With a channel and a sound: stops the channel and forgets it.
    void Stop();
    // Stops the channel (the handle stays, now dead), takes the named sound from
    // the sound system (none when it cannot be loaded or there is no sound system)
    // and drops a pending start; Play starts the new sound.
    void ChangeAudio(const char* name);
    // The file name becomes the sound's name, or "" for null.
    void SetSound(Sound* pSound);
    Sound* GetSound() const { return mpSound; }

    // Linear gain, kept within [0, 3] (NaN gives 0).
    void SetVolume(float fVolume);
    float GetVolume() const { return mfVolume; }
    // A multiplier of the sound's own sample rate: 2 plays twice as fast.
    void SetFrequency(float fFrequency) { mfFrequency = fFrequency; }
    float GetFrequency() const { return mfFrequency; }
    // A further speed factor on top of the frequency.
    void SetPitch(float fPitch) { mfPitch = fPitch; }
    float GetPitch() const { return mfPitch; }
    void SetSoundType(eSoundType eType) { meType = eType; }
    eSoundType GetSoundType() const { return meType; }
    void SetLoop(bool bLoop) { mbLoop = bLoop; }
    bool IsALoop() const { return mbLoop; }
    const std::string& GetFileName() const { return mStrFileName; }
    void SetFileName(const std::string& name) { mStrFileName = name; }

    void SetChannel(const Channel& channel) { mChannel = channel; }
    const Channel& GetChannel() const { return mChannel; }

    // Asks for a start (or drops one); while the source plays a request is refused.
    void SetReady(bool bReady) { mbStartRequest = mbPlaying ? false : bReady; }
    bool IsReady() const { return mbStartRequest; }
    bool IsPaused() const { return mbPaused; }
    // As the back end last reported it, refreshed each Update of the sound system.
    bool IsPlaying() const { return mbPlaying; }

    // The sound system's per-frame work for this source (dt unused): with a channel
    // and a sound, read whether it still plays, push volume, frequency (times the
    // sound's own rate) and pitch, and ask for a restart when it has ended and loops.
    void Update(float dt);

protected:
    // Protected so the component's file reader can store values as they were read.
    Sound* mpSound = nullptr;
    Channel mChannel;
    eSoundType meType = eSoundType_BGM;
    bool mbLoop = false;
    float mfVolume = 1.0f;
    float mfFrequency = 1.0f;
    float mfPitch = 1.0f;
    std::string mStrFileName;
    bool mbPaused = false;
    bool mbPlaying = false;
    bool mbStartRequest = false;

private:
    friend class SoundSystem;
};

} // namespace Quorvane
