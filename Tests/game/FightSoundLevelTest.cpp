// The loudest moment of the Salamander's fight, mixed by the engine's mixer from
// the committed sounds at the volumes and speeds the game plays them with: the
// boss's music, its roar, stomp and slash, the hero's four-hit combo (strike and
// blade sounds) with a hit landing on each, and the boss's death burst on top.
// The same schedule is mixed twice: once at an eighth of the master volume, which
// the limiter never touches, to count how many samples the plain sum would put at
// or past full scale; once as the game plays it, where none may reach it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/PlatformAudioClip.h"
#include "platform/PlatformAudioMixer.h"

using namespace Quorvane;

namespace {

constexpr int kRate = 48000;
constexpr size_t kBlock = 512; // frames per device callback
constexpr float kNaturalRate = 44100.0f;

struct Cue {
    double mdAt;          // seconds into the fight
    const char* mpFile;   // below Resource/Audio
    float mfVolume;
    float mfFrequency;    // multiple of the natural rate
    float mfPitch;
};

// Music from the start; the roar, the stomp, then the combo over the slash, and
// the death burst as the last hit lands.
const std::vector<Cue>& Schedule() {
    static const std::vector<Cue> cues = {
        {0.0, "BGM_Boss.wav", 1.0f, 1.0f, 1.0f},
        {0.3, "Salamander_Roar.wav", 2.0f, 1.0f, 1.0f},
        {0.9, "Salamander_Stomp.wav", 2.0f, 1.0f, 1.0f},
        {1.0, "Kemu_Attack1.wav", 0.6f, 1.1f, 1.6f},     {1.0, "kemu_strike01.wav", 0.6f, 1.05f, 1.0f},
        {1.05, "EnemyHit.wav", 1.0f, 1.0f, 1.0f},        {1.05, "goblin_flinch.wav", 1.0f, 1.0f, 1.0f},
        {1.1, "Salamander_Slash1.wav", 1.5f, 1.0f, 1.0f},
        {1.3, "Kemu_Attack2.wav", 0.6f, 1.1f, 1.6f},     {1.3, "kemu_strike02.wav", 0.6f, 1.05f, 1.0f},
        {1.35, "EnemyHit.wav", 1.0f, 1.0f, 1.0f},
        {1.6, "Kemu_Attack3.wav", 0.6f, 1.1f, 1.6f},     {1.6, "kemu_strike03.wav", 0.6f, 1.05f, 1.0f},
        {1.65, "EnemyHit.wav", 1.0f, 1.0f, 1.0f},        {1.65, "Salamander_Stomp.wav", 2.0f, 1.0f, 1.0f},
        {1.9, "Kemu_Attack1.wav", 0.6f, 1.1f, 1.6f},     {1.9, "kemu_strike02.wav", 0.6f, 1.05f, 1.0f},
        {1.95, "EnemyHit.wav", 3.0f, 0.2f, 1.0f},        {1.95, "DeathExplosion.wav", 3.0f, 1.0f, 1.0f},
        {2.0, "Salamander_Death.wav", 2.0f, 1.0f, 1.0f},
    };
    return cues;
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fight's output, 3 s of it, interleaved stereo, with the master at fMaster.
std::vector<float> MixFight(float fMaster) {
    PlatformAudioMixer mixer(kRate, 64);
    EXPECT_EQ(mixer.SetGroupVolume(mixer.GetMasterGroup(), fMaster), ePlatformAudioResult_Ok);
    std::vector<PlatformAudioHandle> sounds;
    for (const Cue& cue : Schedule()) {
        const std::vector<uint8_t> bytes =
            ReadFile(std::filesystem::path(QUORVANE_SOURCE_DIR) / "Resource" / "Audio" / cue.mpFile);
        PlatformAudioClip clip;
        std::string error;
        EXPECT_EQ(PlatformAudioClip::DecodeWav(bytes.data(), bytes.size(), kRate, clip, error), ePlatformAudioResult_Ok)
            << cue.mpFile << ": " << error;
        sounds.push_back(mixer.AddSound(std::move(clip)));
    }
    const size_t nTotal = 3 * kRate;
    std::vector<float> out(nTotal * PlatformAudioMixer::kOutputChannels);
    size_t nNext = 0;
    for (size_t nDone = 0; nDone < nTotal; nDone += kBlock) {
        // Sounds start at the callback in which they are due, as on the device.
        while (nNext < Schedule().size() && Schedule()[nNext].mdAt * kRate <= double(nDone)) {
            const Cue& cue = Schedule()[nNext];
            PlatformAudioHandle channel;
            EXPECT_EQ(mixer.StartChannel(sounds[nNext], mixer.GetMasterGroup(), false, channel), ePlatformAudioResult_Ok);
            mixer.SetChannelVolume(channel, cue.mfVolume);
            mixer.SetChannelFrequency(channel, cue.mfFrequency * kNaturalRate);
            mixer.SetChannelPitch(channel, cue.mfPitch);
            ++nNext;
        }
        const size_t nFrames = std::min(kBlock, nTotal - nDone);
        mixer.Mix(out.data() + nDone * PlatformAudioMixer::kOutputChannels, nFrames);
    }
    return out;
}

// Samples that a 16-bit device would write as full scale (or that are past it).
size_t FullScaleCount(const std::vector<float>& samples, float fScale) {
    size_t nCount = 0;
    for (float sample : samples)
        nCount += std::fabs(sample * fScale) >= 32767.0f / 32768.0f ? 1 : 0;
    return nCount;
}

} // namespace

TEST(FightSoundLevel, TheLoudestMomentOfTheSalamandersFightStaysUnderFullScale) {
    constexpr float kQuiet = 0.125f;
    const std::vector<float> plain = MixFight(kQuiet);
    float fPlainPeak = 0.0f;
    for (float sample : plain) fPlainPeak = std::max(fPlainPeak, std::fabs(sample) / kQuiet);
    // At an eighth the limiter stays out of the way, so this is the plain sum.
    ASSERT_LT(fPlainPeak * kQuiet, PlatformAudioMixer::kLimiterCeiling);
    const size_t nPlainClipped = FullScaleCount(plain, 1.0f / kQuiet);
    std::printf("plain sum: peak %.2f, %zu of %zu samples at full scale\n", fPlainPeak, nPlainClipped, plain.size());
    // The case is one that clips without the limiter.
    EXPECT_GT(nPlainClipped, 0u);

    const std::vector<float> played = MixFight(1.0f);
    float fPeak = 0.0f;
    for (float sample : played) fPeak = std::max(fPeak, std::fabs(sample));
    std::printf("as played: peak %.3f, %zu samples at full scale\n", fPeak, FullScaleCount(played, 1.0f));
    EXPECT_EQ(FullScaleCount(played, 1.0f), 0u);
    EXPECT_LE(fPeak, PlatformAudioMixer::kLimiterCeiling);
    // Still loud: the limiter lowers the peaks, it does not silence the fight.
    EXPECT_GT(fPeak, 0.5f);
}

TEST(FightSoundLevel, AMixUnderTheCeilingPassesUnchanged) {
    PlatformAudioMixer mixer(kRate, 4);
    const PlatformAudioHandle sound =
        mixer.AddSound(PlatformAudioClip::FromSamples(std::vector<float>(kRate, 0.25f), 1, kRate));
    PlatformAudioHandle a;
    PlatformAudioHandle b;
    ASSERT_EQ(mixer.StartChannel(sound, mixer.GetMasterGroup(), false, a), ePlatformAudioResult_Ok);
    ASSERT_EQ(mixer.StartChannel(sound, mixer.GetMasterGroup(), false, b), ePlatformAudioResult_Ok);
    std::vector<float> out(256 * PlatformAudioMixer::kOutputChannels);
    mixer.Mix(out.data(), 256);
    for (float sample : out) EXPECT_EQ(sample, 0.5f);
}

TEST(FightSoundLevel, TheLimiterDucksABurstAndComesBack) {
    PlatformAudioMixer mixer(kRate, 4);
    // A loud burst of 0.1 s, then a quiet tone.
    std::vector<float> samples(3 * kRate, 0.2f);
    for (int i = 0; i < kRate / 10; ++i) samples[i] = 2.0f;
    const PlatformAudioHandle sound = mixer.AddSound(PlatformAudioClip::FromSamples(samples, 1, kRate));
    PlatformAudioHandle channel;
    ASSERT_EQ(mixer.StartChannel(sound, mixer.GetMasterGroup(), false, channel), ePlatformAudioResult_Ok);
    std::vector<float> out(3 * kRate * PlatformAudioMixer::kOutputChannels);
    mixer.Mix(out.data(), 3 * kRate);
    EXPECT_FLOAT_EQ(out[0], PlatformAudioMixer::kLimiterCeiling);
    // Just after the burst the quiet tone is ducked, a few release times later it is back.
    EXPECT_LT(out[2 * (kRate / 10 + 10)], 0.2f);
    EXPECT_FLOAT_EQ(out[2 * (3 * kRate - 10)], 0.2f);
}
