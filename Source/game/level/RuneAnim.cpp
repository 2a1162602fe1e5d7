#include "game/level/RuneAnim.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

RuneAnim::RuneAnim() : mHandlers{} {}

RuneAnim::RuneAnim(const RuneAnim& other) = default;

RuneAnim::~RuneAnim() = default;

std::string RuneAnim::GetEditorName() const { return "RuneAnim"; }

const char* RuneAnim::GetBehaviourName() const { return "RuneAnim"; }

Behaviour* RuneAnim::Duplicate() const { return new RuneAnim(*this); }

void RuneAnim::GameObjectDestroy() {}
void RuneAnim::OnCollisionEnter(const CollisionEvent&) {}
void RuneAnim::OnCollisionStay(const CollisionEvent&) {}
void RuneAnim::OnCollisionExit(const CollisionEvent&) {}
void RuneAnim::OnTriggerEnter(GameObject*) {}
void RuneAnim::OnTriggerStay(GameObject*) {}
void RuneAnim::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData RuneAnim::GetMetaData() const {
    static MetaData<RuneAnim> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData RuneAnim::GetMetaData() {
    static MetaData<RuneAnim> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void RuneAnim::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterRuneAnim() { BehaviourSystem::RegisterPrototype(new RuneAnim()); }

} // namespace Quorvane

Quorvane::Behaviour* RuneAnimClone() { return new Quorvane::RuneAnim(); }
