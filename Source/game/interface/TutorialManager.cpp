#include "game/interface/TutorialManager.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

TutorialManager::TutorialManager() : mHandlers{} {}

TutorialManager::TutorialManager(const TutorialManager& other) = default;

TutorialManager::~TutorialManager() = default;

std::string TutorialManager::GetEditorName() const { return "TutorialManager"; }

const char* TutorialManager::GetBehaviourName() const { return "TutorialManager"; }

Behaviour* TutorialManager::Duplicate() const { return new TutorialManager(*this); }

void TutorialManager::Init() {}
void TutorialManager::Update(float) {}
void TutorialManager::OnCollisionEnter(const CollisionEvent&) {}
void TutorialManager::OnCollisionStay(const CollisionEvent&) {}
void TutorialManager::OnCollisionExit(const CollisionEvent&) {}
void TutorialManager::OnTriggerEnter(GameObject*) {}
void TutorialManager::OnTriggerStay(GameObject*) {}
void TutorialManager::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData TutorialManager::GetMetaData() const {
    static MetaData<TutorialManager> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData TutorialManager::GetMetaData() {
    static MetaData<TutorialManager> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void TutorialManager::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterTutorialManager() { BehaviourSystem::RegisterPrototype(new TutorialManager()); }

} // namespace Quorvane

Quorvane::Behaviour* TutorialManagerClone() { return new Quorvane::TutorialManager(); }
