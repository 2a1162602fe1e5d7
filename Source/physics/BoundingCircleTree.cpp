#include "physics/BoundingCircleTree.h"

#include <new>

namespace Quorvane {

namespace {

constexpr std::align_val_t kLineAlignment{64};

} // namespace

BoundingCircleTree::~BoundingCircleTree() {
    for (Node* chunk : mChunks) ::operator delete[](chunk, kLineAlignment);
}

BoundingCircleTree::Node* BoundingCircleTree::NewNode() {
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
        // Internal circles are refitted on the way back up, not on the way down.
        const float fGrowFirst = node->mpFirst->mCircle.GetRadiusGrowth(circle);
        const float fGrowSecond = node->mpSecond->mCircle.GetRadiusGrowth(circle);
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

uint32_t BoundingCircleTree::PairsBetween(const Node* p, const Node* q, ColliderPair* out, uint32_t capacity) {
    if (capacity == 0) return 0;
    if (p->IsLeaf() && q->IsLeaf()) {
        out[0] = ColliderPair{p->mpCollider, q->mpCollider};
        return 1;
    }
    uint32_t n = 0;
    if (q->IsLeaf()) {
        if (Overlap(p->mpFirst, q)) n = PairsBetween(p->mpFirst, q, out, capacity);
        if (n < capacity && Overlap(p->mpSecond, q)) n += PairsBetween(p->mpSecond, q, out + n, capacity - n);
        return n;
    }
    if (p->IsLeaf()) {
        if (Overlap(p, q->mpFirst)) n = PairsBetween(p, q->mpFirst, out, capacity);
        if (n < capacity && Overlap(p, q->mpSecond)) n += PairsBetween(p, q->mpSecond, out + n, capacity - n);
        return n;
    }
    const Node* const order[4][2] = {
        {p->mpFirst, q->mpFirst}, {p->mpFirst, q->mpSecond}, {p->mpSecond, q->mpFirst}, {p->mpSecond, q->mpSecond}};
    for (const auto& [a, b] : order) {
        if (n >= capacity) break;
        if (Overlap(a, b)) n += PairsBetween(a, b, out + n, capacity - n);
    }
    return n;
}

uint32_t BoundingCircleTree::PairsInside(const Node* node, ColliderPair* out, uint32_t capacity) {
    if (!node || node->IsLeaf() || capacity == 0) return 0;
    uint32_t n =
        Overlap(node->mpFirst, node->mpSecond) ? PairsBetween(node->mpFirst, node->mpSecond, out, capacity) : 0;
    if (n < capacity) n += PairsInside(node->mpFirst, out + n, capacity - n);
    if (n < capacity) n += PairsInside(node->mpSecond, out + n, capacity - n);
    return n;
}

uint32_t BoundingCircleTree::CollectPairs(ColliderPair* out, uint32_t capacity) const {
    if (!mRoot.mpFirst && !mRoot.mpSecond) return 0;
    return PairsInside(&mRoot, out, capacity);
}

void BoundingCircleTree::TearDown() {
    // Nodes hold plain data: rewinding frees them.
    mnUsed = 0;
    mRoot = Node();
}

} // namespace Quorvane
