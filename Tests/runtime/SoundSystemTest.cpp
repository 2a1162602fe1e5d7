// The sound system on the fake back end, rendered offline: the preload of the
// audio folder and the cache by file name, start requests served in the next
// Update, restarts, loops, failed starts, volumes down the group tree, removal,
// and a system that lives without a device.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "foundation/OString.h"
#include "platform/sdl/PlatformSdlAudio.h"
#include "runtime/Sound.h"
#include "support/SoundTestWorld.h"
#include "support/WavFile.h"

using Quorvane::Channel;
using Quorvane::PlatformAudioChannelGroup;
using Quorvane::Sound;
using Quorvane::SoundSourcePool;
using Quorvane::SoundSystem;
using Quorvane::eSoundType_BGM;
using Quorvane::eSoundType_FX;
using QuorvaneTest::CountSounding;
using QuorvaneTest::SoundTestWorld;
using QuorvaneTest::TestSoundSource;
using QuorvaneTest::WavFile;

namespace {

constexpr size_t kFrames = 4800; // 0.1 s at the fake mixer's 48 kHz
// 16384 / 32768 is a power of two, so the sample survives conversion without rounding and tests
// can compare mix[0] with 0.5f by EXPECT_EQ.
constexpr int16_t kHalf = 16384; // 0.5 after conversion, exactly

// One channel at a constant, non-zero level: no frame of the tone counts as silence, so the result
// of CountSounding can be compared directly with a number of frames.
std::string Tone(int nRate = 48000, size_t nFrames = kFrames) { return WavFile::Constant16(nRate, 1, nFrames, kHalf); }

// A WAV whose data chunk claims far more bytes than the file has.
std::string Truncated() {
    // The header claims 1 << 20 = 1048576 bytes of samples, but just 100 follow.
    return WavFile::Build(1, 48000, 1, 16, std::string(100, '\0'), 1 << 20);
}

class SoundSystemTest : public ::testing::Test {
protected:
    // The tone has to be on disk before Start, because Start runs the preload of the audio folder.
    // A failed ASSERT here keeps the test body from running with a null system.
    void SetUp() override {
        mWorld.WriteAudio("Tone.wav", Tone());
        mWorld.Start();
        ASSERT_NE(Sounds(), nullptr);
    }

    // Null when the back end could not start, as BackEndThatCannotStartDropsTheSystem shows; the
    // fixture's tests rely on the check in SetUp.
    SoundSystem* Sounds() { return mWorld.Sound(); }
    Sound* Load(const char* name) { return Sounds()->LoadSound(OString(name)); }

    // A source in the pool with the tone set.
    TestSoundSource& Source(const char* name = "Tone.wav") {
        // Tests hold on to this reference while they add further sources, so they depend on the
        // pool not moving its elements when it grows.
        TestSoundSource& source = mWorld.Pool().Add();
        source.SetSound(Load(name));
        return source;
    }

    static float GroupVolume(const PlatformAudioChannelGroup& group) {
        // A call that writes nothing leaves -1, which matches no volume these tests expect.
        float fVolume = -1.0f;
        group.GetVolume(&fVolume);
        return fVolume;
    }

    SoundTestWorld mWorld;
};

} // namespace

TEST(SoundSystemPreload, LoadsEverySoundBelowTheAudioFolderAndLogsWhatDoesNotLoad) {
    SoundTestWorld world;
    world.WriteAudio("Blip.wav", Tone());
    // 2205 frames at 22050 Hz last 0.1 s, like the other tones. The rate differs from the mixer's
    // 48 kHz, so the frequency check below can tell the file's own rate from the output rate.
    world.WriteAudio("Sub/Deep.wav", Tone(22050, 2205));
    world.WriteAudio("Broken.wav", Truncated());
    world.WriteAudio("NotAudio.wav", "this is a text file, not a sound");
    world.Start();
    SoundSystem* pSound = world.Sound();
    ASSERT_NE(pSound, nullptr);

    std::vector<std::string> keys;
    for (const auto& entry : pSound->GetSounds())
        keys.push_back(entry.first);
    // The key is the last part of the path: Sub/Deep.wav is listed as "Deep.wav". The comparison
    // also depends on the container walking its keys in sorted order.
    EXPECT_EQ(keys, (std::vector<std::string>{"Blip.wav", "Deep.wav"}));
    EXPECT_EQ(pSound->GetSounds().at("Deep.wav")->GetDefaultFrequency(), 22050.0f);
    EXPECT_TRUE(world.Logged("Broken.wav"));
    EXPECT_TRUE(world.Logged("NotAudio.wav"));
    EXPECT_FALSE(world.Logged("Sub:")) << "a folder is not taken for a sound";
}

