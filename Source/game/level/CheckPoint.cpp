#include "game/level/CheckPoint.h"


#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

CheckPoint::CheckPoint() {}

CheckPoint::CheckPoint(const CheckPoint& other) = default;

CheckPoint::~CheckPoint() = default;

std::string CheckPoint::GetEditorName() const { return "CheckPoint"; }

const char* CheckPoint::GetBehaviourName() const { return "CheckPoint"; }

Behaviour* CheckPoint::Duplicate() const { return new CheckPoint(*this); }

void CheckPoint::Init() {}
void CheckPoint::Update(float) {}
void CheckPoint::OnCollisionEnter(const CollisionEvent&) {}
void CheckPoint::OnCollisionStay(const CollisionEvent&) {}
void CheckPoint::OnCollisionExit(const CollisionEvent&) {}
void CheckPoint::OnTriggerEnter(GameObject*) {}
void CheckPoint::OnTriggerStay(GameObject*) {}
void CheckPoint::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData CheckPoint::GetMetaData() const {
    static MetaData<CheckPoint> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData CheckPoint::GetMetaData() {
    static MetaData<CheckPoint> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void RegisterCheckPoint() { BehaviourSystem::RegisterPrototype(new CheckPoint()); }

} // namespace Quorvane

Quorvane::Behaviour* CheckPointClone() { return new Quorvane::CheckPoint(); }
