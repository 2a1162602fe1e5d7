// The mixer behind the audio back end, rendered offline through the fake output:
// lengths at different rates, pitch, pauses, gains down the group tree, ends,
// stops and dead handles, and WAV files good and damaged.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/fake/PlatformFakeAudio.h"
#include "platform/PlatformAudioClip.h"
#include "platform/PlatformAudioMixer.h"
#include "support/TempDir.h"
#include "support/WavFile.h"

using Quorvane::PlatformFakeAudio;
using Quorvane::PlatformAudioChannel;
using Quorvane::PlatformAudioChannelGroup;
using Quorvane::PlatformAudioSound;
using Quorvane::ePlatformAudioResult;
using enum Quorvane::ePlatformAudioResult;
using QuorvaneTest::TempDir;
using QuorvaneTest::WavFile;

namespace {

// Sound is rendered into memory and compared sample by sample, so lengths and gains can be checked
// exactly and without a device. A test writes WAV bytes into a temporary folder, loads them
// through CreateSound, starts a channel with PlaySound and pulls frames with Render, which is what
// moves time forward. The fixture supplies an initialised system, one constant sound and the top
// group; tests about slots, closing or missing initialisation build their own system. Sounds,
// channels and groups are handles, and much of the checking is about what they answer once their
// target is gone.
constexpr int kRate = 48000;
// At 48000 frames per second, 0.1 s is 4800 frames. Tests use this as the exact number of sounding
// frames at normal speed.
constexpr size_t kFrames = 4800; // 0.1 s at the mixer's rate
// A 16-bit sample is divided by 32768, so 16384 becomes exactly 0.5 and the tests can compare
// floats for equality.
constexpr int16_t kHalf = 16384; // 0.5 after conversion, exactly

// Frames of a stereo render where either side is not silent.
size_t CountSounding(const std::vector<float>& mix) {
    // The mix is interleaved, left then right, so the loop moves by two samples. Testing i + 1
    // against the size handles an empty mix without the underflow that size() - 1 would bring. A
    // frame counts once even if both sides sound.
    size_t nCount = 0;
    for (size_t i = 0; i + 1 < mix.size(); i += 2)
        nCount += (mix[i] != 0.0f || mix[i + 1] != 0.0f) ? 1 : 0;
    return nCount;
}

// Named after the class under test; the system is the fake back end, initialised,
// with a 0.1 s mono sound of constant 0.5 loaded.
class PlatformAudio : public ::testing::Test {
protected:
    // The steps depend on each other: CreateSound and the group query are refused before Init.
    // ASSERT stops at the first failure, so a test body does not run with a null sound.
    void SetUp() override {
        ASSERT_EQ(mAudio.Init(64), ePlatformAudioResult_Ok);
        ASSERT_EQ(mAudio.CreateSound(Write("Tone.wav", WavFile::Constant16(kRate, 1, kFrames, kHalf)).c_str(), 0,
                                     &mSound),
                  ePlatformAudioResult_Ok);
        ASSERT_EQ(mAudio.GetMasterChannelGroup(&mMaster), ePlatformAudioResult_Ok);
    }

    std::string Write(const std::string& name, const std::string& bytes) { return mDir.Write(name, bytes).string(); }

    // An empty group handle is accepted by PlaySound, so callers need not name one. The check is
    // EXPECT because ASSERT returns without a value and cannot be used in a function that returns
    // a channel.
    PlatformAudioChannel Play(bool bPaused = false) {
        PlatformAudioChannel channel;
        EXPECT_EQ(mAudio.PlaySound(mSound, PlatformAudioChannelGroup(), bPaused, &channel), ePlatformAudioResult_Ok);
        return channel;
    }

    static bool Playing(const PlatformAudioChannel& channel) {
        // Starting from true means that a false result must have been written by the call. The
        // result code is ignored on purpose: on a dead channel IsPlaying reports an invalid handle
        // but still writes false.
        bool bPlaying = true;
        channel.IsPlaying(&bPlaying);
        return bPlaying;
    }

    // Members are destroyed in reverse order, so the folder declared first outlives the audio
    // system that loaded files from it.
    TempDir mDir;
    PlatformFakeAudio mAudio{kRate};
    PlatformAudioSound mSound;
    PlatformAudioChannelGroup mMaster;
};

} // namespace

TEST_F(PlatformAudio, PlaysEverySampleOnceAtTheSoundsOwnRate) {
    const PlatformAudioChannel channel = Play();
    float fFrequency = 0.0f;
    ASSERT_EQ(channel.GetFrequency(&fFrequency), ePlatformAudioResult_Ok);
    EXPECT_EQ(fFrequency, 48000.0f);

    // The extra 200 frames would reveal a sound that runs too long, and the exact count one that
    // ends early.
    const std::vector<float> mix = mAudio.Render(kFrames + 200);
    EXPECT_EQ(CountSounding(mix), kFrames);
    // Both sides are checked, 9600 samples in all, since a mono sound goes to left and right at
    // full strength. ASSERT ends the loop at the first wrong sample instead of printing thousands
    // of failures.
    for (size_t i = 0; i < kFrames * 2; ++i)
        ASSERT_EQ(mix[i], 0.5f) << "sample " << i;
}

