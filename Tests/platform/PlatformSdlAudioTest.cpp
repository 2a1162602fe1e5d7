// The SDL audio back end: it starts with or without a device, and without one
// its silent output moves playback on by the clock it is given at each Update.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/sdl/PlatformSdlAudio.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/WavFile.h"

using Quorvane::PlatformAudioChannel;
using Quorvane::PlatformAudioChannelGroup;
using Quorvane::PlatformSdlAudio;
using Quorvane::PlatformAudioSound;
using enum Quorvane::ePlatformAudioResult;
using QuorvaneTest::TempDir;
using QuorvaneTest::WavFile;

using QuorvaneTest::ScopedEnv;

namespace {

// The flag starts as false, so a failed IsPlaying that writes nothing reads as not playing.
bool Playing(const PlatformAudioChannel& channel) {
    bool bPlaying = false;
    channel.IsPlaying(&bPlaying);
    return bPlaying;
}

} // namespace

TEST(PlatformSdlAudio, SilentOutputMovesPlaybackOnByTheClock) {
    // Times in this test are nanoseconds. The variable is declared before the back end, so it
    // outlives the clock function that refers to it.
    int64_t nNow = 5'000'000'000; // any origin
    PlatformSdlAudio audio(false);
    audio.SetSilentClock([&nNow] { return nNow; });
    ASSERT_EQ(audio.Init(512), ePlatformAudioResult_Ok);
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_EQ(audio.GetDriverName(), "silent");
    ASSERT_EQ(audio.GetSampleRate(), PlatformSdlAudio::kRequestedRate);

    TempDir dir;
    // 4800 frames at 48000 Hz last 0.1 s, which sets the 100 ms end point used below.
    PlatformAudioSound sound; // 0.1 s
    ASSERT_EQ(audio.CreateSound(dir.Write("Tone.wav", WavFile::Constant16(48000, 1, 4800, 1000)).c_str(), 0, &sound),
              ePlatformAudioResult_Ok);
    PlatformAudioChannel channel;
    ASSERT_EQ(audio.PlaySound(sound, PlatformAudioChannelGroup(), false, &channel), ePlatformAudioResult_Ok);

    // No time passes unless the test adds it here, and the position moves when Update reads the
    // clock. That makes the 60 ms below exact instead of a range.
    nNow += 60'000'000; // 60 ms
    ASSERT_EQ(audio.Update(), ePlatformAudioResult_Ok);
    EXPECT_TRUE(Playing(channel));
    uint32_t nMs = 0;
    ASSERT_EQ(channel.GetPosition(&nMs), ePlatformAudioResult_Ok);
    EXPECT_EQ(nMs, 60u);

    // A paused channel does not move on.
    ASSERT_EQ(channel.SetPaused(true), ePlatformAudioResult_Ok);
    // Half a second is far more than the 40 ms of sound still left. If paused time counted, the
    // channel would have ended here and the position would not still be 60.
    nNow += 500'000'000;
    audio.Update();
    ASSERT_EQ(channel.GetPosition(&nMs), ePlatformAudioResult_Ok);
    EXPECT_EQ(nMs, 60u);
    ASSERT_EQ(channel.SetPaused(false), ePlatformAudioResult_Ok);

    // 60 ms played before the pause plus 40 ms now is exactly the length of the sound. Reaching
    // the end is enough to stop it; playback need not go past it.
    nNow += 40'000'000; // reaches 100 ms of playing
    audio.Update();
    EXPECT_FALSE(Playing(channel));
}

TEST(PlatformSdlAudio, StartsSilentWhenNoDriverWorks) {
    // SDL reads this variable when its audio part starts, so it has to be set before Init.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    PlatformSdlAudio audio;
    ASSERT_EQ(audio.Init(512), ePlatformAudioResult_Ok);
    EXPECT_FALSE(audio.HasDevice());
    // Init reports success although no device opened, so the fallback shows in HasDevice and in
    // this text.
    EXPECT_NE(audio.GetLastError().find("silent"), std::string::npos) << audio.GetLastError();
    PlatformAudioChannelGroup group;
    EXPECT_EQ(audio.CreateChannelGroup("BGM", &group), ePlatformAudioResult_Ok);
    EXPECT_EQ(audio.Close(), ePlatformAudioResult_Ok);
}

TEST(PlatformSdlAudio, DummyDevicePlaysThroughTheCallback) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    PlatformSdlAudio audio;
    ASSERT_EQ(audio.Init(512), ePlatformAudioResult_Ok);
    ASSERT_TRUE(audio.HasDevice()) << audio.GetLastError();
    EXPECT_EQ(audio.GetDriverName(), "dummy");
    EXPECT_GT(audio.GetSampleRate(), 0);

    const std::string path = std::string(QUORVANE_SOURCE_DIR) + "/Resource/Audio/MenuTheme.wav";
    PlatformAudioSound sound;
    ASSERT_EQ(audio.CreateSound(path.c_str(), 0, &sound), ePlatformAudioResult_Ok) << audio.GetLastError();
    PlatformAudioChannelGroup group;
    ASSERT_EQ(audio.CreateChannelGroup("BGM", &group), ePlatformAudioResult_Ok);
    // Started paused, so how far the device thread has got does not matter.
    PlatformAudioChannel channel;
    // The fourth argument starts the channel paused. The frequency can then be set before any of
    // the sound is heard.
    ASSERT_EQ(audio.PlaySound(sound, group, true, &channel), ePlatformAudioResult_Ok);
    ASSERT_EQ(channel.SetFrequency(44100.0f), ePlatformAudioResult_Ok);
    ASSERT_EQ(audio.Update(), ePlatformAudioResult_Ok);
    // A paused channel still counts as playing; being paused and being finished are separate
    // states.
    EXPECT_TRUE(Playing(channel));
    ASSERT_EQ(channel.SetPaused(false), ePlatformAudioResult_Ok);
    // Stop takes effect at once: the channel reads as not playing without another Update.
    ASSERT_EQ(channel.Stop(), ePlatformAudioResult_Ok);
    EXPECT_FALSE(Playing(channel));
    ASSERT_EQ(audio.Close(), ePlatformAudioResult_Ok);
    EXPECT_FALSE(audio.HasDevice());
    // Initialised again after a close, it opens the device again.
    ASSERT_EQ(audio.Init(16), ePlatformAudioResult_Ok);
    // The environment variable is still in force, so the second Init finds the dummy driver again.
    EXPECT_TRUE(audio.HasDevice());
}
