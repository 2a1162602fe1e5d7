// The playing half of an audio source: its defaults and setters, and its state
// table (play, pause, stop, change of sound, start requests) against the sound
// system on the fake back end.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "runtime/Sound.h"
#include "support/SoundTestWorld.h"
#include "support/WavFile.h"

using Quorvane::Channel;
using Quorvane::SoundSource;
using Quorvane::eSoundType_BGM;
using Quorvane::eSoundType_FX;
using QuorvaneTest::CountSounding;
using QuorvaneTest::SoundTestWorld;
using QuorvaneTest::TestSoundSource;
using QuorvaneTest::WavFile;

namespace {

constexpr size_t kFrames = 4800; // 0.1 s at 48 kHz

// Fixture for the tests that need a live source: one pooled source in a started world, with
// Tone.wav loaded but not yet asked to play. Tests of a bare SoundSource use plain TEST, so they
// see the defaults untouched by this setup.
class SoundSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The two files differ in level so that a single mixed sample tells which one is heard:
        // 16384 / 32768 = 0.5 for Tone.wav and 8192 / 32768 = 0.25 for Other.wav. Both must exist
        // before Start and the first ChangeAudio.
        mWorld.WriteAudio("Tone.wav", WavFile::Constant16(48000, 1, kFrames, 16384));
        mWorld.WriteAudio("Other.wav", WavFile::Constant16(48000, 1, 2 * kFrames, 8192));
        mWorld.Start();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // mpSource.
        ASSERT_NE(mWorld.Sound(), nullptr);
        mpSource = &mWorld.Pool().Add();
        mpSource->ChangeAudio("Tone.wav");
        ASSERT_NE(mpSource->GetSound(), nullptr);
    }

    // Started and one Update later, so the playing flag has been read back.
    void StartPlaying() {
        // The first Frame answers the start request and the second reads the playing flag back.
        // Together they use up 200 of the 4800 frames, so the tone is still sounding on return.
        // The ASSERT leaves only this helper; the calling test carries on after a failure.
        mpSource->Play();
        mWorld.Frame(100);
        mWorld.Frame(100);
        ASSERT_TRUE(mpSource->IsPlaying());
    }

    SoundTestWorld mWorld;
    // Points at the source held by the world's pool; the fixture never deletes it.
    TestSoundSource* mpSource = nullptr;
};

} // namespace

TEST(SoundSource, NewSourceHasTheDefaults) {
    const SoundSource source;
    EXPECT_EQ(source.GetFileName(), "Samsara.mp3");
    EXPECT_EQ(source.GetVolume(), 1.0f);
    EXPECT_EQ(source.GetFrequency(), 1.0f);
    EXPECT_EQ(source.GetPitch(), 1.0f);
    EXPECT_EQ(source.GetSoundType(), eSoundType_BGM);
    EXPECT_FALSE(source.IsALoop());
    EXPECT_EQ(source.GetSound(), nullptr);
    EXPECT_TRUE(source.GetChannel().IsNull());
    EXPECT_FALSE(source.IsReady());
    EXPECT_FALSE(source.IsPaused());
    EXPECT_FALSE(source.IsPlaying());
}

