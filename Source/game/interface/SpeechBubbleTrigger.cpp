#include "game/interface/SpeechBubbleTrigger.h"


#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

SpeechBubbleTrigger::SpeechBubbleTrigger() {}

SpeechBubbleTrigger::SpeechBubbleTrigger(const SpeechBubbleTrigger& other) = default;

SpeechBubbleTrigger::~SpeechBubbleTrigger() = default;

std::string SpeechBubbleTrigger::GetEditorName() const { return "SpeechBubbleTrigger"; }

const char* SpeechBubbleTrigger::GetBehaviourName() const { return "SpeechBubbleTrigger"; }

Behaviour* SpeechBubbleTrigger::Duplicate() const { return new SpeechBubbleTrigger(*this); }

void SpeechBubbleTrigger::Init() {}
void SpeechBubbleTrigger::Update(float) {}
void SpeechBubbleTrigger::OnCollisionEnter(const CollisionEvent&) {}
void SpeechBubbleTrigger::OnCollisionStay(const CollisionEvent&) {}
void SpeechBubbleTrigger::OnCollisionExit(const CollisionEvent&) {}
void SpeechBubbleTrigger::OnTriggerEnter(GameObject*) {}
void SpeechBubbleTrigger::OnTriggerStay(GameObject*) {}
void SpeechBubbleTrigger::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData SpeechBubbleTrigger::GetMetaData() const {
    static MetaData<SpeechBubbleTrigger> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData SpeechBubbleTrigger::GetMetaData() {
    static MetaData<SpeechBubbleTrigger> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void RegisterSpeechBubbleTrigger() { BehaviourSystem::RegisterPrototype(new SpeechBubbleTrigger()); }

} // namespace Quorvane

Quorvane::Behaviour* SpeechBubbleTriggerClone() { return new Quorvane::SpeechBubbleTrigger(); }
