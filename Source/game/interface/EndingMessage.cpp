#include "game/interface/EndingMessage.h"


#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

EndingMessage::EndingMessage() {}

EndingMessage::EndingMessage(const EndingMessage& other) = default;

EndingMessage::~EndingMessage() = default;

std::string EndingMessage::GetEditorName() const { return "EndingMessage"; }

const char* EndingMessage::GetBehaviourName() const { return "EndingMessage"; }

Behaviour* EndingMessage::Duplicate() const { return new EndingMessage(*this); }

void EndingMessage::Awake() {}
void EndingMessage::Init() {}
void EndingMessage::GameObjectDestroy() {}
void EndingMessage::Update(float) {}
void EndingMessage::OnCollisionEnter(const CollisionEvent&) {}
void EndingMessage::OnCollisionStay(const CollisionEvent&) {}
void EndingMessage::OnCollisionExit(const CollisionEvent&) {}
void EndingMessage::OnTriggerEnter(GameObject*) {}
void EndingMessage::OnTriggerStay(GameObject*) {}
void EndingMessage::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData EndingMessage::GetMetaData() const {
    static MetaData<EndingMessage> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData EndingMessage::GetMetaData() {
    static MetaData<EndingMessage> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void RegisterEndingMessage() { BehaviourSystem::RegisterPrototype(new EndingMessage()); }

} // namespace Quorvane

Quorvane::Behaviour* EndingMessageClone() { return new Quorvane::EndingMessage(); }
