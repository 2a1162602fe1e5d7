/*
 * Runs the collision step and answers ray and layer queries. A step gathers the active colliders
 * of four component pools into a bounding circle tree, collects the overlapping pairs, drops those
 * that layers, ownership or static bodies rule out, runs the shape tests and then hands the
 * results to the colliders. The phases share the list of processed colliders, the tree and the
 * pair buffer, so they work only in the order FixedUpdate gives them. Layer rules are kept as a
 * matrix for the settings file and as bit masks for the filters.
 */
#include "physics/CollisionSystem.h"

#include <cstdio>
#include <cstring>

#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "objects/SceneSystem.h"
#include "physics/RigidBody.h"
#include "runtime/EngineCore.h"
#include "runtime/LoggerSystem.h"
#include "runtime/Profiler.h"
#include "runtime/ScopedTimer.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {

// The wrappers cast without checking. They are correct only because the table picks them by the
// colliders' own types, so an entry in the wrong cell would be undefined behaviour.
bool BoxOnBox(Collider& a, Collider& b) { return static_cast<AABB&>(a).isColliding(static_cast<AABB&>(b)); }
// Boxes meet polygons, and each other's polygons, through their Convex part.
bool PolygonOnPolygon(Collider& a, Collider& b) { return static_cast<Convex&>(a).isColliding(static_cast<Convex&>(b)); }
bool CircleOnCircle(Collider& a, Collider& b) {
    Circle& other = static_cast<Circle&>(b);
    return static_cast<Circle&>(a).isColliding(other, other.GetGlobalPosition());
}
bool CircleOnPolygon(Collider& a, Collider& b) { return static_cast<Circle&>(a).isColliding(static_cast<Convex&>(b)); }
bool PolygonOnCircle(Collider& a, Collider& b) { return static_cast<Convex&>(a).isColliding(static_cast<Circle&>(b)); }
bool NeverTouch(Collider&, Collider&) { return false; }
// Points report touching without a test and without an event.
bool AlwaysTouch(Collider&, Collider&) { return true; }

// Holds one test per ordered pair of types. The order matters: the cell [a][b] is called with the
// collider of type a first, and the mirrored cell may hold a different function. Cells that are
// not set stay null.
struct PairTable {
    CollisionSystem::PairTest mTests[eColliderType_Count][eColliderType_Count] = {};

    PairTable() {
        Set(eColliderType_AABB, eColliderType_AABB, &BoxOnBox);
        Set(eColliderType_AABB, eColliderType_Convex, &PolygonOnPolygon);
        Set(eColliderType_Convex, eColliderType_AABB, &PolygonOnPolygon);
        Set(eColliderType_Convex, eColliderType_Convex, &PolygonOnPolygon);
        Set(eColliderType_Circle, eColliderType_Circle, &CircleOnCircle);
        Set(eColliderType_Circle, eColliderType_Convex, &CircleOnPolygon);
        Set(eColliderType_Convex, eColliderType_Circle, &PolygonOnCircle);
        // Circles and boxes never meet.
        Set(eColliderType_Circle, eColliderType_AABB, &NeverTouch);
        Set(eColliderType_AABB, eColliderType_Circle, &NeverTouch);
        Set(eColliderType_PointCollider, eColliderType_PointCollider, &AlwaysTouch);
        Set(eColliderType_PointCollider, eColliderType_Convex, &AlwaysTouch);
        Set(eColliderType_PointCollider, eColliderType_Circle, &AlwaysTouch);
        Set(eColliderType_Convex, eColliderType_PointCollider, &NeverTouch);
        Set(eColliderType_Circle, eColliderType_PointCollider, &NeverTouch);
    }
    void Set(eColliderType a, eColliderType b, CollisionSystem::PairTest test) { mTests[a][b] = test; }
};

// Built on the first call and constant afterwards.
const PairTable& GetTable() {
    static const PairTable sTable;
    return sTable;
}

// Index of the highest set bit, so 0x10 has 27 leading zeros and gives 4. The value must not be
// zero, for which __builtin_clz is undefined.
uint32_t HighestBit(uint32_t v) { return 31u - static_cast<uint32_t>(__builtin_clz(v)); }

