/*
 * Hands out random engines, seeded from the device or from one fixed seed.
 */
#include "game/level/PropRandom.h"

namespace Quorvane {

namespace {

std::optional<uint32_t>& FixedSeed() {
    static std::optional<uint32_t> sSeed;
    return sSeed;
}

} // namespace

std::mt19937 PropRandom::NewEngine() {
    // Under a fixed seed each new engine repeats the same sequence from its start.
    if (FixedSeed()) return std::mt19937(*FixedSeed());
    std::random_device device;
    return std::mt19937(device());
}

void PropRandom::SetFixedSeed(std::optional<uint32_t> seed) { FixedSeed() = seed; }

float PropRandom::Canonical(std::mt19937& engine) { return std::generate_canonical<float, 24>(engine); }

} // namespace Quorvane