// The expected length is 4800 x 48000 / (frequency x pitch). At 96000 Hz and pitch 0.5 the two
// cancel out and 4800 frames remain; at 48000 Hz and pitch 0.5 it takes 9600.
TEST_F(PlatformAudio, LengthFollowsFrequencyTimesPitch) {
    struct Case {
        float mfFrequency;
        float mfPitch;
        size_t mnExpectedFrames;
    };
    const Case cases[] = {
        {48000.0f, 1.0f, 4800}, {96000.0f, 1.0f, 2400}, {24000.0f, 1.0f, 9600},
        {48000.0f, 2.0f, 2400}, {96000.0f, 0.5f, 4800}, {48000.0f, 0.5f, 9600},
    };
    for (const Case& c : cases) {
        PlatformAudioChannel channel = Play();
        ASSERT_EQ(channel.SetFrequency(c.mfFrequency), ePlatformAudioResult_Ok);
        ASSERT_EQ(channel.SetPitch(c.mfPitch), ePlatformAudioResult_Ok);
        // 20000 frames cover the longest case of 9600, so each channel has ended before the next
        // case starts and two sounds cannot overlap in the count.
        const std::vector<float> mix = mAudio.Render(20000);
        EXPECT_EQ(CountSounding(mix), c.mnExpectedFrames) << c.mfFrequency << " Hz, pitch " << c.mfPitch;
        EXPECT_FALSE(Playing(channel));
    }
}

// 2205 frames at 22050 Hz last 0.1 s. The reported length stays in the file's own frames, about
// 2205, while the render at 48 kHz fills about 4800.
TEST_F(PlatformAudio, SoundAtAnotherRateKeepsItsDurationAndDefaultFrequency) {
    PlatformAudioSound sound;
    ASSERT_EQ(mAudio.CreateSound(Write("Low.wav", WavFile::Constant16(22050, 1, 2205, kHalf)).c_str(), 0, &sound),
              ePlatformAudioResult_Ok);
    float fDefault = 0.0f;
    uint32_t nMs = 0;
    uint32_t nFrames = 0;
    ASSERT_EQ(sound.GetDefaultFrequency(&fDefault), ePlatformAudioResult_Ok);
    ASSERT_EQ(sound.GetLength(&nMs), ePlatformAudioResult_Ok);
    ASSERT_EQ(sound.GetLengthFrames(&nFrames), ePlatformAudioResult_Ok);
    EXPECT_EQ(fDefault, 22050.0f);
    EXPECT_NEAR(nMs, 100u, 1u);
    EXPECT_NEAR(nFrames, 2205u, 2u);

    PlatformAudioChannel channel;
    ASSERT_EQ(mAudio.PlaySound(sound, mMaster, false, &channel), ePlatformAudioResult_Ok);
    const std::vector<float> mix = mAudio.Render(10000);
    // 0.1 s at the mixer's 48 kHz, give or take the resampler's edges.
    EXPECT_NEAR(static_cast<double>(CountSounding(mix)), 4800.0, 8.0);
    // Played at twice its own rate it takes half as long.
    ASSERT_EQ(mAudio.PlaySound(sound, mMaster, false, &channel), ePlatformAudioResult_Ok);
    // A frequency of 44100 is twice the file's rate, not the mixer's, so the 4800 output frames
    // halve to 2400.
    ASSERT_EQ(channel.SetFrequency(44100.0f), ePlatformAudioResult_Ok);
    EXPECT_NEAR(static_cast<double>(CountSounding(mAudio.Render(10000))), 2400.0, 8.0);
}

TEST_F(PlatformAudio, PauseLeavesAGapAndResumesWhereItStopped) {
    const PlatformAudioChannel channel = Play();
    std::vector<float> mix = mAudio.Render(1000);
    ASSERT_EQ(channel.SetPaused(true), ePlatformAudioResult_Ok);
    // The 500 frames rendered while paused must not use up any of the sound, which the position
    // and the count of the rest confirm below.
    const std::vector<float> gap = mAudio.Render(500);
    EXPECT_EQ(CountSounding(gap), 0u);
    EXPECT_TRUE(Playing(channel)) << "a paused channel still counts as playing";
    uint32_t nMs = 0;
    ASSERT_EQ(channel.GetPosition(&nMs), ePlatformAudioResult_Ok);
    // 1000 / 48 is 20.83 ms and is cut to 20. Had the pause counted as played time, 1500 frames
    // would give 31.
    EXPECT_EQ(nMs, 20u); // 1000 frames at 48 kHz

    ASSERT_EQ(channel.SetPaused(false), ePlatformAudioResult_Ok);
    // More frames are asked for than the 3800 still to play, so the channel also reaches its end
    // here.
    const std::vector<float> rest = mAudio.Render(kFrames);
    EXPECT_EQ(CountSounding(mix) + CountSounding(rest), kFrames);
    EXPECT_EQ(CountSounding(rest), kFrames - 1000);
    EXPECT_FALSE(Playing(channel));
}

TEST_F(PlatformAudio, ChannelStartedPausedWaitsForUnpause) {
    // The render below is more than twice as long as the sound. If time passed for a paused
    // channel, nothing would be left to hear after it resumes.
    const PlatformAudioChannel channel = Play(true);
    EXPECT_EQ(CountSounding(mAudio.Render(10000)), 0u);
    bool bPaused = false;
    ASSERT_EQ(channel.GetPaused(&bPaused), ePlatformAudioResult_Ok);
    EXPECT_TRUE(bPaused);
    ASSERT_EQ(channel.SetPaused(false), ePlatformAudioResult_Ok);
    EXPECT_EQ(CountSounding(mAudio.Render(10000)), kFrames);
}

