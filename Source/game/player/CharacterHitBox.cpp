#include "game/player/CharacterHitBox.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

CharacterHitBox::CharacterHitBox() : mHandlers{} {}

CharacterHitBox::CharacterHitBox(const CharacterHitBox& other) = default;

CharacterHitBox::~CharacterHitBox() = default;

std::string CharacterHitBox::GetEditorName() const { return "CharacterHitBox"; }

const char* CharacterHitBox::GetBehaviourName() const { return "CharacterHitBox"; }

Behaviour* CharacterHitBox::Duplicate() const { return new CharacterHitBox(*this); }

void CharacterHitBox::Init() {}
void CharacterHitBox::Update(float) {}
void CharacterHitBox::OnCollisionEnter(const CollisionEvent&) {}
void CharacterHitBox::OnCollisionStay(const CollisionEvent&) {}
void CharacterHitBox::OnCollisionExit(const CollisionEvent&) {}
void CharacterHitBox::OnTriggerEnter(GameObject*) {}
void CharacterHitBox::OnTriggerStay(GameObject*) {}
void CharacterHitBox::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData CharacterHitBox::GetMetaData() const {
    static MetaData<CharacterHitBox> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData CharacterHitBox::GetMetaData() {
    static MetaData<CharacterHitBox> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void CharacterHitBox::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterCharacterHitBox() { BehaviourSystem::RegisterPrototype(new CharacterHitBox()); }

} // namespace Quorvane

Quorvane::Behaviour* CharacterHitBoxClone() { return new Quorvane::CharacterHitBox(); }