template <typename T>
void GatherPool(MagicArray<T>& pool, bool callUpdate, float dt, AutoArray<Collider*>& processed,
                BoundingCircleTree& tree) {
    // The order of the steps matters. Old events go before the tests add new ones, and the owner's
    // transform is set before the bounding circle is read, or the tree would hold last step's
    // position. The body is noted so that later phases need not look it up again. The list and the
    // tree receive raw pointers to pool elements, so the pools must not change until the step
    // ends.
    for (T& collider : pool) {
        GameObject* owner = collider.GetOwner();
        if (!collider.IsActive() || !owner) continue;
        if (callUpdate) collider.Update(dt);
        collider.ClearCurrentCollisionEvent();
        collider.SetOwnerTransform(owner->GetTransform().GetTransformMatrix());
        collider.SetColliding(false);
        collider.NoteGatheredBody(owner->GetComponent<RigidBody>());
        processed.push_back(&collider);
        tree.Insert(&collider, collider.GetBroadPhaseCircle());
    }
}

} // namespace

CollisionSystem::~CollisionSystem() {
    // The overlay was given this object's address in the constructor and must let go of it before
    // the object is gone.
    ColliderOverlay::ClearSource(this);
    // The circles' shared debug mesh belongs to this engine's mesh system, which
    // goes away with the engine.
    Circle::ForgetSharedMesh();
}

// Callback for the overlay; user is the system passed to SetSource. One state is reported per
// collider, in falling priority: a sleeping trigger that is touching something is listed as
// sleeping.
void CollisionSystem::ListOutlines(ColliderOverlay::Outlines& outlines, void* user) {
    AutoArray<Collider*> colliders = static_cast<CollisionSystem*>(user)->GetAllColliders();
    outlines.reserve(colliders.size());
    for (const Collider* collider : colliders) {
        ColliderOverlay::Outline outline;
        outline.mpOwner = collider->GetOwner();
        outline.mnFlags = collider->GetFlags();
        outline.mbCircle = collider->GetColliderType() == eColliderType_Circle;
        outline.mShape = collider->GetTransformationMatrix();
        outline.mOffset = collider->GetOffSet();
        outline.meState = collider->IsSleeping()     ? ColliderOverlay::eState_Sleeping
                          : collider->HasCollision() ? ColliderOverlay::eState_Colliding
                          : collider->IsTrigger()    ? ColliderOverlay::eState_Trigger
                                                     : ColliderOverlay::eState_Plain;
        outline.mpMesh = collider->GetMesh();
        outlines.push_back(outline);
    }
}

CollisionSystem::CollisionSystem() {
    // The graphics system draws the collider overlay from these outlines.
    ColliderOverlay::SetSource(&ListOutlines, this);
    // memset fills bytes, so this yields cells of value 1 only while a cell is one byte wide.
    std::memset(mLayerMatrix, 1, sizeof(mLayerMatrix));
    for (uint32_t i = 0; i < kLayerCount; ++i) mIgnoreMasks[1u << i] = 0;
    // Layer 0 is "no layer": it ignores everything.
    mIgnoreMasks[0] = 0xFFFFFFFFu;
    for (uint32_t& mask : maBitMasks) mask = 0;
}

// Copies a layer's mask from the map into the array that ToIgnore reads, indexed by bit number.
// Key 8 passes the test (8 & 7 is 0) and goes to slot 3; key 6 has two bits (6 & 5 is 4) and stays
// in the map only. Call it after each change to mIgnoreMasks.
void CollisionSystem::MirrorMask(uint32_t key) {
    // Only single-bit keys are ever read by the filters.
    if (key != 0 && (key & (key - 1)) == 0) maBitMasks[HighestBit(key)] = mIgnoreMasks[key];
}

// Null means that there is no test for this order of types, either because a type is out of range
// or because the table leaves the cell empty. Callers must check before calling.
CollisionSystem::PairTest CollisionSystem::GetPairTest(eColliderType a, eColliderType b) {
    if (a >= eColliderType_Count || b >= eColliderType_Count) return nullptr;
    return GetTable().mTests[a][b];
}

void CollisionSystem::FixedUpdate(float dt) {
    ScopedTimer timer("Collision System", "Update");
    Gather(dt);
    FindPairs();
    TestPairs();
    Deliver();
}

