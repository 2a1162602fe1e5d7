// The benchmark scenes stepped 200 times, fingerprinted: every body's position
// and velocity, each step's pair list by owner id and every contact's point,
// normal, depth and other id. The expected values were taken from the step as it
// stood before any work on its speed; a change meant to make the step faster
// must leave all of them as they are. A change that rightly alters the results
// updates them in the same commit and says why.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "support/PhysicsHashes.h"
#include "support/PhysicsScenes.h"
#include "support/PhysicsTestWorld.h"

namespace {

constexpr int kSteps = 200;

class PhysicsDeterminismTest : public QuorvaneTest::PhysicsTestWorld {
protected:
    QuorvaneTest::PhysicsRunHashes Run(const std::vector<QuorvaneTest::BodySpec>& specs) {
        QuorvaneTest::BuildScene(GetScene(), specs);
        return QuorvaneTest::HashPhysicsRun(mpEngine->Engine(), kSteps);
    }
    static void Expect(const QuorvaneTest::PhysicsRunHashes& got, uint64_t bodies, uint64_t pairs, uint64_t contacts) {
        EXPECT_EQ(got.mnBodies, bodies) << "bodies";
        EXPECT_EQ(got.mnPairs, pairs) << "pairs";
        EXPECT_EQ(got.mnContacts, contacts) << "contacts";
        if (got.mnBodies != bodies || got.mnPairs != pairs || got.mnContacts != contacts)
            std::printf("got 0x%016" PRIx64 "ull, 0x%016" PRIx64 "ull, 0x%016" PRIx64 "ull (%" PRIu64 " pairs, %" PRIu64
                        " contacts over the steps)\n",
                        got.mnBodies, got.mnPairs, got.mnContacts, got.mnPairCount, got.mnContactCount);
    }
};

} // namespace

TEST_F(PhysicsDeterminismTest, Pyramid820KeepsItsHashes) {
    Expect(Run(QuorvaneTest::PyramidSpecs(40)), 0x680487a153e5ec23ull, 0x8fbcf10ffa281893ull, 0xbb7350e4c91f59ddull);
}

TEST_F(PhysicsDeterminismTest, Pile100KeepsItsHashes) {
    Expect(Run(QuorvaneTest::PileSpecs(100)), 0x22be98771da3eb75ull, 0xa547ff1bb3e6c6fbull, 0x1c6aec2ae257aacdull);
}

TEST_F(PhysicsDeterminismTest, Pile1000KeepsItsHashes) {
    Expect(Run(QuorvaneTest::PileSpecs(1000)), 0xe1d7d5c7bc1eb20cull, 0xd5225df79c06d511ull, 0xea07a057e7609a6full);
}

TEST_F(PhysicsDeterminismTest, Pile2000KeepsItsHashes) {
    Expect(Run(QuorvaneTest::PileSpecs(2000)), 0x61dc89ffe1e326c2ull, 0x861912dd90b09219ull, 0xc76a076d61447d5full);
}