// The tree has two levels under the system's top group: the group created here as "Master" holds
// BGM and FX. It is a different group from mMaster, yet it hangs below it without being added,
// since mfTop changes the result as well.
TEST_F(PlatformAudio, GroupAndChannelGainsMultiplyDownTheTree) {
    PlatformAudioChannelGroup master;
    PlatformAudioChannelGroup bgm;
    PlatformAudioChannelGroup fx;
    ASSERT_EQ(mAudio.CreateChannelGroup("Master", &master), ePlatformAudioResult_Ok);
    ASSERT_EQ(mAudio.CreateChannelGroup("BGM", &bgm), ePlatformAudioResult_Ok);
    ASSERT_EQ(mAudio.CreateChannelGroup("FX", &fx), ePlatformAudioResult_Ok);
    ASSERT_EQ(master.AddGroup(bgm, true), ePlatformAudioResult_Ok);
    ASSERT_EQ(master.AddGroup(fx, true), ePlatformAudioResult_Ok);
    PlatformAudioChannelGroup parent;
    ASSERT_EQ(bgm.GetParentGroup(&parent), ePlatformAudioResult_Ok);
    EXPECT_EQ(parent, master);

    // The expected sample is 0.5 times the four gains. For 1, 0.5, 0.5 and 0.8 that is 0.1, and
    // for 0.5, 1, 0.25 and 2 it is 0.125. The loudest case gives 0.75.
    struct Case {
        float mfTop, mfMaster, mfGroup, mfChannel;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.5f, 1.0f, 1.0f}, {1.0f, 0.5f, 0.5f, 0.8f},
        {0.5f, 1.0f, 0.25f, 2.0f}, {1.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.5f, 3.0f},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(mMaster.SetVolume(c.mfTop), ePlatformAudioResult_Ok);
        ASSERT_EQ(master.SetVolume(c.mfMaster), ePlatformAudioResult_Ok);
        ASSERT_EQ(bgm.SetVolume(c.mfGroup), ePlatformAudioResult_Ok);
        PlatformAudioChannel channel;
        ASSERT_EQ(mAudio.PlaySound(mSound, bgm, false, &channel), ePlatformAudioResult_Ok);
        ASSERT_EQ(channel.SetVolume(c.mfChannel), ePlatformAudioResult_Ok);
        // The very first frame is compared, so a volume set before rendering has to apply in full
        // at once, without a fade.
        const std::vector<float> mix = mAudio.Render(16);
        const float fExpected = 0.5f * c.mfTop * c.mfMaster * c.mfGroup * c.mfChannel;
        EXPECT_FLOAT_EQ(mix[0], fExpected) << c.mfTop << " " << c.mfMaster << " " << c.mfGroup << " " << c.mfChannel;
        EXPECT_FLOAT_EQ(mix[1], fExpected);
        // Without this stop the channel would still be sounding and add itself to the next case's
        // mix.
        channel.Stop();
    }

    // A sibling group is not touched by the other's volume.
    ASSERT_EQ(mMaster.SetVolume(1.0f), ePlatformAudioResult_Ok);
    ASSERT_EQ(master.SetVolume(1.0f), ePlatformAudioResult_Ok);
    ASSERT_EQ(bgm.SetVolume(0.0f), ePlatformAudioResult_Ok);
    ASSERT_EQ(fx.SetVolume(0.5f), ePlatformAudioResult_Ok);
    PlatformAudioChannel music;
    PlatformAudioChannel effect;
    ASSERT_EQ(mAudio.PlaySound(mSound, bgm, false, &music), ePlatformAudioResult_Ok);
    ASSERT_EQ(mAudio.PlaySound(mSound, fx, false, &effect), ePlatformAudioResult_Ok);
    // The music is multiplied by its group's 0 and adds nothing. The effect alone gives 0.5 x 0.5
    // = 0.25.
    EXPECT_FLOAT_EQ(mAudio.Render(4)[0], 0.25f);
}

TEST_F(PlatformAudio, VolumesAreKeptBetweenZeroAndThree) {
    const PlatformAudioChannel channel = Play();
    // Copying a handle does not copy the channel. The volume is set through one copy and read
    // through the other, so both must reach the same channel.
    PlatformAudioChannel copy = channel;
    struct Case {
        float mfSet, mfStored;
    };
    const Case cases[] = {{5.0f, 3.0f}, {-1.0f, 0.0f}, {2.5f, 2.5f}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        // -7 is none of the values a volume can be stored as, so a getter that wrote nothing would
        // be noticed.
        float fVolume = -7.0f;
        ASSERT_EQ(copy.SetVolume(c.mfSet), ePlatformAudioResult_Ok);
        ASSERT_EQ(channel.GetVolume(&fVolume), ePlatformAudioResult_Ok);
        EXPECT_EQ(fVolume, c.mfStored);
        ASSERT_EQ(mMaster.SetVolume(c.mfSet), ePlatformAudioResult_Ok);
        ASSERT_EQ(mMaster.GetVolume(&fVolume), ePlatformAudioResult_Ok);
        EXPECT_EQ(fVolume, c.mfStored);
    }
    // Volumes out of range are clamped, but NaN is refused, as it has no nearest limit.
    // Frequencies of zero, below zero or infinite and a negative pitch are refused too, not
    // clamped.
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(copy.SetVolume(fNaN), ePlatformAudioResult_InvalidParam);
    EXPECT_EQ(mMaster.SetVolume(fNaN), ePlatformAudioResult_InvalidParam);
    EXPECT_EQ(copy.SetFrequency(0.0f), ePlatformAudioResult_InvalidParam);
    EXPECT_EQ(copy.SetFrequency(-48000.0f), ePlatformAudioResult_InvalidParam);
    EXPECT_EQ(copy.SetFrequency(std::numeric_limits<float>::infinity()), ePlatformAudioResult_InvalidParam);
    EXPECT_EQ(copy.SetPitch(-1.0f), ePlatformAudioResult_InvalidParam);
    EXPECT_EQ(copy.SetPitch(fNaN), ePlatformAudioResult_InvalidParam);
}

