#include "platform/PlatformAudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Quorvane {

namespace {

uint32_t ReadLE32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint16_t ReadLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

std::string ChunkName(const uint8_t* p) {
    std::string name;
    for (int i = 0; i < 4; ++i)
        name += (p[i] >= 32 && p[i] < 127) ? static_cast<char>(p[i]) : '?';
    return name;
}

// The WAVE encodings SDL decodes: PCM, MS ADPCM, IEEE float, A-law, mu-law,
// IMA ADPCM and the extensible header (whose sub-format SDL checks itself).
// Silence fed after the samples when the rate changes (source frames).
constexpr int kResamplerPadFrames = 2048;
// Rates accepted from a file (Hz). Below 1 kHz nothing is a sound, and the
// conversion up to the mixer's rate would turn even the padding of a file of a
// few bytes into hundreds of megabytes of samples and seconds of work.
constexpr int kMinFileRate = 1000;
constexpr int kMaxFileRate = 768000;

bool IsDecodedEncoding(uint16_t nTag) {
    switch (nTag) {
    case 0x0001: case 0x0002: case 0x0003: case 0x0006: case 0x0007: case 0x0011: case 0xFFFE:
        return true;
    default:
        return false;
    }
}

struct WavBuffer {
    ~WavBuffer() {
        if (mpData)
            SDL_FreeWAV(mpData);
    }
    Uint8* mpData = nullptr;
};

struct StreamGuard {
    ~StreamGuard() {
        if (mpStream)
            SDL_FreeAudioStream(mpStream);
    }
    SDL_AudioStream* mpStream = nullptr;
};

} // namespace

void PlatformAudioClip::clear() {
    maSamples.clear();
    maSamples.shrink_to_fit();
    mnFrames = 0;
    mnChannels = 0;
    mnSourceRate = 0;
}

PlatformAudioClip PlatformAudioClip::FromSamples(std::vector<float> samples, int nChannels, int nSourceRate) {
    PlatformAudioClip clip;
    clip.mnChannels = nChannels < 1 ? 1 : nChannels;
    clip.mnFrames = samples.size() / static_cast<size_t>(clip.mnChannels);
    samples.resize(clip.mnFrames * static_cast<size_t>(clip.mnChannels));
    clip.maSamples = std::move(samples);
    clip.mnSourceRate = nSourceRate;
    return clip;
}

ePlatformAudioResult PlatformAudioClip::CheckWavChunks(const uint8_t* data, size_t nSize, std::string& error) {
    if (nSize < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        error = "not a WAV file (no RIFF/WAVE header)";
        return ePlatformAudioResult_Format;
    }
    bool bFmt = false;
    bool bData = false;
    size_t nPos = 12;
    // Every step moves on by at least 8 bytes, so the walk ends at the end of
    // the file whatever the sizes say. The RIFF size itself is often wrong in
    // files in the wild and is not trusted.
    while (nSize - nPos >= 8) {
        const uint8_t* pChunk = data + nPos;
        const size_t nChunkSize = ReadLE32(pChunk + 4);
        const size_t nLeft = nSize - nPos - 8;
        if (nChunkSize > nLeft) {
            error = "chunk '" + ChunkName(pChunk) + "' runs past the end of the file (" +
                    std::to_string(nChunkSize) + " bytes declared, " + std::to_string(nLeft) + " left)";
            return ePlatformAudioResult_FileBad;
        }
        if (std::memcmp(pChunk, "fmt ", 4) == 0) {
            if (nChunkSize < 16) {
                error = "'fmt ' chunk too short (" + std::to_string(nChunkSize) + " bytes)";
                return ePlatformAudioResult_FileBad;
            }
            const uint16_t nTag = ReadLE16(pChunk + 8);
            if (!IsDecodedEncoding(nTag)) {
                char text[64];
                std::snprintf(text, sizeof(text), "unsupported WAV encoding 0x%04X", nTag);
                error = text;
                return ePlatformAudioResult_Format;
            }
            bFmt = true;
        } else if (std::memcmp(pChunk, "data", 4) == 0) {
            if (!bFmt) {
                error = "'data' chunk before the 'fmt ' chunk";
                return ePlatformAudioResult_FileBad;
            }
            bData = true;
        }
        // Chunks are padded to an even size; a missing final pad byte is tolerated.
        nPos += 8 + nChunkSize + (nChunkSize & 1);
        if (nPos > nSize)
            nPos = nSize;
    }
    if (!bFmt) {
        error = "no 'fmt ' chunk";
        return ePlatformAudioResult_FileBad;
    }
    if (!bData) {
        error = "no 'data' chunk";
        return ePlatformAudioResult_FileBad;
    }
    return ePlatformAudioResult_Ok;
}

