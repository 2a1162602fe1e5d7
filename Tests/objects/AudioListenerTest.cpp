// The audio listener component: registration with the sound system, its copy,
// its "Audio Listener" record, and that its object's destruction does not
// remove it.
#include <gtest/gtest.h>

#include <string>

#include "objects/AudioComponentPools.h"
#include "objects/AudioListener.h"
#include "objects/eObjFlag.h"
#include "runtime/TextSerialiser.h"
#include "support/SoundTestWorld.h"
#include "support/TempDir.h"

using Quorvane::AudioComponentPools;
using Quorvane::AudioListener;
using Quorvane::TextSerialiser;
using QuorvaneTest::SoundTestWorld;
using QuorvaneTest::TempDir;

namespace {

// Asks the audio engine behind Audio() for its own count, so a test can hold it against the list
// that Sound() keeps. The start value 0 stands if the call writes nothing.
int ListenerCount(SoundTestWorld& world) {
    int nListeners = 0;
    world.Audio().Get3DNumListeners(&nListeners);
    return nListeners;
}

} // namespace

TEST(AudioListener, EveryNewListenerRegistersOnceWithTheSoundSystem) {
    SoundTestWorld world;
    world.Start();
    AudioComponentPools pools;
    AudioListener* pFirst = pools.GetListeners().Emplace();
    EXPECT_EQ(world.Sound()->GetListenerCount(), 1u);
    EXPECT_EQ(ListenerCount(world), 1);
    EXPECT_EQ(world.Sound()->RegisterListener(pFirst), 0) << "already known: its old index";

    // This one lives on the stack, outside the pools, and still gets index 1: the constructor
    // registers it, not the pool.
    AudioListener ranged(25.0f);
    EXPECT_EQ(ranged.GetMaxRange(), 25.0f);
    EXPECT_EQ(world.Sound()->RegisterListener(&ranged), 1);
    // pFirst and ranged make 2, so the two repeated RegisterListener calls above added no entry.
    EXPECT_EQ(ListenerCount(world), 2);

    pFirst->SetMaxRange(40.0f);
    pFirst->SetPosition(1.0f, 2.0f, 3.0f);
    pFirst->SetFlags(Quorvane::eObjFlag_Active);
    // The copy goes into the same pool, which then holds 2, while the sound system counts 3
    // because it also knows the stack listener. pFirst is used again after the pool has grown, so
    // growing must not move its elements.
    auto* pCopy = static_cast<AudioListener*>(pFirst->Duplicate());
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pools.GetListeners().size(), 2u);
    EXPECT_EQ(world.Sound()->GetListenerCount(), 3u) << "the copy registers itself";
    EXPECT_NE(pCopy->GetID(), pFirst->GetID());
    EXPECT_EQ(pCopy->GetFlags(), 0u) << "flags are not copied";
    EXPECT_EQ(pCopy->GetMaxRange(), 40.0f);
    EXPECT_EQ(pCopy->GetSoundPosition()[0], 1.0f);
    EXPECT_EQ(pCopy->GetSoundPosition()[2], 3.0f);
}

TEST(AudioListener, LivesWithoutASoundSystem) {
    SoundTestWorld world(SoundTestWorld::eSound::None);
    world.Start();
    // The constructor normally registers the listener, so it has to cope with having nowhere to
    // register.
    const AudioListener listener;
    EXPECT_EQ(listener.GetMaxRange(), 0.0f);
    EXPECT_EQ(listener.GetFlags(), 0u);
    EXPECT_EQ(listener.GetComponentType(), 8u);
    EXPECT_EQ(listener.GetRealComponentType(), 13u);
    EXPECT_EQ(listener.GetEditorName(), "Audio Listener");
}

TEST(AudioListener, ObjectDestructionDoesNotMarkIt) {
    SoundTestWorld world(SoundTestWorld::eSound::None);
    world.Start();
    AudioListener listener;
    listener.SetFlags(Quorvane::eObjFlag_Active);
    // An audio source answers this same call by replacing its flags with the removal mark. A
    // listener must keep its Active flag.
    listener.GameObjectDestroy();
    EXPECT_EQ(listener.GetFlags(), Quorvane::eObjFlag_Active);
    EXPECT_EQ(listener.GetOwner(), nullptr);
}

TEST(AudioListener, RecordIsWrittenAndReadBackExactly) {
    SoundTestWorld world(SoundTestWorld::eSound::None);
    world.Start();
    TempDir dir;
    // After the id 5014 come the flags (0) and 18446744073709551615, the largest unsigned 64-bit
    // value, then the range 250 and the position 1, 2, 3.5.
    const std::string text = "[START_Audio Listener]\n5014,0,18446744073709551615,250,1,2,3.5,\n[END_Audio Listener]\n";
    AudioListener listener;
    {
        TextSerialiser serial(dir.Write("in.txt", text).string().c_str(), TextSerialiser::eMode_Read);
        listener.Unserialise(serial);
    }
    EXPECT_EQ(listener.GetID(), 5014u);
    EXPECT_EQ(listener.GetMaxRange(), 250.0f);
    EXPECT_EQ(listener.GetPositionX(), 1.0f);
    EXPECT_EQ(listener.GetPositionY(), 2.0f);
    EXPECT_EQ(listener.GetPositionZ(), 3.5f);
    {
        // The inner scope ends the writer before the file is read back and compared.
        TextSerialiser serial((dir.Path() / "out.txt").string().c_str(), TextSerialiser::eMode_Write);
        listener.Serialise(serial);
    }
    EXPECT_EQ(dir.Read("out.txt"), text);

    // Cut after the range: the position reads 0.
    AudioListener cut;
    {
        TextSerialiser serial(
            dir.Write("cut.txt", "[START_Audio Listener]\n9,0,18446744073709551615,250,\n[END_Audio Listener]\n")
                .string()
                .c_str(),
            TextSerialiser::eMode_Read);
        // A position other than 0 is set first, so the zeros below show that reading overwrites it
        // instead of leaving it alone.
        cut.SetPosition(4.0f, 5.0f, 6.0f);
        cut.Unserialise(serial);
    }
    EXPECT_EQ(cut.GetMaxRange(), 250.0f);
    EXPECT_EQ(cut.GetPositionX(), 0.0f);
    EXPECT_EQ(cut.GetPositionZ(), 0.0f);
}
