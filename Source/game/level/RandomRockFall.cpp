#include "game/level/RandomRockFall.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

RandomRockFall::RandomRockFall() : mHandlers{} {}

RandomRockFall::RandomRockFall(const RandomRockFall& other) = default;

RandomRockFall::~RandomRockFall() = default;

std::string RandomRockFall::GetEditorName() const { return "RandomRockFall"; }

const char* RandomRockFall::GetBehaviourName() const { return "RandomRockFall"; }

Behaviour* RandomRockFall::Duplicate() const { return new RandomRockFall(*this); }

void RandomRockFall::Init() {}
void RandomRockFall::FixedUpdate(float) {}
void RandomRockFall::OnCollisionEnter(const CollisionEvent&) {}
void RandomRockFall::OnCollisionStay(const CollisionEvent&) {}
void RandomRockFall::OnCollisionExit(const CollisionEvent&) {}
void RandomRockFall::OnTriggerEnter(GameObject*) {}
void RandomRockFall::OnTriggerStay(GameObject*) {}
void RandomRockFall::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData RandomRockFall::GetMetaData() const {
    static MetaData<RandomRockFall> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData RandomRockFall::GetMetaData() {
    static MetaData<RandomRockFall> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void RandomRockFall::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterRandomRockFall() { BehaviourSystem::RegisterPrototype(new RandomRockFall()); }

} // namespace Quorvane

Quorvane::Behaviour* RandomRockFallClone() { return new Quorvane::RandomRockFall(); }
