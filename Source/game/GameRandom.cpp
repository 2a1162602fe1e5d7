#include "game/GameRandom.h"

#include <algorithm>
#include <ctime>
#include <utility>

namespace Quorvane {

namespace {

uint32_t gnDrawState = 1;
// The state is seeded from the clock once, before the first draw, unless Seed came first.
bool gbSeeded = false;
GameRandom::DrawSource gpDrawSource = nullptr;
GameRandom::SeedSource gpSeedSource = nullptr;

} // namespace

void GameRandom::Seed(uint32_t seed) {
    gnDrawState = seed;
    gbSeeded = true;
}

int GameRandom::Draw() {
    if (gpDrawSource) return std::clamp(gpDrawSource(), 0, kDrawMax);
    if (!gbSeeded) Seed(static_cast<uint32_t>(std::time(nullptr)));
    // A linear congruential step; the high bits of the state are the well-mixed ones.
    gnDrawState = gnDrawState * 214013u + 2531011u;
    return static_cast<int>((gnDrawState >> 16) & 0x7FFFu);
}

int GameRandom::Draw(std::mt19937& engine) {
    if (gpDrawSource) return std::clamp(gpDrawSource(), 0, kDrawMax);
    return static_cast<int>(static_cast<uint32_t>(engine()) >> 17);
}

std::mt19937 GameRandom::FreshEngine() {
    if (gpSeedSource) return std::mt19937(gpSeedSource());
    std::random_device device;
    return std::mt19937(device());
}

float GameRandom::Canonical(std::mt19937& engine) { return std::generate_canonical<float, 24>(engine); }

GameRandom::DrawSource GameRandom::SetDrawSource(DrawSource source) { return std::exchange(gpDrawSource, source); }

GameRandom::SeedSource GameRandom::SetSeedSource(SeedSource source) { return std::exchange(gpSeedSource, source); }

} // namespace Quorvane
