/*
 * Sets the colour in the emitter's spawn defaults from four 16-bit channels, each fixed or drawn
 * on its own between two bounds.
 */
#include "graphics/particles/SpawnColour.h"

#include <algorithm>

#include "graphics/particles/Emitter.h"

namespace Quorvane {

void SpawnColour::SetDefaults(ParticleAffector& affector) {
    for (size_t channel = 0; channel < 8; ++channel) affector.Write<uint16_t>(channel * 2, 255);
}

void SpawnColour::Apply(ParticleAffector& affector, Emitter& emitter, float) {
    Math::Vector4& colour = emitter.GetSpawnDefaults().mColour;
    const bool random = affector.HasFlag(eFlag_Random);
    for (unsigned channel = 0; channel < 4; ++channel) {
        int value = affector.Read<uint16_t>(kColour + channel * 2);
        if (random) value = emitter.GetRandom().Int(value, affector.Read<uint16_t>(kMaximum + channel * 2));
        // 255 maps to 1 and 51 to 0.2; a stored number above 255 is held at 1.
        colour[channel] = std::clamp(static_cast<float>(value) / 255.0f, 0.0f, 1.0f);
    }
}

} // namespace Quorvane
