#include "game/level/EndlessSpin.h"


#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

EndlessSpin::EndlessSpin() {}

EndlessSpin::EndlessSpin(const EndlessSpin& other) = default;

EndlessSpin::~EndlessSpin() = default;

std::string EndlessSpin::GetEditorName() const { return "EndlessSpin"; }

const char* EndlessSpin::GetBehaviourName() const { return "EndlessSpin"; }

Behaviour* EndlessSpin::Duplicate() const { return new EndlessSpin(*this); }

void EndlessSpin::GameObjectDestroy() {}
void EndlessSpin::FixedUpdate(float) {}
void EndlessSpin::OnCollisionEnter(const CollisionEvent&) {}
void EndlessSpin::OnCollisionStay(const CollisionEvent&) {}
void EndlessSpin::OnCollisionExit(const CollisionEvent&) {}
void EndlessSpin::OnTriggerEnter(GameObject*) {}
void EndlessSpin::OnTriggerStay(GameObject*) {}
void EndlessSpin::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData EndlessSpin::GetMetaData() const {
    static MetaData<EndlessSpin> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData EndlessSpin::GetMetaData() {
    static MetaData<EndlessSpin> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void RegisterEndlessSpin() { BehaviourSystem::RegisterPrototype(new EndlessSpin()); }

} // namespace Quorvane

Quorvane::Behaviour* EndlessSpinClone() { return new Quorvane::EndlessSpin(); }