TEST(SoundSystemPreload, StartsOnTheSilentOutputWhenThereIsNoDevice) {
    SoundTestWorld world(SoundTestWorld::eSound::Silent);
    world.WriteAudio("Blip.wav", Tone());
    world.Start();
    ASSERT_NE(world.Sound(), nullptr);
    EXPECT_EQ(world.Sound()->GetSounds().size(), 1u);
}

TEST(SoundSystemPreload, BackEndThatCannotStartDropsTheSystem) {
    SoundTestWorld world;
    // Must be set before Start, which is where the back end is initialised.
    world.Audio().SetInitResult(Quorvane::ePlatformAudioResult_Memory);
    world.Start();
    EXPECT_EQ(world.Sound(), nullptr);
    EXPECT_TRUE(world.Logged("did not start"));
}

TEST_F(SoundSystemTest, SameNameGivesTheSameSound) {
    Sound* pFirst = Load("Tone.wav");
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(Load("Tone.wav"), pFirst);
    EXPECT_EQ(pFirst->GetName(), "Tone.wav");
    // Still one entry: the preload had already put Tone.wav in the cache, so neither Load added
    // anything.
    EXPECT_EQ(Sounds()->GetSounds().size(), 1u);
}

TEST_F(SoundSystemTest, NameWithAFolderOpensThatPathAndCachesUnderItsLastPart) {
    // Outside the resource folder: only the path itself finds it.
    const std::filesystem::path path = mWorld.Dir().Write("Elsewhere/Roar.wav", Tone());
    Sound* pRoar = Load("Elsewhere/Roar.wav");
    ASSERT_NE(pRoar, nullptr);
    EXPECT_EQ(pRoar->GetName(), "Roar.wav");
    // The bare name is served from the cache without a search.
    std::filesystem::remove(path);
    EXPECT_EQ(Load("Roar.wav"), pRoar);
    // The file is gone by now, so this can only be answered from the entry "Roar.wav": a name with
    // a folder also finds the sound cached under its last part.
    EXPECT_EQ(Load("Elsewhere/Roar.wav"), pRoar);
}

TEST_F(SoundSystemTest, SoundThatFailsIsLoggedNotCachedAndTriedAgainLater) {
    // Three ways to fail: a data chunk cut short, a file that is no WAV, and an empty file. Each
    // case has its own name, so a log line or cache entry of one cannot satisfy the checks of
    // another.
    const struct {
        const char* mpName;
        std::string mBytes;
    } cases[] = {
        {"Cut.wav", Truncated()},
        {"Text.wav", "RIFF? no"},
        {"Empty.wav", ""},
    };
    for (const auto& c : cases) {
        mWorld.WriteAudio(c.mpName, c.mBytes);
        EXPECT_EQ(Load(c.mpName), nullptr) << c.mpName;
        EXPECT_TRUE(mWorld.Logged(c.mpName)) << c.mpName;
        // A cached failure would make the retry below return null again without looking at the
        // disk.
        EXPECT_EQ(Sounds()->GetSounds().count(c.mpName), 0u) << c.mpName;
        // Mended on disk, the next request loads it.
        mWorld.WriteAudio(c.mpName, Tone());
        EXPECT_NE(Load(c.mpName), nullptr) << c.mpName;
    }
    EXPECT_EQ(Load("Missing.wav"), nullptr);
    EXPECT_TRUE(mWorld.Logged("Missing.wav"));
}

TEST_F(SoundSystemTest, GroupsBgmAndFxHangUnderMaster) {
    for (uint32_t i = 0; i < SoundSystem::kGroupCount; ++i) {
        std::string name;
        ASSERT_EQ(Sounds()->GetGroup(i).GetName(&name), Quorvane::ePlatformAudioResult_Ok);
        EXPECT_EQ(name, SoundSystem::GetGroupName(i).c_str());
    }
    EXPECT_STREQ(SoundSystem::GetGroupName(0).c_str(), "BGM");
    EXPECT_STREQ(SoundSystem::GetGroupName(1).c_str(), "FX");
    EXPECT_STREQ(SoundSystem::GetGroupName(2).c_str(), "Master");
    // Master itself is left out: the loop covers just the two groups that have Master as parent,
    // and it fixes the indices 0 for BGM and 1 for FX.
    for (uint32_t i : {0u, 1u}) {
        PlatformAudioChannelGroup parent;
        ASSERT_EQ(Sounds()->GetGroup(i).GetParentGroup(&parent), Quorvane::ePlatformAudioResult_Ok);
        EXPECT_EQ(parent, Sounds()->GetGroup(SoundSystem::kMasterGroup));
    }
    // A type from a file that names no group plays in "Master".
    EXPECT_EQ(Sounds()->GetGroupOfType(static_cast<Quorvane::eSoundType>(7)),
              Sounds()->GetGroup(SoundSystem::kMasterGroup));
}

