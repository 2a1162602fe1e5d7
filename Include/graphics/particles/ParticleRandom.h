// The random draws of one emitter's affectors: one Mersenne Twister per emitter,
// seeded once from the platform's random device, so a draw costs no seeding.
// Ranges given the wrong way round are swapped first (the standard distributions
// require minimum <= maximum). Owned by its Emitter by value.
#pragma once

#include <cstdint>
#include <random>

namespace Quorvane {

class ParticleRandom {
public:
    // The generator is a fixed-size array of words: moving it by a byte copy is fine.
    using BitwiseRelocatable = ParticleRandom;

    ParticleRandom() : mEngine(std::random_device{}()) {}

    // Restarts the sequence (tests pin their draws with it).
    void Seed(uint32_t seed) { mEngine.seed(seed); }

    // A float in [a, b); a when the range is empty or not finite.
    float Real(float a, float b);
    // An integer in [a, b], both ends included.
    int Int(int a, int b);
    // One raw output of the generator.
    uint32_t Raw() { return static_cast<uint32_t>(mEngine()); }

private:
    std::mt19937 mEngine;
};

} // namespace Quorvane
