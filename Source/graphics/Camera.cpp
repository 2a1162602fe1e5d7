#include "graphics/Camera.h"

#include "objects/ComponentDonor.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

Component* Camera::Duplicate() const {
    ComponentDonor<Camera>* donor = ComponentDonor<Camera>::GetDonor();
    return donor ? donor->GetComponentPool().Emplace(*this) : nullptr;
}

void Camera::Serialise(TextSerialiser& serial) const {
    serial.InsertStartBlock("Camera");
    Component::Serialise(serial);
    serial.InsertEndBlock("Camera");
}

void Camera::Unserialise(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    Component::Unserialise(serial);
    serial.ConsumeEndBlock();
}

} // namespace Quorvane
