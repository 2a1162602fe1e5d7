// Builds the bytes of small WAV files for tests and benchmarks: PCM or float
// samples in a RIFF/WAVE image, optionally with chunks of one's own, so readers
// can be fed good files and exactly-damaged ones alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace QuorvaneTest {

class WavFile {
public:
    // 16-bit PCM, samples interleaved by channel.
    static std::string Pcm16(int nRate, int nChannels, const std::vector<int16_t>& samples);
    // 32-bit IEEE float, samples interleaved by channel.
    static std::string Float32(int nRate, int nChannels, const std::vector<float>& samples);
    // nFrames frames of one constant 16-bit value in every channel.
    static std::string Constant16(int nRate, int nChannels, size_t nFrames, int16_t nValue);

    // A RIFF/WAVE image from a format tag and raw data, with the "fmt " chunk first
    // and the "data" chunk last. nDeclaredDataSize overrides the data chunk's size
    // field when not -1 (for files whose header lies).
    static std::string Build(uint16_t nFormatTag, int nRate, int nChannels, int nBitsPerSample,
                             const std::string& data, int64_t nDeclaredDataSize = -1);
    // One chunk: four-character id, little-endian size, contents, pad byte.
    static std::string Chunk(const char* id, const std::string& contents);
};

} // namespace QuorvaneTest
