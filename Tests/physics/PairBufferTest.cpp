// The pair buffer's cap: more overlapping pairs than it holds lose the excess
// for that step, which the collision system counts, adds to the profiler's
// "Lost Pairs" of "Collision System" and warns about once per scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics/BoundingCircleTree.h"
#include "physics/CollisionSystem.h"
#include "runtime/LoggerSystem.h"
#include "runtime/Profiler.h"
#include "support/PhysicsScenes.h"
#include "support/PhysicsTestWorld.h"

using Quorvane::BoundingCircleTree;
using Quorvane::BroadPhaseCircle;
using Quorvane::Collider;
using Quorvane::ColliderPair;
using Quorvane::CollisionSystem;

namespace {

// Built on first use and then shared by the whole program, since Keep is a free function and has
// no fixture to write to. SetUp clears it, so a test counts its own lines.
std::vector<std::string>& Lines() {
    static std::vector<std::string> sLines;
    return sLines;
}

void Keep(const std::string& text) { Lines().push_back(text); }

// Gives each index an address of its own to pass as a collider. No Collider is constructed there,
// so the pointers may be compared but never dereferenced, and i must stay below 256.
Collider* Fake(size_t i) {
    static char sSlots[256];
    return reinterpret_cast<Collider*>(&sSlots[i]);
}

class PairBufferTest : public QuorvaneTest::PhysicsTestWorld {
protected:
    void SetUp() override {
        PhysicsTestWorld::SetUp();
        Lines().clear();
        Quorvane::LoggerSystem::GetInstance()->SetOutput(&Keep);
    }
    void TearDown() override {
        // Keep is taken out before the world goes down, so lines logged during teardown do not
        // land in the list.
        Quorvane::LoggerSystem::GetInstance()->SetOutput(nullptr);
        PhysicsTestWorld::TearDown();
    }
    size_t WarningsAboutLostPairs() const {
        size_t n = 0;
        for (const std::string& line : Lines()) n += line.find("pair buffer") != std::string::npos;
        return n;
    }
};

} // namespace

TEST(BoundingCircleTree, CountsEveryOverlappingPairPastTheBuffer) {
    // 100 circles on one spot: 4950 pairs.
    BoundingCircleTree tree;
    // The centres run from x = 0 to 0.99, less than the two radii of 1 together, so each pair
    // overlaps: 100 * 99 / 2 = 4950.
    for (size_t i = 0; i < 100; ++i)
        tree.Insert(Fake(i), BroadPhaseCircle(1, Math::Vector4(0.01f * float(i), 0, 0, 1)));
    static ColliderPair capped[CollisionSystem::kPairCapacity];
    static ColliderPair counted[CollisionSystem::kPairCapacity];
    uint64_t total = 0;
    EXPECT_EQ(tree.CollectPairs(counted, CollisionSystem::kPairCapacity, &total), CollisionSystem::kPairCapacity);
    EXPECT_EQ(total, 4950u);
    // A fatal check, because the loop below reads the full capacity of both buffers.
    ASSERT_EQ(tree.CollectPairs(capped, CollisionSystem::kPairCapacity), CollisionSystem::kPairCapacity);
    // Counting on changes nothing in what the buffer holds.
    for (uint32_t i = 0; i < CollisionSystem::kPairCapacity; ++i) {
        EXPECT_EQ(counted[i].mpA, capped[i].mpA) << i;
        EXPECT_EQ(counted[i].mpB, capped[i].mpB) << i;
    }
}

TEST_F(PairBufferTest, ThePileOfAThousandLosesPairsCountsThemAndWarnsOnce) {
    // Never handed to the collision system, yet the counts are read from it below, so it has to
    // exist before the first step.
    Quorvane::Profiler profiler;
    QuorvaneTest::BuildPile(GetScene(), 1000);
    uint64_t nLost = 0;
    for (int step = 0; step < 3; ++step) {
        Step();
        EXPECT_EQ(Collision().GetPairCount(), CollisionSystem::kPairCapacity);
        EXPECT_GT(Collision().GetLostPairCount(), 0u);
        nLost += Collision().GetLostPairCount();
    }
    EXPECT_EQ(WarningsAboutLostPairs(), 1u);
    // No PostUpdate ran between the steps, so the profiler still holds the sum of all three.
    EXPECT_EQ(profiler.GetCount("Collision System", "Lost Pairs"), nLost);
    profiler.PostUpdate();
    EXPECT_EQ(profiler.GetCount("Collision System", "Lost Pairs"), 0u) << "a frame's count";
}

TEST_F(PairBufferTest, TheWarningNamesTheLostCount) {
    QuorvaneTest::BuildPile(GetScene(), 1000);
    Step();
    ASSERT_EQ(WarningsAboutLostPairs(), 1u);
    const std::string lost = std::to_string(Collision().GetLostPairCount());
    // Lost pairs plus the full buffer give the pairs found; the warning has to carry both numbers.
    const std::string all = std::to_string(Collision().GetLostPairCount() + CollisionSystem::kPairCapacity);
    EXPECT_NE(Lines().back().find(lost), std::string::npos) << Lines().back();
    EXPECT_NE(Lines().back().find(all), std::string::npos) << Lines().back();
}

TEST_F(PairBufferTest, APileThatFitsLosesNothingAndSaysNothing) {
    QuorvaneTest::BuildPile(GetScene(), 100);
    for (int step = 0; step < 5; ++step) {
        Step();
        EXPECT_EQ(Collision().GetLostPairCount(), 0u);
    }
    EXPECT_EQ(WarningsAboutLostPairs(), 0u);
}
