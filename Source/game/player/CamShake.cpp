#include "game/player/CamShake.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

CamShake::CamShake() : mHandlers{} {}

CamShake::CamShake(const CamShake& other) = default;

CamShake::~CamShake() = default;

std::string CamShake::GetEditorName() const { return "CamShake"; }

const char* CamShake::GetBehaviourName() const { return "CamShake"; }

Behaviour* CamShake::Duplicate() const { return new CamShake(*this); }

void CamShake::Awake() {}
void CamShake::Init() {}
void CamShake::GameObjectDestroy() {}
void CamShake::Update(float) {}
void CamShake::OnCollisionEnter(const CollisionEvent&) {}
void CamShake::OnCollisionStay(const CollisionEvent&) {}
void CamShake::OnCollisionExit(const CollisionEvent&) {}
void CamShake::OnTriggerEnter(GameObject*) {}
void CamShake::OnTriggerStay(GameObject*) {}
void CamShake::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData CamShake::GetMetaData() const {
    static MetaData<CamShake> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData CamShake::GetMetaData() {
    static MetaData<CamShake> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void CamShake::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterCamShake() { BehaviourSystem::RegisterPrototype(new CamShake()); }

} // namespace Quorvane

Quorvane::Behaviour* CamShakeClone() { return new Quorvane::CamShake(); }
