#include "game/interface/PauseMenu.h"


#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

PauseMenu::PauseMenu() {}

PauseMenu::PauseMenu(const PauseMenu& other) = default;

PauseMenu::~PauseMenu() = default;

std::string PauseMenu::GetEditorName() const { return "PauseMenu"; }

const char* PauseMenu::GetBehaviourName() const { return "PauseMenu"; }

Behaviour* PauseMenu::Duplicate() const { return new PauseMenu(*this); }

void PauseMenu::Awake() {}
void PauseMenu::Init() {}
void PauseMenu::GameObjectDestroy() { Behaviour::GameObjectDestroy(); }
void PauseMenu::Update(float) {}
void PauseMenu::Unload() {}
void PauseMenu::OnCollisionEnter(const CollisionEvent&) {}
void PauseMenu::OnCollisionStay(const CollisionEvent&) {}
void PauseMenu::OnCollisionExit(const CollisionEvent&) {}
void PauseMenu::OnTriggerEnter(GameObject*) {}
void PauseMenu::OnTriggerStay(GameObject*) {}
void PauseMenu::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData PauseMenu::GetMetaData() const {
    static MetaData<PauseMenu> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData PauseMenu::GetMetaData() {
    static MetaData<PauseMenu> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void RegisterPauseMenu() { BehaviourSystem::RegisterPrototype(new PauseMenu()); }

} // namespace Quorvane

Quorvane::Behaviour* PauseMenuClone() { return new Quorvane::PauseMenu(); }