// The pool order fixes the order of mProcessed, and with it the order in which results are
// delivered. Only the Convex pool has Update called on its colliders.
void CollisionSystem::Gather(float dt) {
    mProcessed.clear();
    mTree.TearDown();
    GatherPool(ComponentDonor<Convex>::mComponents, true, dt, mProcessed, mTree);
    GatherPool(ComponentDonor<AABB>::mComponents, false, dt, mProcessed, mTree);
    GatherPool(ComponentDonor<Circle>::mComponents, false, dt, mProcessed, mTree);
    GatherPool(ComponentDonor<PointCollider>::mComponents, false, dt, mProcessed, mTree);
}

void CollisionSystem::FindPairs() {
    uint64_t nOverlapping = 0;
    // CollectPairs reports how many pairs overlap even when they do not all fit. With 10 overlaps
    // and room for 8, mnPairCount is 8 and mnLostPairs is 2. An empty tree leaves both at 0.
    mnPairCount = mTree.IsEmpty() ? 0 : mTree.CollectPairs(mPairs, kPairCapacity, &nOverlapping);
    mnLostPairs = nOverlapping - mnPairCount;
    if (mnLostPairs == 0) return;
    // The buffer keeps its size: the pairs past it are not tested in this step.
    if (Profiler* profiler = Profiler::GetInstance())
        profiler->RecordCount("Collision System", "Lost Pairs", mnLostPairs);
    const SceneSystem* scenes =
        EngineCore::GetInstance() ? EngineCore::GetInstance()->GetSystem<SceneSystem>() : nullptr;
    const Scene* scene = scenes ? scenes->GetCurrentScenePtr() : nullptr;
    const uint64_t nSceneID = scene ? scene->GetID() : 0;
    // Only the latest scene's ID is remembered, so returning to an earlier scene can warn again.
    // The separate flag lets the first loss be logged even if the stored ID already matches, as it
    // could with no scene, whose ID counts as 0.
    if (mbWarnedLostPairs && nSceneID == mnLostPairsSceneID) return;
    mbWarnedLostPairs = true;
    mnLostPairsSceneID = nSceneID;
    LoggerSystem::Log(
        eLogKind_Warning,
        "CollisionSystem: %llu overlapping pairs this step, beyond the %u the pair buffer holds; the %llu "
        "past it are not tested (said once per scene)\n",
        static_cast<unsigned long long>(nOverlapping), kPairCapacity, static_cast<unsigned long long>(mnLostPairs));
}

// True when the pair must not be tested. Layer 0 is dropped first, before the global layer gets
// its exemption from the masks. Colliders of one owner never meet each other, and neither do two
// static ones.
bool CollisionSystem::IsFiltered(const Collider& a, const Collider& b) const {
    const eColLayer la = a.GetColLayer();
    const eColLayer lb = b.GetColLayer();
    if (la == 0 || lb == 0) return true;
    // Only the first collider's masks are consulted.
    if (la != kColLayerGlobal && lb != kColLayerGlobal && ToIgnore(la, lb)) return true;
    if (a.GetOwner() == b.GetOwner()) return true;
    return a.IsGatheredStatic() && b.IsGatheredStatic();
}

namespace {

// Boxes count as polygons here because AABB has a Convex part; other types give null.
Convex* AsPolygon(Collider* collider) {
    const eColliderType type = collider->GetColliderType();
    return type == eColliderType_Convex || type == eColliderType_AABB ? static_cast<Convex*>(collider) : nullptr;
}

} // namespace

// Holding and releasing must enclose the tests as a pair. While an outline is held, a change to
// the polygon's placement or vertices goes unnoticed, so nothing in between may move a collider. A
// hold left in place would freeze the outline for later steps too.
void CollisionSystem::TestPairs() {
    // Each polygon's outline is checked against its placement once here, not in
    // every test that reads it.
    for (Collider* collider : mProcessed)
        if (Convex* polygon = AsPolygon(collider)) polygon->HoldWorldOutline();
    TestPairList();
    for (Collider* collider : mProcessed)
        if (Convex* polygon = AsPolygon(collider)) polygon->ReleaseWorldOutline();
}

