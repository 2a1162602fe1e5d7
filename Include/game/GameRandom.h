// The game's random numbers, written once for every behaviour that needs them. Two
// sources: a 15-bit draw (0 to 32767) for the formulas tuned on a C library whose
// rand() gives 15 bits (this one gives 31), with one state for the process that
// seeds itself from the calendar clock (seconds) before its first draw; and fresh
// Mersenne Twister engines, each seeded with one value of std::random_device, for
// the events that want an engine of their own (a prop's hit, a falling rock, the
// hero's slash mark). A 15-bit draw can also come from such an engine, so a task
// that draws keeps its own state. Tests replace either source with a fixed one:
// the fixed draw replaces every 15-bit draw, the fixed seed every fresh engine's.
// Process-wide state, one thread.
#pragma once

#include <cstdint>
#include <random>

namespace Quorvane {

class GameRandom {
public:
    // The largest 15-bit draw.
    static constexpr int kDrawMax = 32767;

    // A replacement of the draw (its results are clamped to 0..kDrawMax), and of
    // the seed of each fresh engine.
    using DrawSource = int (*)();
    using SeedSource = uint32_t (*)();

    // Restarts the draws' sequence from that seed (the clock's seeding is then left out).
    static void Seed(uint32_t seed);
    // The next draw, 0 to kDrawMax.
    static int Draw();
    // The next draw from that engine, 0 to kDrawMax (the top 15 bits of its next
    // value), or the fixed draw while a test installs one.
    static int Draw(std::mt19937& engine);
    // A new engine seeded with one value of std::random_device (or the test's seed).
    static std::mt19937 FreshEngine();
    // Uniform in [0, 1): one engine value over 2^32, as std::generate_canonical<float, 24>.
    static float Canonical(std::mt19937& engine);

    // Install a fixed source; null restores the real one. Each answers the previous.
    static DrawSource SetDrawSource(DrawSource source);
    static SeedSource SetSeedSource(SeedSource source);
};

} // namespace Quorvane
