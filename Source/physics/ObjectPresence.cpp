/*
 * Answers whether an object is the one the current scene holds under a given ID. The first
 * kWalksBeforeSorting questions after a Reset go to the scene system's lookup; later ones use a
 * binary search in a list sorted by ID. That list is built when first needed and again when the
 * scene or its object count differs from the last build.
 */
#include "physics/ObjectPresence.h"

#include <algorithm>

#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "objects/SceneSystem.h"
#include "runtime/EngineCore.h"

namespace Quorvane {

void ObjectPresence::Reset() {
    mnQuestions = 0;
    mpSortedScene = nullptr;
    mnSortedCount = 0;
    mEntries.clear();
}

void ObjectPresence::Sort(const Scene& scene, uint64_t count) {
    mEntries.clear();
    mEntries.reserve(count);
    uint64_t order = 0;
    for (const GameObject& object : scene.GetAllObjects()) mEntries.push_back({object.GetID(), order++, &object});
    std::sort(mEntries.begin(), mEntries.end(), [](const Entry& a, const Entry& b) {
        // Equal IDs keep scene order, so the search lands on the earliest: IDs 7, 3, 7 sort to 3,
        // 7 (order 0), 7 (order 2).
        return a.mnID != b.mnID ? a.mnID < b.mnID : a.mnOrder < b.mnOrder;
    });
    mpSortedScene = &scene;
    mnSortedCount = count;
}

bool ObjectPresence::IsThere(const GameObject* object, uint64_t id) {
    const EngineCore* engine = EngineCore::GetInstance();
    const SceneSystem* scenes = engine ? engine->GetSystem<SceneSystem>() : nullptr;
    // Without an engine or a scene system nothing can be looked up, and the object counts as
    // present.
    if (!scenes) return true;
    if (++mnQuestions <= kWalksBeforeSorting) return scenes->FindGameObject(id) == object;
    const Scene* scene = scenes->GetCurrentScenePtr();
    if (!scene) return object == nullptr;
    const uint64_t count = scene->GetAllObjects().size();
    if (scene != mpSortedScene || count != mnSortedCount) Sort(*scene, count);
    const auto first = std::lower_bound(mEntries.begin(), mEntries.end(), id,
                                        [](const Entry& entry, uint64_t key) { return entry.mnID < key; });
    const GameObject* found = first != mEntries.end() && first->mnID == id ? first->mpObject : nullptr;
    return found == object;
}

} // namespace Quorvane
