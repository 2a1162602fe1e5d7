// Math::PerlinNoise: improved gradient noise in one, two and three dimensions; it
// drives the camera shake. Each object owns its permutation table (257 entries on the
// ordinary heap: a permutation of 0 to 255 and a copy of its first entry), built once.
#pragma once

#include <cstdint>
#include <vector>

namespace Math {

class PerlinNoise {
public:
    // The reference permutation of the published improved noise (151, 160, 137, 91 ...).
    PerlinNoise();
    // 0 to 255 shuffled by an MT19937 seeded with `seed`; equal seeds give equal tables
    // on every platform.
    explicit PerlinNoise(unsigned seed);

    // In [-1, 1]; 0 at every integer.
    float noise(float x) const;
    // Roughly in [-1, 1], not rescaled; 0 at every integer point.
    float noise(float x, float y) const;
    // In [0, 1]; 0.5 at every integer point.
    float noise(float x, float y, float z) const;

    // The 257 table entries.
    std::vector<int32_t> const& GetTable() const { return mTable; }

private:
    static float fade(float t);
    static float lerp(float t, float a, float b);
    static float grad(int h, float x);
    static float grad(int h, float x, float y);
    static float grad(int h, float x, float y, float z);

    std::vector<int32_t> mTable;
};

} // namespace Math
