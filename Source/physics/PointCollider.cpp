#include "physics/PointCollider.h"

#include "objects/ComponentDonor.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

Component* PointCollider::Duplicate() const {
    ComponentDonor<PointCollider>* donor = ComponentDonor<PointCollider>::GetDonor();
    return donor ? donor->GetComponentPool().Emplace(*this) : nullptr;
}

void PointCollider::Serialise(TextSerialiser& serial) const {
    serial.InsertStartBlock("Circle_Collider2D");
    Component::Serialise(serial);
    serial.InsertEndBlock("Circle_Collider2D");
}

void PointCollider::Unserialise(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    Component::Unserialise(serial);
    serial.ConsumeEndBlock();
}

} // namespace Quorvane
