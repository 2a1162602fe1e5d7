#include "game/level/RuneWall.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

RuneWall::RuneWall() : mHandlers{} {}

RuneWall::RuneWall(const RuneWall& other) = default;

RuneWall::~RuneWall() = default;

std::string RuneWall::GetEditorName() const { return "RuneWall"; }

const char* RuneWall::GetBehaviourName() const { return "RuneWall"; }

Behaviour* RuneWall::Duplicate() const { return new RuneWall(*this); }

void RuneWall::GameObjectDestroy() {}
void RuneWall::Update(float) {}
void RuneWall::OnCollisionEnter(const CollisionEvent&) {}
void RuneWall::OnCollisionStay(const CollisionEvent&) {}
void RuneWall::OnCollisionExit(const CollisionEvent&) {}
void RuneWall::OnTriggerEnter(GameObject*) {}
void RuneWall::OnTriggerStay(GameObject*) {}
void RuneWall::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData RuneWall::GetMetaData() const {
    static MetaData<RuneWall> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData RuneWall::GetMetaData() {
    static MetaData<RuneWall> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void RuneWall::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterRuneWall() { BehaviourSystem::RegisterPrototype(new RuneWall()); }

} // namespace Quorvane

Quorvane::Behaviour* RuneWallClone() { return new Quorvane::RuneWall(); }
