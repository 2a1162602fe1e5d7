/*
 * Passes a trap's trigger on to its neighbours: ExecuteMechanic sends Fall to the objects under
 * the same parent, and Burst separately starts the emitters on the zone's own object.
 */
#include "game/level/IcicleZone.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "game/GameAccess.h"
#include "graphics/particles/Emitter.h"
#include "graphics/particles/ParticleEmitter.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"

namespace Quorvane {

IcicleZone::IcicleZone() { mHandlers = {{"Burst", &IcicleZone::Burst}, {"ExecuteMechanic", &IcicleZone::ExecuteMechanic}}; }

void IcicleZone::ExecuteMechanic() {
    const GameObject* owner = GetOwner();
    const Transform* parent = owner ? owner->GetTransform().GetParent() : nullptr;
    if (!parent) return;
    // The zone is itself a child of this parent, so its own object gets the message too; this
    // behaviour has no Fall handler.
    for (Transform* child : parent->GetAllChild())
        if (GameObject* object = child ? child->GetOwner() : nullptr) GameAccess::Send(object, "Fall");
}

void IcicleZone::Burst() {
    // A zone without an owner or a particle emitter makes Burst do nothing.
    ParticleEmitter* particles = GetOwner() ? GetOwner()->GetComponent<ParticleEmitter>() : nullptr;
    if (!particles) return;
    for (Emitter& emitter : particles->GetEmitters()) emitter.StartEmission();
}

} // namespace Quorvane

void Quorvane::RegisterIcicleZone() { BehaviourSystem::RegisterPrototype(new IcicleZone()); }

Quorvane::Behaviour* IcicleZoneClone() { return new Quorvane::IcicleZone(); }