TEST_F(PlatformAudio, LoudMixIsLimitedUnderFullScale) {
    // Four channels of 0.5 add up to 2.0, twice full scale. The limiter has to hold the first
    // frame already, exactly at its ceiling.
    for (int i = 0; i < 4; ++i)
        Play();
    const std::vector<float> mix = mAudio.Render(8);
    EXPECT_EQ(mix[0], Quorvane::PlatformAudioMixer::kLimiterCeiling);
    EXPECT_EQ(mix[1], Quorvane::PlatformAudioMixer::kLimiterCeiling);
}

TEST_F(PlatformAudio, IsPlayingTurnsFalseOnTheFrameAfterTheLast) {
    const PlatformAudioChannel channel = Play();
    // After 4799 frames one is left, so the channel still counts. Rendering that last frame ends
    // it within the same call, and no further Render or Update is needed to free it.
    mAudio.Render(kFrames - 1);
    EXPECT_TRUE(Playing(channel));
    EXPECT_EQ(mAudio.GetPlayingChannels(), 1u);
    mAudio.Render(1);
    bool bPlaying = true;
    // The handle is already dead, so the call reports an error, but it still writes false. Code
    // that looks only at the flag gets the right answer.
    EXPECT_EQ(channel.IsPlaying(&bPlaying), ePlatformAudioResult_InvalidHandle);
    EXPECT_FALSE(bPlaying);
    EXPECT_EQ(mAudio.GetPlayingChannels(), 0u);
}

TEST_F(PlatformAudio, StopSilencesAtOnceAndEndsTheChannel) {
    PlatformAudioChannel channel = Play();
    mAudio.Render(100);
    ASSERT_EQ(channel.Stop(), ePlatformAudioResult_Ok);
    EXPECT_FALSE(Playing(channel));
    EXPECT_EQ(CountSounding(mAudio.Render(kFrames)), 0u);
    // The first Stop has ended the channel, so a second one finds no target. It returns an error
    // and does no harm.
    EXPECT_EQ(channel.Stop(), ePlatformAudioResult_InvalidHandle);
}

TEST_F(PlatformAudio, EveryCallOnADeadChannelDoesNothing) {
    PlatformAudioChannel ended = Play();
    mAudio.Render(kFrames);
    PlatformAudioChannel never;

    // Two kinds of dead handle are tried: one whose sound has played to its end, and one that
    // never had a channel. Both must answer alike.
    for (PlatformAudioChannel* pChannel : {&ended, &never}) {
        // One variable serves several getters, so the single check at the end shows that none of
        // them wrote to it.
        float fValue = 42.0f;
        bool bValue = true;
        uint32_t nValue = 42;
        PlatformAudioChannelGroup group;
        EXPECT_EQ(pChannel->SetVolume(0.5f), ePlatformAudioResult_InvalidHandle);
        EXPECT_EQ(pChannel->GetVolume(&fValue), ePlatformAudioResult_InvalidHandle);
        EXPECT_EQ(pChannel->SetFrequency(1000.0f), ePlatformAudioResult_InvalidHandle);
        EXPECT_EQ(pChannel->GetFrequency(&fValue), ePlatformAudioResult_InvalidHandle);
        EXPECT_EQ(pChannel->SetPitch(2.0f), ePlatformAudioResult_InvalidHandle);
        EXPECT_EQ(pChannel->GetPitch(&fValue), ePlatformAudioResult_InvalidHandle);
        EXPECT_EQ(pChannel->SetPaused(true), ePlatformAudioResult_InvalidHandle);
        EXPECT_EQ(pChannel->GetPaused(&bValue), ePlatformAudioResult_InvalidHandle);
        EXPECT_EQ(pChannel->GetPosition(&nValue), ePlatformAudioResult_InvalidHandle);
        EXPECT_EQ(pChannel->GetChannelGroup(&group), ePlatformAudioResult_InvalidHandle);
        EXPECT_EQ(pChannel->Stop(), ePlatformAudioResult_InvalidHandle);
        // IsPlaying comes last because it does write its output on failure, unlike the other
        // getters. The false checked next is its work.
        EXPECT_EQ(pChannel->IsPlaying(&bValue), ePlatformAudioResult_InvalidHandle);
        EXPECT_FALSE(bValue);
        // Getters leave their output alone on failure.
        EXPECT_EQ(fValue, 42.0f);
        EXPECT_EQ(nValue, 42u);
        EXPECT_TRUE(group.IsNull());
    }
}

