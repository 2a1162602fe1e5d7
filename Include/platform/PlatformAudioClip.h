// A sound decoded whole into memory: 32-bit float samples at the mixer's rate,
// one or two channels interleaved, plus the rate of the file it came from (its
// natural playback frequency). Made by the WAV reader; owned by the mixer's sound slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/PlatformAudioResult.h"

namespace Quorvane {

class PlatformAudioClip {
public:
    // Largest decoded size accepted (bytes of float samples): a guard against
    // files whose header promises absurd amounts of audio.
    static constexpr size_t kMaxDecodedBytes = size_t(512) << 20;

    PlatformAudioClip() = default;

    // Decodes the WAV file image in data (PCM 8/16/32-bit, float, IMA/MS ADPCM,
    // as SDL reads them) and converts it to float at nTargetRate (Hz), keeping mono
    // as mono and mixing anything wider down to stereo. On failure clip is left
    // empty and error says what was wrong.
    static ePlatformAudioResult DecodeWav(const uint8_t* data, size_t nSize, int nTargetRate,
                                          PlatformAudioClip& clip, std::string& error);

    // Walks the RIFF chunks without trusting them: Ok when the file is RIFF/WAVE
    // and every chunk, "fmt " and "data" among them, lies inside the file.
    static ePlatformAudioResult CheckWavChunks(const uint8_t* data, size_t nSize, std::string& error);

    // A clip from samples already at the mixer's rate (generated sounds, tests).
    static PlatformAudioClip FromSamples(std::vector<float> samples, int nChannels, int nSourceRate);

    const float* GetSamples() const { return maSamples.data(); }
    size_t GetFrameCount() const { return mnFrames; }
    int GetChannels() const { return mnChannels; }
    // The file's own sample rate (Hz): playing at this frequency is natural speed.
    int GetSourceRate() const { return mnSourceRate; }
    void clear();

private:
    std::vector<float> maSamples;
    size_t mnFrames = 0;
    int mnChannels = 0;
    int mnSourceRate = 0;
};

} // namespace Quorvane
