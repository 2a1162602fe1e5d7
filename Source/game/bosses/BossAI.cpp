#include "game/bosses/BossAI.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

BossAI::BossAI() : mHandlers{} {}

BossAI::BossAI(const BossAI& other) = default;

BossAI::~BossAI() = default;

std::string BossAI::GetEditorName() const { return "BossAI"; }

const char* BossAI::GetBehaviourName() const { return "BossAI"; }

Behaviour* BossAI::Duplicate() const { return new BossAI(*this); }

void BossAI::Awake() {}
void BossAI::Init() {}
void BossAI::GameObjectDestroy() {}
void BossAI::Update(float) {}
void BossAI::FixedUpdate(float) {}
void BossAI::OnCollisionEnter(const CollisionEvent&) {}
void BossAI::OnCollisionStay(const CollisionEvent&) {}
void BossAI::OnCollisionExit(const CollisionEvent&) {}
void BossAI::OnTriggerEnter(GameObject*) {}
void BossAI::OnTriggerStay(GameObject*) {}
void BossAI::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData BossAI::GetMetaData() const {
    static MetaData<BossAI> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData BossAI::GetMetaData() {
    static MetaData<BossAI> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void BossAI::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterBossAI() { BehaviourSystem::RegisterPrototype(new BossAI()); }

} // namespace Quorvane

Quorvane::Behaviour* BossAIClone() { return new Quorvane::BossAI(); }
