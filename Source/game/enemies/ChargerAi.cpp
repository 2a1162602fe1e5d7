#include "game/enemies/ChargerAi.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

ChargerAi::ChargerAi() : mHandlers{} {}

ChargerAi::ChargerAi(const ChargerAi& other) = default;

ChargerAi::~ChargerAi() = default;

std::string ChargerAi::GetEditorName() const { return "ChargerAi"; }

const char* ChargerAi::GetBehaviourName() const { return "ChargerAi"; }

Behaviour* ChargerAi::Duplicate() const { return new ChargerAi(*this); }

void ChargerAi::Awake() {}
void ChargerAi::Init() {}
void ChargerAi::GameObjectDestroy() {}
void ChargerAi::Update(float) {}
void ChargerAi::FixedUpdate(float) {}
void ChargerAi::OnCollisionEnter(const CollisionEvent&) {}
void ChargerAi::OnCollisionStay(const CollisionEvent&) {}
void ChargerAi::OnCollisionExit(const CollisionEvent&) {}
void ChargerAi::OnTriggerEnter(GameObject*) {}
void ChargerAi::OnTriggerStay(GameObject*) {}
void ChargerAi::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData ChargerAi::GetMetaData() const {
    static MetaData<ChargerAi> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData ChargerAi::GetMetaData() {
    static MetaData<ChargerAi> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void ChargerAi::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterChargerAi() { BehaviourSystem::RegisterPrototype(new ChargerAi()); }

} // namespace Quorvane

Quorvane::Behaviour* ChargerAiClone() { return new Quorvane::ChargerAi(); }
