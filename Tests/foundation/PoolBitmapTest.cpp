// The summarised bitmap behind the pool: next and previous set positions against a
// plain ordered set, over sizes with one to four summary levels.
#include "foundation/PoolBitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

using Quorvane::PoolBitmap;

namespace {

// The words start at zero, so a new set is empty. Attach gets the vector's raw data pointer, so
// mWords must not be resized while the bitmap is in use.
struct Bitmap {
    explicit Bitmap(uint64_t bits) : mWords(PoolBitmap::WordsFor(bits), 0) { mBitmap.Attach(mWords.data(), bits); }
    std::vector<uint64_t> mWords;
    PoolBitmap mBitmap;
};

} // namespace

TEST(PoolBitmap, FindsTheSameNeighboursAsAnOrderedSet) {
    // 63, 64 and 65 lie on either side of a 64-bit word. 4097 is one past 64 * 64, and 300000 is
    // past 64 * 64 * 64 = 262144, so each of these needs a further level.
    for (const uint64_t bits : {1ull, 63ull, 64ull, 65ull, 4097ull, 300000ull, 1ull << 20}) {
        SCOPED_TRACE(bits);
        Bitmap bitmap(bits);
        PoolBitmap& set = bitmap.mBitmap;
        std::set<uint64_t> reference;
        // Seeding with the size gives each size its own sequence, the same on every run.
        std::mt19937_64 random(bits);
        // Clusters and lone bits far apart, so that searches cross empty summary words.
        auto draw = [&] { return random() % 4 == 0 ? random() % bits : random() % std::min<uint64_t>(bits, 200); };
        for (int step = 0; step < 20000; ++step) {
            const uint64_t i = draw();
            if (random() % 3 != 0) {
                set.Set(i);
                reference.insert(i);
            } else {
                set.Clear(i);
                reference.erase(i);
            }
            const uint64_t probe = random() % bits;
            // lower_bound accepts the probe itself, so FindNext must return the probe when that
            // position is set.
            const auto next = reference.lower_bound(probe);
            ASSERT_EQ(set.FindNext(probe), next == reference.end() ? PoolBitmap::kNone : *next) << "step " << step;
            // The element before the first one above the probe is the greatest at or below it.
            // With {3, 9} and probe 9, after is end() and its predecessor is 9.
            const auto after = reference.upper_bound(probe);
            const uint64_t previous = after == reference.begin() ? PoolBitmap::kNone : *std::prev(after);
            ASSERT_EQ(set.FindPrevious(probe), previous) << "step " << step;
            ASSERT_EQ(set.Test(probe), reference.count(probe) == 1) << "step " << step;
        }
        EXPECT_TRUE(set.IsConsistent());
        // Emptying the set bit by bit checks that the summaries are cleared along with the last
        // bit below them.
        for (uint64_t i : std::vector<uint64_t>(reference.begin(), reference.end())) set.Clear(i);
        EXPECT_EQ(set.FindNext(0), PoolBitmap::kNone);
        EXPECT_EQ(set.FindPrevious(bits - 1), PoolBitmap::kNone);
        EXPECT_TRUE(set.IsConsistent());
    }
}

TEST(PoolBitmap, SearchesStopAtTheEnds) {
    Bitmap bitmap(5000);
    PoolBitmap& set = bitmap.mBitmap;
    EXPECT_EQ(set.FindNext(0), PoolBitmap::kNone);
    set.Set(0);
    set.Set(4999);
    EXPECT_EQ(set.FindNext(1), 4999u);
    EXPECT_EQ(set.FindNext(5000), PoolBitmap::kNone); // past the end
    EXPECT_EQ(set.FindPrevious(4998), 0u);
    EXPECT_EQ(set.FindPrevious(10000), 4999u); // clamped to the last position
    // 4999 is still set but lies above the probe, so the backward search must not return it.
    set.Clear(0);
    EXPECT_EQ(set.FindPrevious(4998), PoolBitmap::kNone);
}