TEST_F(SoundSystemTest, VolumeSetterChangesOnlyBeyondTheRelativeTolerance) {
    // The tolerance scales with the values. Near 1000 the next float is about 6e-5 away and counts
    // as equal, while a step from 0 to 1e-30 is tiny but large relative to the values, so it
    // counts as a change. NaN must be refused, leaving the stored 0.5 in place.
    const struct {
        float mfStored;
        float mfNew;
        bool mbDirty;
    } cases[] = {
        {1.0f, 1.0f, false},
        {1000.0f, std::nextafter(1000.0f, 2000.0f), false}, // 6e-8 of the value apart
        {1.0f, 0.5f, true},
        {0.0f, 1e-30f, true},
        {0.5f, std::numeric_limits<float>::quiet_NaN(), false},
    };
    for (const auto& c : cases) {
        Sounds()->SetBGM(c.mfStored);
        // Pushes the stored value and clears the dirty flag, so that the flag checked after the
        // second SetBGM can come from that call alone.
        mWorld.Frame(0);
        ASSERT_FALSE(Sounds()->AreVolumesDirty());
        Sounds()->SetBGM(c.mfNew);
        EXPECT_EQ(Sounds()->AreVolumesDirty(), c.mbDirty) << c.mfStored << " -> " << c.mfNew;
        EXPECT_EQ(Sounds()->GetBGM(), c.mbDirty ? c.mfNew : c.mfStored);
    }
}

TEST_F(SoundSystemTest, NextUpdatePushesAllThreeVolumes) {
    // Three different values, so that a volume sent to the wrong group would show.
    Sounds()->SetMaster(0.25f);
    Sounds()->SetFX(0.75f);
    Sounds()->SetBGM(0.5f);
    EXPECT_EQ(GroupVolume(Sounds()->GetGroup(2)), 1.0f) << "nothing moves before the Update";
    mWorld.Frame(0);
    EXPECT_FALSE(Sounds()->AreVolumesDirty());
    // Each group holds its own factor, not the product down the tree: BGM reads 0.5 below although
    // its parent is at 0.25. The multiplication happens in the mix, see
    // GroupAndSourceVolumesMultiply.
    EXPECT_EQ(GroupVolume(Sounds()->GetGroup(2)), 0.25f);
    EXPECT_EQ(GroupVolume(Sounds()->GetGroup(0)), 0.5f);
    EXPECT_EQ(GroupVolume(Sounds()->GetGroup(1)), 0.75f);
}

TEST_F(SoundSystemTest, StartRequestIsServedInTheNextUpdate) {
    TestSoundSource& source = Source();
    // Play just marks the source as ready. It has no channel until an Update has served the
    // request, so rendering straight from the back end gives silence.
    source.Play();
    EXPECT_TRUE(source.IsReady());
    EXPECT_TRUE(source.GetChannel().IsNull());
    EXPECT_EQ(CountSounding(mWorld.Audio().Render(100)), 0u);

    // Frame runs the Update first and then renders, so the tone starts at frame 0 of this mix. The
    // 100 extra frames show that it also stops after its 4800.
    const std::vector<float> mix = mWorld.Frame(kFrames + 100);
    EXPECT_FALSE(source.IsReady());
    EXPECT_FALSE(source.GetChannel().IsNull());
    ASSERT_EQ(Sounds()->GetChannels().size(), 1u);
    EXPECT_EQ(Sounds()->GetChannels()[0], source.GetChannel());
    EXPECT_EQ(CountSounding(mix), kFrames);
    EXPECT_EQ(mix[0], 0.5f);
}

