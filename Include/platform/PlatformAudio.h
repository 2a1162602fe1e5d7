// The audio system of the platform layer, shaped as the FMOD System the sound
// code calls: Init, an Update step, channel groups, sounds from files, PlaySound,
// the 3D listener count, Close. It owns the mixer and every sound and group; the
// back end behind it supplies the output (PlatformSdlAudio: a device or a silent
// clock; PlatformFakeAudio: rendered by hand). Created and deleted by its owner,
// the sound system; used from one thread (the mixer may run on the output's own).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/PlatformAudioChannel.h"
#include "platform/PlatformAudioChannelGroup.h"
#include "platform/PlatformAudioMixer.h"
#include "platform/PlatformAudioResult.h"
#include "platform/PlatformAudioSound.h"

namespace Quorvane {

class PlatformAudio {
public:
    static constexpr int kMaxListeners = 8;

    PlatformAudio();
    virtual ~PlatformAudio();
    PlatformAudio(const PlatformAudio&) = delete;
    PlatformAudio& operator=(const PlatformAudio&) = delete;

    // Opens the output and the mixer with room for nMaxChannels channels playing
    // at once. The flags are accepted for FMOD's sake and ignored. Back ends fall
    // back to a silent output rather than fail for want of a device.
    ePlatformAudioResult Init(int nMaxChannels, uint32_t nFlags = 0);
    // Once per frame: lets an output without a thread of its own move playback on.
    ePlatformAudioResult Update();
    // Stops everything, frees every sound and group and closes the output; every
    // handle goes dead. The object itself stays its owner's to delete, and may be
    // initialised again.
    ePlatformAudioResult Close();
    // The last step of FMOD's close-then-release order: the same as Close (and
    // harmless after it). Deleting the object is still its owner's business.
    ePlatformAudioResult Release() { return Close(); }
    bool IsInitialised() const { return mpMixer != nullptr; }

    // A new group, hanging under the master group until moved with AddGroup.
    ePlatformAudioResult CreateChannelGroup(const char* name, PlatformAudioChannelGroup* pGroup);
    // The group at the top, above every other.
    ePlatformAudioResult GetMasterChannelGroup(PlatformAudioChannelGroup* pGroup);

    // Reads a sound file whole into memory. Only WAV files decode; anything else
    // fails with Format, a missing file with FileNotFound, a damaged one with
    // FileBad, and GetLastError then names the file and the fault. The mode flags
    // are accepted for FMOD's sake and ignored: every sound is decoded whole and
    // played without 3D placement.
    ePlatformAudioResult CreateSound(const char* path, uint32_t nMode, PlatformAudioSound* pSound);
    // Starts sound from its beginning in group (the master group when group is
    // null), paused or not. On failure *pChannel is left null.
    ePlatformAudioResult PlaySound(const PlatformAudioSound& sound, const PlatformAudioChannelGroup& group,
                                   bool bPaused, PlatformAudioChannel* pChannel);

    // The number of 3D listeners (1 .. 8): stored and reported only, since no
    // channel is placed in 3D.
    ePlatformAudioResult Set3DNumListeners(int nListeners);
    ePlatformAudioResult Get3DNumListeners(int* pnListeners) const;

    // Output frames per second (Hz) of the mixer; 0 before Init.
    int GetSampleRate() const;
    // Channels that have not ended.
    uint32_t GetPlayingChannels();
    // The last failure worth a log line (file name and fault), or "".
    const std::string& GetLastError() const { return mStrLastError; }

    // False for a system that has been destroyed (handles test this first, so
    // they stay safe whatever outlives what).
    static bool IsLive(const PlatformAudio* pAudio);

protected:
    // The back end's output. OpenOutput chooses the mixer rate (Hz); StartOutput
    // runs once the mixer exists; CloseOutput must leave no thread in the mixer.
    // Derived destructors call Close, since the base one cannot reach them.
    virtual ePlatformAudioResult OpenOutput(int& nSampleRate) = 0;
    virtual void StartOutput() {}
    virtual void CloseOutput() = 0;
    virtual void UpdateOutput() {}
    // Keeps the output's thread out of the mixer between the two calls.
    virtual void LockOutput() {}
    virtual void UnlockOutput() {}

    // For the back ends: the mixer, under whatever lock they hold (null before Init).
    PlatformAudioMixer* GetMixer() { return mpMixer.get(); }
    void SetLastError(std::string text) { mStrLastError = std::move(text); }

private:
    friend class PlatformAudioSound;
    friend class PlatformAudioChannel;
    friend class PlatformAudioChannelGroup;

    // Runs fn(mixer) under the output lock when pAudio is alive and initialised;
    // InvalidHandle otherwise.
    template <typename Fn>
    static ePlatformAudioResult WithMixer(PlatformAudio* pAudio, Fn&& fn) {
        if (!IsLive(pAudio) || !pAudio->mpMixer)
            return ePlatformAudioResult_InvalidHandle;
        pAudio->LockOutput();
        const ePlatformAudioResult eResult = fn(*pAudio->mpMixer);
        pAudio->UnlockOutput();
        return eResult;
    }

    // The getters of the handle classes: a null pValue is refused (InvalidParam),
    // otherwise the mixer's getter for handle fills *pValue under the lock.
    template <typename T>
    using MixerGetter = ePlatformAudioResult (PlatformAudioMixer::*)(PlatformAudioHandle, T&) const;
    template <typename T>
    static ePlatformAudioResult ReadFromMixer(PlatformAudio* pAudio, PlatformAudioHandle handle, T* pValue,
                                              MixerGetter<T> pGet) {
        if (!pValue)
            return ePlatformAudioResult_InvalidParam;
        return WithMixer(pAudio, [&](PlatformAudioMixer& mixer) { return (mixer.*pGet)(handle, *pValue); });
    }

    std::unique_ptr<PlatformAudioMixer> mpMixer;
    std::string mStrLastError;
    int mn3DListeners = 1;
};

} // namespace Quorvane
