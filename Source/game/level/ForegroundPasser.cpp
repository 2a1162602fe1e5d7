#include "game/level/ForegroundPasser.h"


#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

ForegroundPasser::ForegroundPasser() {}

ForegroundPasser::ForegroundPasser(const ForegroundPasser& other) = default;

ForegroundPasser::~ForegroundPasser() = default;

std::string ForegroundPasser::GetEditorName() const { return "ForegroundPasser"; }

const char* ForegroundPasser::GetBehaviourName() const { return "ForegroundPasser"; }

Behaviour* ForegroundPasser::Duplicate() const { return new ForegroundPasser(*this); }

void ForegroundPasser::GameObjectDestroy() {}
void ForegroundPasser::OnCollisionEnter(const CollisionEvent&) {}
void ForegroundPasser::OnCollisionStay(const CollisionEvent&) {}
void ForegroundPasser::OnCollisionExit(const CollisionEvent&) {}
void ForegroundPasser::OnTriggerEnter(GameObject*) {}
void ForegroundPasser::OnTriggerStay(GameObject*) {}
void ForegroundPasser::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData ForegroundPasser::GetMetaData() const {
    static MetaData<ForegroundPasser> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData ForegroundPasser::GetMetaData() {
    static MetaData<ForegroundPasser> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void RegisterForegroundPasser() { BehaviourSystem::RegisterPrototype(new ForegroundPasser()); }

} // namespace Quorvane

Quorvane::Behaviour* ForegroundPasserClone() { return new Quorvane::ForegroundPasser(); }
