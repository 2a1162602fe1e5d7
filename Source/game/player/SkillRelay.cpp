#include "game/player/SkillRelay.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

SkillRelay::SkillRelay() : mHandlers{} {}

SkillRelay::SkillRelay(const SkillRelay& other) = default;

SkillRelay::~SkillRelay() = default;

std::string SkillRelay::GetEditorName() const { return "SkillRelay"; }

const char* SkillRelay::GetBehaviourName() const { return "SkillRelay"; }

Behaviour* SkillRelay::Duplicate() const { return new SkillRelay(*this); }

void SkillRelay::Awake() {}
void SkillRelay::Init() {}
void SkillRelay::Update(float) {}
void SkillRelay::OnCollisionEnter(const CollisionEvent&) {}
void SkillRelay::OnCollisionStay(const CollisionEvent&) {}
void SkillRelay::OnCollisionExit(const CollisionEvent&) {}
void SkillRelay::OnTriggerEnter(GameObject*) {}
void SkillRelay::OnTriggerStay(GameObject*) {}
void SkillRelay::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData SkillRelay::GetMetaData() const {
    static MetaData<SkillRelay> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData SkillRelay::GetMetaData() {
    static MetaData<SkillRelay> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void SkillRelay::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterSkillRelay() { BehaviourSystem::RegisterPrototype(new SkillRelay()); }

} // namespace Quorvane

Quorvane::Behaviour* SkillRelayClone() { return new Quorvane::SkillRelay(); }
