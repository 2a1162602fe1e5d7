// The broad phase of one fixed step: a binary tree of enclosing circles built by
// inserting every collider's bounding circle, asked once for the overlapping leaf
// pairs, and torn down. No margin, no rotation, no rebalancing: the shape depends
// on the insertion order, which is the collision system's pool order, so the
// pairs come out in the same order on every run. The tree owns its nodes (kept in
// chunks that never move); it does not own the colliders.
#pragma once

#include <cstdint>
#include <vector>

#include "physics/BroadPhaseCircle.h"
#include "physics/ColliderPair.h"

namespace Quorvane {

class Collider;

class BoundingCircleTree {
public:
    // 64 bytes: the circle the insertion walk compares, then the links.
    struct Node {
        BroadPhaseCircle mCircle;
        Node* mpFirst = nullptr;
        Node* mpSecond = nullptr;
        Node* mpParent = nullptr;
        // Non-null exactly for a leaf.
        Collider* mpCollider = nullptr;

        bool IsLeaf() const { return mpCollider != nullptr; }
    };
    static_assert(sizeof(Node) == 64, "a node is the size of a cache line");

    BoundingCircleTree() = default;
    BoundingCircleTree(const BoundingCircleTree&) = delete;
    BoundingCircleTree& operator=(const BoundingCircleTree&) = delete;

    void Insert(Collider* collider, const BroadPhaseCircle& circle);
    // Writes at most capacity pairs to out and returns how many: first the pairs
    // between the root's two subtrees, then those inside the first, then inside
    // the second. Each overlapping leaf pair appears once.
    uint32_t CollectPairs(ColliderPair* out, uint32_t capacity) const;
    // The same, and *total receives how many overlapping leaf pairs the tree has
    // in all (the walk goes on counting once the buffer is full).
    uint32_t CollectPairs(ColliderPair* out, uint32_t capacity, uint64_t* total) const;
    // Frees every node below the root and leaves the root empty.
    void TearDown();

    bool IsEmpty() const { return !mRoot.mpCollider && !mRoot.mpFirst; }
    const Node& GetRoot() const { return mRoot; }

    ~BoundingCircleTree();

private:
    Node* NewNode();
    // Where the walk writes its pairs: the first mnCapacity go to mpOut; with
    // mbCountAll the walk goes on past them, only counting.
    struct PairSink {
        ColliderPair* mpOut;
        uint32_t mnCapacity;
        bool mbCountAll;
        uint32_t mnWritten = 0;
        uint64_t mnTotal = 0;

        bool IsDone() const { return !mbCountAll && mnWritten >= mnCapacity; }
    };
    // p and q overlap (the caller has tested them).
    static void PairsBetween(const Node* p, const Node* q, PairSink& sink);
    static void PairsInside(const Node* n, PairSink& sink);

    // Nodes come from chunks of 64-byte aligned storage, each node on a cache line
    // of its own and the two children of a split side by side. The chunks are kept
    // from step to step; a tear-down only rewinds the count.
    static constexpr uint32_t kChunkNodes = 1024;
    Node mRoot;
    std::vector<Node*> mChunks;
    uint64_t mnUsed = 0;
};

} // namespace Quorvane
