#include "game/interface/PlayerUIController.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

PlayerUIController::PlayerUIController() : mHandlers{} {}

PlayerUIController::PlayerUIController(const PlayerUIController& other) = default;

PlayerUIController::~PlayerUIController() = default;

std::string PlayerUIController::GetEditorName() const { return "PlayerUIController"; }

const char* PlayerUIController::GetBehaviourName() const { return "PlayerUIController"; }

Behaviour* PlayerUIController::Duplicate() const { return new PlayerUIController(*this); }

void PlayerUIController::Awake() {}
void PlayerUIController::Init() {}
void PlayerUIController::Update(float) {}
void PlayerUIController::OnCollisionEnter(const CollisionEvent&) {}
void PlayerUIController::OnCollisionStay(const CollisionEvent&) {}
void PlayerUIController::OnCollisionExit(const CollisionEvent&) {}
void PlayerUIController::OnTriggerEnter(GameObject*) {}
void PlayerUIController::OnTriggerStay(GameObject*) {}
void PlayerUIController::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData PlayerUIController::GetMetaData() const {
    static MetaData<PlayerUIController> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData PlayerUIController::GetMetaData() {
    static MetaData<PlayerUIController> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void PlayerUIController::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterPlayerUIController() { BehaviourSystem::RegisterPrototype(new PlayerUIController()); }

} // namespace Quorvane

Quorvane::Behaviour* PlayerUIControllerClone() { return new Quorvane::PlayerUIController(); }
