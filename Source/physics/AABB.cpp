#include "physics/AABB.h"

#include "objects/ComponentDonor.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

Component* AABB::Duplicate() const {
    ComponentDonor<AABB>* donor = ComponentDonor<AABB>::GetDonor();
    return donor ? donor->GetComponentPool().Emplace(*this) : nullptr;
}

void AABB::Serialise(TextSerialiser& serial) const {
    serial.InsertStartBlock("Box_Collider2D");
    Component::Serialise(serial);
    serial.InsertEndBlock("Box_Collider2D");
}

void AABB::Unserialise(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    Component::Unserialise(serial);
    serial.ConsumeEndBlock();
}

} // namespace Quorvane
