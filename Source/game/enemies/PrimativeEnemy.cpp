#include "game/enemies/PrimativeEnemy.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

PrimativeEnemy::PrimativeEnemy() : mHandlers{} {}

PrimativeEnemy::PrimativeEnemy(const PrimativeEnemy& other) = default;

PrimativeEnemy::~PrimativeEnemy() = default;

std::string PrimativeEnemy::GetEditorName() const { return "PrimativeEnemy"; }

const char* PrimativeEnemy::GetBehaviourName() const { return "PrimativeEnemy"; }

Behaviour* PrimativeEnemy::Duplicate() const { return new PrimativeEnemy(*this); }

void PrimativeEnemy::Awake() {}
void PrimativeEnemy::Init() {}
void PrimativeEnemy::Update(float) {}
void PrimativeEnemy::OnCollisionEnter(const CollisionEvent&) {}
void PrimativeEnemy::OnCollisionStay(const CollisionEvent&) {}
void PrimativeEnemy::OnCollisionExit(const CollisionEvent&) {}
void PrimativeEnemy::OnTriggerEnter(GameObject*) {}
void PrimativeEnemy::OnTriggerStay(GameObject*) {}
void PrimativeEnemy::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData PrimativeEnemy::GetMetaData() const {
    static MetaData<PrimativeEnemy> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData PrimativeEnemy::GetMetaData() {
    static MetaData<PrimativeEnemy> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void PrimativeEnemy::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterPrimativeEnemy() { BehaviourSystem::RegisterPrototype(new PrimativeEnemy()); }

} // namespace Quorvane

Quorvane::Behaviour* PrimativeEnemyClone() { return new Quorvane::PrimativeEnemy(); }
