// The audio source component: its defaults, its copy, its "Audio" record written
// and read (exactly, and cut short), and its life with the sound system: Init
// loading the sound and asking for a start, a sound that cannot be loaded, the
// removal mark, and a sound system that is not there.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "objects/AudioComponentPools.h"
#include "objects/AudioSource.h"
#include "objects/eObjFlag.h"
#include "runtime/TextSerialiser.h"
#include "support/SoundTestWorld.h"
#include "support/TempDir.h"
#include "support/WavFile.h"

using Quorvane::AudioComponentPools;
using Quorvane::AudioSource;
using Quorvane::Channel;
using Quorvane::TextSerialiser;
using QuorvaneTest::CountSounding;
using QuorvaneTest::SoundTestWorld;
using QuorvaneTest::TempDir;
using QuorvaneTest::WavFile;

namespace {

constexpr size_t kFrames = 4800; // 0.1 s at 48 kHz

// Gives the record text that Serialise produces for the source. The inner scope ends the
// serialiser before the file is read, so the text is complete.
std::string Write(const AudioSource& source) {
    TempDir dir;
    const std::string path = (dir.Path() / "record.txt").string();
    {
        TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Write);
        source.Serialise(serial);
    }
    return dir.Read("record.txt");
}

void Read(AudioSource& source, const std::string& text) {
    // Reading attaches through the scene system: a test engine must stand, or the
    // game's own would be built.
    SoundTestWorld world(SoundTestWorld::eSound::None);
    // World and folder last only for this call, while the source belongs to the caller and
    // outlives both.
    world.Start();
    TempDir dir;
    const std::string path = dir.Write("record.txt", text).string();
    TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Read);
    source.Unserialise(serial);
}

// A sound system on the fake back end with the object model's audio pools.
class AudioSourceTest : public ::testing::Test {
protected:
    // The tone is mono, and each of its samples is 16384, half of the 16-bit full scale of 32768.
    // With no zero sample in it, sounding frames can be told from silence.
    void SetUp() override {
        mWorld.WriteAudio("Tone.wav", WavFile::Constant16(48000, 1, kFrames, 16384));
        mWorld.Start();
        ASSERT_NE(mWorld.Sound(), nullptr);
    }

    // A new source has flags 0, so it is made active here. The reference points into the pool and
    // is good only until the sound system removes the source.
    AudioSource& NewSource() {
        AudioSource* pSource = mPools.GetSources().Emplace();
        pSource->SetActive(true);
        return *pSource;
    }

    // Members are built from top to bottom and destroyed in reverse, so the pools go before the
    // world that serves them. Swapping the two lines would change both orders.
    SoundTestWorld mWorld;
    AudioComponentPools mPools; // made after the world's pool: the one the system serves
};

} // namespace

TEST(AudioSource, NewSourceHasTheDefaults) {
    const AudioSource source;
    EXPECT_EQ(source.GetFileName(), "Samsara.mp3");
    EXPECT_EQ(source.GetVolume(), 1.0f);
    EXPECT_EQ(source.GetPitch(), 1.0f);
    EXPECT_EQ(source.GetFrequency(), 1.0f);
    EXPECT_EQ(source.GetMinDistance(), 0.1f);
    EXPECT_EQ(source.GetMaxDistance(), 10000.0f);
    EXPECT_EQ(source.GetSoundType(), Quorvane::eSoundType_BGM);
    // With play-on-start set by default, a plain Init also asks for a start. A test that wants
    // silence must switch it off first.
    EXPECT_TRUE(source.GetPlayOnStart());
    EXPECT_FALSE(source.IsALoop());
    EXPECT_EQ(source.GetFlags(), 0u);
    EXPECT_EQ(source.GetEditorName(), "Audio Source");
    EXPECT_STREQ(AudioSource::GetCompileName(), "Audio Source");
    EXPECT_EQ(source.GetComponentType(), 5u);
    EXPECT_EQ(source.GetRealComponentType(), 6u);
    const float* pPosition = source.GetSoundPosition();
    EXPECT_EQ(pPosition[0], 0.0f);
    EXPECT_EQ(pPosition[1], 0.0f);
    EXPECT_EQ(pPosition[2], 0.0f);
}

