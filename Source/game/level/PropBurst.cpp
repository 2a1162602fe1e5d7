/*
 * Keeps a list of short-lived objects and destroys each when its lifetime falls below zero, or all
 * of them at once.
 */
#include "game/level/PropBurst.h"

#include "game/GameAccess.h"
#include "objects/GameObject.h"

namespace Quorvane {

PropBurst::PropBurst(GameObject* object, float lifetime)
    : mpObject(object), mfLifetime(lifetime), mnObjectID(object ? object->GetID() : 0) {}

void PropBurst::Age(AutoArray<PropBurst>& bursts, float dt) {
    for (uint64_t i = 0; i < bursts.size();) {
        bursts[i].mfLifetime -= dt;
        if (bursts[i].mfLifetime < 0.0f) {
            bursts[i].DestroyObject();
            // The swapped-in entry is examined at the same index.
            bursts.FastRemove(i);
        } else {
            ++i;
        }
    }
}

void PropBurst::DestroyAll(AutoArray<PropBurst>& bursts) {
    while (bursts.size() > 0) {
        bursts[0].DestroyObject();
        bursts.FastRemove(uint64_t{0});
    }
}

void PropBurst::DestroyObject() const {
    if (!mpObject) return;
    // The object may have been destroyed elsewhere, leaving mpObject dangling. It is therefore
    // only compared with what the ID finds now, and never dereferenced.
    GameObject* live = GameAccess::FindLive(mnObjectID);
    if (live == mpObject) live->Destroy();
}

} // namespace Quorvane
