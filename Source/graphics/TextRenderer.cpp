#include "graphics/TextRenderer.h"

#include "objects/ComponentDonor.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

Component* TextRenderer::Duplicate() const {
    ComponentDonor<TextRenderer>* donor = ComponentDonor<TextRenderer>::GetDonor();
    return donor ? donor->GetComponentPool().Emplace(*this) : nullptr;
}

void TextRenderer::Serialise(TextSerialiser& serial) const { Component::Serialise(serial); }

void TextRenderer::Unserialise(TextSerialiser& serial) { Component::Unserialise(serial); }

} // namespace Quorvane
