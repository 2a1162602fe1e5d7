#include "game/level/FallingPillar.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

FallingPillar::FallingPillar() : mHandlers{} {}

FallingPillar::FallingPillar(const FallingPillar& other) = default;

FallingPillar::~FallingPillar() = default;

std::string FallingPillar::GetEditorName() const { return "FallingPillar"; }

const char* FallingPillar::GetBehaviourName() const { return "FallingPillar"; }

Behaviour* FallingPillar::Duplicate() const { return new FallingPillar(*this); }

void FallingPillar::Awake() {}
void FallingPillar::Init() {}
void FallingPillar::Update(float) {}
void FallingPillar::OnCollisionEnter(const CollisionEvent&) {}
void FallingPillar::OnCollisionStay(const CollisionEvent&) {}
void FallingPillar::OnCollisionExit(const CollisionEvent&) {}
void FallingPillar::OnTriggerEnter(GameObject*) {}
void FallingPillar::OnTriggerStay(GameObject*) {}
void FallingPillar::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData FallingPillar::GetMetaData() const {
    static MetaData<FallingPillar> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData FallingPillar::GetMetaData() {
    static MetaData<FallingPillar> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void FallingPillar::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterFallingPillar() { BehaviourSystem::RegisterPrototype(new FallingPillar()); }

} // namespace Quorvane

Quorvane::Behaviour* FallingPillarClone() { return new Quorvane::FallingPillar(); }
