#include "game/player/ForceBlast.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

ForceBlast::ForceBlast() : mHandlers{} {}

ForceBlast::ForceBlast(const ForceBlast& other) = default;

ForceBlast::~ForceBlast() = default;

std::string ForceBlast::GetEditorName() const { return "ForceBlast"; }

const char* ForceBlast::GetBehaviourName() const { return "ForceBlast"; }

Behaviour* ForceBlast::Duplicate() const { return new ForceBlast(*this); }

void ForceBlast::Awake() {}
void ForceBlast::Init() {}
void ForceBlast::Update(float) {}
void ForceBlast::OnCollisionEnter(const CollisionEvent&) {}
void ForceBlast::OnCollisionStay(const CollisionEvent&) {}
void ForceBlast::OnCollisionExit(const CollisionEvent&) {}
void ForceBlast::OnTriggerEnter(GameObject*) {}
void ForceBlast::OnTriggerStay(GameObject*) {}
void ForceBlast::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData ForceBlast::GetMetaData() const {
    static MetaData<ForceBlast> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData ForceBlast::GetMetaData() {
    static MetaData<ForceBlast> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void ForceBlast::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterForceBlast() { BehaviourSystem::RegisterPrototype(new ForceBlast()); }

} // namespace Quorvane

Quorvane::Behaviour* ForceBlastClone() { return new Quorvane::ForceBlast(); }