// The setter itself clamps, so the stored value is already in range when read back: 5 becomes 3
// and -1 becomes 0.
TEST(AudioSource, VolumeIsKeptBetweenZeroAndThree) {
    AudioSource source;
    source.SetVolume(5.0f);
    EXPECT_EQ(source.GetVolume(), 3.0f);
    source.SetVolume(-1.0f);
    EXPECT_EQ(source.GetVolume(), 0.0f);
}

TEST(AudioSource, DefaultRecordHasTheExactText) {
    AudioSource source;
    // The id is taken from the source because each new component gets its own. After it come flags
    // 0, the largest unsigned 64-bit value, sound type 0, play-on-start 1, loop 0, the quoted
    // name, volume, frequency, pitch, and the least and greatest distance.
    const std::string expected = "[START_Audio]\n" + std::to_string(source.GetID()) +
                                 ",0,18446744073709551615,0,1,0,\"Samsara.mp3\",1,1,1,0.1,10000,\n[END_Audio]\n";
    EXPECT_EQ(Write(source), expected);
}

TEST(AudioSource, RecordWritesEveryFieldAndNaNAsOne) {
    AudioSource source;
    source.SetFlags(Quorvane::eObjFlag_Active);
    // Nearly all settings here differ from their defaults, so a field that was left out or written
    // in the wrong place would change the text.
    source.SetSoundType(Quorvane::eSoundType_FX);
    source.SetPlayOnStart(false);
    source.SetLoop(true);
    source.SetFileName("Town_Theme.wav");
    source.SetVolume(0.5f);
    source.SetFrequency(2.0f);
    // NaN must not reach the file as text. The record holds 1 in its place, the third number after
    // the name, because frequency (2) is written before pitch.
    source.SetPitch(std::numeric_limits<float>::quiet_NaN());
    source.SetMinMax(0.25f, 500.0f);
    const std::string expected = "[START_Audio]\n" + std::to_string(source.GetID()) +
                                 ",1,18446744073709551615,1,0,1,\"Town_Theme.wav\",0.5,2,1,0.25,500,\n[END_Audio]\n";
    EXPECT_EQ(Write(source), expected);
}

TEST(AudioSource, RecordReadsBackEveryField) {
    AudioSource source;
    // Frequency 2 and pitch 1.25 differ on purpose: reading them in the wrong order would show.
    Read(source, "[START_Audio]\n5002,1,18446744073709551615,1,0,1,\"Town_Theme.wav\",0.5,2,1.25,0.25,500,\n"
                 "[END_Audio]\n");
    EXPECT_EQ(source.GetID(), 5002u);
    EXPECT_EQ(source.GetFlags(), 1u);
    EXPECT_EQ(source.GetSoundType(), Quorvane::eSoundType_FX);
    EXPECT_FALSE(source.GetPlayOnStart());
    EXPECT_TRUE(source.IsALoop());
    EXPECT_EQ(source.GetFileName(), "Town_Theme.wav");
    EXPECT_EQ(source.GetVolume(), 0.5f);
    EXPECT_EQ(source.GetFrequency(), 2.0f);
    EXPECT_EQ(source.GetPitch(), 1.25f);
    EXPECT_EQ(source.GetMinDistance(), 0.25f);
    EXPECT_EQ(source.GetMaxDistance(), 500.0f);
    // Only the name comes out of the record. The sound pointer stays null until Init looks the
    // name up.
    EXPECT_EQ(source.GetSound(), nullptr) << "reading does not look the sound up";
    // And writes back the same text.
    EXPECT_EQ(Write(source), "[START_Audio]\n5002,1,18446744073709551615,1,0,1,\"Town_Theme.wav\",0.5,2,1.25,0.25,"
                             "500,\n[END_Audio]\n");
}

