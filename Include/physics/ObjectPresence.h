// Tells whether the object an ended contact names is still in the running
// scene: the first object of its id there is that very object. An object removed
// since the contact began has been freed (its slot perhaps taken by another), so
// its exit must not hand a behaviour a stale pointer. One instance serves one
// delivery pass of the collision system: after a few questions it sorts the
// scene's ids once and answers the rest by binary search, and it sorts again
// whenever the scene or its object count has changed (a behaviour's callback may
// create objects; none is freed before the frame ends). Owned by its caller.
#pragma once

#include <cstdint>
#include <vector>

namespace Quorvane {

class GameObject;
class Scene;

class ObjectPresence {
public:
    // True when the running scene's first object of that id is object; true as
    // well when there is no scene system to ask.
    bool IsThere(const GameObject* object, uint64_t id);
    // Starts a new pass: the next questions look at the scene afresh.
    void Reset();

private:
    struct Entry {
        uint64_t mnID;
        // Pool order of the object, so that the first of an id wins.
        uint64_t mnOrder;
        const GameObject* mpObject;
    };
    void Sort(const Scene& scene, uint64_t count);

    // Questions answered by walking the scene before sorting pays.
    static constexpr uint32_t kWalksBeforeSorting = 4;

    uint32_t mnQuestions = 0;
    const Scene* mpSortedScene = nullptr;
    uint64_t mnSortedCount = 0;
    std::vector<Entry> mEntries;
};

} // namespace Quorvane
