#include "game/interface/BossUI.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

BossUI::BossUI() : mHandlers{} {}

BossUI::BossUI(const BossUI& other) = default;

BossUI::~BossUI() = default;

std::string BossUI::GetEditorName() const { return "BossUI"; }

const char* BossUI::GetBehaviourName() const { return "BossUI"; }

Behaviour* BossUI::Duplicate() const { return new BossUI(*this); }

void BossUI::Awake() {}
void BossUI::Init() {}
void BossUI::Update(float) {}
void BossUI::OnCollisionEnter(const CollisionEvent&) {}
void BossUI::OnCollisionStay(const CollisionEvent&) {}
void BossUI::OnCollisionExit(const CollisionEvent&) {}
void BossUI::OnTriggerEnter(GameObject*) {}
void BossUI::OnTriggerStay(GameObject*) {}
void BossUI::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData BossUI::GetMetaData() const {
    static MetaData<BossUI> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData BossUI::GetMetaData() {
    static MetaData<BossUI> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void BossUI::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterBossUI() { BehaviourSystem::RegisterPrototype(new BossUI()); }

} // namespace Quorvane

Quorvane::Behaviour* BossUIClone() { return new Quorvane::BossUI(); }