TEST(AudioSource, RecordCutShortReadsZerosForWhatIsMissing) {
    const struct {
        const char* mpValues;
        const char* mpName;
        float mfVolume;
        // The greatest distance is the last value of the record, so it shows whether the reader
        // found anything that far along.
        float mfMax;
    } cases[] = {
        // Ends after the loop flag: no name, every number 0.
        {"7,1,18446744073709551615,1,1,1,", "", 0.0f, 0.0f},
        // Ends after the name.
        {"7,1,18446744073709551615,1,1,1,\"Hit.wav\",", "Hit.wav", 0.0f, 0.0f},
        // Ends after the volume.
        {"7,1,18446744073709551615,1,1,1,\"Hit.wav\",0.75,", "Hit.wav", 0.75f, 0.0f},
        // A name without quotes keeps the old name; the text is then read as the
        // volume (a bad number, 0) and the later values each read one place early.
        {"7,1,18446744073709551615,1,1,1,Hit.wav,0.75,1,1,1,1,", "Samsara.mp3", 0.0f, 1.0f},
    };
    for (const auto& c : cases) {
        // A fresh source for each case, so a kept old name is the default "Samsara.mp3". A missing
        // name is different: it empties the field.
        AudioSource source;
        Read(source, std::string("[START_Audio]\n") + c.mpValues + "\n[END_Audio]\n");
        EXPECT_EQ(source.GetFileName(), c.mpName) << c.mpValues;
        EXPECT_EQ(source.GetVolume(), c.mfVolume) << c.mpValues;
        // In the unquoted case "Hit.wav" is used up as the volume, frequency takes 0.75, and
        // pitch, least and greatest distance take the next three ones. Hence 1 here, with the last
        // number left over.
        EXPECT_EQ(source.GetMaxDistance(), c.mfMax) << c.mpValues;
        EXPECT_TRUE(source.IsALoop()) << c.mpValues;
    }
    // An empty block: everything 0 and false.
    AudioSource source;
    // Play-on-start, pitch, frequency and the least distance are not 0 in a new source, so the
    // zeros below were put there by the reader.
    Read(source, "[START_Audio]\n\n[END_Audio]\n");
    EXPECT_EQ(source.GetID(), 0u);
    EXPECT_FALSE(source.GetPlayOnStart());
    EXPECT_EQ(source.GetFileName(), "");
    EXPECT_EQ(source.GetPitch(), 0.0f);
    EXPECT_EQ(source.GetFrequency(), 0.0f);
    EXPECT_EQ(source.GetMinDistance(), 0.0f);
}

TEST(AudioSource, InitWithoutASoundSystemKeepsTheNameAndStaysSilent) {
    SoundTestWorld world(SoundTestWorld::eSound::None);
    world.Start();
    AudioSource source;
    source.SetFileName("Tone.wav");
    // With no sound system nothing is looked up, so the name survives. Where a system exists and
    // the load fails, Init empties the name instead.
    source.Init();
    EXPECT_EQ(source.GetFileName(), "Tone.wav");
    EXPECT_EQ(source.GetSound(), nullptr);
    source.Play();
    EXPECT_EQ(source.GetSound(), nullptr);
}

TEST_F(AudioSourceTest, InitLoadsTheSoundAndTheNextUpdateStartsIt) {
    AudioSource& source = NewSource();
    source.SetFileName("Tone.wav");
    source.Init();
    ASSERT_NE(source.GetSound(), nullptr);
    // The sound system's table, keyed by file name, holds the sound through a smart pointer. The
    // source only points at that same object.
    EXPECT_EQ(source.GetSound(), mWorld.Sound()->GetSounds().at("Tone.wav").get());
    // Ready means that a start has been asked for but not yet served. Init sets it, and the next
    // frame starts the sound and clears it.
    EXPECT_TRUE(source.IsReady());
    // 4900 frames are asked for and the tone has 4800, so the last 100 must be silent: the source
    // does not loop.
    EXPECT_EQ(CountSounding(mWorld.Frame(kFrames + 100)), kFrames);
    EXPECT_FALSE(source.IsReady());

    AudioSource& quiet = NewSource();
    quiet.SetFileName("Tone.wav");
    // Loading and starting are separate steps: Init still fetches the sound, but makes no start
    // request.
    quiet.SetPlayOnStart(false);
    quiet.Init();
    EXPECT_NE(quiet.GetSound(), nullptr);
    EXPECT_FALSE(quiet.IsReady());
}

