// Engine system 3: owns the five collider pools and finds the contacts of every
// fixed step. It refreshes each active collider's world placement, builds the
// bounding-circle tree, takes the overlapping pairs (at most kPairCapacity; the
// excess is counted, and warned about once per scene),
// filters them by layer, owner and static bodies, runs the shape test of each
// pair from a table keyed by the two collider types (in both directions, so each
// side gets its own event) and lets every collider deliver its enter, stay and
// exit callbacks. It runs before the PhysicsSystem in the fixed step, which then
// resolves the events. It also keeps the layer matrix of its settings block and
// the ignore masks made from it. EngineCore owns it.
//
// Determinism: colliders are gathered in pool order (convex, box, circle, point),
// the tree is rebuilt from that order every step and reports pairs in a fixed
// walk, and the pair table is a plain array; no step depends on addresses,
// clocks or unordered containers.
#pragma once

#include <cstdint>
#include <map>

#include "foundation/AutoArray.h"
#include "graphics/ColliderOverlay.h"
#include "objects/ComponentDonor.h"
#include "physics/AABB.h"
#include "physics/BoundingCircleTree.h"
#include "physics/Circle.h"
#include "physics/ColliderPair.h"
#include "physics/Convex.h"
#include "physics/ObjectPresence.h"
#include "physics/PointCollider.h"
#include "physics/RayCollider.h"
#include "physics/eColLayer.h"
#include "physics/eColliderType.h"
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
    // Pairs beyond this many in one step are not tested in that step.
    static constexpr uint32_t kPairCapacity = 4048;

    // A test of collider a (the one whose list gets the event) against b.
    using PairTest = bool (*)(Collider& a, Collider& b);

    CollisionSystem();
    ~CollisionSystem() override;

    bool Init() override { return true; }
    // dt in seconds. Gather, broad phase, pair tests, delivery.
    void FixedUpdate(float dt) override;
    void Update(float) override {}
    // Destroys and frees every marked Convex, AABB, Circle and PointCollider;
    // marked ray colliders stay until a scene change frees their pool. A scene
    // change also calls it directly.
    void PostUpdate() override;
    void Shutdown() override {}
    // Every layer collides with every layer (the masks are left as they are).
    void LoadDefaults() override;
    // The 32 x 32 matrix row by row; each 0 at (row i, column j) makes layer bit i
    // ignore layer bit j. Cells missing from a short block keep their value (the
    // layers collide), with one log line; a complete block reads exactly.
    void LoadSettings(TextSerialiser& serial) override;
    void SaveSettings(TextSerialiser& serial) override;

    // ---- layers ----
    // True when a or b is 0; false when either is every layer; otherwise true
    // when b shares a bit with the mask of any bit of a (a's masks, not b's).
    bool ToIgnore(eColLayer a, eColLayer b) const;
    // Adds (or removes) each single-bit layer to the other's mask and writes the
    // two matrix cells of their highest bits (none when either is 0).
    void SetIgnore(uint32_t a, uint32_t b, bool ignore);
    // 1 when layers i and j collide, 0 when they ignore each other.
    uint8_t GetLayerCell(uint32_t row, uint32_t column) const { return mLayerMatrix[row][column]; }
    // The layer bits that the single-bit layer ignores; 0 for a key without an entry.
    uint32_t GetIgnoreMask(uint32_t layer) const;

    // Every collider of the convex, box and circle pools, in pool order, active or
    // not; the caller owns the array.
    AutoArray<Collider*> GetAllColliders();
    // The collider overlay's source: GetAllColliders as outline records (owner,
    // flags, shape, offset, the state that colours it, debug mesh). user is the
    // collision system.
    static void ListOutlines(ColliderOverlay::Outlines& outlines, void* user);

    // ---- ray queries ----
    // The nearest hit of the ray among the polygons and circles (boxes are never
    // hit) on the ray's layer, active or not, triggers included; skipGlobal leaves
    // out colliders of every layer. direction must be of unit length; maxLength in
    // world units, 0 unbounded. On a hit, *out (when not null) receives it with
    // this object null and other id 0; otherwise *out is left as it was.
    bool RaycastFirstHit(const Math::Vector4& direction, const Math::Vector4& origin, CollisionEvent* out,
                         float maxLength, eColLayer layer, bool skipGlobal) const;
    // Appends one event per collider hit, in pool order (polygons, then circles),
    // not by distance; the array is not emptied first. True when anything was hit.
    bool RaycastAllHits(const Math::Vector4& direction, const Math::Vector4& origin, AutoArray<CollisionEvent>& hits,
                        float maxLength, eColLayer layer) const;

    // The test of a against b for their types, or null when the table has none.
    static PairTest GetPairTest(eColliderType a, eColliderType b);
    // The pairs that the last step's broad phase reported (before the filters).
    uint32_t GetPairCount() const { return mnPairCount; }
    // The overlapping pairs of the last step that did not fit the pair buffer and
    // were not tested (also counted in the profiler as "Lost Pairs" of
    // "Collision System"; the first step of a scene that loses any logs a warning).
    uint64_t GetLostPairCount() const { return mnLostPairs; }
    const ColliderPair* GetPairs() const { return mPairs; }

    // The stages of FixedUpdate, public so that tests and benchmarks can time them.
    void Gather(float dt);
    void FindPairs();
    void TestPairs();
    void Deliver();

private:
    bool IsFiltered(const Collider& a, const Collider& b) const;
    void TestPairList();
    // Copies the map's mask of a single-bit key into the array the filters read.
    void MirrorMask(uint32_t key);

    uint8_t mLayerMatrix[kLayerCount][kLayerCount];
    std::map<uint32_t, uint32_t> mIgnoreMasks;
    // The masks of the 32 single-bit keys, by bit, mirrored from the map: the
    // pair filter reads these, with no map lookup per pair.
    uint32_t maBitMasks[kLayerCount];
    AutoArray<Collider*> mProcessed;
    // Whether the objects of ended contacts still exist, for one delivery pass.
    ObjectPresence mPresence;
    BoundingCircleTree mTree;
    uint32_t mnPairCount = 0;
    uint64_t mnLostPairs = 0;
    // The warning about lost pairs is given once per scene (by the scene's id).
    bool mbWarnedLostPairs = false;
    uint64_t mnLostPairsSceneID = 0;
    ColliderPair mPairs[kPairCapacity];
};

} // namespace Quorvane
