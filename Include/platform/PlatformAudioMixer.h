// The software mixer behind the audio back ends: sound slots, a tree of channel
// groups and a fixed set of channels, mixed into interleaved stereo float.
// Not locked itself: PlatformAudio owns it and takes the output's lock around
// every call, so the device thread and the engine thread never meet inside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/PlatformAudioClip.h"
#include "platform/PlatformAudioHandle.h"
#include "platform/PlatformAudioResult.h"

namespace Quorvane {

class PlatformAudioMixer {
public:
    static constexpr int kOutputChannels = 2; // interleaved left, right
    static constexpr float kMaxVolume = 3.0f; // channel and group volumes are kept in [0, 3]
    static constexpr uint32_t kMaxChannelLimit = 4096;
    // The output limiter: no mixed sample leaves above this level. A frame that
    // would go over lowers the gain at once; the gain then climbs back to 1 with
    // this time constant, so a burst of effects over music ducks the whole mix for
    // a moment instead of clipping it.
    static constexpr float kLimiterCeiling = 0.89f;    // about -1 dB below full scale
    static constexpr float kLimiterReleaseSeconds = 0.25f;

    // nSampleRate: output frames per second (Hz). nMaxChannels: how many channels
    // can play at once (1 .. kMaxChannelLimit).
    PlatformAudioMixer(int nSampleRate, uint32_t nMaxChannels);

    int GetSampleRate() const { return mnSampleRate; }
    uint32_t GetMaxChannels() const { return static_cast<uint32_t>(maChannels.size()); }

    // A fresh generation number, unique in the process and never 0.
    static uint32_t NextGeneration();

    // Sounds. RemoveSound stops every channel playing the sound and moves its
    // samples into released, so the caller can free them outside the lock.
    PlatformAudioHandle AddSound(PlatformAudioClip&& clip);
    ePlatformAudioResult RemoveSound(PlatformAudioHandle sound, PlatformAudioClip& released);
    const PlatformAudioClip* FindSound(PlatformAudioHandle sound) const;

    // Groups. A new group hangs under the master group; the gain of a group is its
    // volume times the gains of all groups above it.
    PlatformAudioHandle GetMasterGroup() const { return mMasterGroup; }
    PlatformAudioHandle AddGroup(const std::string& name);
    // Moves child under parent; refused when that would make a loop, or for the master.
    ePlatformAudioResult SetGroupParent(PlatformAudioHandle child, PlatformAudioHandle parent);
    ePlatformAudioResult GetGroupParent(PlatformAudioHandle group, PlatformAudioHandle& parent) const;
    ePlatformAudioResult SetGroupVolume(PlatformAudioHandle group, float fVolume);
    ePlatformAudioResult GetGroupVolume(PlatformAudioHandle group, float& fVolume) const;
    ePlatformAudioResult GetGroupName(PlatformAudioHandle group, std::string& name) const;
    // The product of the volumes from the group up to the master.
    ePlatformAudioResult GetGroupGain(PlatformAudioHandle group, float& fGain) const;

