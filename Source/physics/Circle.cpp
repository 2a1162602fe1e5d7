#include "physics/Circle.h"

#include "objects/ComponentDonor.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

Component* Circle::Duplicate() const {
    ComponentDonor<Circle>* donor = ComponentDonor<Circle>::GetDonor();
    return donor ? donor->GetComponentPool().Emplace(*this) : nullptr;
}

void Circle::Serialise(TextSerialiser& serial) const {
    serial.InsertStartBlock("Circle_Collider2D");
    Component::Serialise(serial);
    serial.InsertEndBlock("Circle_Collider2D");
}

void Circle::Unserialise(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    Component::Unserialise(serial);
    serial.ConsumeEndBlock();
}

} // namespace Quorvane
