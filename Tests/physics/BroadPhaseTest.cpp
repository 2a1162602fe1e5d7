// BroadPhaseCircle and the bounding-circle tree: enclosing circles, overlap,
// insertion, pair collection and the pair cap.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "physics/BoundingCircleTree.h"
#include "physics/BroadPhaseCircle.h"
#include "physics/CollisionSystem.h"

using Quorvane::BoundingCircleTree;
using Quorvane::BroadPhaseCircle;
using Quorvane::Collider;
using Quorvane::ColliderPair;

namespace {

Math::Vector4 At(float x, float y = 0.0f) { return Math::Vector4(x, y, 0.0f, 1.0f); }

// Distinct collider addresses that the tree stores but never reads.
Collider* Fake(size_t i) {
    // Static storage gives the same address for the same i in each call, so results can be
    // compared with Fake(i). The index must stay below 10000.
    static char sSlots[10000];
    return reinterpret_cast<Collider*>(&sSlots[i]);
}

} // namespace

TEST(BroadPhaseCircle, EnclosingCircles) {
    // For the row "apart", the circles span x from -1 to 5, so the enclosing radius is 6 / 2 = 3
    // and the centre is 2. When one circle holds the other, the larger comes back unchanged.
    struct Case {
        const char* mpName;
        BroadPhaseCircle mA, mB;
        float mfRadius, mfX;
    } cases[] = {
        {"apart", {1, At(0)}, {1, At(4)}, 3, 2},
        {"the first holds the second", {5, At(0)}, {1, At(1)}, 5, 0},
        {"equal at one origin gives the second", {2, At(0)}, {2, At(0)}, 2, 0},
        {"the second holds the first", {1, At(1)}, {5, At(3)}, 5, 3},
        {"a negative radius counts by its size in the radius", {-1, At(0)}, {1, At(4)}, 3, 4},
    };
    for (const Case& c : cases) {
        const BroadPhaseCircle both(c.mA, c.mB);
        EXPECT_NEAR(both.GetRadius(), c.mfRadius, 1e-5f) << c.mpName;
        EXPECT_NEAR(both.GetOrigin()[0], c.mfX, 1e-5f) << c.mpName;
    }
    // Growth is the enclosing radius less the circle's own: 3 - 1 = 2 here, and 5 - 5 = 0 when the
    // other already lies inside.
    EXPECT_FLOAT_EQ(BroadPhaseCircle(1, At(0)).GetRadiusGrowth(BroadPhaseCircle(1, At(4))), 2.0f);
    EXPECT_FLOAT_EQ(BroadPhaseCircle(5, At(0)).GetRadiusGrowth(BroadPhaseCircle(1, At(1))), 0.0f);
}

TEST(BroadPhaseCircle, TouchingCountsAsOverlapping) {
    EXPECT_TRUE(BroadPhaseCircle(1, At(0)).isOverlapping(BroadPhaseCircle(2, At(3))));
    EXPECT_FALSE(BroadPhaseCircle(1, At(0)).isOverlapping(BroadPhaseCircle(2, At(3.001f))));
    // The sizes 1 + 2 just reach the distance of 3. A signed sum would be 1 and would miss the
    // contact.
    EXPECT_TRUE(BroadPhaseCircle(-1, At(0)).isOverlapping(BroadPhaseCircle(2, At(0, 3))));
}

TEST(BoundingCircleTree, PairCountsAsCollidersArrive) {
    BoundingCircleTree tree;
    ColliderPair pairs[8];
    tree.Insert(Fake(0), BroadPhaseCircle(1, At(0)));
    EXPECT_TRUE(tree.GetRoot().IsLeaf());
    EXPECT_EQ(tree.CollectPairs(pairs, 8), 0u);
    tree.Insert(Fake(1), BroadPhaseCircle(1, At(1)));
    ASSERT_EQ(tree.CollectPairs(pairs, 8), 1u);
    EXPECT_EQ(pairs[0].mpA, Fake(0)) << "the earlier subtree comes first";
    EXPECT_EQ(pairs[0].mpB, Fake(1));
    // This circle lies about 0.71 from both others, well inside the reach of 2, so three colliders
    // give three pairs.
    tree.Insert(Fake(2), BroadPhaseCircle(1, At(0.5f, 0.5f)));
    EXPECT_EQ(tree.CollectPairs(pairs, 8), 3u);
    tree.TearDown();
    EXPECT_TRUE(tree.IsEmpty());
    EXPECT_EQ(tree.CollectPairs(pairs, 8), 0u);

    // Inserting after TearDown shows that the emptied tree can be filled again; the circles reach
    // 2 but stand 10 apart.
    tree.Insert(Fake(0), BroadPhaseCircle(1, At(0)));
    tree.Insert(Fake(1), BroadPhaseCircle(1, At(10)));
    EXPECT_EQ(tree.CollectPairs(pairs, 8), 0u) << "apart";
}

