#include "game/level/EnvironmentalResponse.h"


#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

EnvironmentalResponse::EnvironmentalResponse() {}

EnvironmentalResponse::EnvironmentalResponse(const EnvironmentalResponse& other) = default;

EnvironmentalResponse::~EnvironmentalResponse() = default;

std::string EnvironmentalResponse::GetEditorName() const { return "EnvironmentalResponse"; }

const char* EnvironmentalResponse::GetBehaviourName() const { return "EnvironmentalResponse"; }

Behaviour* EnvironmentalResponse::Duplicate() const { return new EnvironmentalResponse(*this); }

void EnvironmentalResponse::Init() {}
void EnvironmentalResponse::Update(float) {}
void EnvironmentalResponse::OnCollisionEnter(const CollisionEvent&) {}
void EnvironmentalResponse::OnCollisionStay(const CollisionEvent&) {}
void EnvironmentalResponse::OnCollisionExit(const CollisionEvent&) {}
void EnvironmentalResponse::OnTriggerEnter(GameObject*) {}
void EnvironmentalResponse::OnTriggerStay(GameObject*) {}
void EnvironmentalResponse::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData EnvironmentalResponse::GetMetaData() const {
    static MetaData<EnvironmentalResponse> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData EnvironmentalResponse::GetMetaData() {
    static MetaData<EnvironmentalResponse> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void RegisterEnvironmentalResponse() { BehaviourSystem::RegisterPrototype(new EnvironmentalResponse()); }

} // namespace Quorvane

Quorvane::Behaviour* EnvironmentalResponseClone() { return new Quorvane::EnvironmentalResponse(); }
