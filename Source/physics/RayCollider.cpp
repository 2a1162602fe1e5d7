#include "physics/RayCollider.h"

#include "objects/ComponentDonor.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

Component* RayCollider::Duplicate() const {
    ComponentDonor<RayCollider>* donor = ComponentDonor<RayCollider>::GetDonor();
    return donor ? donor->GetComponentPool().Emplace(*this) : nullptr;
}

void RayCollider::Serialise(TextSerialiser& serial) const {
    serial.InsertStartBlock("Ray_Collider2D");
    Component::Serialise(serial);
    serial.InsertEndBlock("Ray_Collider2D");
}

void RayCollider::Unserialise(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    Component::Unserialise(serial);
    serial.ConsumeEndBlock();
}

} // namespace Quorvane
