#include "physics/CollisionSystem.h"

#include <cstring>

#include "runtime/TextSerialiser.h"

namespace Quorvane {

CollisionSystem::CollisionSystem() {
    std::memset(mLayerMatrix, 1, sizeof(mLayerMatrix));
    for (uint32_t i = 0; i < kLayerCount; ++i) mIgnoreMasks[1u << i] = 0;
    // Layer 0 is "no layer": it ignores everything.
    mIgnoreMasks[0] = 0xFFFFFFFFu;
}

void CollisionSystem::LoadDefaults() { std::memset(mLayerMatrix, 1, sizeof(mLayerMatrix)); }

void CollisionSystem::LoadSettings(TextSerialiser& serial) {
    for (uint32_t i = 0; i < kLayerCount; ++i) {
        for (uint32_t j = 0; j < kLayerCount; ++j) {
            int32_t nCell = 0;
            serial >> nCell;
            mLayerMatrix[i][j] = nCell != 0 ? 1 : 0;
            if (nCell == 0) mIgnoreMasks[1u << i] |= 1u << j;
        }
    }
}

void CollisionSystem::SaveSettings(TextSerialiser& serial) {
    for (uint32_t i = 0; i < kLayerCount; ++i)
        for (uint32_t j = 0; j < kLayerCount; ++j) serial << int32_t(mLayerMatrix[i][j]);
}

void CollisionSystem::PostUpdate() {
    ComponentDonor<Convex>::FreeMarked();
    ComponentDonor<AABB>::FreeMarked();
    ComponentDonor<Circle>::FreeMarked();
    ComponentDonor<PointCollider>::FreeMarked();
}

uint32_t CollisionSystem::GetIgnoreMask(uint32_t layer) const {
    auto it = mIgnoreMasks.find(layer);
    return it == mIgnoreMasks.end() ? 0 : it->second;
}

} // namespace Quorvane
