#include "behaviours/AiController.h"

#include "objects/ComponentDonor.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

Component* AiController::Duplicate() const {
    ComponentDonor<AiController>* donor = ComponentDonor<AiController>::GetDonor();
    if (!donor) return nullptr;
    AiController* copy = donor->GetComponentPool().Emplace(*this);
    copy->SetActive(true);
    return copy;
}

void AiController::Serialise(TextSerialiser& serial) const {
    serial.InsertStartBlock("AI Controller");
    Component::Serialise(serial);
    serial.InsertEndBlock("AI Controller");
}

void AiController::Unserialise(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    Component::Unserialise(serial);
    serial.ConsumeEndBlock();
}

} // namespace Quorvane
