#include "game/interface/SplashManager.h"


#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

SplashManager::SplashManager() {}

SplashManager::SplashManager(const SplashManager& other) = default;

SplashManager::~SplashManager() = default;

std::string SplashManager::GetEditorName() const { return "SplashManager"; }

const char* SplashManager::GetBehaviourName() const { return "SplashManager"; }

Behaviour* SplashManager::Duplicate() const { return new SplashManager(*this); }

void SplashManager::Awake() {}
void SplashManager::Init() {}
void SplashManager::GameObjectDestroy() {}
void SplashManager::Update(float) {}
void SplashManager::OnCollisionEnter(const CollisionEvent&) {}
void SplashManager::OnCollisionStay(const CollisionEvent&) {}
void SplashManager::OnCollisionExit(const CollisionEvent&) {}
void SplashManager::OnTriggerEnter(GameObject*) {}
void SplashManager::OnTriggerStay(GameObject*) {}
void SplashManager::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData SplashManager::GetMetaData() const {
    static MetaData<SplashManager> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData SplashManager::GetMetaData() {
    static MetaData<SplashManager> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void RegisterSplashManager() { BehaviourSystem::RegisterPrototype(new SplashManager()); }

} // namespace Quorvane

Quorvane::Behaviour* SplashManagerClone() { return new Quorvane::SplashManager(); }
