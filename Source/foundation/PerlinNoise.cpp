/*
 * Computes gradient noise in one, two and three dimensions from a table of 257 entries. A noise
 * call splits each coordinate into a lattice cell and an offset within it, hashes the cell's
 * corners through the table, and blends the corner gradients with faded weights. The table is
 * filled in the constructor and only read by the noise calls, so equal seeds and inputs give equal
 * results.
 */
#include "foundation/PerlinNoise.h"

#include <cmath>
#include <random>
#include <utility>

namespace Math {

namespace {

constexpr int32_t kReferencePermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// A value in [0, n) from one or more 32-bit draws, rejecting the incomplete top bucket.
// Written out rather than std::uniform_int_distribution, whose algorithm differs
// between standard libraries: the same seed must give the same table everywhere.
uint32_t DrawBelow(std::mt19937& generator, uint32_t n) {
    constexpr uint32_t kMax = 0xFFFFFFFFu;
    for (;;) {
        uint32_t const r = generator();
        // For n = 10, kMax / n is 429496729 and kMax % n is 5, so draws from 4294967290 up are
        // rejected: they cover only remainders 0 to 5 and would favour them. For n = 256 the
        // remainder is 255, the top bucket is complete and every draw is accepted.
        if (r / n < kMax / n || kMax % n == n - 1) return r % n;
    }
}

// floor(f) as a 32-bit integer, of which only the low 8 bits are ever used. Outside the
// int range (and for NaN) the conversion is undefined; such a float is a multiple of
// 256, so 0 has the right low bits.
int32_t Lattice(float fFloor) {
    // The upper bound is exclusive because 2147483647 has no exact float and would round up to
    // 2147483648.
    if (fFloor >= -2147483648.0f && fFloor < 2147483648.0f) return static_cast<int32_t>(fFloor);
    return 0;
}

// (entry + coordinate) & 255, in unsigned arithmetic so a large coordinate cannot overflow.
int32_t Wrap(int32_t nEntry, int32_t nCoordinate) {
    return static_cast<int32_t>((static_cast<uint32_t>(nEntry) + static_cast<uint32_t>(nCoordinate)) & 255u);
}

} // namespace

PerlinNoise::PerlinNoise() : mTable(std::begin(kReferencePermutation), std::end(kReferencePermutation)) {
    // Entry 256 repeats entry 0, so a lookup at hash + 1 stays inside the table when the hash is
    // 255.
    mTable.push_back(mTable[0]);
}

PerlinNoise::PerlinNoise(unsigned seed) : mTable(256) {
    for (int32_t i = 0; i < 256; ++i) mTable[i] = i;
    std::mt19937 generator(seed);
    // Shuffles upwards, swapping entry i with one from 0 to i. The sequence of draws decides the
    // table, so changing the loop's direction or bounds changes the noise of every seed.
    for (uint32_t i = 1; i < 256; ++i) {
        uint32_t const j = DrawBelow(generator, i + 1);
        if (j != i) std::swap(mTable[i], mTable[j]);
    }
    mTable.push_back(mTable[0]);
}

// Goes from 0 to 1 with zero first and second derivatives at both ends, so neighbouring cells join
// smoothly; t = 0.5 gives (-6 + 10) * 0.125 = 0.5.
float PerlinNoise::fade(float t) { return ((t * 6.0f - 15.0f) * t + 10.0f) * (t * t * t); }

float PerlinNoise::lerp(float t, float a, float b) { return (b - a) * t + a; }

float PerlinNoise::grad(int h, float x) { return (h & 1) ? -x : x; }

float PerlinNoise::grad(int h, float x, float y) { return ((h & 1) ? -x : x) + ((h & 2) ? -y : y); }

// The low four bits pick a sum of two signed offsets, which gives 12 directions; 12 to 15 repeat
// those of 0, 1, 9 and 11.
float PerlinNoise::grad(int h, float x, float y, float z) {
    int const k = h & 15;
    float const u = k < 8 ? x : y;
    float const v = k < 4 ? y : (k == 12 || k == 14 ? x : z);
    return ((k & 1) ? -u : u) + ((k & 2) ? -v : v);
}

float PerlinNoise::noise(float x) const {
    int32_t const* p = mTable.data();
    float const fx = std::floor(x);
    int32_t const X = Lattice(fx) & 255;
    float const xf = x - fx;
    float const u = fade(xf);
    // Slopes are 1 or -1, so the blend peaks at 0.5 in mid-cell when both corners agree; doubling
    // stretches the result to -1 to 1.
    return 2.0f * lerp(u, grad(p[X], xf), grad(p[X + 1], xf - 1.0f));
}

float PerlinNoise::noise(float x, float y) const {
    int32_t const* p = mTable.data();
    float const fx = std::floor(x);
    float const fy = std::floor(y);
    int32_t const X = Lattice(fx) & 255;
    int32_t const Y = Lattice(fy);
    float const xf = x - fx;
    float const yf = y - fy;
    float const u = fade(xf);
    float const v = fade(yf);
    // Wrap masks the sum, so Y needs no mask of its own, and A + 1 and B + 1 reach at most 256,
    // the repeated entry.
    int32_t const A = Wrap(p[X], Y);
    int32_t const B = Wrap(p[X + 1], Y);
    return lerp(v, lerp(u, grad(p[A], xf, yf), grad(p[B], xf - 1.0f, yf)),
                lerp(u, grad(p[A + 1], xf, yf - 1.0f), grad(p[B + 1], xf - 1.0f, yf - 1.0f)));
}

float PerlinNoise::noise(float x, float y, float z) const {
    int32_t const* p = mTable.data();
    float const fx = std::floor(x);
    float const fy = std::floor(y);
    float const fz = std::floor(z);
    int32_t const X = Lattice(fx) & 255;
    int32_t const Y = Lattice(fy);
    int32_t const Z = Lattice(fz);
    float const xf = x - fx;
    float const yf = y - fy;
    float const zf = z - fz;
    float const u = fade(xf);
    float const v = fade(yf);
    float const w = fade(zf);
    // One lookup per axis: X leads to A and B, adding Y and then Z leads to the four edges along
    // z, and + 1 on those gives the far z corners.
    int32_t const A = Wrap(p[X], Y);
    int32_t const AA = Wrap(p[A], Z);
    int32_t const AB = Wrap(p[A + 1], Z);
    int32_t const B = Wrap(p[X + 1], Y);
    int32_t const BA = Wrap(p[B], Z);
    int32_t const BB = Wrap(p[B + 1], Z);
    float const xm = xf - 1.0f;
    float const ym = yf - 1.0f;
    float const zm = zf - 1.0f;
    float const n =
        lerp(w,
             lerp(v, lerp(u, grad(p[AA], xf, yf, zf), grad(p[BA], xm, yf, zf)),
                  lerp(u, grad(p[AB], xf, ym, zf), grad(p[BB], xm, ym, zf))),
             lerp(v, lerp(u, grad(p[AA + 1], xf, yf, zm), grad(p[BA + 1], xm, yf, zm)),
                  lerp(u, grad(p[AB + 1], xf, ym, zm), grad(p[BB + 1], xm, ym, zm))));
    // Maps -1 to 0 and 1 to 1, unlike the other two overloads, which stay centred on 0. At whole
    // coordinates n is 0, so the answer is 0.5.
    return (n + 1.0f) * 0.5f;
}

} // namespace Math
