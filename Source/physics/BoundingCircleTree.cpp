/*
 * Binary tree of bounding circles that finds candidate collider pairs. A leaf holds one collider,
 * and an inner node's circle is merged from those of its two children, so two subtrees whose
 * circles do not overlap are skipped whole. Insert fills the tree, CollectPairs walks it, and
 * TearDown empties it for the next fill while keeping the memory. Children of the root point back
 * at mRoot inside the object, so a filled tree must stay at its address.
 */
#include "physics/BoundingCircleTree.h"

#include <new>

namespace Quorvane {

namespace {

constexpr std::align_val_t kLineAlignment{64};

} // namespace

BoundingCircleTree::~BoundingCircleTree() {
    // The chunks came from the aligned operator new[], so the delete has to name the same
    // alignment.
    for (Node* chunk : mChunks) ::operator delete[](chunk, kLineAlignment);
}

BoundingCircleTree::Node* BoundingCircleTree::NewNode() {
    // Nodes are handed out in sequence, so at most one new chunk is due per call. If a chunk held
    // 4 nodes, node 9 would be slot 1 of chunk 2. After TearDown the existing chunks are filled
    // again before new memory is requested.
    const uint64_t chunk = mnUsed / kChunkNodes;
    if (chunk == mChunks.size())
        mChunks.push_back(static_cast<Node*>(::operator new[](sizeof(Node) * kChunkNodes, kLineAlignment)));
    Node* node = ::new (static_cast<void*>(mChunks[chunk] + mnUsed % kChunkNodes)) Node();
    ++mnUsed;
    return node;
}

void BoundingCircleTree::Insert(Collider* collider, const BroadPhaseCircle& circle) {
    Node* node = &mRoot;
    for (;;) {
        if (node->IsLeaf()) {
            // A leaf is split in place: its content moves to a new child and the node itself
            // becomes the inner one, so links from above stay valid. Both children are made
            // together, which is why the code below takes a second child for granted once there is
            // a first.
            Node* first = NewNode();
            first->mCircle = node->mCircle;
            first->mpCollider = node->mpCollider;
            first->mpParent = node;
            Node* second = NewNode();
            second->mCircle = circle;
            second->mpCollider = collider;
            second->mpParent = node;
            node->mpFirst = first;
            node->mpSecond = second;
            node->mCircle = BroadPhaseCircle(circle, node->mCircle);
            node->mpCollider = nullptr;
            break;
        }
        if (!node->mpFirst && !node->mpSecond) {
            node->mpCollider = collider;
            node->mCircle = circle;
            break;
        }
        const Node* first = node->mpFirst;
        const Node* second = node->mpSecond;
        // Whichever child wins, its children are read next: ask for them while the
        // growths are worked out (children of a split lie side by side).
        if (first->mpFirst) {
            __builtin_prefetch(first->mpFirst);
            __builtin_prefetch(first->mpSecond);
        }
        if (second->mpFirst) {
            __builtin_prefetch(second->mpFirst);
            __builtin_prefetch(second->mpSecond);
        }
        // Internal circles are refitted on the way back up, not on the way down.
        const float fGrowFirst = first->mCircle.GetRadiusGrowth(circle);
        const float fGrowSecond = second->mCircle.GetRadiusGrowth(circle);
        // The child whose circle grows less takes the newcomer: growths of 1 and 3 lead to the
        // first child, and a tie leads to the second.
        node = fGrowSecond > fGrowFirst ? node->mpFirst : node->mpSecond;
    }
    for (Node* up = node->mpParent; up; up = up->mpParent) {
        if (up->IsLeaf()) continue;
        BroadPhaseCircle refit = up->mCircle;
        if (up->mpFirst && up->mpSecond) {
            refit = BroadPhaseCircle(up->mpFirst->mCircle, up->mpSecond->mCircle);
        } else if (const Node* only = up->mpFirst ? up->mpFirst : up->mpSecond) {
            refit = BroadPhaseCircle(only->mCircle.GetRadius(), only->mCircle.GetOrigin());
        }
        // Every node above was made from the same circles as before: the full
        // refit to the root would give them back unchanged.
        if (refit.IsSameAs(up->mCircle)) break;
        up->mCircle = refit;
    }
}

namespace {

bool Overlap(const BoundingCircleTree::Node* p, const BoundingCircleTree::Node* q) {
    return p && q && p->mCircle.isOverlapping(q->mCircle);
}

} // namespace

void BoundingCircleTree::PairsBetween(const Node* p, const Node* q, PairSink& sink) {
    if (sink.IsDone()) return;
    if (p->IsLeaf() && q->IsLeaf()) {
        if (sink.mnWritten < sink.mnCapacity) sink.mpOut[sink.mnWritten++] = ColliderPair{p->mpCollider, q->mpCollider};
        // Counts pairs past the capacity too: with room for 2, a third pair that gets here is
        // counted but not written.
        ++sink.mnTotal;
        return;
    }
    if (q->IsLeaf()) {
        if (Overlap(p->mpFirst, q)) PairsBetween(p->mpFirst, q, sink);
        if (!sink.IsDone() && Overlap(p->mpSecond, q)) PairsBetween(p->mpSecond, q, sink);
        return;
    }
    if (p->IsLeaf()) {
        if (Overlap(p, q->mpFirst)) PairsBetween(p, q->mpFirst, sink);
        if (!sink.IsDone() && Overlap(p, q->mpSecond)) PairsBetween(p, q->mpSecond, sink);
        return;
    }
    const Node* const order[4][2] = {
        {p->mpFirst, q->mpFirst}, {p->mpFirst, q->mpSecond}, {p->mpSecond, q->mpFirst}, {p->mpSecond, q->mpSecond}};
    for (const auto& [a, b] : order) {
        if (sink.IsDone()) break;
        if (Overlap(a, b)) PairsBetween(a, b, sink);
    }
}

// A pair can be found only once, at the node where the paths to its two leaves part. With A and B
// under the first child and C as the second, this level can give A-C and B-C, and the call for the
// first child A-B.
void BoundingCircleTree::PairsInside(const Node* node, PairSink& sink) {
    if (!node || node->IsLeaf() || sink.IsDone()) return;
    if (Overlap(node->mpFirst, node->mpSecond)) PairsBetween(node->mpFirst, node->mpSecond, sink);
    PairsInside(node->mpFirst, sink);
    PairsInside(node->mpSecond, sink);
}

uint32_t BoundingCircleTree::CollectPairs(ColliderPair* out, uint32_t capacity) const {
    return CollectPairs(out, capacity, nullptr);
}

uint32_t BoundingCircleTree::CollectPairs(ColliderPair* out, uint32_t capacity, uint64_t* total) const {
    PairSink sink{out, capacity, total != nullptr};
    // A root without children holds at most one collider, so there is no pair to find.
    if (mRoot.mpFirst || mRoot.mpSecond) PairsInside(&mRoot, sink);
    if (total) *total = sink.mnTotal;
    return sink.mnWritten;
}

void BoundingCircleTree::TearDown() {
    // Nodes hold plain data: rewinding frees them.
    mnUsed = 0;
    // The root lives outside the chunks, so the rewind does not reset it.
    mRoot = Node();
}

} // namespace Quorvane