TEST_F(PlatformAudio, StaleHandleDoesNotReachTheChannelNowInItsSlot) {
    PlatformFakeAudio audio(kRate);
    ASSERT_EQ(audio.Init(1), ePlatformAudioResult_Ok); // one slot, so it is reused
    PlatformAudioSound sound;
    ASSERT_EQ(audio.CreateSound(Write("One.wav", WavFile::Constant16(kRate, 1, 100, kHalf)).c_str(), 0, &sound),
              ePlatformAudioResult_Ok);
    PlatformAudioChannel first;
    PlatformAudioChannel second;
    ASSERT_EQ(audio.PlaySound(sound, PlatformAudioChannelGroup(), false, &first), ePlatformAudioResult_Ok);
    // Stopping frees the only slot at once, so the second start succeeds without a render in
    // between.
    ASSERT_EQ(first.Stop(), ePlatformAudioResult_Ok);
    ASSERT_EQ(audio.PlaySound(sound, PlatformAudioChannelGroup(), false, &second), ePlatformAudioResult_Ok);
    // Both handles name the same slot, so the slot number alone cannot tell them apart. The rest
    // of the handle has to differ for the old one to be refused.
    EXPECT_EQ(first.GetHandle().mnSlot, second.GetHandle().mnSlot);

    EXPECT_EQ(first.SetVolume(0.0f), ePlatformAudioResult_InvalidHandle);
    EXPECT_EQ(first.Stop(), ePlatformAudioResult_InvalidHandle);
    EXPECT_FALSE(Playing(first));
    EXPECT_TRUE(Playing(second));
    // The sample is still 0.5, so neither the volume of 0 nor the stop sent through the old handle
    // reached the new channel.
    EXPECT_EQ(audio.Render(1)[0], 0.5f);
}

TEST_F(PlatformAudio, AllChannelsBusyFailsTheStartAndGivesNoChannel) {
    PlatformFakeAudio audio(kRate);
    ASSERT_EQ(audio.Init(2), ePlatformAudioResult_Ok);
    PlatformAudioSound sound;
    ASSERT_EQ(audio.CreateSound(Write("Busy.wav", WavFile::Constant16(kRate, 1, 100, kHalf)).c_str(), 0, &sound),
              ePlatformAudioResult_Ok);
    PlatformAudioChannel channels[3];
    EXPECT_EQ(audio.PlaySound(sound, PlatformAudioChannelGroup(), false, &channels[0]), ePlatformAudioResult_Ok);
    EXPECT_EQ(audio.PlaySound(sound, PlatformAudioChannelGroup(), false, &channels[1]), ePlatformAudioResult_Ok);
    // With both slots taken the start fails. No running channel is cut off to make room, and the
    // caller's handle stays null.
    EXPECT_EQ(audio.PlaySound(sound, PlatformAudioChannelGroup(), false, &channels[2]),
              ePlatformAudioResult_ChannelAlloc);
    EXPECT_TRUE(channels[2].IsNull());
    // Once one ends its slot is free again.
    audio.Render(100);
    // The sound is 100 frames long, so that render ended both channels exactly.
    EXPECT_EQ(audio.PlaySound(sound, PlatformAudioChannelGroup(), false, &channels[2]), ePlatformAudioResult_Ok);
}

TEST_F(PlatformAudio, ReleasingASoundStopsItsChannelsAndKillsItsHandle) {
    const PlatformAudioChannel channel = Play();
    // Releasing the sound ends the channels that play it, so the mixer does not go on reading
    // samples that have been given up.
    ASSERT_EQ(mSound.Release(), ePlatformAudioResult_Ok);
    EXPECT_FALSE(Playing(channel));
    EXPECT_EQ(CountSounding(mAudio.Render(100)), 0u);
    // The handle object still holds its old value, but the system no longer knows it. Each later
    // use, including a new start, has to be refused.
    EXPECT_EQ(mSound.Release(), ePlatformAudioResult_InvalidHandle);
    float fFrequency = 0.0f;
    EXPECT_EQ(mSound.GetDefaultFrequency(&fFrequency), ePlatformAudioResult_InvalidHandle);
    PlatformAudioChannel again;
    EXPECT_EQ(mAudio.PlaySound(mSound, mMaster, false, &again), ePlatformAudioResult_InvalidHandle);
    EXPECT_TRUE(again.IsNull());
}

TEST_F(PlatformAudio, HandlesDieWithCloseAndWithTheSystem) {
    auto pAudio = std::make_unique<PlatformFakeAudio>(kRate);
    ASSERT_EQ(pAudio->Init(8), ePlatformAudioResult_Ok);
    PlatformAudioSound sound;
    ASSERT_EQ(pAudio->CreateSound(Write("Close.wav", WavFile::Constant16(kRate, 1, 100, kHalf)).c_str(), 0, &sound),
              ePlatformAudioResult_Ok);
    PlatformAudioChannelGroup group;
    ASSERT_EQ(pAudio->CreateChannelGroup("FX", &group), ePlatformAudioResult_Ok);
    PlatformAudioChannel channel;
    ASSERT_EQ(pAudio->PlaySound(sound, group, false, &channel), ePlatformAudioResult_Ok);

    ASSERT_EQ(pAudio->Close(), ePlatformAudioResult_Ok);
    // Release after Close succeeds, and the same object can be initialised again further down.
    EXPECT_EQ(pAudio->Release(), ePlatformAudioResult_Ok);
    EXPECT_FALSE(Playing(channel));
    EXPECT_EQ(channel.SetVolume(1.0f), ePlatformAudioResult_InvalidHandle);
    EXPECT_EQ(group.SetVolume(1.0f), ePlatformAudioResult_InvalidHandle);
    EXPECT_EQ(sound.Release(), ePlatformAudioResult_InvalidHandle);
    // The missing initialisation is reported before the dead handles are looked at, so the result
    // is not InvalidHandle.
    EXPECT_EQ(pAudio->PlaySound(sound, group, false, &channel), ePlatformAudioResult_Uninitialized);

    // Initialised again, the old handles still do not match anything.
    ASSERT_EQ(pAudio->Init(8), ePlatformAudioResult_Ok);
    // The new session must not hand old handles a match, even though its slots are empty and ready
    // for use again.
    EXPECT_EQ(group.SetVolume(1.0f), ePlatformAudioResult_InvalidHandle);
    // The handles outlive the system here. They have to notice that it is gone and return an error
    // instead of reaching into freed memory.
    pAudio.reset();
    EXPECT_EQ(channel.Stop(), ePlatformAudioResult_InvalidHandle);
    EXPECT_EQ(group.SetVolume(1.0f), ePlatformAudioResult_InvalidHandle);
    EXPECT_EQ(sound.Release(), ePlatformAudioResult_InvalidHandle);
}

