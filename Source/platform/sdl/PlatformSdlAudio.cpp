/*
 * Feeds a mixer's output to an SDL audio device, or keeps the mixer moving without sound when no
 * device is in use. With a device, SDL's audio thread pulls frames through Callback; without one,
 * UpdateOutput advances the mixer by the frames a clock says are due. OpenOutput picks the path
 * and the sample rate, StartOutput sets it going, and UpdateOutput can fall back from device to
 * silence while running. A non-zero mnDevice marks the device path throughout.
 */
#include "platform/sdl/PlatformSdlAudio.h"

#include <SDL.h>

namespace Quorvane {

namespace {

// With a 10 MHz counter at 25,000,000, the whole seconds give 2,000,000,000 ns and the remainder
// 500,000,000 ns.
int64_t PerformanceClockNs() {
    const uint64_t nCounter = SDL_GetPerformanceCounter();
    const uint64_t nFrequency = SDL_GetPerformanceFrequency();
    // Split so the multiplication by 1e9 cannot overflow.
    return static_cast<int64_t>((nCounter / nFrequency) * 1000000000ull +
                                ((nCounter % nFrequency) * 1000000000ull) / nFrequency);
}

} // namespace

PlatformSdlAudio::PlatformSdlAudio(bool bUseDevice) : mClock(&PerformanceClockNs), mbUseDevice(bUseDevice) {}

PlatformSdlAudio::~PlatformSdlAudio() { Close(); }

// An empty function restores the performance counter. A running silent output restarts its count,
// because readings from two clocks share no common origin.
void PlatformSdlAudio::SetSilentClock(std::function<int64_t()> clock) {
    mClock = clock ? std::move(clock) : std::function<int64_t()>(&PerformanceClockNs);
    if (IsInitialised() && !HasDevice())
        StartSilentClock();
}

void PlatformSdlAudio::StartSilentClock() {
    mnClockStart = mClock();
    mnFramesAdvanced = 0;
}

// Failure to get a device still returns Ok: the reason goes to SetLastError and the requested rate
// stands.
ePlatformAudioResult PlatformSdlAudio::OpenOutput(int& nSampleRate) {
    mnSampleRate = kRequestedRate;
    mStrDriver = "silent";
    if (mbUseDevice) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            SetLastError(std::string("no audio subsystem (") + SDL_GetError() + "); output is silent");
        } else {
            mbAudioSubsystem = true;
            SDL_AudioSpec want{};
            want.freq = kRequestedRate;
            want.format = AUDIO_F32SYS;
            want.channels = PlatformAudioMixer::kOutputChannels;
            want.samples = kBufferFrames;
            want.callback = &PlatformSdlAudio::Callback;
            want.userdata = this;
            SDL_AudioSpec have{};
            // SDL converts format and channel count for us; the rate is left to the
            // device so the mix is not resampled twice.
            mnDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
            if (mnDevice != 0 && (have.freq < 8000 || have.freq > 384000)) {
                SDL_CloseAudioDevice(mnDevice);
                mnDevice = 0;
                // Puts the reason where the shared failure branch below reads it with
                // SDL_GetError.
                SDL_SetError("device rate %d Hz out of range", have.freq);
            }
            if (mnDevice == 0) {
                SetLastError(std::string("no audio device (") + SDL_GetError() + "); output is silent");
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
                mbAudioSubsystem = false;
            } else {
                mnSampleRate = have.freq;
                const char* driver = SDL_GetCurrentAudioDriver();
                mStrDriver = driver ? driver : "unknown";
            }
        }
    }
    nSampleRate = mnSampleRate;
    return ePlatformAudioResult_Ok;
}

void PlatformSdlAudio::StartOutput() {
    if (mnDevice != 0)
        SDL_PauseAudioDevice(mnDevice, 0);
    else
        StartSilentClock();
}

void PlatformSdlAudio::CloseOutput() {
    if (mnDevice != 0) {
        // Waits for the audio thread to leave the callback.
        SDL_CloseAudioDevice(mnDevice);
        mnDevice = 0;
    }
    // The flag pairs one quit with the one successful init, since SDL counts subsystem users.
    if (mbAudioSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mbAudioSubsystem = false;
    }
    mStrDriver = "silent";
}

void PlatformSdlAudio::UpdateOutput() {
    if (mnDevice != 0) {
        if (SDL_GetAudioDeviceStatus(mnDevice) != SDL_AUDIO_STOPPED)
            return;
        // The device went away (unplugged): go on silently, so sounds still end.
        SetLastError("audio device lost; output is silent");
        // The subsystem stays up until CloseOutput, and mnSampleRate keeps the rate already
        // reported to the caller.
        SDL_CloseAudioDevice(mnDevice);
        mnDevice = 0;
        mStrDriver = "silent";
        StartSilentClock();
        return;
    }
    PlatformAudioMixer* pMixer = GetMixer();
    if (!pMixer)
        return;
    // At 44100 Hz, 1 ms makes 44 frames due and 10 ms makes 441; adding 44 each millisecond would
    // reach only 440. The product is 128 bits wide because at 48000 Hz it would outgrow 64 bits
    // after about four and a half days.
    const int64_t nElapsed = mClock() - mnClockStart;
    if (nElapsed <= 0)
        return;
    // Frames due since the start, so rounding never accumulates.
    const unsigned __int128 nDue =
        static_cast<unsigned __int128>(nElapsed) * static_cast<unsigned>(mnSampleRate) / 1000000000u;
    const uint64_t nDueFrames = static_cast<uint64_t>(nDue);
    if (nDueFrames > mnFramesAdvanced) {
        pMixer->Advance(static_cast<size_t>(nDueFrames - mnFramesAdvanced));
        mnFramesAdvanced = nDueFrames;
    }
}

// Holds off the audio callback; without a device there is no audio thread to exclude.
void PlatformSdlAudio::LockOutput() {
    if (mnDevice != 0)
        SDL_LockAudioDevice(mnDevice);
}

void PlatformSdlAudio::UnlockOutput() {
    if (mnDevice != 0)
        SDL_UnlockAudioDevice(mnDevice);
}

// Runs on SDL's audio thread. SDL does not clear the buffer beforehand, so silence has to be
// written when there is no mixer.
void PlatformSdlAudio::Callback(void* pUser, uint8_t* pStream, int nBytes) {
    auto* self = static_cast<PlatformSdlAudio*>(pUser);
    const size_t nFrames = static_cast<size_t>(nBytes) / (sizeof(float) * PlatformAudioMixer::kOutputChannels);
    PlatformAudioMixer* pMixer = self->GetMixer();
    if (pMixer)
        pMixer->Mix(reinterpret_cast<float*>(pStream), nFrames);
    else
        SDL_memset(pStream, 0, static_cast<size_t>(nBytes));
}

} // namespace Quorvane
