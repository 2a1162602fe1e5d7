#include "game/level/ChangeLevel.h"


#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

ChangeLevel::ChangeLevel() {}

ChangeLevel::ChangeLevel(const ChangeLevel& other) = default;

ChangeLevel::~ChangeLevel() = default;

std::string ChangeLevel::GetEditorName() const { return "ChangeLevel"; }

const char* ChangeLevel::GetBehaviourName() const { return "ChangeLevel"; }

Behaviour* ChangeLevel::Duplicate() const { return new ChangeLevel(*this); }

void ChangeLevel::Init() {}
void ChangeLevel::GameObjectDestroy() {}
void ChangeLevel::Update(float) {}
void ChangeLevel::OnCollisionEnter(const CollisionEvent&) {}
void ChangeLevel::OnCollisionStay(const CollisionEvent&) {}
void ChangeLevel::OnCollisionExit(const CollisionEvent&) {}
void ChangeLevel::OnTriggerEnter(GameObject*) {}
void ChangeLevel::OnTriggerStay(GameObject*) {}
void ChangeLevel::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData ChangeLevel::GetMetaData() const {
    static MetaData<ChangeLevel> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData ChangeLevel::GetMetaData() {
    static MetaData<ChangeLevel> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void RegisterChangeLevel() { BehaviourSystem::RegisterPrototype(new ChangeLevel()); }

} // namespace Quorvane

Quorvane::Behaviour* ChangeLevelClone() { return new Quorvane::ChangeLevel(); }
