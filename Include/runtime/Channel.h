// One playing instance of a sound as sources and game code hold it: a copyable,
// non-owning handle on a channel of the audio back end. Null until a start gives
// it a channel; once that channel has ended or been stopped every call does
// nothing and IsPlaying is false, so holding an old Channel is always safe.
#pragma once

#include "platform/PlatformAudioChannel.h"
#include "platform/PlatformAudioResult.h"

namespace Quorvane {

class Channel {
public:
    Channel() = default;
    explicit Channel(const PlatformAudioChannel& channel) : mChannel(channel) {}

    bool IsNull() const { return mChannel.IsNull(); }
    // True until the channel ends, paused or not.
    bool IsPlaying() const {
        bool bPlaying = false;
        mChannel.IsPlaying(&bPlaying);
        return bPlaying;
    }
    bool IsPaused() const {
        bool bPaused = false;
        mChannel.GetPaused(&bPaused);
        return bPaused;
    }
    ePlatformAudioResult Stop() const { return mChannel.Stop(); }
    ePlatformAudioResult SetPaused(bool bPaused) const { return mChannel.SetPaused(bPaused); }
    // Linear gain in [0, 3].
    ePlatformAudioResult SetVolume(float fVolume) const { return mChannel.SetVolume(fVolume); }
    // Playback rate in Hz (the sound's own rate is natural speed).
    ePlatformAudioResult SetFrequency(float fFrequency) const { return mChannel.SetFrequency(fFrequency); }
    // Speed factor on top of the frequency.
    ePlatformAudioResult SetPitch(float fPitch) const { return mChannel.SetPitch(fPitch); }

    const PlatformAudioChannel& GetPlatformChannel() const { return mChannel; }
    bool operator==(const Channel&) const = default;

private:
    PlatformAudioChannel mChannel;
};

} // namespace Quorvane
