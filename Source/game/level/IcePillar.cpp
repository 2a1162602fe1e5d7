#include "game/level/IcePillar.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

IcePillar::IcePillar() : mHandlers{} {}

IcePillar::IcePillar(const IcePillar& other) = default;

IcePillar::~IcePillar() = default;

std::string IcePillar::GetEditorName() const { return "IcePillar"; }

const char* IcePillar::GetBehaviourName() const { return "IcePillar"; }

Behaviour* IcePillar::Duplicate() const { return new IcePillar(*this); }

void IcePillar::Init() {}
void IcePillar::Update(float) {}
void IcePillar::OnCollisionEnter(const CollisionEvent&) {}
void IcePillar::OnCollisionStay(const CollisionEvent&) {}
void IcePillar::OnCollisionExit(const CollisionEvent&) {}
void IcePillar::OnTriggerEnter(GameObject*) {}
void IcePillar::OnTriggerStay(GameObject*) {}
void IcePillar::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData IcePillar::GetMetaData() const {
    static MetaData<IcePillar> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData IcePillar::GetMetaData() {
    static MetaData<IcePillar> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void IcePillar::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterIcePillar() { BehaviourSystem::RegisterPrototype(new IcePillar()); }

} // namespace Quorvane

Quorvane::Behaviour* IcePillarClone() { return new Quorvane::IcePillar(); }
