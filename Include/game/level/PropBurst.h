// A short-lived object a prop spawns (an ice burst) with its remaining lifetime, and
// the ageing both ice props share: each frame the lifetimes fall by dt and an entry
// whose lifetime is below 0 has its object destroyed and is removed by swapping in
// the last entry (so the order of the rest changes). The scene owns the objects; an
// entry keeps the object's id too, so that an object already gone from the scene
// (removed by its own behaviours) is only forgotten.
#pragma once

#include <cstdint>

#include "foundation/AutoArray.h"

namespace Quorvane {

class GameObject;

struct PropBurst {
    using BitwiseRelocatable = PropBurst;

    // Null is kept as an entry that only ages.
    explicit PropBurst(GameObject* object = nullptr, float lifetime = 0.0f);

    // Ages every entry by dt seconds and removes the expired ones.
    static void Age(AutoArray<PropBurst>& bursts, float dt);
    // Destroys every entry's object (entry 0 first, the last swapped in) and empties the list.
    static void DestroyAll(AutoArray<PropBurst>& bursts);
    // Destroys the object when it is still the live object of its id in the current scene.
    void DestroyObject() const;

    GameObject* mpObject = nullptr;
    // Seconds left.
    float mfLifetime = 0.0f;
    uint64_t mnObjectID = 0;
};

} // namespace Quorvane
