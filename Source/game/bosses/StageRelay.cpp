/*
 * Tells the owner's parent object that the player has touched this stage area, by a "Stage"
 * message that carries the number mnStageCall. With mbOnlyOnce set, the first such contact also
 * switches the collider off.
 */
#include "game/bosses/StageRelay.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "game/GameAccess.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "objects/eObjFlag.h"
#include "physics/Collider.h"

void Quorvane::RegisterStageRelay() { BehaviourSystem::RegisterPrototype(new StageRelay()); }

Quorvane::Behaviour* StageRelayClone() { return new Quorvane::StageRelay(); }

namespace Quorvane {

MetaData<StageRelay> StageRelay::ReflectedFields() {
    return {MakeReflectedField<StageRelay>("mbOnlyOnce", &StageRelay::mbOnlyOnce),
            MakeReflectedField<StageRelay>("mnStageCall", &StageRelay::mnStageCall)};
}

// The flag entered goes out unchanged, so the receiver has to tell entering from leaving itself.
// The cast in the message keeps the literal a const char*, the type a Stage handler takes.
void StageRelay::Relay(GameObject* other, bool entered) {
    GameObject* self = GetOwner();
    if (!other || !self || !other->HasTag("Player")) return;
    // Sent before the switch-off: a receiver still sees this collider on.
    if (Transform* parent = self->GetTransform().GetParent())
        GameAccess::Send(parent->GetOwner(), "Stage", entered, static_cast<const char*>("Player"), mnStageCall);
    if (!mbOnlyOnce) return;
    Collider* collider = self->GetComponent<Collider>();
    if (collider && !(collider->GetFlags() & eObjFlag_Remove)) collider->SetActive(false);
}

} // namespace Quorvane
