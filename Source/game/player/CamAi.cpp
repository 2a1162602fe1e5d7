#include "game/player/CamAi.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

CamAi::CamAi() : mHandlers{} {}

CamAi::CamAi(const CamAi& other) = default;

CamAi::~CamAi() = default;

std::string CamAi::GetEditorName() const { return "CamAi"; }

const char* CamAi::GetBehaviourName() const { return "CamAi"; }

Behaviour* CamAi::Duplicate() const { return new CamAi(*this); }

void CamAi::Awake() {}
void CamAi::Init() {}
void CamAi::FixedUpdate(float) {}
void CamAi::OnCollisionEnter(const CollisionEvent&) {}
void CamAi::OnCollisionStay(const CollisionEvent&) {}
void CamAi::OnCollisionExit(const CollisionEvent&) {}
void CamAi::OnTriggerEnter(GameObject*) {}
void CamAi::OnTriggerStay(GameObject*) {}
void CamAi::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData CamAi::GetMetaData() const {
    static MetaData<CamAi> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData CamAi::GetMetaData() {
    static MetaData<CamAi> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void CamAi::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterCamAi() { BehaviourSystem::RegisterPrototype(new CamAi()); }

} // namespace Quorvane

Quorvane::Behaviour* CamAiClone() { return new Quorvane::CamAi(); }
