// The sound system on a real SDL device: SDL's disk driver writes the mixed
// output to a file, which must hold exactly the sound that was played. The
// driver is told to write quickly, and the test waits (bounded) for the device
// thread to play the sound through.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "foundation/OString.h"
#include "platform/sdl/PlatformSdlAudio.h"
#include "support/ScopedEnv.h"
#include "support/SoundTestWorld.h"
#include "support/WavFile.h"

using Quorvane::PlatformSdlAudio;
using QuorvaneTest::SoundTestWorld;
using QuorvaneTest::TestSoundSource;
using QuorvaneTest::WavFile;

using QuorvaneTest::ScopedEnv;

namespace {

constexpr size_t kFrames = 4800; // 0.1 s at 48 kHz

std::vector<float> ReadFloats(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

// Plays one sound on the disk driver from start to end and returns what the
// file received (48 kHz stereo float); empty, with the test skipped, when the
// driver is not there.
std::vector<float> PlayThroughDisk(const char* name, bool& bSkipped) {
    bSkipped = false;
    SoundTestWorld world(SoundTestWorld::eSound::Device);
    const std::string strOut = (world.Dir().Path() / "mix.raw").string();
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", strOut);
    ScopedEnv delay("SDL_DISKAUDIODELAY", "1"); // ms per buffer: far faster than real time
    world.WriteAudio("Tone.wav", WavFile::Constant16(48000, 1, kFrames, 16384));
    world.Start();
    if (!world.Sound())
        return {};
    auto* pAudio = static_cast<PlatformSdlAudio*>(world.Sound()->GetPlatformAudio());
    if (!pAudio->HasDevice() || pAudio->GetDriverName() != "disk") {
        bSkipped = true;
        return {};
    }
    EXPECT_EQ(pAudio->GetSampleRate(), 48000) << "the file is read as 48 kHz stereo float";

    TestSoundSource& source = world.Pool().Add();
    source.ChangeAudio(name);
    EXPECT_NE(source.GetSound(), nullptr) << name;
    source.Play();
    world.Sound()->Update(0.0f);
    EXPECT_TRUE(source.GetChannel().IsPlaying());
    // The device thread plays it through; bounded so a stuck driver fails instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (source.GetChannel().IsPlaying() && std::chrono::steady_clock::now() < deadline) {
        world.Sound()->Update(0.0f);
        std::this_thread::yield();
    }
    EXPECT_FALSE(source.GetChannel().IsPlaying()) << "the sound never finished playing";
    world.Stop(); // closes the device, which finishes the file
    return ReadFloats(strOut);
}

} // namespace

TEST(SoundSystemDisk, OutputFileHoldsExactlyThePlayedSound) {
    bool bSkipped = false;
    const std::vector<float> samples = PlayThroughDisk("Tone.wav", bSkipped);
    if (bSkipped)
        GTEST_SKIP() << "SDL's disk driver is not available here";
    ASSERT_GE(samples.size(), kFrames * 2);
    size_t nSounding = 0;
    size_t nOther = 0;
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        if (samples[i] == 0.5f && samples[i + 1] == 0.5f)
            ++nSounding;
        else if (samples[i] != 0.0f || samples[i + 1] != 0.0f)
            ++nOther;
    }
    EXPECT_EQ(nSounding, kFrames) << "every frame of the sound, once";
    EXPECT_EQ(nOther, 0u) << "and silence around it";
}

TEST(SoundSystemDisk, GamesOwnSoundLastsItsLengthInTheOutput) {
    // Blip.wav: 3528 frames at 44100 Hz, 80 ms, which is 3840 frames at 48 kHz.
    const std::string strPath = std::string(QUORVANE_SOURCE_DIR) + "/Resource/Audio/Blip.wav";
    bool bSkipped = false;
    const std::vector<float> samples = PlayThroughDisk(strPath.c_str(), bSkipped);
    if (bSkipped)
        GTEST_SKIP() << "SDL's disk driver is not available here";
    size_t nFirst = samples.size();
    size_t nLast = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] != 0.0f) {
            nFirst = std::min(nFirst, i / 2);
            nLast = i / 2;
        }
    }
    ASSERT_LT(nFirst, samples.size()) << "the output is all silence";
    EXPECT_NEAR(static_cast<double>(nLast - nFirst + 1), 3840.0, 8.0);
}
