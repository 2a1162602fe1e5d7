// The random source of the ice props' hits: a fresh std::mt19937 for every hit,
// seeded with one value of std::random_device, so that no two hits sound alike.
// Tests may fix the seed of every later engine. Static functions only.
#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace Quorvane {

class PropRandom {
public:
    // A new engine: seeded with the fixed seed when one is set, else with one value
    // of std::random_device.
    static std::mt19937 NewEngine();
    // Every later engine starts from this seed; nullopt goes back to random_device.
    static void SetFixedSeed(std::optional<uint32_t> seed);
    // Uniform in [0, 1): one engine value over 2^32, as std::generate_canonical<float, 24>.
    static float Canonical(std::mt19937& engine);
};

} // namespace Quorvane