void CollisionSystem::TestPairList() {
    for (uint32_t i = 0; i < mnPairCount; ++i) {
        Collider* a = mPairs[i].mpA;
        Collider* b = mPairs[i].mpB;
        if (!a || !b || a == b || IsFiltered(*a, *b)) continue;
        // Both directions must agree for a hit. A missing test leaves the result as it is.
        bool bResult = true;
        if (PairTest forward = GetPairTest(a->GetColliderType(), b->GetColliderType())) bResult = forward(*a, *b);
        // Both directions run whenever both exist, so each side gets its event.
        if (PairTest backward = GetPairTest(b->GetColliderType(), a->GetColliderType()))
            bResult = backward(*b, *a) && bResult;
        a->SetColliding(bResult);
        b->SetColliding(bResult);
    }
}

// Runs after all tests, so each collider passes on a complete set of events. The trigger flag is
// set this late on purpose of order: polygon events of this step have already copied the earlier
// value.
void CollisionSystem::Deliver() {
    mPresence.Reset();
    for (Collider* collider : mProcessed) {
        const GameObject* owner = collider->GetOwner();
        // A collider without a body to push becomes (and stays) a trigger.
        if (owner && !owner->GetComponent<RigidBody>()) collider->SetTrigger(true);
        collider->InformOtherComponents(mPresence);
    }
    mTree.TearDown();
}

// Marked components are released here, outside the step, because the phases work with raw pointers
// into these pools.
void CollisionSystem::PostUpdate() {
    ComponentDonor<Convex>::FreeMarked();
    ComponentDonor<AABB>::FreeMarked();
    ComponentDonor<Circle>::FreeMarked();
    ComponentDonor<PointCollider>::FreeMarked();
}

// Lists inactive and ownerless colliders as well, but leaves out point colliders. The pointers
// refer to pool elements and should not be kept.
AutoArray<Collider*> CollisionSystem::GetAllColliders() {
    AutoArray<Collider*> all;
    for (Convex& c : ComponentDonor<Convex>::mComponents) all.push_back(&c);
    for (AABB& c : ComponentDonor<AABB>::mComponents) all.push_back(&c);
    for (Circle& c : ComponentDonor<Circle>::mComponents) all.push_back(&c);
    return all;
}

// ---- ray queries --------------------------------------------------------------------

bool CollisionSystem::RaycastFirstHit(const Math::Vector4& direction, const Math::Vector4& origin, CollisionEvent* out,
                                      float maxLength, eColLayer layer, bool skipGlobal) const {
    // One event is shared by all tests and carries the nearest distance so far, starting at
    // kFarAway so that the first hit can win. In the loops the raycast stands left of ||, so it
    // runs even after a hit; swapped round, the search would stop at the first collider struck. On
    // a miss, out is left untouched.
    CollisionEvent nearest;
    nearest.mfRayDistance = RayCollider::kFarAway;
    bool bHit = false;
    auto skip = [&](const Collider& collider) {
        if (!collider.GetOwner()) return true;
        const eColLayer nLayer = collider.GetColLayer();
        return ToIgnore(nLayer, layer) || (skipGlobal && nLayer == kColLayerGlobal);
    };
    // Boxes are never hit: the box pool is passed over. Each test keeps only a
    // nearer hit, so the earliest of equally near colliders wins.
    for (const Convex& convex : ComponentDonor<Convex>::mComponents)
        if (!skip(convex)) bHit = RayCollider::Raycast_Convex(direction, origin, &convex, &nearest, maxLength) || bHit;
    for (const Circle& circle : ComponentDonor<Circle>::mComponents)
        if (!skip(circle)) bHit = RayCollider::Raycast_Circle(direction, origin, &circle, &nearest, maxLength) || bHit;
    if (bHit && out) *out = nearest;
    return bHit;
}

bool CollisionSystem::RaycastAllHits(const Math::Vector4& direction, const Math::Vector4& origin,
                                     AutoArray<CollisionEvent>& hits, float maxLength, eColLayer layer) const {
    // Each collider gets a fresh event, so a near hit does not hide a far one. Hits are appended
    // to whatever the array holds, polygons first and then circles, not sorted by distance.
    bool bHit = false;
    auto test = [&](const Collider& collider, bool isCircle) {
        // The owner check must come first, since the event's constructor reads the owner's ID.
        if (!collider.GetOwner() || ToIgnore(collider.GetColLayer(), layer)) return;
        CollisionEvent event(nullptr, collider.GetOwner());
        event.mfRayDistance = RayCollider::kFarAway;
        const bool bThis = isCircle ? RayCollider::Raycast_Circle(
                                          direction, origin, static_cast<const Circle*>(&collider), &event, maxLength)
                                    : RayCollider::Raycast_Convex(
                                          direction, origin, static_cast<const Convex*>(&collider), &event, maxLength);
        if (!bThis) return;
        hits.push_back(event);
        bHit = true;
    };
    for (const Convex& convex : ComponentDonor<Convex>::mComponents) test(convex, false);
    for (const Circle& circle : ComponentDonor<Circle>::mComponents) test(circle, true);
    return bHit;
}

