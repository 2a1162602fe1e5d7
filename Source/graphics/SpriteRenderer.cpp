#include "graphics/SpriteRenderer.h"

#include "objects/ComponentDonor.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

Component* SpriteRenderer::Duplicate() const {
    ComponentDonor<SpriteRenderer>* donor = ComponentDonor<SpriteRenderer>::GetDonor();
    return donor ? donor->GetComponentPool().Emplace(*this) : nullptr;
}

void SpriteRenderer::Serialise(TextSerialiser& serial) const {
    Renderer::Serialise(serial);
    serial.InsertStartBlock("Sprite Renderer");
    serial.InsertEndBlock("Sprite Renderer");
}

void SpriteRenderer::Unserialise(TextSerialiser& serial) {
    Renderer::Unserialise(serial);
    serial.ConsumeStartBlock();
    serial.ConsumeEndBlock();
}

} // namespace Quorvane
