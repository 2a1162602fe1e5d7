// Audio back end on SDL: the mixer runs in SDL's audio callback on SDL's audio
// thread, behind the device lock. When no device can be opened (no sound card,
// a CI machine) it still starts, with a silent output that moves playback on by
// the wall clock at each Update, so sounds still end on time. Owned by the sound
// system; one per process.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/PlatformAudio.h"

namespace Quorvane {

class PlatformSdlAudio : public PlatformAudio {
public:
    static constexpr int kRequestedRate = 48000;   // Hz; the device may choose another
    static constexpr int kBufferFrames = 1024;     // frames per callback (about 21 ms)

    // bUseDevice false skips the device and goes straight to the silent output.
    explicit PlatformSdlAudio(bool bUseDevice = true);
    ~PlatformSdlAudio() override;

    // True while a device plays the mix; false on the silent output.
    bool HasDevice() const { return mnDevice != 0; }
    // SDL's audio driver ("pulseaudio", "alsa", "dummy"...), or "silent".
    const std::string& GetDriverName() const { return mStrDriver; }

    // The clock (nanoseconds, any origin, never going back) that drives the silent
    // output; SDL's performance counter unless replaced (tests give their own).
    void SetSilentClock(std::function<int64_t()> clock);

protected:
    ePlatformAudioResult OpenOutput(int& nSampleRate) override;
    void StartOutput() override;
    void CloseOutput() override;
    void UpdateOutput() override;
    void LockOutput() override;
    void UnlockOutput() override;

private:
    static void Callback(void* pUser, uint8_t* pStream, int nBytes);
    void StartSilentClock();

    std::function<int64_t()> mClock;
    std::string mStrDriver = "silent";
    int64_t mnClockStart = 0;        // ns, clock value when the silent output started
    uint64_t mnFramesAdvanced = 0;   // frames moved on since then
    uint32_t mnDevice = 0;
    int mnSampleRate = 0;
    bool mbUseDevice;
    bool mbAudioSubsystem = false;
};

} // namespace Quorvane