TEST_F(PlatformAudio, GroupsCannotFormALoopAndTheTopStaysOnTop) {
    PlatformAudioChannelGroup a;
    PlatformAudioChannelGroup b;
    ASSERT_EQ(mAudio.CreateChannelGroup("A", &a), ePlatformAudioResult_Ok);
    ASSERT_EQ(mAudio.CreateChannelGroup("B", &b), ePlatformAudioResult_Ok);
    ASSERT_EQ(a.AddGroup(b), ePlatformAudioResult_Ok);
    // B is already below A, so putting A below B would close a loop, and a walk up the parents to
    // multiply gains would not end. Adding a group to itself is the shortest such loop.
    EXPECT_EQ(b.AddGroup(a), ePlatformAudioResult_InvalidParam);
    EXPECT_EQ(a.AddGroup(a), ePlatformAudioResult_InvalidParam);
    EXPECT_EQ(b.AddGroup(mMaster), ePlatformAudioResult_InvalidParam);
    std::string name;
    ASSERT_EQ(b.GetName(&name), ePlatformAudioResult_Ok);
    EXPECT_EQ(name, "B");
    PlatformAudioChannelGroup parent;
    // The top group has no parent, which is an answer and not an error: the call succeeds and
    // gives a null group.
    ASSERT_EQ(mMaster.GetParentGroup(&parent), ePlatformAudioResult_Ok);
    EXPECT_TRUE(parent.IsNull());
}

TEST_F(PlatformAudio, ListenerCountIsStoredWithinOneToEight) {
    int nListeners = 0;
    ASSERT_EQ(mAudio.Get3DNumListeners(&nListeners), ePlatformAudioResult_Ok);
    EXPECT_EQ(nListeners, 1);
    EXPECT_EQ(mAudio.Set3DNumListeners(2), ePlatformAudioResult_Ok);
    // Counts outside 1 to 8 are refused, not clamped as volumes are. The final read shows that the
    // stored 2 survived both attempts.
    EXPECT_EQ(mAudio.Set3DNumListeners(0), ePlatformAudioResult_InvalidParam);
    EXPECT_EQ(mAudio.Set3DNumListeners(9), ePlatformAudioResult_InvalidParam);
    ASSERT_EQ(mAudio.Get3DNumListeners(&nListeners), ePlatformAudioResult_Ok);
    EXPECT_EQ(nListeners, 2);
}

TEST_F(PlatformAudio, StereoKeepsItsSidesAndFloatNaNIsSilenced) {
    std::vector<int16_t> stereo;
    for (int i = 0; i < 100; ++i) {
        stereo.push_back(kHalf);
        // -8192 / 32768 is -0.25. The sides differ in size and sign, so swapping or averaging them
        // would show.
        stereo.push_back(-8192);
    }
    PlatformAudioSound sound;
    ASSERT_EQ(mAudio.CreateSound(Write("Stereo.wav", WavFile::Pcm16(kRate, 2, stereo)).c_str(), 0, &sound),
              ePlatformAudioResult_Ok);
    int nChannels = 0;
    ASSERT_EQ(sound.GetChannels(&nChannels), ePlatformAudioResult_Ok);
    EXPECT_EQ(nChannels, 2);
    PlatformAudioChannel channel;
    ASSERT_EQ(mAudio.PlaySound(sound, mMaster, false, &channel), ePlatformAudioResult_Ok);
    std::vector<float> mix = mAudio.Render(1);
    EXPECT_EQ(mix[0], 0.5f);
    EXPECT_EQ(mix[1], -0.25f);
    // The stereo sound has 99 frames left, which would otherwise be added to the next render.
    channel.Stop();

    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    ASSERT_EQ(mAudio.CreateSound(Write("NaN.wav", WavFile::Float32(kRate, 1, {0.25f, fNaN, 0.25f})).c_str(), 0,
                                 &sound),
              ePlatformAudioResult_Ok);
    ASSERT_EQ(mAudio.PlaySound(sound, mMaster, false, &channel), ePlatformAudioResult_Ok);
    mix = mAudio.Render(3);
    // A mono sample fills both sides, so the even indices 0, 2 and 4 are the left side of frames
    // 0, 1 and 2. Only the NaN frame turns silent; its neighbours keep their value.
    EXPECT_EQ(mix[0], 0.25f);
    EXPECT_EQ(mix[2], 0.0f);
    EXPECT_EQ(mix[4], 0.25f);
}

