#include "game/player/FormSlamChild.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

FormSlamChild::FormSlamChild() : mHandlers{} {}

FormSlamChild::FormSlamChild(const FormSlamChild& other) = default;

FormSlamChild::~FormSlamChild() = default;

std::string FormSlamChild::GetEditorName() const { return "FormSlamChild"; }

const char* FormSlamChild::GetBehaviourName() const { return "FormSlamChild"; }

Behaviour* FormSlamChild::Duplicate() const { return new FormSlamChild(*this); }

void FormSlamChild::Awake() {}
void FormSlamChild::Init() {}
void FormSlamChild::GameObjectDestroy() {}
void FormSlamChild::Update(float) {}
void FormSlamChild::OnCollisionEnter(const CollisionEvent&) {}
void FormSlamChild::OnCollisionStay(const CollisionEvent&) {}
void FormSlamChild::OnCollisionExit(const CollisionEvent&) {}
void FormSlamChild::OnTriggerEnter(GameObject*) {}
void FormSlamChild::OnTriggerStay(GameObject*) {}
void FormSlamChild::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData FormSlamChild::GetMetaData() const {
    static MetaData<FormSlamChild> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData FormSlamChild::GetMetaData() {
    static MetaData<FormSlamChild> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void FormSlamChild::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterFormSlamChild() { BehaviourSystem::RegisterPrototype(new FormSlamChild()); }

} // namespace Quorvane

Quorvane::Behaviour* FormSlamChildClone() { return new Quorvane::FormSlamChild(); }
