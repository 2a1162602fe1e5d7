#include "game/level/AiDirector.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

AiDirector::AiDirector() : mHandlers{} {}

AiDirector::AiDirector(const AiDirector& other) = default;

AiDirector::~AiDirector() = default;

std::string AiDirector::GetEditorName() const { return "AiDirector"; }

const char* AiDirector::GetBehaviourName() const { return "AiDirector"; }

Behaviour* AiDirector::Duplicate() const { return new AiDirector(*this); }

void AiDirector::Awake() {}
void AiDirector::Init() {}
void AiDirector::GameObjectDestroy() {}
void AiDirector::Update(float) {}
void AiDirector::FixedUpdate(float) {}
void AiDirector::OnCollisionEnter(const CollisionEvent&) {}
void AiDirector::OnCollisionStay(const CollisionEvent&) {}
void AiDirector::OnCollisionExit(const CollisionEvent&) {}
void AiDirector::OnTriggerEnter(GameObject*) {}
void AiDirector::OnTriggerStay(GameObject*) {}
void AiDirector::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData AiDirector::GetMetaData() const {
    static MetaData<AiDirector> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData AiDirector::GetMetaData() {
    static MetaData<AiDirector> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void AiDirector::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterAiDirector() { BehaviourSystem::RegisterPrototype(new AiDirector()); }

} // namespace Quorvane

Quorvane::Behaviour* AiDirectorClone() { return new Quorvane::AiDirector(); }
