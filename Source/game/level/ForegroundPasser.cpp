/*
 * Tells its owner to fade as objects pass through its trigger: the first one in sends
 * StartFadeReverse, the last one out sends StartFade. maOccupants holds their ids, so with two
 * inside, the first to leave sends nothing.
 */
#include "game/level/ForegroundPasser.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "game/GameAccess.h"
#include "objects/GameObject.h"

namespace Quorvane {

void ForegroundPasser::OnTriggerEnter(GameObject* other) {
    if (maOccupants.size() == 0)
        if (BehaviourSystem* behaviours = GameAccess::Behaviours()) behaviours->SendMessageToOwner(this, "StartFadeReverse");
    if (FindOccupant(other->GetID()) < 0) maOccupants.push_back(other->GetID());
}

void ForegroundPasser::OnTriggerExit(GameObject* other) {
    // Vanished objects would keep the count above one, and the last live one would leave without
    // StartFade. This comes before the lookup because removals can move indices.
    DropVanished();
    const int64_t index = FindOccupant(other->GetID());
    if (index < 0) return;
    if (maOccupants.size() == 1)
        if (BehaviourSystem* behaviours = GameAccess::Behaviours()) behaviours->SendMessageToOwner(this, "StartFade");
    maOccupants.FastRemove(static_cast<uint64_t>(index));
}

int64_t ForegroundPasser::FindOccupant(uint64_t id) const {
    for (uint64_t i = 0; i < maOccupants.size(); ++i)
        if (maOccupants[i] == id) return static_cast<int64_t>(i);
    return -1;
}

void ForegroundPasser::DropVanished() {
    // Runs from the back so that a removal can't make the loop skip an entry.
    for (uint64_t i = maOccupants.size(); i-- > 0;)
        if (!GameAccess::FindLive(maOccupants[i])) maOccupants.FastRemove(i);
}

} // namespace Quorvane

void Quorvane::RegisterForegroundPasser() { BehaviourSystem::RegisterPrototype(new ForegroundPasser()); }

Quorvane::Behaviour* ForegroundPasserClone() { return new Quorvane::ForegroundPasser(); }