TEST_F(SoundSystemTest, LengthFollowsTheSoundsOwnRateTimesFrequencyAndPitch) {
    mWorld.WriteAudio("Low.wav", Tone(24000, 2400)); // 0.1 s as well
    // The expected length is 0.1 s of output, 4800 frames, divided by frequency times pitch: 2.0
    // and 0.5 cancel out to 4800, and 0.5 alone gives 9600.
    const struct {
        const char* mpName;
        float mfFrequency;
        float mfPitch;
        size_t mnFrames; // at 48 kHz
    } cases[] = {
        {"Tone.wav", 1.0f, 1.0f, 4800}, {"Tone.wav", 2.0f, 1.0f, 2400}, {"Tone.wav", 0.5f, 1.0f, 9600},
        {"Tone.wav", 1.0f, 2.0f, 2400}, {"Tone.wav", 2.0f, 0.5f, 4800},
        // Not recorded at 44100 Hz: still its own duration at frequency 1.
        {"Low.wav", 1.0f, 1.0f, 4800}, {"Low.wav", 2.0f, 1.0f, 2400},
    };
    for (const auto& c : cases) {
        TestSoundSource& source = Source(c.mpName);
        source.SetFrequency(c.mfFrequency);
        source.SetPitch(c.mfPitch);
        source.Play();
        mWorld.Frame(0);       // starts at the sound's own rate
        mWorld.Frame(0);       // the source's frequency and pitch reach the channel
        // Rendered without a further Update and well beyond the longest case of 9600 frames, so
        // the end of the sound lies inside the buffer. The comparison allows 8 frames of
        // difference for the rate conversion.
        const size_t nSounding = CountSounding(mWorld.Audio().Render(20000));
        EXPECT_NEAR(static_cast<double>(nSounding), static_cast<double>(c.mnFrames), 8.0)
            << c.mpName << " x" << c.mfFrequency << " pitch " << c.mfPitch;
        source.mnFlags = 0; // out of the way of the next case
    }
}

TEST_F(SoundSystemTest, PauseLeavesAGapAndPlayResumesWhereItStopped) {
    TestSoundSource& source = Source();
    source.Play();
    EXPECT_EQ(CountSounding(mWorld.Frame(1000)), 1000u);
    source.Pause();
    EXPECT_TRUE(source.IsPaused());
    // 5000 silent frames are more than the whole sound, so it would have run out here if a paused
    // channel still advanced.
    EXPECT_EQ(CountSounding(mWorld.Frame(5000)), 0u);
    EXPECT_TRUE(source.IsPlaying()) << "a paused channel has not ended";
    source.Play();
    EXPECT_FALSE(source.IsPaused());
    EXPECT_FALSE(source.IsReady()) << "resuming is no restart";
    // 1000 of the 4800 frames were heard before the pause, so 3800 remain, and the 10000 rendered
    // leave room to see the end.
    EXPECT_EQ(CountSounding(mWorld.Frame(10000)), kFrames - 1000);
}

TEST_F(SoundSystemTest, GroupAndSourceVolumesMultiply) {
    TestSoundSource& music = Source();
    music.SetVolume(0.5f);
    Sounds()->SetBGM(0.5f);
    Sounds()->SetMaster(0.5f);
    music.Play();
    // One Update starts the channel and another runs before the level is read, so that the
    // source's own settings have reached the channel.
    mWorld.Frame(0);
    std::vector<float> mix = mWorld.Frame(100);
    // Tone, source, BGM and Master contribute 0.5 each: 0.0625.
    EXPECT_FLOAT_EQ(mix[0], 0.5f * 0.5f * 0.5f * 0.5f);

    // An effect plays in "FX", which the music volume does not touch.
    music.Stop();
    TestSoundSource& effect = Source();
    effect.SetSoundType(eSoundType_FX);
    effect.Play();
    mix = mWorld.Frame(100);
    // Tone 0.5 times Master 0.5 gives 0.25. FX and the new source are still at full volume, and
    // the 0.5 on BGM must not appear.
    EXPECT_FLOAT_EQ(mix[0], 0.5f * 0.5f);
    Sounds()->SetFX(0.0f);
    EXPECT_EQ(CountSounding(mWorld.Frame(100)), 0u);
}

TEST_F(SoundSystemTest, RestartStopsAndDropsTheOldChannelBeforeTheNewOneStarts) {
    TestSoundSource& source = Source();
    source.Play();
    mWorld.Frame(1000);
    // A copy of the handle, because the source drops this channel on the restart and the test
    // still has to ask whether it was stopped.
    const Channel first = source.GetChannel();
    source.Play(); // restarts, even while playing
    // Renders nothing, so the whole new run is still ahead and the count below can be the full
    // 4800 frames.
    mWorld.Frame(0);
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_NE(source.GetChannel(), first);
    ASSERT_EQ(Sounds()->GetChannels().size(), 1u);
    EXPECT_EQ(Sounds()->GetChannels()[0], source.GetChannel());
    EXPECT_EQ(CountSounding(mWorld.Audio().Render(10000)), kFrames) << "from the beginning again";
}

