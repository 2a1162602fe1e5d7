#include "game/level/IceEncasing.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

IceEncasing::IceEncasing() : mHandlers{} {}

IceEncasing::IceEncasing(const IceEncasing& other) = default;

IceEncasing::~IceEncasing() = default;

std::string IceEncasing::GetEditorName() const { return "IceEncasing"; }

const char* IceEncasing::GetBehaviourName() const { return "IceEncasing"; }

Behaviour* IceEncasing::Duplicate() const { return new IceEncasing(*this); }

void IceEncasing::Init() {}
void IceEncasing::Update(float) {}
void IceEncasing::OnCollisionEnter(const CollisionEvent&) {}
void IceEncasing::OnCollisionStay(const CollisionEvent&) {}
void IceEncasing::OnCollisionExit(const CollisionEvent&) {}
void IceEncasing::OnTriggerEnter(GameObject*) {}
void IceEncasing::OnTriggerStay(GameObject*) {}
void IceEncasing::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData IceEncasing::GetMetaData() const {
    static MetaData<IceEncasing> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData IceEncasing::GetMetaData() {
    static MetaData<IceEncasing> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void IceEncasing::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterIceEncasing() { BehaviourSystem::RegisterPrototype(new IceEncasing()); }

} // namespace Quorvane

Quorvane::Behaviour* IceEncasingClone() { return new Quorvane::IceEncasing(); }
