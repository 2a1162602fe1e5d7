#include "game/level/Running.h"


#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

Running::Running() {}

Running::Running(const Running& other) = default;

Running::~Running() = default;

std::string Running::GetEditorName() const { return "Running"; }

const char* Running::GetBehaviourName() const { return "Running"; }

Behaviour* Running::Duplicate() const { return new Running(*this); }

void Running::Awake() {}
void Running::Init() {}
void Running::GameObjectDestroy() {}
void Running::FixedUpdate(float) {}
void Running::OnCollisionEnter(const CollisionEvent&) {}
void Running::OnCollisionStay(const CollisionEvent&) {}
void Running::OnCollisionExit(const CollisionEvent&) {}
void Running::OnTriggerEnter(GameObject*) {}
void Running::OnTriggerStay(GameObject*) {}
void Running::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData Running::GetMetaData() const {
    static MetaData<Running> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData Running::GetMetaData() {
    static MetaData<Running> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void RegisterRunning() { BehaviourSystem::RegisterPrototype(new Running()); }

} // namespace Quorvane

Quorvane::Behaviour* RunningClone() { return new Quorvane::Running(); }
