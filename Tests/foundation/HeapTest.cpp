// Heap: the smallest element at the root, the sift-down rule on removal, and
// insertion keeping the order.
#include "foundation/Heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

struct Timer {
    long long mnDue; // ns
    char mnName;
};
// Compares due times only, so timers with the same time are equal to the heap and the name shows
// which one ended up where.
struct EarlierDue {
    bool operator()(const Timer* a, const Timer* b) const { return a->mnDue < b->mnDue; }
};

template <typename T, typename C, typename Cmp>
std::vector<T> Contents(const Heap<T, C, Cmp>& heap) {
    return std::vector<T>(heap.begin(), heap.end());
}

} // namespace

TEST(Heap, RemovingTheRootOf153Leaves35) {
    Heap<int> heap;
    for (int v : {1, 5, 3}) heap.Push(v);
    EXPECT_EQ(Contents(heap), (std::vector<int>{1, 5, 3}));
    // The last element, 3, replaces the root and stays there, as its only child 5 is larger.
    heap.Pop();
    EXPECT_EQ(Contents(heap), (std::vector<int>{3, 5}));
    EXPECT_EQ(*heap.First(), 3);
}

TEST(Heap, BetweenChildrenOfEqualKeyTheLeftRises) {
    Timer a{0, 'a'}, b{2, 'b'}, c{2, 'c'}, d{5, 'd'};
    Heap<Timer*, AutoArray<Timer*>, EarlierDue> heap;
    // Pushed in ascending order, so nothing rises: b and c are the children of a, and d lies below
    // b.
    for (Timer* t : {&a, &b, &c, &d}) heap.Push(t);
    heap.Pop(); // d takes the root and sinks below b, the left child
    ASSERT_EQ(heap.Size(), 3u);
    EXPECT_EQ(heap[0]->mnName, 'b');
    EXPECT_EQ(heap[1]->mnName, 'd');
    EXPECT_EQ(heap[2]->mnName, 'c');
}

// Rising and sinking both need a strictly smaller key. With a non-strict comparison, b would climb
// past a on insertion.
TEST(Heap, EqualKeysDoNotMove) {
    Timer a{1, 'a'}, b{1, 'b'}, c{1, 'c'};
    Heap<Timer*, AutoArray<Timer*>, EarlierDue> heap;
    for (Timer* t : {&a, &b, &c}) heap.Push(t);
    EXPECT_EQ(heap[0]->mnName, 'a');
    heap.Pop(); // c takes the root; neither child is smaller
    EXPECT_EQ(heap[0]->mnName, 'c');
    EXPECT_EQ(heap[1]->mnName, 'b');
}

TEST(Heap, PopsInAscendingOrder) {
    // A fixed seed gives the same sequence on each run. With 500 values below 100, duplicates are
    // certain, so the order must hold through ties as well.
    std::mt19937 random(7);
    Heap<int> heap;
    std::vector<int> values;
    for (int i = 0; i < 500; ++i) {
        values.push_back(static_cast<int>(random() % 100));
        heap.Push(values.back());
    }
    std::sort(values.begin(), values.end());
    std::vector<int> popped;
    while (!heap.IsEmpty()) {
        popped.push_back(*heap.First());
        heap.Pop();
    }
    EXPECT_EQ(popped, values);
}

TEST(Heap, ChildIndicesAndClear) {
    // Indices start at 0, so the children of i are at 2i + 1 and 2i + 2; Child gives the same
    // index as Right.
    EXPECT_EQ(Heap<int>::Left(3), 7u);
    EXPECT_EQ(Heap<int>::Right(3), 8u);
    EXPECT_EQ(Heap<int>::Child(3), 8u);
    Heap<int> heap;
    EXPECT_TRUE(heap.IsEmpty());
    heap.Push(4);
    // The copy has its own storage: clearing the original leaves its one element, until the empty
    // heap is assigned over it.
    Heap<int> copy = heap;
    heap.Clear();
    EXPECT_TRUE(heap.IsEmpty());
    EXPECT_EQ(copy.Size(), 1u);
    copy = heap;
    EXPECT_TRUE(copy.IsEmpty());
}
