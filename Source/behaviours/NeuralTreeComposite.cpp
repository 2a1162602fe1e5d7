/*
 * Keeps the child list and picks the visiting order that random composites walk. AddChild links
 * each child to this node, and StartRandomOrder shuffles the child indices into arrays the caller
 * owns. The seed source is one global, so replacing it affects every composite.
 */
#include "behaviours/NeuralTreeComposite.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <utility>

namespace Quorvane::NeuralTree {

namespace {

// Counts 100 ns ticks and keeps the low 32 bits, which wrap about every 429 seconds.
uint32_t ClockSeed() {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
    const auto ticks = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    return static_cast<uint32_t>(ticks.count());
}

Composite::SeedSource gSeedSource = &ClockSeed;

} // namespace

Composite::Composite() = default;

int32_t Composite::GetNodeType() const { return kComposite; }

OString Composite::GetEditorName() const { return "Composite Node"; }

void Composite::AddChild(SharedPtr<Node> child) {
    if (!child)
        return;
    child->SetIndex(mnNextIndex);
    child->SetParentID(mnID);
    mChildren.Emplace(std::move(child));
    ++mnNextIndex;
}

Composite::SeedSource Composite::SetRandomSeedSource(SeedSource source) {
    const SeedSource previous = gSeedSource;
    // Null brings back the clock, so the source stays callable.
    gSeedSource = source ? source : &ClockSeed;
    return previous;
}

// Indices are filled in only when the order is empty; a later start reshuffles the previous
// arrangement.
void Composite::StartRandomOrder(AutoArray<unsigned>& order, uint32_t& position) const {
    position = 0;
    if (order.IsEmpty()) {
        const uint64_t count = mChildren.size();
        for (uint64_t i = 0; i < count; ++i)
            order.push_back(static_cast<unsigned>(i));
    }
    std::mt19937 random(gSeedSource());
    std::shuffle(order.begin(), order.end(), random);
}

} // namespace Quorvane::NeuralTree