TEST_F(SoundSystemTest, LoopingSourceRestartsWhenItsSoundHasEnded) {
    TestSoundSource& source = Source();
    source.SetLoop(true);
    source.Play();
    mWorld.Frame(kFrames); // exactly the whole sound
    const Channel first = source.GetChannel();
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_TRUE(source.IsPlaying()) << "not seen until the next Update";

    // This Update both notices the end and starts the new channel; with a delay of one more Update
    // the 100 frames would be silent. The old channel also has to leave the list, or its size
    // would be 2.
    const std::vector<float> mix = mWorld.Frame(100);
    EXPECT_NE(source.GetChannel(), first);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(CountSounding(mix), 100u);
    EXPECT_EQ(Sounds()->GetChannels().size(), 1u);

    // Without the loop flag it stays ended.
    source.SetLoop(false);
    // The second run has 4700 frames left and ends inside this Frame. The source learns of it in
    // the Update of the next one, hence the Frame(0) that follows.
    mWorld.Frame(kFrames);
    mWorld.Frame(0);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FALSE(source.IsReady());
}

TEST_F(SoundSystemTest, FailedStartKeepsNoChannelAndAddsNothingToTheList) {
    // A bystander: its channel must still be the single entry in the list after the failed starts.
    TestSoundSource& playing = Source();
    playing.Play();
    mWorld.Frame(0);
    ASSERT_EQ(Sounds()->GetChannels().size(), 1u);

    // A sound whose back-end sound is gone cannot start.
    mWorld.WriteAudio("Gone.wav", Tone());
    Sound* pGone = Load("Gone.wav");
    ASSERT_NE(pGone, nullptr);
    // Takes away the back-end sound while the Sound object stays in the cache, so the source has a
    // sound set and the failure comes at the start itself.
    pGone->GetPlatformSound().Release();
    for (bool bLoop : {false, true}) {
        TestSoundSource& source = mWorld.Pool().Add();
        source.SetSound(pGone);
        source.SetLoop(bLoop);
        source.Play();
        mWorld.Frame(0);
        EXPECT_TRUE(source.GetChannel().IsNull()) << "loop " << bLoop;
        EXPECT_FALSE(source.IsPlaying());
        EXPECT_EQ(source.IsReady(), bLoop) << "a loop asks again, a one-shot is dropped";
        EXPECT_EQ(Sounds()->GetChannels().size(), 1u);
        EXPECT_EQ(Sounds()->GetChannels()[0], playing.GetChannel());
        // Takes the source out of service. The looping one is still ready and would otherwise ask
        // again in later Updates.
        source.mnFlags = 0;
    }
    EXPECT_TRUE(mWorld.Logged("Gone.wav did not start"));
}

TEST_F(SoundSystemTest, InactiveSourceIsNotServed) {
    TestSoundSource& source = Source();
    source.mnFlags = 0;
    source.Play();
    mWorld.Frame(0);
    // The request is kept rather than dropped, which is why the source starts as soon as it is
    // active, without a second Play.
    EXPECT_TRUE(source.IsReady());
    EXPECT_TRUE(source.GetChannel().IsNull());
    source.mnFlags = SoundSourcePool::kFlagActive;
    mWorld.Frame(0);
    EXPECT_FALSE(source.GetChannel().IsNull());
}

TEST_F(SoundSystemTest, MarkedSourceIsStoppedAndFreedAtPostUpdate) {
    TestSoundSource& keep = Source();
    TestSoundSource& drop = Source();
    keep.Play();
    drop.Play();
    mWorld.Frame(0);
    // Copied before the source goes away: PostUpdate frees drop, and the reference must not be
    // used after that.
    const Channel dropped = drop.GetChannel();
    ASSERT_EQ(Sounds()->GetChannels().size(), 2u);
    drop.mnFlags = SoundSourcePool::kFlagRemove;
    Sounds()->PostUpdate();
    EXPECT_FALSE(dropped.IsPlaying());
    EXPECT_EQ(mWorld.Pool().size(), 1u);
    // The survivor keeps its address although its neighbour was removed; references held elsewhere
    // depend on this.
    EXPECT_EQ(&mWorld.Pool()[0], &keep);
    ASSERT_EQ(Sounds()->GetChannels().size(), 1u);
    EXPECT_EQ(Sounds()->GetChannels()[0], keep.GetChannel());
    EXPECT_EQ(mWorld.Pool().GetListenerFrees(), 1u);
}