TEST_F(AudioSourceTest, SoundThatCannotLoadLeavesAnEmptyNameAndASilentSource) {
    // The data given is only 10 bytes, against 1 << 20 (1048576) in the last argument, so this
    // file exists but must fail to load.
    mWorld.WriteAudio("Broken.wav", WavFile::Build(1, 48000, 1, 16, std::string(10, '\0'), 1 << 20));
    // This test writes neither Samsara.mp3 nor Missing.wav. The first is also the default name, so
    // a source whose name was never set goes the same way here.
    for (const char* name : {"Samsara.mp3", "Broken.wav", "Missing.wav"}) {
        AudioSource& source = NewSource();
        source.SetFileName(name);
        source.Init();
        EXPECT_EQ(source.GetSound(), nullptr) << name;
        EXPECT_EQ(source.GetFileName(), "") << name;
        EXPECT_TRUE(mWorld.Logged(name)) << name;
        // Asks for no audio frames, yet still runs the update that serves start requests. With a
        // good sound this is enough to give the source a channel.
        mWorld.Frame(0);
        EXPECT_TRUE(source.GetChannel().IsNull()) << name << ": its start request is never served";
        // The request made by Init is still pending. It has to be cleared first, or the check
        // after Play could not tell an old request from a new one.
        source.SetReady(false);
        source.Play();
        EXPECT_FALSE(source.IsReady()) << name << ": Play does nothing";
    }
}

TEST_F(AudioSourceTest, CopyHasANewIdTheSettingsAndNoChannel) {
    AudioSource& source = NewSource();
    source.SetFileName("Tone.wav");
    source.SetMinMax(1.0f, 2.0f);
    source.SetSoundPosition(Math::Vector4(1.0f, 2.0f, 3.0f, 4.0f));
    source.Init();
    // Gives the original a channel, so that the null channel in the copy shows it was left out and
    // was not merely absent from both.
    mWorld.Frame(0);
    ASSERT_FALSE(source.GetChannel().IsNull());

    Quorvane::Component* pCopy = source.Duplicate();
    ASSERT_NE(pCopy, nullptr);
    auto& copy = static_cast<AudioSource&>(*pCopy);
    EXPECT_EQ(mPools.GetSources().size(), 2u) << "the copy lives in the pool";
    EXPECT_NE(copy.GetID(), source.GetID());
    // Flags are copied here, unlike for a listener, whose copy starts with flags 0.
    EXPECT_EQ(copy.GetFlags(), source.GetFlags());
    EXPECT_EQ(copy.GetOwner(), nullptr);
    // The copy takes the name but not the loaded sound. Its own Init has to look that up.
    EXPECT_EQ(copy.GetSound(), nullptr);
    EXPECT_TRUE(copy.GetChannel().IsNull());
    EXPECT_FALSE(copy.IsPlaying());
    EXPECT_FALSE(copy.IsReady());
    EXPECT_FALSE(copy.IsPaused());
    EXPECT_EQ(copy.GetFileName(), "Tone.wav");
    EXPECT_EQ(copy.GetMaxDistance(), 2.0f);
    EXPECT_EQ(copy.GetSoundPosition()[2], 3.0f);
}

TEST_F(AudioSourceTest, DestroyedWithItsObjectItStopsAtOnceAndGoesAtTheEndOfTheFrame) {
    AudioSource& source = NewSource();
    source.SetFileName("Tone.wav");
    source.Init();
    // Only 100 of the tone's 4800 frames are played, so the channel is still busy when the object
    // goes.
    mWorld.Frame(100);
    // Kept by value, because the channel must still be asked about after the source has let go of
    // it.
    const Channel channel = source.GetChannel();
    ASSERT_TRUE(channel.IsPlaying());
    // A different flag is set first: the exact comparison below then shows that the removal mark
    // replaces the old flags and is not added to them.
    source.SetFlags(Quorvane::eObjFlag_Transparent);
    source.GameObjectDestroy();
    EXPECT_EQ(source.GetFlags(), Quorvane::eObjFlag_Remove);
    EXPECT_FALSE(channel.IsPlaying());
    // Marked sources are taken out of the pool here, not in GameObjectDestroy. From this line on
    // the reference named source refers to a removed element and must not be used.
    mWorld.Sound()->PostUpdate();
    EXPECT_TRUE(mPools.GetSources().IsEmpty());
    EXPECT_TRUE(mWorld.Sound()->GetChannels().IsEmpty());
}
