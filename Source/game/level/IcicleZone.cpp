#include "game/level/IcicleZone.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

IcicleZone::IcicleZone() : mHandlers{} {}

IcicleZone::IcicleZone(const IcicleZone& other) = default;

IcicleZone::~IcicleZone() = default;

std::string IcicleZone::GetEditorName() const { return "IcicleZone"; }

const char* IcicleZone::GetBehaviourName() const { return "IcicleZone"; }

Behaviour* IcicleZone::Duplicate() const { return new IcicleZone(*this); }

void IcicleZone::OnCollisionEnter(const CollisionEvent&) {}
void IcicleZone::OnCollisionStay(const CollisionEvent&) {}
void IcicleZone::OnCollisionExit(const CollisionEvent&) {}
void IcicleZone::OnTriggerEnter(GameObject*) {}
void IcicleZone::OnTriggerStay(GameObject*) {}
void IcicleZone::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData IcicleZone::GetMetaData() const {
    static MetaData<IcicleZone> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData IcicleZone::GetMetaData() {
    static MetaData<IcicleZone> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void IcicleZone::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterIcicleZone() { BehaviourSystem::RegisterPrototype(new IcicleZone()); }

} // namespace Quorvane

Quorvane::Behaviour* IcicleZoneClone() { return new Quorvane::IcicleZone(); }
