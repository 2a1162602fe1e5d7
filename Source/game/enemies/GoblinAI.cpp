#include "game/enemies/GoblinAI.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

GoblinAI::GoblinAI() : mHandlers{} {}

GoblinAI::GoblinAI(const GoblinAI& other) = default;

GoblinAI::~GoblinAI() = default;

std::string GoblinAI::GetEditorName() const { return "GoblinAI"; }

const char* GoblinAI::GetBehaviourName() const { return "GoblinAI"; }

Behaviour* GoblinAI::Duplicate() const { return new GoblinAI(*this); }

void GoblinAI::Awake() {}
void GoblinAI::Init() {}
void GoblinAI::Update(float) {}
void GoblinAI::OnCollisionEnter(const CollisionEvent&) {}
void GoblinAI::OnCollisionStay(const CollisionEvent&) {}
void GoblinAI::OnCollisionExit(const CollisionEvent&) {}
void GoblinAI::OnTriggerEnter(GameObject*) {}
void GoblinAI::OnTriggerStay(GameObject*) {}
void GoblinAI::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData GoblinAI::GetMetaData() const {
    static MetaData<GoblinAI> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData GoblinAI::GetMetaData() {
    static MetaData<GoblinAI> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void GoblinAI::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterGoblinAI() { BehaviourSystem::RegisterPrototype(new GoblinAI()); }

} // namespace Quorvane

Quorvane::Behaviour* GoblinAIClone() { return new Quorvane::GoblinAI(); }