TEST_F(PlatformAudio, DamagedOrForeignFilesFailCleanlyWithTheFileNamed) {
    const std::string good = WavFile::Constant16(kRate, 1, 4800, kHalf);
    std::string shortFmt = good;
    // Byte 16 is the lowest byte of the chunk's little-endian size, normally 16. A size of 8 is
    // too short for the format fields a reader needs.
    shortFmt[16] = 8; // "fmt " chunk claims 8 bytes
    struct Case {
        const char* mpName;
        std::string mBytes;
        ePlatformAudioResult meExpected;
    };
    // FileBad stands for a WAV whose structure is broken, Format for content that is not a WAV or
    // is encoded in an unsupported way. The cuts follow the layout: 12 bytes of RIFF header, the
    // format chunk up to byte 36, and samples from byte 44. DataPastEnd thus keeps 100 of 9600
    // data bytes.
    const Case cases[] = {
        {"DataPastEnd.wav", good.substr(0, 44 + 100), ePlatformAudioResult_FileBad},
        {"OneByteShort.wav", good.substr(0, good.size() - 1), ePlatformAudioResult_FileBad},
        {"HugeDataSize.wav", WavFile::Build(1, kRate, 1, 16, std::string(200, '\0'), 0x7FFFFFF0),
         ePlatformAudioResult_FileBad},
        {"HeaderOnly.wav", good.substr(0, 12), ePlatformAudioResult_FileBad},
        {"ShortFmt.wav", shortFmt, ePlatformAudioResult_FileBad},
        {"NoData.wav", good.substr(0, 36), ePlatformAudioResult_FileBad},
        {"Empty.wav", "", ePlatformAudioResult_Format},
        {"Text.wav", "this is not audio at all, only some text\n", ePlatformAudioResult_Format},
        {"Samsara.mp3", std::string("ID3\x03\0\0\0\0\0\0", 10) + std::string(100, '\x55'), ePlatformAudioResult_Format},
        {"Mpeg.wav", WavFile::Build(0x55, kRate, 1, 16, std::string(200, '\0')), ePlatformAudioResult_Format},
        {"ZeroChannels.wav", WavFile::Build(1, kRate, 0, 16, std::string(200, '\0')), ePlatformAudioResult_FileBad},
    };
    for (const Case& c : cases) {
        const std::string path = Write(c.mpName, c.mBytes);
        PlatformAudioSound sound;
        EXPECT_EQ(mAudio.CreateSound(path.c_str(), 0, &sound), c.meExpected) << c.mpName << ": " << mAudio.GetLastError();
        EXPECT_TRUE(sound.IsNull());
        // The error text has to contain the full path, so that a log line tells which file failed.
        EXPECT_NE(mAudio.GetLastError().find(path), std::string::npos) << mAudio.GetLastError();
    }
    PlatformAudioSound sound;
    EXPECT_EQ(mAudio.CreateSound((mDir.Path() / "Missing.wav").c_str(), 0, &sound), ePlatformAudioResult_FileNotFound);
    // A null path is answered like a missing file and must not be read as a string.
    EXPECT_EQ(mAudio.CreateSound(nullptr, 0, &sound), ePlatformAudioResult_FileNotFound);
}

TEST_F(PlatformAudio, NoTruncationOfAGoodFileLoads) {
    const std::string good = WavFile::Constant16(kRate, 2, 64, kHalf);
    const std::string path = (mDir.Path() / "Cut.wav").string();
    // The file has 44 header bytes and 64 x 4 bytes of samples, 300 in all, so lengths 0 to 299
    // are tried. A cut inside the samples must fail as well, not load a shorter sound.
    for (size_t nLength = 0; nLength < good.size(); ++nLength) {
        mDir.Write("Cut.wav", good.substr(0, nLength));
        PlatformAudioSound sound;
        EXPECT_NE(mAudio.CreateSound(path.c_str(), 0, &sound), ePlatformAudioResult_Ok) << nLength << " bytes";
    }
    // The full file loads from the same path, which shows that the failures above came from the
    // cuts alone.
    mDir.Write("Cut.wav", good);
    PlatformAudioSound sound;
    EXPECT_EQ(mAudio.CreateSound(path.c_str(), 0, &sound), ePlatformAudioResult_Ok);
}

TEST_F(PlatformAudio, ChunksAfterTheDataAndOddPaddingAreAccepted) {
    std::string data(200, '\0');
    // RIFF chunks are padded to an even length, so the three bytes "abc" are followed by one pad
    // byte. A reader that skips unknown chunks has to count it.
    std::string bytes = WavFile::Build(1, kRate, 1, 16, data) + WavFile::Chunk("LIST", "abc");
    PlatformAudioSound sound;
    EXPECT_EQ(mAudio.CreateSound(Write("Extra.wav", bytes).c_str(), 0, &sound), ePlatformAudioResult_Ok)
        << mAudio.GetLastError();
    // The last chunk's pad byte missing at the end of the file.
    bytes.pop_back();
    EXPECT_EQ(mAudio.CreateSound(Write("NoPad.wav", bytes).c_str(), 0, &sound), ePlatformAudioResult_Ok)
        << mAudio.GetLastError();
}

