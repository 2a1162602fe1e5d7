/*
 * Keeps a list of emitters as one component, and copies, wakes, initialises, saves and loads them
 * together. Each emitter is told which component owns it, so each path that copies or creates
 * emitters sets the owner again. Loading rebuilds the list from scratch and wakes each emitter
 * once it has been read, but leaves Init to a separate call.
 */
#include "graphics/particles/ParticleEmitter.h"

#include "objects/ComponentDonor.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

ParticleEmitter::ParticleEmitter(const ParticleEmitter& other) : Component(other), mEmitters(other.mEmitters) {
    for (Emitter& emitter : mEmitters) emitter.SetOwner(this);
}

ParticleEmitter& ParticleEmitter::operator=(const ParticleEmitter& other) {
    if (this == &other) return *this;
    // The base assignment takes over the ID and owner as well, whereas the copy constructor draws
    // a fresh ID and leaves the owner out.
    Component::operator=(other);
    mEmitters = other.mEmitters;
    for (Emitter& emitter : mEmitters) emitter.SetOwner(this);
    return *this;
}

void ParticleEmitter::Awake() {
    for (Emitter& emitter : mEmitters) {
        emitter.Awake();
        emitter.SetOwner(this);
    }
}

void ParticleEmitter::Init() {
    for (Emitter& emitter : mEmitters) {
        // The owner first: Init takes the transform of the owner's object.
        emitter.SetOwner(this);
        emitter.Init();
    }
}

Emitter* ParticleEmitter::GetEmitter(unsigned index) {
    // The pointer leads into mEmitters, so it must not be held across a change to the list.
    return index < mEmitters.size() ? &mEmitters[index] : nullptr;
}

Component* ParticleEmitter::Duplicate() const {
    ComponentDonor<ParticleEmitter>* donor = ComponentDonor<ParticleEmitter>::GetDonor();
    return donor ? donor->GetComponentPool().Emplace(*this) : nullptr;
}

void ParticleEmitter::Serialise(TextSerialiser& serial) const {
    serial.InsertStartBlock("Particle Emitter");
    Component::Serialise(serial);
    // Only the count goes inside this block; the emitters follow after its end, and Unserialise
    // relies on that order.
    serial << static_cast<unsigned long long>(mEmitters.size());
    serial.InsertEndBlock("Particle Emitter");
    for (const Emitter& emitter : mEmitters) emitter.Serialise(serial);
}

void ParticleEmitter::Unserialise(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    Component::Unserialise(serial);
    uint32_t nCount = 0;
    serial >> nCount;
    serial.ConsumeEndBlock();
    mEmitters.clear();
    for (uint32_t i = 0; i < nCount; ++i) {
        // Every emitter has blocks: a count beyond the end of the file is damage.
        if (!serial.IsGood()) {
            LoggerSystem::Log(eLogKind_Warning, "Particle Emitter %llu: %u emitters listed, the file ends after %u\n",
                              static_cast<unsigned long long>(mnID), nCount, i);
            break;
        }
        Emitter& emitter = mEmitters.EmplaceBack(this);
        emitter.Unserialise(serial);
        emitter.Awake();
    }
}

} // namespace Quorvane
