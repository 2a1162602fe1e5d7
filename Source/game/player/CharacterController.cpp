#include "game/player/CharacterController.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

CharacterController::CharacterController() : mHandlers{} {}

CharacterController::CharacterController(const CharacterController& other) = default;

CharacterController::~CharacterController() = default;

std::string CharacterController::GetEditorName() const { return "CharacterController"; }

const char* CharacterController::GetBehaviourName() const { return "CharacterController"; }

Behaviour* CharacterController::Duplicate() const { return new CharacterController(*this); }

void CharacterController::Awake() {}
void CharacterController::Init() {}
void CharacterController::Update(float) {}
void CharacterController::FixedUpdate(float) {}
void CharacterController::OnCollisionEnter(const CollisionEvent&) {}
void CharacterController::OnCollisionStay(const CollisionEvent&) {}
void CharacterController::OnCollisionExit(const CollisionEvent&) {}
void CharacterController::OnTriggerEnter(GameObject*) {}
void CharacterController::OnTriggerStay(GameObject*) {}
void CharacterController::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData CharacterController::GetMetaData() const {
    static MetaData<CharacterController> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData CharacterController::GetMetaData() {
    static MetaData<CharacterController> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void CharacterController::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterCharacterController() { BehaviourSystem::RegisterPrototype(new CharacterController()); }

} // namespace Quorvane

Quorvane::Behaviour* CharacterControllerClone() { return new Quorvane::CharacterController(); }
