#include "game/level/RuneSwitch.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

RuneSwitch::RuneSwitch() : mHandlers{} {}

RuneSwitch::RuneSwitch(const RuneSwitch& other) = default;

RuneSwitch::~RuneSwitch() = default;

std::string RuneSwitch::GetEditorName() const { return "RuneSwitch"; }

const char* RuneSwitch::GetBehaviourName() const { return "RuneSwitch"; }

Behaviour* RuneSwitch::Duplicate() const { return new RuneSwitch(*this); }

void RuneSwitch::Init() {}
void RuneSwitch::GameObjectDestroy() {}
void RuneSwitch::Update(float) {}
void RuneSwitch::OnCollisionEnter(const CollisionEvent&) {}
void RuneSwitch::OnCollisionStay(const CollisionEvent&) {}
void RuneSwitch::OnCollisionExit(const CollisionEvent&) {}
void RuneSwitch::OnTriggerEnter(GameObject*) {}
void RuneSwitch::OnTriggerStay(GameObject*) {}
void RuneSwitch::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData RuneSwitch::GetMetaData() const {
    static MetaData<RuneSwitch> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData RuneSwitch::GetMetaData() {
    static MetaData<RuneSwitch> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void RuneSwitch::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterRuneSwitch() { BehaviourSystem::RegisterPrototype(new RuneSwitch()); }

} // namespace Quorvane

Quorvane::Behaviour* RuneSwitchClone() { return new Quorvane::RuneSwitch(); }
