#include "game/level/CaveVines.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

CaveVines::CaveVines() : mHandlers{} {}

CaveVines::CaveVines(const CaveVines& other) = default;

CaveVines::~CaveVines() = default;

std::string CaveVines::GetEditorName() const { return "CaveVines"; }

const char* CaveVines::GetBehaviourName() const { return "CaveVines"; }

Behaviour* CaveVines::Duplicate() const { return new CaveVines(*this); }

void CaveVines::Init() {}
void CaveVines::Update(float) {}
void CaveVines::FixedUpdate(float) {}
void CaveVines::OnCollisionEnter(const CollisionEvent&) {}
void CaveVines::OnCollisionStay(const CollisionEvent&) {}
void CaveVines::OnCollisionExit(const CollisionEvent&) {}
void CaveVines::OnTriggerEnter(GameObject*) {}
void CaveVines::OnTriggerStay(GameObject*) {}
void CaveVines::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData CaveVines::GetMetaData() const {
    static MetaData<CaveVines> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData CaveVines::GetMetaData() {
    static MetaData<CaveVines> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void CaveVines::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterCaveVines() { BehaviourSystem::RegisterPrototype(new CaveVines()); }

} // namespace Quorvane

Quorvane::Behaviour* CaveVinesClone() { return new Quorvane::CaveVines(); }