// ---- layers -----------------------------------------------------------------------

bool CollisionSystem::ToIgnore(eColLayer a, eColLayer b) const {
    // Layer 0 is checked before the global layer, so a query with layer 0 meets nothing, not even
    // global colliders.
    if (a == 0 || b == 0) return true;
    if (a == kColLayerGlobal || b == kColLayerGlobal) return false;
    // Visits the set bits of a from the lowest up; bits & (bits - 1) clears the lowest one. For a
    // = 10 the loop reads slots 1 and 3. One match with b is enough to ignore the pair.
    for (uint32_t bits = a; bits; bits &= bits - 1)
        if (b & maBitMasks[__builtin_ctz(bits)]) return true;
    return false;
}

// Writes both directions, which keeps the rule the same whichever layer is asked first. For a = 4
// and b = 8 with ignore set, mask 4 gains 8, mask 8 gains 4, and the cells [2][3] and [3][2]
// become 0.
void CollisionSystem::SetIgnore(uint32_t a, uint32_t b, bool ignore) {
    if (ignore) {
        mIgnoreMasks[a] |= b;
        mIgnoreMasks[b] |= a;
    } else {
        mIgnoreMasks[a] &= ~b;
        mIgnoreMasks[b] &= ~a;
    }
    MirrorMask(a);
    MirrorMask(b);
    // HighestBit cannot take zero, and "no layer" has no row in the matrix.
    if (a == 0 || b == 0) return;
    const uint32_t i = HighestBit(a);
    const uint32_t j = HighestBit(b);
    mLayerMatrix[i][j] = mLayerMatrix[j][i] = ignore ? 0 : 1;
}

// Uses find, because operator[] would add an entry and cannot be called on a const map. An unknown
// layer reads as ignoring nothing.
uint32_t CollisionSystem::GetIgnoreMask(uint32_t layer) const {
    auto it = mIgnoreMasks.find(layer);
    return it == mIgnoreMasks.end() ? 0 : it->second;
}

void CollisionSystem::LoadDefaults() { std::memset(mLayerMatrix, 1, sizeof(mLayerMatrix)); }

void CollisionSystem::LoadSettings(TextSerialiser& serial) {
    uint32_t nMissing = 0;
    for (uint32_t i = 0; i < kLayerCount; ++i) {
        for (uint32_t j = 0; j < kLayerCount; ++j) {
            // Looks ahead without consuming, so that a line end or the bracket of the next block
            // stays in place for the reader that follows.
            const int next = serial.Peek();
            if (serial.IsEndOfValues() || next == EOF || next == '\n' || next == '\r' || next == '[') {
                // A short block: the remaining layers keep colliding.
                serial.SetEndOfValues(true);
                ++nMissing;
                continue;
            }
            // A cell that does not parse keeps its default: the layers collide.
            int32_t nCell = 1;
            serial >> nCell;
            mLayerMatrix[i][j] = nCell != 0 ? 1 : 0;
            // A zero in row 2, column 5 adds bit 5 (value 32) to the mask of layer 4. Only the
            // row's layer is changed; the opposite direction comes from the mirrored cell, which
            // SetIgnore keeps equal.
            if (nCell == 0) {
                mIgnoreMasks[1u << i] |= 1u << j;
                MirrorMask(1u << i);
            }
        }
    }
    if (nMissing > 0)
        LoggerSystem::Log(eLogKind_Warning,
                          "%s: collision layer matrix lacks %u of its 1024 cells; those layers collide\n",
                          serial.GetPath().c_str(), nMissing);
}

// Writes row by row, the order in which LoadSettings reads the cells back.
void CollisionSystem::SaveSettings(TextSerialiser& serial) {
    for (uint32_t i = 0; i < kLayerCount; ++i)
        for (uint32_t j = 0; j < kLayerCount; ++j) serial << int32_t(mLayerMatrix[i][j]);
}

} // namespace Quorvane