TEST_F(SoundSystemTest, EndedChannelsLeaveTheListAtPostUpdate) {
    TestSoundSource& source = Source();
    source.Play();
    mWorld.Frame(kFrames + 1);
    // The Update and the rendering leave an ended channel in the list. PostUpdate is what takes it
    // out.
    ASSERT_EQ(Sounds()->GetChannels().size(), 1u);
    Sounds()->PostUpdate();
    EXPECT_TRUE(Sounds()->GetChannels().IsEmpty());
    // A source freed by someone else (a scene change) leaves nothing behind either.
    {
        TestSoundSource& other = Source();
        other.Play();
        mWorld.Frame(0);
        other.mnFlags = SoundSourcePool::kFlagRemove;
        // Frees the source past the sound system, which is not told. The reference other is dead
        // from here on, and the block ends its scope.
        mWorld.Pool().FreeMarkedSources();
    }
    Sounds()->PostUpdate();
    EXPECT_TRUE(Sounds()->GetChannels().IsEmpty());
}

TEST_F(SoundSystemTest, StopAllStopsEveryChannelAndKeepsTheList) {
    TestSoundSource& active = Source();
    TestSoundSource& idle = Source();
    TestSoundSource& silent = Source(); // never started
    active.Play();
    idle.Play();
    mWorld.Frame(0);
    // Switched off after its channel had started: StopAll has to reach inactive sources too,
    // unlike the serving of start requests.
    idle.mnFlags = 0;
    Sounds()->StopAll();
    EXPECT_FALSE(active.GetChannel().IsPlaying());
    EXPECT_FALSE(idle.GetChannel().IsPlaying());
    EXPECT_FALSE(active.GetChannel().IsNull()) << "the sources keep their channels";
    EXPECT_TRUE(silent.GetChannel().IsNull());
    // StopAll stops channels but does not tidy up; the ended ones are left for PostUpdate.
    EXPECT_EQ(Sounds()->GetChannels().size(), 2u);
    EXPECT_EQ(CountSounding(mWorld.Audio().Render(100)), 0u);
}

TEST_F(SoundSystemTest, ListenersAreCountedOnceEach) {
    // The two ints merely lend distinct addresses; there is no AudioListener behind them. The test
    // therefore holds just as long as registering compares the pointers and does not read through
    // them.
    const int dummy[2] = {0, 0};
    const auto* pFirst = reinterpret_cast<const Quorvane::AudioListener*>(&dummy[0]);
    const auto* pSecond = reinterpret_cast<const Quorvane::AudioListener*>(&dummy[1]);
    int nListeners = 0;
    EXPECT_EQ(Sounds()->RegisterListener(pFirst), 0);
    ASSERT_EQ(mWorld.Audio().Get3DNumListeners(&nListeners), Quorvane::ePlatformAudioResult_Ok);
    EXPECT_EQ(nListeners, 1);
    // A listener that is already known gets its old index back and the count stays at 1.
    EXPECT_EQ(Sounds()->RegisterListener(pFirst), 0);
    EXPECT_EQ(Sounds()->GetListenerCount(), 1u);
    EXPECT_EQ(Sounds()->RegisterListener(pSecond), 1);
    mWorld.Audio().Get3DNumListeners(&nListeners);
    EXPECT_EQ(nListeners, 2);
}

TEST_F(SoundSystemTest, ShutdownFreesEverySoundAndEndsEveryChannel) {
    TestSoundSource& source = Source();
    source.Play();
    mWorld.Frame(0);
    const Channel channel = source.GetChannel();
    ASSERT_TRUE(channel.IsPlaying());
    // Frees the sounds, so the pointer held by the source is stale until it is set to null below.
    // That must happen before the next Frame.
    Sounds()->Shutdown();
    EXPECT_TRUE(Sounds()->GetSounds().empty());
    EXPECT_TRUE(Sounds()->GetChannels().IsEmpty());
    EXPECT_FALSE(channel.IsPlaying());
    EXPECT_FALSE(mWorld.Audio().IsInitialised());
    // Nothing is left to serve, and asking is harmless.
    source.SetSound(nullptr);
    // The file is still on disk and was cached before, yet after Shutdown a load gives null
    // instead of bringing the back end up again.
    EXPECT_EQ(Load("Tone.wav"), nullptr);
    mWorld.Frame(0);
}