    // Channels. A channel starts at the beginning of its sound, at the sound's own
    // rate, volume 1 and pitch 1, and ends (its handle going dead) when the sound's
    // last frame has been played or when it is stopped.
    ePlatformAudioResult StartChannel(PlatformAudioHandle sound, PlatformAudioHandle group, bool bPaused,
                                      PlatformAudioHandle& channel);
    ePlatformAudioResult StopChannel(PlatformAudioHandle channel);
    // True for a channel that has not ended, paused or not; false with
    // InvalidHandle for one that has.
    ePlatformAudioResult IsPlaying(PlatformAudioHandle channel, bool& bPlaying) const;
    ePlatformAudioResult SetChannelVolume(PlatformAudioHandle channel, float fVolume);
    ePlatformAudioResult GetChannelVolume(PlatformAudioHandle channel, float& fVolume) const;
    // Playback rate in Hz: the sound's own rate plays it at natural speed, twice
    // that plays it twice as fast (and an octave up). Must be finite and above 0.
    ePlatformAudioResult SetChannelFrequency(PlatformAudioHandle channel, float fFrequency);
    ePlatformAudioResult GetChannelFrequency(PlatformAudioHandle channel, float& fFrequency) const;
    // A further speed factor on top of the frequency (2 = an octave up, twice as
    // fast; 0 holds the sound where it is). Must be finite and not negative.
    ePlatformAudioResult SetChannelPitch(PlatformAudioHandle channel, float fPitch);
    ePlatformAudioResult GetChannelPitch(PlatformAudioHandle channel, float& fPitch) const;
    ePlatformAudioResult SetChannelPaused(PlatformAudioHandle channel, bool bPaused);
    ePlatformAudioResult GetChannelPaused(PlatformAudioHandle channel, bool& bPaused) const;
    // Position in seconds of the sound's own timeline (0 at its start).
    ePlatformAudioResult GetChannelPosition(PlatformAudioHandle channel, double& dSeconds) const;
    ePlatformAudioResult GetChannelGroup(PlatformAudioHandle channel, PlatformAudioHandle& group) const;
    uint32_t GetPlayingCount() const;

    // Mixes nFrames frames into pOut (nFrames x 2 floats, overwritten), moving
    // every unpaused channel on and ending those that run out. Output passes the
    // limiter and stays within [-kLimiterCeiling, kLimiterCeiling]; a mix that
    // stays under the ceiling passes unchanged.
    void Mix(float* pOut, size_t nFrames);
    // Moves the channels on as Mix would, producing nothing (silent output).
    void Advance(size_t nFrames);

private:
    struct SoundSlot {
        PlatformAudioClip mClip;
        uint32_t mnGeneration = 0;
        bool mbUsed = false;
    };
    struct GroupSlot {
        std::string mStrName;
        float mfVolume = 1.0f;
        uint32_t mnParent = 0; // slot of the parent; the master is its own parent
        uint32_t mnGeneration = 0;
        bool mbUsed = false;
    };
    struct ChannelSlot {
        double mdPosition = 0.0; // frames into the decoded (mixer-rate) samples
        float mfVolume = 1.0f;
        float mfFrequency = 0.0f; // Hz
        float mfPitch = 1.0f;
        uint32_t mnSound = 0;
        uint32_t mnGroup = 0;
        uint32_t mnGeneration = 0;
        bool mbPaused = false;
        bool mbUsed = false;
    };

    SoundSlot* Sound(PlatformAudioHandle h);
    const SoundSlot* Sound(PlatformAudioHandle h) const;
    GroupSlot* Group(PlatformAudioHandle h);
    const GroupSlot* Group(PlatformAudioHandle h) const;
    ChannelSlot* Channel(PlatformAudioHandle h);
    const ChannelSlot* Channel(PlatformAudioHandle h) const;
    double Step(const ChannelSlot& channel) const;
    // Brings the mixed frames under the ceiling (see kLimiterCeiling).
    void Limit(float* pOut, size_t nFrames);
    // The product of the volumes from group slot nSlot up to the master.
    float GainFrom(uint32_t nSlot) const;
    void ComputeGroupGains();
    // Moves an unheard channel on by nFrames, ending it when it runs out.
    void AdvanceChannel(ChannelSlot& channel, size_t nFrames);
    void MixChannel(ChannelSlot& channel, float* pOut, size_t nFrames);

    std::vector<SoundSlot> maSounds;
    std::vector<GroupSlot> maGroups;
    std::vector<float> maGroupGains; // per group slot, refreshed by each Mix
    std::vector<ChannelSlot> maChannels;
    PlatformAudioHandle mMasterGroup;
    uint32_t mnNextChannel = 0; // where the search for a free channel starts
    int mnSampleRate = 0;
    float mfLimiterCut = 0.0f;  // how far the limiter's gain is below 1 now, in [0, 1)
    float mfLimiterHold = 0.0f; // share of that cut kept from one frame to the next
};

} // namespace Quorvane
