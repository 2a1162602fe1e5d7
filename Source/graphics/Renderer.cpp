#include "graphics/Renderer.h"

#include "objects/ComponentDonor.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

Component* Renderer::Duplicate() const {
    ComponentDonor<Renderer>* donor = ComponentDonor<Renderer>::GetDonor();
    return donor ? donor->GetComponentPool().Emplace(*this) : nullptr;
}

void Renderer::Serialise(TextSerialiser& serial) const {
    serial.InsertStartBlock("Renderer");
    Component::Serialise(serial);
    serial.InsertEndBlock("Renderer");
}

void Renderer::Unserialise(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    Component::Unserialise(serial);
    serial.ConsumeEndBlock();
}

} // namespace Quorvane
