#include "game/bosses/WormHitBox.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

WormHitBox::WormHitBox() : mHandlers{} {}

WormHitBox::WormHitBox(const WormHitBox& other) = default;

WormHitBox::~WormHitBox() = default;

std::string WormHitBox::GetEditorName() const { return "WormHitBox"; }

const char* WormHitBox::GetBehaviourName() const { return "WormHitBox"; }

Behaviour* WormHitBox::Duplicate() const { return new WormHitBox(*this); }

void WormHitBox::Awake() {}
void WormHitBox::Init() {}
void WormHitBox::Update(float) {}
void WormHitBox::OnCollisionEnter(const CollisionEvent&) {}
void WormHitBox::OnCollisionStay(const CollisionEvent&) {}
void WormHitBox::OnCollisionExit(const CollisionEvent&) {}
void WormHitBox::OnTriggerEnter(GameObject*) {}
void WormHitBox::OnTriggerStay(GameObject*) {}
void WormHitBox::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData WormHitBox::GetMetaData() const {
    static MetaData<WormHitBox> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData WormHitBox::GetMetaData() {
    static MetaData<WormHitBox> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void WormHitBox::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterWormHitBox() { BehaviourSystem::RegisterPrototype(new WormHitBox()); }

} // namespace Quorvane

Quorvane::Behaviour* WormHitBoxClone() { return new Quorvane::WormHitBox(); }
