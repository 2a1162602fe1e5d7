#include "game/enemies/BatAI.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

BatAI::BatAI() : mHandlers{} {}

BatAI::BatAI(const BatAI& other) = default;

BatAI::~BatAI() = default;

std::string BatAI::GetEditorName() const { return "BatAI"; }

const char* BatAI::GetBehaviourName() const { return "BatAI"; }

Behaviour* BatAI::Duplicate() const { return new BatAI(*this); }

void BatAI::Awake() {}
void BatAI::Init() {}
void BatAI::GameObjectDestroy() {}
void BatAI::Update(float) {}
void BatAI::FixedUpdate(float) {}
void BatAI::OnCollisionEnter(const CollisionEvent&) {}
void BatAI::OnCollisionStay(const CollisionEvent&) {}
void BatAI::OnCollisionExit(const CollisionEvent&) {}
void BatAI::OnTriggerEnter(GameObject*) {}
void BatAI::OnTriggerStay(GameObject*) {}
void BatAI::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData BatAI::GetMetaData() const {
    static MetaData<BatAI> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData BatAI::GetMetaData() {
    static MetaData<BatAI> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void BatAI::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterBatAI() { BehaviourSystem::RegisterPrototype(new BatAI()); }

} // namespace Quorvane

Quorvane::Behaviour* BatAIClone() { return new Quorvane::BatAI(); }
