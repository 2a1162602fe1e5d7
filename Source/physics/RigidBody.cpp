#include "physics/RigidBody.h"

#include "objects/ComponentDonor.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

Component* RigidBody::Duplicate() const {
    ComponentDonor<RigidBody>* donor = ComponentDonor<RigidBody>::GetDonor();
    return donor ? donor->GetComponentPool().Emplace(*this) : nullptr;
}

void RigidBody::Serialise(TextSerialiser& serial) const {
    serial.InsertStartBlock("RigidBody");
    Component::Serialise(serial);
    serial.InsertEndBlock("RigidBody");
}

void RigidBody::Unserialise(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    Component::Unserialise(serial);
    serial.ConsumeEndBlock();
}

} // namespace Quorvane
