#include "game/bosses/StageRelay.h"


#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

StageRelay::StageRelay() {}

StageRelay::StageRelay(const StageRelay& other) = default;

StageRelay::~StageRelay() = default;

std::string StageRelay::GetEditorName() const { return "StageRelay"; }

const char* StageRelay::GetBehaviourName() const { return "StageRelay"; }

Behaviour* StageRelay::Duplicate() const { return new StageRelay(*this); }

void StageRelay::OnCollisionEnter(const CollisionEvent&) {}
void StageRelay::OnCollisionStay(const CollisionEvent&) {}
void StageRelay::OnCollisionExit(const CollisionEvent&) {}
void StageRelay::OnTriggerEnter(GameObject*) {}
void StageRelay::OnTriggerStay(GameObject*) {}
void StageRelay::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData StageRelay::GetMetaData() const {
    static MetaData<StageRelay> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData StageRelay::GetMetaData() {
    static MetaData<StageRelay> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void RegisterStageRelay() { BehaviourSystem::RegisterPrototype(new StageRelay()); }

} // namespace Quorvane

Quorvane::Behaviour* StageRelayClone() { return new Quorvane::StageRelay(); }
