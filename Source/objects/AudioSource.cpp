#include "objects/AudioSource.h"

#include "foundation/OString.h"
#include "objects/ComponentDonor.h"
#include "runtime/EngineCore.h"
#include "runtime/SoundSystem.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

AudioSource::AudioSource(const AudioSource& other)
    : Component(other), SoundSource(other), mbPlayOnStart(other.mbPlayOnStart), mfMinDistance(other.mfMinDistance),
      mfMaxDistance(other.mfMaxDistance) {}

void AudioSource::Init() {
    if (!mStrFileName.empty()) {
        SoundSystem* sounds = EngineCore::GetInstance()->GetSystem<SoundSystem>();
        if (Sound* sound = sounds ? sounds->LoadSound(OString(mStrFileName.c_str())) : nullptr) SetSound(sound);
    }
    mbStartRequest = mbPlayOnStart;
}

void AudioSource::GameObjectDestroy() {
    Component::GameObjectDestroy();
    if (!mChannel.IsNull()) mChannel.Stop();
}

Component* AudioSource::Duplicate() const {
    ComponentDonor<AudioSource>* donor = ComponentDonor<AudioSource>::GetDonor();
    return donor ? donor->GetComponentPool().Emplace(*this) : nullptr;
}

void AudioSource::Serialise(TextSerialiser& serial) const {
    serial.InsertStartBlock("Audio");
    Component::Serialise(serial);
    serial << static_cast<uint32_t>(meType) << mbPlayOnStart << mbLoop << mStrFileName << mfVolume << mfFrequency
           << mfPitch << mfMinDistance << mfMaxDistance;
    serial.InsertEndBlock("Audio");
}

void AudioSource::Unserialise(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    Component::Unserialise(serial);
    uint32_t nType = 0;
    serial >> nType >> mbPlayOnStart >> mbLoop;
    // Only two groups exist; another number would index past them.
    meType = nType == eSoundType_FX ? eSoundType_FX : eSoundType_BGM;
    // A value that is there but not quoted leaves the name as it was.
    if (serial.IsEndOfValues() || serial.Peek() == '"')
        serial >> mStrFileName;
    else
        serial.SetEndOfValues(!serial.Validate());
    serial >> mfVolume >> mfFrequency >> mfPitch >> mfMinDistance >> mfMaxDistance;
    serial.ConsumeEndBlock();
}

} // namespace Quorvane
