// Engine system 3: owns the five collider pools and will find contacts in every
// fixed step. EngineCore owns it. For now it keeps the collision layer matrix of
// its settings block and the ignore masks made from it.
#pragma once

#include <cstdint>
#include <map>

#include "objects/ComponentDonor.h"
#include "physics/AABB.h"
#include "physics/Circle.h"
#include "physics/Convex.h"
#include "physics/PointCollider.h"
#include "physics/RayCollider.h"
#include "runtime/Systems.h"

namespace Quorvane {

class CollisionSystem : public Systems,
                        public ComponentDonor<Convex>,
                        public ComponentDonor<Circle>,
                        public ComponentDonor<AABB>,
                        public ComponentDonor<PointCollider>,
                        public ComponentDonor<RayCollider> {
public:
    static constexpr uint32_t kLayerCount = 32;

    CollisionSystem();

    bool Init() override { return true; }
    void Update(float) override {}
    // Destroys and frees every marked Convex, AABB, Circle and PointCollider;
    // marked ray colliders stay until a scene change frees their pool. A scene
    // change also calls it directly.
    void PostUpdate() override;
    void Shutdown() override {}
    // Every layer collides with every layer (the masks are left as they are).
    void LoadDefaults() override;
    // The 32 x 32 matrix row by row; each 0 at (row i, column j) makes layer bit i
    // ignore layer bit j.
    void LoadSettings(TextSerialiser& serial) override;
    void SaveSettings(TextSerialiser& serial) override;

    // 1 when layers i and j collide, 0 when they ignore each other.
    uint8_t GetLayerCell(uint32_t row, uint32_t column) const { return mLayerMatrix[row][column]; }
    // The layer bits that the single-bit layer ignores; 0 for a key without an entry.
    uint32_t GetIgnoreMask(uint32_t layer) const;

private:
    uint8_t mLayerMatrix[kLayerCount][kLayerCount];
    std::map<uint32_t, uint32_t> mIgnoreMasks;
};

} // namespace Quorvane
