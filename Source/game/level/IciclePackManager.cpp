#include "game/level/IciclePackManager.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

IciclePackManager::IciclePackManager() : mHandlers{} {}

IciclePackManager::IciclePackManager(const IciclePackManager& other) = default;

IciclePackManager::~IciclePackManager() = default;

std::string IciclePackManager::GetEditorName() const { return "IciclePackManager"; }

const char* IciclePackManager::GetBehaviourName() const { return "IciclePackManager"; }

Behaviour* IciclePackManager::Duplicate() const { return new IciclePackManager(*this); }

void IciclePackManager::Init() {}
void IciclePackManager::FixedUpdate(float) {}
void IciclePackManager::OnCollisionEnter(const CollisionEvent&) {}
void IciclePackManager::OnCollisionStay(const CollisionEvent&) {}
void IciclePackManager::OnCollisionExit(const CollisionEvent&) {}
void IciclePackManager::OnTriggerEnter(GameObject*) {}
void IciclePackManager::OnTriggerStay(GameObject*) {}
void IciclePackManager::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData IciclePackManager::GetMetaData() const {
    static MetaData<IciclePackManager> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData IciclePackManager::GetMetaData() {
    static MetaData<IciclePackManager> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void IciclePackManager::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterIciclePackManager() { BehaviourSystem::RegisterPrototype(new IciclePackManager()); }

} // namespace Quorvane

Quorvane::Behaviour* IciclePackManagerClone() { return new Quorvane::IciclePackManager(); }
