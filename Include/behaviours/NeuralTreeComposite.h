// A behaviour-tree node with an ordered list of children, base of Selector, Sequence,
// RandomSelector and RandomSequence. The composite owns its children through shared
// pointers in a slot pool. Children are only ever appended, so pool order is
// insertion order and a child's index is its slot; the current child is kept as that
// index, which stays valid however far the pool grows.
#pragma once

#include <cstdint>

#include "behaviours/NeuralTreeNode.h"
#include "foundation/AutoArray.h"
#include "foundation/MagicArray.h"
#include "foundation/SharedPtr.h"

namespace Quorvane::NeuralTree {

class Composite : public Node {
public:
    using ChildList = MagicArray<SharedPtr<Node>>;
    // Seeds the random composites' shuffles; by default the system clock's count of
    // 100-nanosecond ticks, truncated to 32 bits.
    using SeedSource = uint32_t (*)();

    // The current child before the first start: past every child.
    static constexpr uint64_t kNoChild = ~uint64_t{0};

    // No children; the current child is past the end of the list.
    Composite();

    int32_t GetNodeType() const override;
    OString GetEditorName() const override;

    // Appends a child: it takes the next index and this node's id as its parent id.
    // An empty pointer is ignored.
    void AddChild(SharedPtr<Node> child);

    // Children are added through AddChild only, which keeps their indices.
    const ChildList& GetChildren() const { return mChildren; }
    uint64_t GetChildCount() const { return mChildren.size(); }
    int32_t GetNextIndex() const { return mnNextIndex; }

    // Replaces the seed source (null restores the clock); answers the previous one.
    static SeedSource SetRandomSeedSource(SeedSource source);

protected:
    // The start of a random composite: position 0, the order list filled with the
    // child indices on the first start only (children added later never run), then
    // shuffled with a Mersenne Twister seeded from the seed source.
    void StartRandomOrder(AutoArray<unsigned>& order, uint32_t& position) const;

    ChildList mChildren;
    uint64_t mnCurrentChild = kNoChild; // index of the child to tick next
    int32_t mnNextIndex = 0;
};

} // namespace Quorvane::NeuralTree
