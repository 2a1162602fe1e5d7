#include "physics/Convex.h"

#include "objects/ComponentDonor.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

Component* Convex::Duplicate() const {
    ComponentDonor<Convex>* donor = ComponentDonor<Convex>::GetDonor();
    return donor ? donor->GetComponentPool().Emplace(*this) : nullptr;
}

void Convex::Serialise(TextSerialiser& serial) const {
    serial.InsertStartBlock("Convex_Collider");
    Component::Serialise(serial);
    serial.InsertEndBlock("Convex_Collider");
}

void Convex::Unserialise(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    Component::Unserialise(serial);
    serial.ConsumeEndBlock();
}

} // namespace Quorvane
