#include "game/player/FormSlam.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

FormSlam::FormSlam() : mHandlers{} {}

FormSlam::FormSlam(const FormSlam& other) = default;

FormSlam::~FormSlam() = default;

std::string FormSlam::GetEditorName() const { return "FormSlam"; }

const char* FormSlam::GetBehaviourName() const { return "FormSlam"; }

Behaviour* FormSlam::Duplicate() const { return new FormSlam(*this); }

void FormSlam::Awake() {}
void FormSlam::Init() {}
void FormSlam::Update(float) {}
void FormSlam::OnCollisionEnter(const CollisionEvent&) {}
void FormSlam::OnCollisionStay(const CollisionEvent&) {}
void FormSlam::OnCollisionExit(const CollisionEvent&) {}
void FormSlam::OnTriggerEnter(GameObject*) {}
void FormSlam::OnTriggerStay(GameObject*) {}
void FormSlam::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData FormSlam::GetMetaData() const {
    static MetaData<FormSlam> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData FormSlam::GetMetaData() {
    static MetaData<FormSlam> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void FormSlam::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterFormSlam() { BehaviourSystem::RegisterPrototype(new FormSlam()); }

} // namespace Quorvane

Quorvane::Behaviour* FormSlamClone() { return new Quorvane::FormSlam(); }