TEST(BoundingCircleTree, AGrowthTieGoesIntoTheSecondChild) {
    BoundingCircleTree tree;
    tree.Insert(Fake(0), BroadPhaseCircle(1, At(-5)));
    tree.Insert(Fake(1), BroadPhaseCircle(1, At(5)));
    // Either child would grow from radius 1 to 3.5 to take this circle, a growth of 2.5 on both
    // sides, so the tie rule decides.
    tree.Insert(Fake(2), BroadPhaseCircle(1, At(0)));
    const BoundingCircleTree::Node& root = tree.GetRoot();
    ASSERT_TRUE(root.mpFirst->IsLeaf());
    EXPECT_EQ(root.mpFirst->mpCollider, Fake(0));
    // Fatal, since the next lines follow the second child's own children, which a leaf lacks.
    ASSERT_FALSE(root.mpSecond->IsLeaf());
    EXPECT_EQ(root.mpSecond->mpFirst->mpCollider, Fake(1));
    EXPECT_EQ(root.mpSecond->mpSecond->mpCollider, Fake(2));
    // The refit encloses everything below each node.
    EXPECT_NEAR(root.mCircle.GetRadius(), 6.0f, 1e-5f);

    // The first child grows by 0.5, from radius 1 to 1.5. The second, spanning -1 to 6, would have
    // to reach back to -7 and grow from 3.5 to 6.5.
    tree.Insert(Fake(3), BroadPhaseCircle(1, At(-6)));
    EXPECT_FALSE(tree.GetRoot().mpFirst->IsLeaf()) << "the smaller growth wins";
}

TEST(BoundingCircleTree, EveryOverlappingPairOnceAndAtMostTheCap) {
    // 100 circles on one spot: 4950 pairs, more than the buffer holds.
    BoundingCircleTree tree;
    // The outermost centres are 0.99 apart, under the reach of 2, so each circle overlaps each
    // other one: 100 * 99 / 2 = 4950 pairs.
    for (size_t i = 0; i < 100; ++i) tree.Insert(Fake(i), BroadPhaseCircle(1, At(0.01f * float(i))));
    static ColliderPair pairs[Quorvane::CollisionSystem::kPairCapacity];
    // At the cap the return value is the number written, not the number of pairs that exist.
    EXPECT_EQ(tree.CollectPairs(pairs, Quorvane::CollisionSystem::kPairCapacity), 4048u);
    std::vector<ColliderPair> all(5000);
    ASSERT_EQ(tree.CollectPairs(all.data(), 5000), 4950u);
    std::set<std::pair<Collider*, Collider*>> distinct;
    // Ordering the two addresses first makes (A, B) and (B, A) the same entry, so a pair reported
    // in either order twice would shrink the set.
    for (size_t i = 0; i < 4950; ++i)
        distinct.insert(std::minmax(all[i].mpA, all[i].mpB));
    EXPECT_EQ(distinct.size(), 4950u);

    // A grid of touching circles: each inner one meets its four neighbours.
    tree.TearDown();
    // Neighbours are 1 apart, exactly 0.5 + 0.5, while diagonals are about 1.41 apart and miss.
    // Ten rows and ten columns with 9 contacts each give 180.
    for (size_t i = 0; i < 100; ++i) tree.Insert(Fake(i), BroadPhaseCircle(0.5f, At(float(i % 10), float(i / 10))));
    EXPECT_EQ(tree.CollectPairs(all.data(), 5000), 180u);
}
