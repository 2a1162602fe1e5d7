#include "game/interface/MainMenu.h"


#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

MainMenu::MainMenu() {}

MainMenu::MainMenu(const MainMenu& other) = default;

MainMenu::~MainMenu() = default;

std::string MainMenu::GetEditorName() const { return "MainMenu"; }

const char* MainMenu::GetBehaviourName() const { return "MainMenu"; }

Behaviour* MainMenu::Duplicate() const { return new MainMenu(*this); }

void MainMenu::Awake() {}
void MainMenu::Init() {}
void MainMenu::GameObjectDestroy() {}
void MainMenu::Update(float) {}
void MainMenu::OnCollisionEnter(const CollisionEvent&) {}
void MainMenu::OnCollisionStay(const CollisionEvent&) {}
void MainMenu::OnCollisionExit(const CollisionEvent&) {}
void MainMenu::OnTriggerEnter(GameObject*) {}
void MainMenu::OnTriggerStay(GameObject*) {}
void MainMenu::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData MainMenu::GetMetaData() const {
    static MetaData<MainMenu> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData MainMenu::GetMetaData() {
    static MetaData<MainMenu> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void RegisterMainMenu() { BehaviourSystem::RegisterPrototype(new MainMenu()); }

} // namespace Quorvane

Quorvane::Behaviour* MainMenuClone() { return new Quorvane::MainMenu(); }