TEST(SoundSource, VolumeIsKeptBetweenZeroAndThree) {
    // Covers both limits, values beyond them and values within. NaN needs its own row because
    // every ordered comparison with it is false, so a plain min/max clamp could let it through; it
    // has to end up as 0.
    const struct {
        float mfSet;
        float mfStored;
    } cases[] = {
        {5.0f, 3.0f}, {-1.0f, 0.0f}, {3.0f, 3.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {2.5f, 2.5f},
        {std::numeric_limits<float>::infinity(), 3.0f}, {-std::numeric_limits<float>::infinity(), 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    SoundSource source;
    for (const auto& c : cases) {
        source.SetVolume(c.mfSet);
        EXPECT_EQ(source.GetVolume(), c.mfStored) << c.mfSet;
    }
}

TEST(SoundSource, PlayWithoutASoundDoesNothing) {
    SoundSource source;
    source.Play();
    EXPECT_FALSE(source.IsReady());
    source.Pause();
    EXPECT_FALSE(source.IsPaused());
    source.Stop();
    EXPECT_TRUE(source.GetChannel().IsNull());
}

TEST(SoundSource, ChangeAudioWithoutASoundSystemLeavesTheSourceSilent) {
    SoundTestWorld world(SoundTestWorld::eSound::None);
    // The file is there, so the missing sound system is the only reason left for the load to fail.
    world.WriteAudio("Tone.wav", WavFile::Constant16(48000, 1, kFrames, 16384));
    world.Start();
    ASSERT_EQ(world.Sound(), nullptr);
    SoundSource source;
    source.ChangeAudio("Tone.wav");
    EXPECT_EQ(source.GetSound(), nullptr);
    EXPECT_EQ(source.GetFileName(), "");
    source.Play();
    EXPECT_FALSE(source.IsReady());
}

TEST_F(SoundSourceTest, ChangeAudioTakesTheNameOfTheSoundOrNoneWhenItFails) {
    EXPECT_EQ(mpSource->GetFileName(), "Tone.wav");
    // Raises a start request first, so the later IsReady check proves that the failed change
    // dropped it. Without this line the flag would be false anyway.
    mpSource->SetReady(true);
    mpSource->ChangeAudio("Missing.wav");
    EXPECT_EQ(mpSource->GetSound(), nullptr);
    EXPECT_EQ(mpSource->GetFileName(), "");
    EXPECT_FALSE(mpSource->IsReady());
    mpSource->Play();
    mWorld.Frame(0);
    EXPECT_TRUE(mpSource->GetChannel().IsNull()) << "a source whose sound failed stays silent";
}

TEST_F(SoundSourceTest, PauseThenPlayResumesTheSameChannel) {
    StartPlaying();
    // Keeps a copy of the handle, so the old channel can still be queried and compared after the
    // source has moved on.
    const Channel channel = mpSource->GetChannel();
    mpSource->Pause();
    EXPECT_TRUE(mpSource->IsPaused());
    EXPECT_TRUE(channel.IsPaused());
    mpSource->Play();
    EXPECT_FALSE(mpSource->IsPaused());
    EXPECT_FALSE(channel.IsPaused());
    // Resuming must not leave a start request behind, or the next Update would start the sound
    // afresh instead of continuing on this channel.
    EXPECT_FALSE(mpSource->IsReady());
    EXPECT_EQ(mpSource->GetChannel(), channel);

    // Then a change of sound and Play start the new sound in the next Update.
    mpSource->ChangeAudio("Other.wav");
    EXPECT_FALSE(channel.IsPlaying()) << "the old channel stops at once";
    EXPECT_EQ(mpSource->GetChannel(), channel) << "the handle stays until the new start";
    mpSource->Play();
    EXPECT_TRUE(mpSource->IsReady());
    const std::vector<float> mix = mWorld.Frame(100);
    EXPECT_NE(mpSource->GetChannel(), channel);
    // 8192 / 32768 = 0.25; the old sound would give 0.5. Finding it at index 0 also shows that
    // Frame updates the sources before it renders.
    EXPECT_EQ(mix[0], 0.25f) << "the new sound's samples";
    EXPECT_EQ(mpSource->GetFileName(), "Other.wav");
}

TEST_F(SoundSourceTest, PauseStopPlayClearsPausedAndAsksForAStart) {
    StartPlaying();
    const Channel channel = mpSource->GetChannel();
    mpSource->Pause();
    mpSource->Stop();
    EXPECT_TRUE(mpSource->GetChannel().IsNull());
    EXPECT_FALSE(channel.IsPlaying());
    EXPECT_FALSE(mpSource->IsPlaying()) << "a stopped source is not playing";
    // Stop leaves the paused flag set; it is the next Play that clears it.
    EXPECT_TRUE(mpSource->IsPaused());
    mpSource->Play();
    EXPECT_FALSE(mpSource->IsPaused());
    EXPECT_TRUE(mpSource->IsReady());
    // Rendering 4810 frames leaves room for the whole sound plus 10 silent frames. A resume from
    // where StartPlaying left off would count only 4600.
    EXPECT_EQ(CountSounding(mWorld.Frame(kFrames + 10)), kFrames) << "from the beginning";
}

TEST_F(SoundSourceTest, SetReadyIsRefusedWhilePlaying) {
    StartPlaying();
    mpSource->SetReady(true);
    EXPECT_FALSE(mpSource->IsReady());
    // Once stopped it is accepted.
    mpSource->Stop();
    mpSource->SetReady(true);
    EXPECT_TRUE(mpSource->IsReady());
    mpSource->SetReady(false);
    EXPECT_FALSE(mpSource->IsReady());
}

TEST_F(SoundSourceTest, ChangeAudioThenSetReadyInTheSameFrameStartsTheNewSound) {
    StartPlaying();
    const Channel channel = mpSource->GetChannel();
    mpSource->ChangeAudio("Other.wav");
    EXPECT_FALSE(mpSource->IsPlaying()) << "its channel was stopped";
    // Accepted here, unlike during normal playback, because ChangeAudio has already stopped the
    // channel and the source no longer counts as playing, with no Update in between.
    mpSource->SetReady(true);
    EXPECT_TRUE(mpSource->IsReady());
    const std::vector<float> mix = mWorld.Frame(100);
    EXPECT_NE(mpSource->GetChannel(), channel);
    EXPECT_EQ(mix[0], 0.25f) << "the new sound's samples";
}

TEST_F(SoundSourceTest, CopyKeepsTheSettingsButNoSoundChannelOrState) {
    // Every setting gets a value other than its default, and the source is then played and paused,
    // so neither a setting that was not copied nor a state that was can go unnoticed.
    mpSource->SetSoundType(eSoundType_FX);
    mpSource->SetLoop(true);
    mpSource->SetVolume(0.5f);
    mpSource->SetFrequency(2.0f);
    mpSource->SetPitch(0.75f);
    StartPlaying();
    mpSource->Pause();

    const SoundSource copy(*mpSource);
    EXPECT_EQ(copy.GetSoundType(), eSoundType_FX);
    EXPECT_TRUE(copy.IsALoop());
    EXPECT_EQ(copy.GetVolume(), 0.5f);
    EXPECT_EQ(copy.GetFrequency(), 2.0f);
    EXPECT_EQ(copy.GetPitch(), 0.75f);
    EXPECT_EQ(copy.GetFileName(), "Tone.wav");
    EXPECT_EQ(copy.GetSound(), nullptr);
    EXPECT_TRUE(copy.GetChannel().IsNull());
    EXPECT_FALSE(copy.IsPlaying());
    EXPECT_FALSE(copy.IsPaused());
    EXPECT_FALSE(copy.IsReady());
}

TEST_F(SoundSourceTest, UpdatePushesTheSettingsToTheChannel) {
    StartPlaying();
    mpSource->SetVolume(2.0f);
    mpSource->SetFrequency(0.5f);
    mpSource->SetPitch(1.5f);
    // Calls Update directly, so the settings reach the channel without any audio being rendered.
    mpSource->Update(0.0f);
    const auto& channel = mpSource->GetChannel().GetPlatformChannel();
    float fVolume = 0.0f, fFrequency = 0.0f, fPitch = 0.0f;
    channel.GetVolume(&fVolume);
    channel.GetFrequency(&fFrequency);
    channel.GetPitch(&fPitch);
    EXPECT_EQ(fVolume, 2.0f);
    // The source holds a factor while the channel holds a rate in Hz: 0.5 * 48000 = 24000.
    EXPECT_EQ(fFrequency, 24000.0f) << "half the sound's own 48 kHz";
    EXPECT_EQ(fPitch, 1.5f);
}

TEST_F(SoundSourceTest, DestroyedSourceIsNeverHeardAgain) {
    SoundSource* pLoose = new SoundSource(*mpSource);
    // A copy carries no sound, so it is handed over explicitly.
    pLoose->SetSound(mpSource->GetSound());
    // Not in the pool: give it a channel by hand, as game code may.
    mpSource->Play();
    // Starts the channel but renders nothing, so all 4800 frames are still to come when the source
    // is deleted.
    mWorld.Frame(0);
    pLoose->SetChannel(mpSource->GetChannel());
    // Leaves pLoose as the only source holding the channel, so any silence afterwards comes from
    // its destruction.
    mpSource->SetChannel(Channel());
    delete pLoose;
    // Renders straight from the audio back end, with no Update that could start or stop anything
    // first.
    EXPECT_EQ(CountSounding(mWorld.Audio().Render(100)), 0u);
}