TEST(PlatformAudioClip, RandomlyDamagedFilesNeverCrashTheReader) {
    std::vector<int16_t> samples(300);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(i * 97);
    const std::string good = WavFile::Pcm16(22050, 2, samples);
    // The fixed seed makes each run produce the same 3000 files, so a failure can be repeated.
    uint32_t nState = 2024;
    auto next = [&nState] {
        nState = nState * 1664525u + 1013904223u;
        // The lowest bits of such a generator repeat after very few steps. Dropping eight of them
        // keeps the small remainders taken below from falling into a pattern.
        return nState >> 8;
    };
    size_t nLoaded = 0;
    for (int nRound = 0; nRound < 3000; ++nRound) {
        // Each round starts from the intact file again, so damage does not pile up until nothing
        // could load.
        std::string bytes = good;
        const int nEdits = 1 + static_cast<int>(next() % 4);
        for (int e = 0; e < nEdits; ++e) {
            // Mostly the headers, where the sizes and the format live.
            const size_t nAt = (next() % 4 != 0) ? next() % 48 : next() % bytes.size();
            bytes[nAt] = static_cast<char>(next() & 0xFF);
        }
        // About a third of the files are also cut. The remainder is below the size, so the result
        // is shorter than before and may be empty.
        if (next() % 3 == 0)
            bytes.resize(next() % bytes.size());
        Quorvane::PlatformAudioClip clip;
        std::string error;
        const ePlatformAudioResult eResult = Quorvane::PlatformAudioClip::DecodeWav(
            reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), kRate, clip, error);
        // A damaged file may still load, but then the clip has to be usable: one or two channels,
        // a positive rate and finite samples. On failure there must be an error text and an empty
        // clip, not half of the data.
        if (eResult == ePlatformAudioResult_Ok) {
            ++nLoaded;
            ASSERT_GE(clip.GetChannels(), 1);
            ASSERT_LE(clip.GetChannels(), 2);
            ASSERT_GT(clip.GetSourceRate(), 0);
            for (size_t i = 0; i < clip.GetFrameCount() * clip.GetChannels(); ++i)
                ASSERT_TRUE(std::isfinite(clip.GetSamples()[i]));
        } else {
            ASSERT_FALSE(error.empty());
            ASSERT_EQ(clip.GetFrameCount(), 0u);
        }
    }
    // This guards the loop itself: if each file were refused, the checks on loaded clips would not
    // have run at all.
    EXPECT_GT(nLoaded, 0u) << "some edits leave a readable file";
}

TEST(PlatformFakeAudio, CallsBeforeInitAreRefused) {
    PlatformFakeAudio audio;
    PlatformAudioSound sound;
    PlatformAudioChannelGroup group;
    PlatformAudioChannel channel;
    // The path does not matter, as the call is refused for the missing initialisation and not for
    // the file.
    EXPECT_EQ(audio.CreateSound("Resource/Audio/Blip.wav", 0, &sound), ePlatformAudioResult_Uninitialized);
    EXPECT_EQ(audio.CreateChannelGroup("BGM", &group), ePlatformAudioResult_Uninitialized);
    EXPECT_EQ(audio.PlaySound(sound, group, false, &channel), ePlatformAudioResult_Uninitialized);
    EXPECT_EQ(audio.Update(), ePlatformAudioResult_Uninitialized);
    EXPECT_EQ(audio.Set3DNumListeners(1), ePlatformAudioResult_Uninitialized);
    // Render still returns its full buffer, 4 frames x 2 sides, so callers can index it without
    // asking whether the system runs.
    EXPECT_EQ(audio.Render(4).size(), 8u);
    // A failed Init leaves the system uninitialised, so the correct call after it succeeds. Only a
    // second success in a row is refused.
    EXPECT_EQ(audio.Init(0), ePlatformAudioResult_InvalidParam);
    EXPECT_EQ(audio.Init(512), ePlatformAudioResult_Ok);
    EXPECT_EQ(audio.Init(512), ePlatformAudioResult_Initialized);
    EXPECT_EQ(audio.Update(), ePlatformAudioResult_Ok);
    // The Update refused before Init is not counted.
    EXPECT_EQ(audio.GetUpdateCount(), 1u);
}

TEST(PlatformFakeAudio, InitCanBeMadeToFail) {
    PlatformFakeAudio audio;
    // The forced result must be set before Init, which returns it and leaves the system closed,
    // with a sample rate of 0. This lets other code be tested against a failing audio start.
    audio.SetInitResult(ePlatformAudioResult_Uninitialized);
    EXPECT_EQ(audio.Init(512), ePlatformAudioResult_Uninitialized);
    EXPECT_FALSE(audio.IsInitialised());
    EXPECT_EQ(audio.GetSampleRate(), 0);
}

TEST(PlatformFakeAudio, LoadsTheGamesOwnSoundsAt44100Hz) {
    PlatformFakeAudio audio;
    ASSERT_EQ(audio.Init(8), ePlatformAudioResult_Ok);
    for (const char* name : {"Blip.wav", "Jump.wav", "MenuTheme.wav"}) {
        // The path is built from the source folder given at compile time, so the test does not
        // depend on the directory it is run from.
        const std::string path = std::string(QUORVANE_SOURCE_DIR) + "/Resource/Audio/" + name;
        PlatformAudioSound sound;
        EXPECT_EQ(audio.CreateSound(path.c_str(), 0, &sound), ePlatformAudioResult_Ok) << audio.GetLastError();
        float fFrequency = 0.0f;
        EXPECT_EQ(sound.GetDefaultFrequency(&fFrequency), ePlatformAudioResult_Ok);
        // The default frequency is the file's own rate. It is not replaced by the rate of the
        // mixer.
        EXPECT_EQ(fFrequency, 44100.0f) << name;
    }
}
