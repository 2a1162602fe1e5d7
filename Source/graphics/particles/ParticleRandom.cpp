#include "graphics/particles/ParticleRandom.h"

#include <cmath>
#include <utility>

namespace Quorvane {

float ParticleRandom::Real(float a, float b) {
    if (a > b) std::swap(a, b);
    // A NaN bound or a span beyond the float range has no uniform draw.
    if (!std::isfinite(b - a) || !(a < b)) return a;
    return std::uniform_real_distribution<float>(a, b)(mEngine);
}

int ParticleRandom::Int(int a, int b) {
    if (a > b) std::swap(a, b);
    return std::uniform_int_distribution<int>(a, b)(mEngine);
}

} // namespace Quorvane
