#include "graphics/VideoRenderer.h"

#include "objects/ComponentDonor.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

Component* VideoRenderer::Duplicate() const {
    ComponentDonor<VideoRenderer>* donor = ComponentDonor<VideoRenderer>::GetDonor();
    return donor ? donor->GetComponentPool().Emplace(*this) : nullptr;
}

void VideoRenderer::Serialise(TextSerialiser& serial) const {
    serial.InsertStartBlock("VideoRenderer");
    Component::Serialise(serial);
    serial.InsertEndBlock("VideoRenderer");
}

void VideoRenderer::Unserialise(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    Component::Unserialise(serial);
    serial.ConsumeEndBlock();
}

} // namespace Quorvane
