/*
 * Copies a particle emitter component into its donor's pool, and writes or reads it as a text
 * block that holds just the base component's data.
 */
#include "graphics/ParticleEmitter.h"

#include "objects/ComponentDonor.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

Component* ParticleEmitter::Duplicate() const {
    // Without a donor there is no pool, and the result is null.
    ComponentDonor<ParticleEmitter>* donor = ComponentDonor<ParticleEmitter>::GetDonor();
    return donor ? donor->GetComponentPool().Emplace(*this) : nullptr;
}

void ParticleEmitter::Serialise(TextSerialiser& serial) const {
    serial.InsertStartBlock("Particle Emitter");
    Component::Serialise(serial);
    serial.InsertEndBlock("Particle Emitter");
}

void ParticleEmitter::Unserialise(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    Component::Unserialise(serial);
    serial.ConsumeEndBlock();
}

} // namespace Quorvane
