// Tuple and Array: plain aggregates laid out in declaration order.
#include "foundation/Array.h"
#include "foundation/Tuple.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

// Noisy's destructor appends here, so the vector holds ids in the order of destruction. It is
// shared by the whole process and must be cleared before a measurement.
std::vector<int> gDestroyed;

struct Noisy {
    int mnId;
    ~Noisy() { gDestroyed.push_back(mnId); }
};

} // namespace

static_assert(std::is_aggregate_v<Tuple<int, float>>);
static_assert(std::is_trivially_copyable_v<Tuple<int, float, char*>>);
// The chars take offsets 0 and 1, two bytes of padding follow, and the int starts at 4, giving 8.
static_assert(sizeof(Tuple<char, char, int>) == 8, "laid out like the plain struct");
// With 8-byte pointers, 8 + 4 is padded to 16 so that the pointer stays aligned in arrays.
static_assert(sizeof(Tuple<int*, unsigned>) == 16);
static_assert(Array<int, 4>::mnSize == 4);
static_assert(sizeof(Array<int, 4>) == 16);

TEST(Tuple, HoldsItsValuesInDeclarationOrderAtAscendingAddresses) {
    // Fully braced: the tuple's base, then one leaf per value.
    Tuple<char, double, int> tuple{{{'q'}, {2.5}, {7}}};
    EXPECT_EQ(tuple.Get<0>(), 'q');
    EXPECT_EQ(tuple.Get<1>(), 2.5);
    EXPECT_EQ(get<2>(tuple), 7);
    auto address = [&](const void* p) { return static_cast<const char*>(p) - reinterpret_cast<const char*>(&tuple); };
    EXPECT_EQ(address(&tuple.Get<0>()), 0);
    EXPECT_EQ(address(&tuple.Get<1>()), 8);
    EXPECT_EQ(address(&tuple.Get<2>()), 16);
    // The bindings refer to the tuple's own values, so writing i must show through Get<2>().
    auto& [c, d, i] = tuple;
    i = 9;
    EXPECT_EQ(tuple.Get<2>(), 9);
    (void)c;
    (void)d;
}

TEST(Tuple, CopiesMemberByMemberAndDestroysInReverse) {
    Tuple<std::string, int> original{{{"text"}, {3}}};
    Tuple<std::string, int> copy = original;
    original.Get<0>() = "changed";
    EXPECT_EQ(copy.Get<0>(), "text");
    EXPECT_EQ(copy.Get<1>(), 3);
    gDestroyed.clear();
    { Tuple<Noisy, Noisy, Noisy> noisy{{{Noisy{1}}, {Noisy{2}}, {Noisy{3}}}}; }
    // Each Noisy{n} initialises its leaf directly, with no temporary to add an extra id, so
    // exactly three ids appear.
    EXPECT_EQ(gDestroyed, (std::vector<int>{3, 2, 1}));
}

TEST(Tuple, SameTypesStayDistinct) {
    Tuple<int, int> pair{{{1}, {2}}};
    // Both leaves hold an int, so only the position can tell them apart.
    pair.Get<1>() = 5;
    EXPECT_EQ(pair.Get<0>(), 1);
    EXPECT_EQ(pair.Get<1>(), 5);
}

TEST(Array, IndexesAndCopiesAllElements) {
    Array<int, 4> array{1, 2, 3, 4};
    EXPECT_EQ(array.begin(), &array[0]);
    array[2] = 30;
    Array<int, 4> copy;
    copy = array;
    int sum = 0;
    for (int v : copy) sum += v;
    EXPECT_EQ(sum, 1 + 2 + 30 + 4);
    Array<std::string, 2> strings{"a", "b"};
    Array<std::string, 2> moved;
    moved = std::move(strings);
    EXPECT_EQ(moved[1], "b");
}
