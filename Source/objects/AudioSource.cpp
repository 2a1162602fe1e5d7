#include "objects/AudioSource.h"

#include "foundation/OString.h"
#include "objects/ComponentDonor.h"
#include "runtime/EngineCore.h"
#include "runtime/SoundSystem.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      SoundSource(other),
      mbPlayOnStart(other.mbPlayOnStart),
      mfMinDistance(other.mfMinDistance),
      mfMaxDistance(other.mfMaxDistance) {
    mfPosition[0] = other.mfPosition[0];
    mfPosition[1] = other.mfPosition[1];
    mfPosition[2] = other.mfPosition[2];
}

void AudioSource::Init() {
    if (!mStrFileName.empty()) {
        // Without a sound system (its Init failed) there is nothing to ask; the
        // name is kept so that a saved scene still names the sound.
        if (SoundSystem* pSounds = EngineCore::GetInstance()->GetSystem<SoundSystem>())
            SetSound(pSounds->LoadSound(OString(mStrFileName.c_str())));
    }
    mbStartRequest = mbPlayOnStart;
}

void AudioSource::GameObjectDestroy() {
    Component::GameObjectDestroy();
    if (!mChannel.IsNull())
        mChannel.Stop();
}

Component* AudioSource::Duplicate() const {
    ComponentDonor<AudioSource>* pDonor = ComponentDonor<AudioSource>::GetDonor();
    return pDonor ? pDonor->GetComponentPool().Emplace(*this) : nullptr;
}

void AudioSource::SetSoundPosition(const Math::Vector4& position) {
    mfPosition[0] = position[0];
    mfPosition[1] = position[1];
    mfPosition[2] = position[2];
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
    // Stored as read: a number that names no group plays in "Master" (SoundSystem).
    uint32_t nType = 0;
    serial >> nType >> mbPlayOnStart >> mbLoop;
    meType = static_cast<eSoundType>(nType);
    // A value that is there but not quoted leaves the name as it was (and the
    // numbers after it then fail to read, as 0).
    if (serial.IsEndOfValues() || serial.Peek() == '"')
        serial >> mStrFileName;
    else
        serial.SetEndOfValues(!serial.Validate());
    serial >> mfVolume >> mfFrequency >> mfPitch >> mfMinDistance >> mfMaxDistance;
    serial.ConsumeEndBlock();
}

} // namespace Quorvane