ePlatformAudioResult PlatformAudioClip::DecodeWav(const uint8_t* data, size_t nSize, int nTargetRate,
                                                   PlatformAudioClip& clip, std::string& error) {
    clip.clear();
    if (nTargetRate <= 0) {
        error = "invalid mixer rate";
        return ePlatformAudioResult_InvalidParam;
    }
    if (nSize > static_cast<size_t>(INT_MAX)) {
        error = "file too large";
        return ePlatformAudioResult_Memory;
    }
    ePlatformAudioResult eResult = CheckWavChunks(data, nSize, error);
    if (eResult != ePlatformAudioResult_Ok)
        return eResult;

    SDL_RWops* pStream = SDL_RWFromConstMem(data, static_cast<int>(nSize));
    if (!pStream) {
        error = std::string("cannot read: ") + SDL_GetError();
        return ePlatformAudioResult_Memory;
    }
    SDL_AudioSpec spec{};
    WavBuffer wav;
    Uint32 nBytes = 0;
    if (!SDL_LoadWAV_RW(pStream, 1, &spec, &wav.mpData, &nBytes)) {
        error = std::string("not decoded: ") + SDL_GetError();
        return ePlatformAudioResult_FileBad;
    }
    if (spec.channels < 1 || spec.freq < kMinFileRate || spec.freq > kMaxFileRate) {
        error = "invalid format (" + std::to_string(spec.channels) + " channels, " + std::to_string(spec.freq) +
                " Hz)";
        return ePlatformAudioResult_FileBad;
    }
    const int nBytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    const uint64_t nFrames = nBytesPerFrame > 0 ? nBytes / static_cast<uint32_t>(nBytesPerFrame) : 0;
    const int nOutChannels = spec.channels == 1 ? 1 : 2;
    // Room for the converted samples and the converted padding, with a margin for
    // the resampler's rounding.
    const uint64_t nOutFrames = (nFrames + kResamplerPadFrames) * static_cast<uint64_t>(nTargetRate) /
                                    static_cast<uint64_t>(spec.freq) + 64;
    if (nOutFrames * nOutChannels * sizeof(float) > kMaxDecodedBytes || nBytes > static_cast<Uint32>(INT_MAX)) {
        error = "decoded sound too large (" + std::to_string(nFrames) + " frames)";
        return ePlatformAudioResult_Memory;
    }

    clip.mnChannels = nOutChannels;
    clip.mnSourceRate = spec.freq;
    if (nFrames == 0)
        return ePlatformAudioResult_Ok;

    StreamGuard convert;
    convert.mpStream = SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_F32SYS,
                                          static_cast<Uint8>(nOutChannels), nTargetRate);
    if (!convert.mpStream) {
        error = std::string("no conversion to the mixer's format: ") + SDL_GetError();
        clip.clear();
        return ePlatformAudioResult_Format;
    }
    const int nWhole = static_cast<int>(nFrames * static_cast<uint64_t>(nBytesPerFrame));
    bool bPut = SDL_AudioStreamPut(convert.mpStream, wav.mpData, nWhole) == 0;
    // SDL's resampler keeps back the last few hundred frames even when flushed:
    // feed it silence past the end and cut the result to the sound's true length.
    const bool bResampled = spec.freq != nTargetRate;
    if (bPut && bResampled) {
        const Uint8 nSilence = SDL_AUDIO_ISSIGNED(spec.format) ? 0x00 : 0x80;
        const std::vector<Uint8> padding(static_cast<size_t>(kResamplerPadFrames) * nBytesPerFrame, nSilence);
        bPut = SDL_AudioStreamPut(convert.mpStream, padding.data(), static_cast<int>(padding.size())) == 0;
    }
    if (!bPut || SDL_AudioStreamFlush(convert.mpStream) != 0) {
        error = std::string("conversion failed: ") + SDL_GetError();
        clip.clear();
        return ePlatformAudioResult_Memory;
    }
    const int nAvailable = SDL_AudioStreamAvailable(convert.mpStream);
    size_t nFloats = static_cast<size_t>(nAvailable > 0 ? nAvailable : 0) / sizeof(float);
    if (bResampled) {
        const uint64_t nTrueFrames =
            (nFrames * static_cast<uint64_t>(nTargetRate) + static_cast<uint64_t>(spec.freq) / 2) /
            static_cast<uint64_t>(spec.freq);
        nFloats = std::min<size_t>(nFloats, static_cast<size_t>(nTrueFrames) * static_cast<size_t>(nOutChannels));
    }
    clip.maSamples.resize(nFloats);
    const int nGot = nFloats ? SDL_AudioStreamGet(convert.mpStream, clip.maSamples.data(),
                                                  static_cast<int>(nFloats * sizeof(float)))
                             : 0;
    if (nGot < 0) {
        error = std::string("conversion failed: ") + SDL_GetError();
        clip.clear();
        return ePlatformAudioResult_Memory;
    }
    clip.mnFrames = static_cast<size_t>(nGot) / sizeof(float) / static_cast<size_t>(nOutChannels);
    clip.maSamples.resize(clip.mnFrames * static_cast<size_t>(nOutChannels));
    // Float files may hold NaN or infinities, which would poison the whole mix, and
    // values far past full scale, which overflow to them once the mixer applies its
    // gains (FLT_MAX x 1.5 is infinite, and infinity minus infinity is NaN).
    // Integer formats always convert into full scale; so float ones are kept there.
    for (float& fSample : clip.maSamples) {
        if (!std::isfinite(fSample))
            fSample = 0.0f;
        else
            fSample = std::clamp(fSample, -1.0f, 1.0f);
    }
    return ePlatformAudioResult_Ok;
}

} // namespace Quorvane
