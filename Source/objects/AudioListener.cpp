/*
 * Holds a listening position and a maximum range, which are saved and loaded with the component.
 * Both constructors register the new listener with the SoundSystem; if there is none, it is built
 * all the same, just unregistered.
 */
#include "objects/AudioListener.h"

#include "objects/ComponentDonor.h"
#include "runtime/EngineCore.h"
#include "runtime/SoundSystem.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

AudioListener::AudioListener(float maxRange) : mfMaxRange(maxRange) { Register(); }

AudioListener::AudioListener(const AudioListener& other) : Component(other), mfMaxRange(other.mfMaxRange) {
    // The base constructor has copied the other's flags; clearing them leaves the copy inactive
    // until it is activated.
    mnFlags = 0;
    SetPosition(other.mfPosition[0], other.mfPosition[1], other.mfPosition[2]);
    Register();
}

void AudioListener::Register() {
    if (SoundSystem* pSounds = EngineCore::GetInstance()->GetSystem<SoundSystem>())
        pSounds->RegisterListener(this);
}

Component* AudioListener::Duplicate() const {
    ComponentDonor<AudioListener>* pDonor = ComponentDonor<AudioListener>::GetDonor();
    return pDonor ? pDonor->GetComponentPool().Emplace(*this) : nullptr;
}

void AudioListener::Serialise(TextSerialiser& serial) const {
    serial.InsertStartBlock("Audio Listener");
    Component::Serialise(serial);
    serial << mfMaxRange << mfPosition[0] << mfPosition[1] << mfPosition[2];
    serial.InsertEndBlock("Audio Listener");
}

void AudioListener::Unserialise(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    Component::Unserialise(serial);
    // The order must match Serialise, since the values carry no names.
    serial >> mfMaxRange >> mfPosition[0] >> mfPosition[1] >> mfPosition[2];
    serial.ConsumeEndBlock();
}

} // namespace Quorvane
