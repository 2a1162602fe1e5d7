// Audio back end for tests: no device and no thread. Playback moves only when
// the test renders the mix by hand, so every result is exact and repeatable.
// Init can be made to fail, to test callers that must live without sound.
// Owned by the test (or handed to the sound system in place of the SDL one).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/PlatformAudio.h"

namespace Quorvane {

class PlatformFakeAudio : public PlatformAudio {
public:
    // nSampleRate: the mixer's output rate (Hz).
    explicit PlatformFakeAudio(int nSampleRate = 48000);
    ~PlatformFakeAudio() override;

    // Mixes nFrames stereo frames into pOut (2 x nFrames floats, interleaved left,
    // right), as a device would pull them. Uninitialized before Init.
    ePlatformAudioResult Render(float* pOut, size_t nFrames);
    std::vector<float> Render(size_t nFrames);

    // The result the next Init gives (Ok by default); any other code makes Init
    // fail with it.
    void SetInitResult(ePlatformAudioResult eResult) { meInitResult = eResult; }
    uint32_t GetUpdateCount() const { return mnUpdates; }

protected:
    ePlatformAudioResult OpenOutput(int& nSampleRate) override;
    void CloseOutput() override {}
    void UpdateOutput() override { ++mnUpdates; }

private:
    int mnSampleRate;
    uint32_t mnUpdates = 0;
    ePlatformAudioResult meInitResult = ePlatformAudioResult_Ok;
};

} // namespace Quorvane
