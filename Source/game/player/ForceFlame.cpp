#include "game/player/ForceFlame.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

ForceFlame::ForceFlame() : mHandlers{} {}

ForceFlame::ForceFlame(const ForceFlame& other) = default;

ForceFlame::~ForceFlame() = default;

std::string ForceFlame::GetEditorName() const { return "ForceFlame"; }

const char* ForceFlame::GetBehaviourName() const { return "ForceFlame"; }

Behaviour* ForceFlame::Duplicate() const { return new ForceFlame(*this); }

void ForceFlame::Awake() {}
void ForceFlame::Init() {}
void ForceFlame::Update(float) {}
void ForceFlame::OnCollisionEnter(const CollisionEvent&) {}
void ForceFlame::OnCollisionStay(const CollisionEvent&) {}
void ForceFlame::OnCollisionExit(const CollisionEvent&) {}
void ForceFlame::OnTriggerEnter(GameObject*) {}
void ForceFlame::OnTriggerStay(GameObject*) {}
void ForceFlame::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData ForceFlame::GetMetaData() const {
    static MetaData<ForceFlame> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData ForceFlame::GetMetaData() {
    static MetaData<ForceFlame> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void ForceFlame::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterForceFlame() { BehaviourSystem::RegisterPrototype(new ForceFlame()); }

} // namespace Quorvane

Quorvane::Behaviour* ForceFlameClone() { return new Quorvane::ForceFlame(); }
