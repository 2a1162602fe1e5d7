// The whole engine (the game's own nineteen systems, on the fake platform for the
// window and the clock, and on SDL's audio drivers for sound) loads a scene file
// holding an audio source and an audio listener, plays the source's sound and
// shuts down cleanly. With SDL's disk driver the output file must hold the sound.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "objects/AudioComponentPools.h"
#include "objects/GameObject.h"
#include "objects/SceneSystem.h"
#include "platform/sdl/PlatformSdlAudio.h"
#include "platform/fake/PlatformFake.h"
#include "runtime/EngineCore.h"
#include "runtime/SoundSystem.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/WavFile.h"

using Quorvane::AudioSource;
using Quorvane::EngineCore;
using Quorvane::SceneSystem;
using Quorvane::SoundSystem;
using QuorvaneTest::TempDir;
using QuorvaneTest::WavFile;

using QuorvaneTest::ScopedEnv;

namespace {

constexpr size_t kFrames = 4800; // the tone: 0.1 s at 48 kHz of constant 0.5

// The game's engine standing in a temporary working folder that holds the scene
// and its sound, started as ExecuteGame starts it.
class AudioScene : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string scene = Read(std::string(QUORVANE_TEST_DATA) + "/AudioScene.qscene");
        ASSERT_FALSE(scene.empty());
        mDir.Write("Resource/AudioScene.qscene", scene);
        mDir.Write("Resource/Audio/Tone.wav", WavFile::Constant16(48000, 1, kFrames, 16384));
        mOldWorking = std::filesystem::current_path();
        std::filesystem::current_path(mDir.Path());
    }
    void TearDown() override {
        mpEngine.reset();
        std::filesystem::current_path(mOldWorking);
    }

    static std::string Read(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }

    // Start-up as the game does it, then the scene is asked for and read at the
    // end of the first frame.
    void StartAndLoad() {
        mpEngine = std::make_unique<EngineCore>(nullptr);
        mpEngine->PreInit();
        mpEngine->LoadSettings();
        mpEngine->Init();
        mpEngine->PostInit();
        ASSERT_NE(Scenes(), nullptr);
        Scenes()->LoadScene("AudioScene");
        mpEngine->RunFrame();
    }

    SceneSystem* Scenes() { return mpEngine->GetSystem<SceneSystem>(); }
    SoundSystem* Sounds() { return mpEngine->GetSystem<SoundSystem>(); }
    AudioSource* TheSource() {
        for (AudioSource& source : Scenes()->GetAudioComponents().GetSources())
            return &source;
        return nullptr;
    }

    TempDir mDir;
    std::filesystem::path mOldWorking;
    Quorvane::PlatformFake mPlatform;
    std::unique_ptr<EngineCore> mpEngine;
};

} // namespace

TEST_F(AudioScene, SceneWithASourceAndAListenerPlaysAndShutsDownCleanly) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    StartAndLoad();
    ASSERT_NE(Sounds(), nullptr) << "a machine without sound still has the sound system";
    EXPECT_EQ(Sounds()->GetSounds().count("Tone.wav"), 1u) << "preloaded from Resource/Audio/";

    Quorvane::GameObject* pSpeaker = Scenes()->FindGameObject_cstr("Speaker");
    ASSERT_NE(pSpeaker, nullptr);
    AudioSource* pSource = TheSource();
    ASSERT_NE(pSource, nullptr);
    EXPECT_EQ(pSource->GetOwner(), pSpeaker);
    EXPECT_EQ(pSpeaker->GetComponent<AudioSource>(), pSource);
    EXPECT_NE(pSpeaker->GetComponent<Quorvane::AudioListener>(), nullptr);
    EXPECT_EQ(Sounds()->GetListenerCount(), 1u);
    EXPECT_EQ(pSource->GetSound(), Sounds()->GetSounds().at("Tone.wav").get());
    EXPECT_TRUE(pSource->IsReady()) << "play on start asks for a start";

    mpEngine->RunFrame();
    EXPECT_FALSE(pSource->IsReady());
    EXPECT_FALSE(pSource->GetChannel().IsNull());
    EXPECT_EQ(Sounds()->GetChannels().size(), 1u);
    const Quorvane::Channel channel = pSource->GetChannel();

    mpEngine->Quit();
    mpEngine->RunFrame();
    mpEngine->Shutdown();
    EXPECT_FALSE(channel.IsPlaying());
    EXPECT_EQ(mpEngine->GetSystem<SoundSystem>(), nullptr);
}

TEST_F(AudioScene, DiskDriverOutputHoldsTheScenesSound) {
    const std::string strOut = (mDir.Path() / "mix.raw").string();
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", strOut);
    ScopedEnv delay("SDL_DISKAUDIODELAY", "1"); // ms per buffer: far faster than real time
    StartAndLoad();
    ASSERT_NE(Sounds(), nullptr);
    auto* pAudio = static_cast<Quorvane::PlatformSdlAudio*>(Sounds()->GetPlatformAudio());
    if (!pAudio->HasDevice() || pAudio->GetDriverName() != "disk")
        GTEST_SKIP() << "SDL's disk driver is not available here (" << pAudio->GetDriverName() << ")";
    ASSERT_EQ(pAudio->GetSampleRate(), 48000);
    AudioSource* pSource = TheSource();
    ASSERT_NE(pSource, nullptr);

    mpEngine->RunFrame(); // the start
    ASSERT_TRUE(pSource->GetChannel().IsPlaying());
    // The device thread plays it through; bounded so a stuck driver fails instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (pSource->GetChannel().IsPlaying() && std::chrono::steady_clock::now() < deadline) {
        mpEngine->RunFrame();
        std::this_thread::yield();
    }
    ASSERT_FALSE(pSource->GetChannel().IsPlaying()) << "the sound never finished playing";
    mpEngine->Shutdown(); // closes the device, which finishes the file

    const std::string bytes = Read(strOut);
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    size_t nSounding = 0;
    size_t nOther = 0;
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        if (samples[i] == 0.5f && samples[i + 1] == 0.5f)
            ++nSounding;
        else if (samples[i] != 0.0f || samples[i + 1] != 0.0f)
            ++nOther;
    }
    EXPECT_EQ(nSounding, kFrames) << "every frame of the scene's sound, once";
    EXPECT_EQ(nOther, 0u);
}
