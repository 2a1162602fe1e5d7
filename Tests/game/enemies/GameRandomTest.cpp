// The game's random numbers: the draw stays within 15 bits, a seed repeats its
// sequence, fixed sources replace both the draw and the engines' seeds and are
// clamped and restored.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/GameRandom.h"

using Quorvane::GameRandom;

namespace {

// The draw source is a plain function pointer and can't capture anything, so the tests hand
// FixedDraw its value through this global.
int gnFixed = 0;
int FixedDraw() { return gnFixed; }
uint32_t FixedSeed() { return 99u; }

} // namespace

TEST(GameRandom, DrawsStayWithinFifteenBitsAndCoverThem) {
    GameRandom::Seed(12345u);
    int nLow = GameRandom::kDrawMax, nHigh = 0;
    // 200000 draws over 32768 values give about six of each, so missing all of the lowest or
    // highest sixteen is practically impossible.
    for (int i = 0; i < 200000; ++i) {
        const int r = GameRandom::Draw();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, GameRandom::kDrawMax);
        nLow = std::min(nLow, r);
        nHigh = std::max(nHigh, r);
    }
    EXPECT_LT(nLow, 16);
    EXPECT_GT(nHigh, GameRandom::kDrawMax - 16);
}

TEST(GameRandom, ASeedRepeatsItsSequence) {
    std::vector<int> first, second;
    GameRandom::Seed(7u);
    for (int i = 0; i < 10; ++i) first.push_back(GameRandom::Draw());
    GameRandom::Seed(7u);
    for (int i = 0; i < 10; ++i) second.push_back(GameRandom::Draw());
    EXPECT_EQ(first, second);
}

TEST(GameRandom, FixedSourcesReplaceTheDrawAndTheSeedsUntilRestored) {
    GameRandom::SetDrawSource(&FixedDraw);
    // Values inside the range pass unchanged; -5 is raised to 0 and 1 << 20 (1048576) is lowered
    // to 32767.
    for (const auto& [fixed, expected] : {std::pair{0, 0}, {32767, 32767}, {-5, 0}, {1 << 20, 32767}}) {
        gnFixed = fixed;
        EXPECT_EQ(GameRandom::Draw(), expected);
    }
    // The call does two jobs: it returns the source being replaced, and null restores the built-in
    // draw, without which later tests would keep getting gnFixed.
    EXPECT_EQ(GameRandom::SetDrawSource(nullptr), &FixedDraw);

    GameRandom::SetSeedSource(&FixedSeed);
    std::mt19937 a = GameRandom::FreshEngine(), b = GameRandom::FreshEngine();
    EXPECT_EQ(a(), b());
    EXPECT_EQ(GameRandom::SetSeedSource(nullptr), &FixedSeed);
}
