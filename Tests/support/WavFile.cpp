/*
 * Assembles WAV images in memory as byte strings. Pcm16 and Float32 turn samples into raw data and
 * pass it to Build, which wraps it in chunks made by Chunk; Constant16 goes through Pcm16. Number
 * fields go through PutLE, which fixes their width and byte order whatever the host.
 */
#include "support/WavFile.h"

#include <cstring>

namespace QuorvaneTest {

namespace {

// Lowest byte first: 48000 (0xBB80) in four bytes becomes 80 BB 00 00.
void PutLE(std::string& out, uint64_t nValue, int nBytes) {
    for (int i = 0; i < nBytes; ++i)
        out += static_cast<char>((nValue >> (8 * i)) & 0xFF);
}

} // namespace

std::string WavFile::Chunk(const char* id, const std::string& contents) {
    std::string out(id, 4);
    PutLE(out, contents.size(), 4);
    out += contents;
    // Chunks start at even offsets. The pad byte is not counted in the size field: 3 bytes of
    // contents declare 3 but take 4.
    if (contents.size() & 1)
        out += '\0';
    return out;
}

std::string WavFile::Build(uint16_t nFormatTag, int nRate, int nChannels, int nBitsPerSample, const std::string& data,
                           int64_t nDeclaredDataSize) {
    // Bytes for one frame over all channels: 16-bit stereo gives 4, so at 48000 Hz the byte rate
    // below is 192000.
    const int nBlockAlign = nChannels * nBitsPerSample / 8;
    std::string fmt;
    PutLE(fmt, nFormatTag, 2);
    PutLE(fmt, static_cast<uint64_t>(nChannels), 2);
    PutLE(fmt, static_cast<uint64_t>(nRate), 4);
    PutLE(fmt, static_cast<uint64_t>(nRate) * static_cast<uint64_t>(nBlockAlign), 4);
    PutLE(fmt, static_cast<uint64_t>(nBlockAlign), 2);
    PutLE(fmt, static_cast<uint64_t>(nBitsPerSample), 2);

    std::string body = "WAVE" + Chunk("fmt ", fmt);
    std::string dataChunk = Chunk("data", data);
    if (nDeclaredDataSize >= 0) {
        std::string size;
        PutLE(size, static_cast<uint64_t>(nDeclaredDataSize), 4);
        // The size field follows the four-character id. Only this field changes; the data and the
        // RIFF size keep their true lengths.
        std::memcpy(dataChunk.data() + 4, size.data(), 4);
    }
    body += dataChunk;
    std::string out = "RIFF";
    // Counts everything after this field: 4 data bytes give 4 + 24 + 12 = 40 in a file of 48
    // bytes.
    PutLE(out, body.size(), 4);
    return out + body;
}

std::string WavFile::Pcm16(int nRate, int nChannels, const std::vector<int16_t>& samples) {
    std::string data;
    data.reserve(samples.size() * 2);
    for (int16_t nSample : samples)
        PutLE(data, static_cast<uint16_t>(nSample), 2);
    return Build(1, nRate, nChannels, 16, data);
}

std::string WavFile::Float32(int nRate, int nChannels, const std::vector<float>& samples) {
    std::string data(samples.size() * sizeof(float), '\0');
    std::memcpy(data.data(), samples.data(), data.size());
    // Format tag 3 marks IEEE float samples, where Pcm16 uses 1 for integer PCM.
    return Build(3, nRate, nChannels, 32, data);
}

std::string WavFile::Constant16(int nRate, int nChannels, size_t nFrames, int16_t nValue) {
    return Pcm16(nRate, nChannels, std::vector<int16_t>(nFrames * static_cast<size_t>(nChannels), nValue));
}

} // namespace QuorvaneTest
