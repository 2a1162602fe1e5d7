#include "game/bosses/WormHorizontalCharge.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

WormHorizontalCharge::WormHorizontalCharge() : mHandlers{} {}

WormHorizontalCharge::WormHorizontalCharge(const WormHorizontalCharge& other) = default;

WormHorizontalCharge::~WormHorizontalCharge() = default;

std::string WormHorizontalCharge::GetEditorName() const { return "WormHorizontalCharge"; }

const char* WormHorizontalCharge::GetBehaviourName() const { return "WormHorizontalCharge"; }

Behaviour* WormHorizontalCharge::Duplicate() const { return new WormHorizontalCharge(*this); }

void WormHorizontalCharge::Init() {}
void WormHorizontalCharge::Update(float) {}
void WormHorizontalCharge::OnCollisionEnter(const CollisionEvent&) {}
void WormHorizontalCharge::OnCollisionStay(const CollisionEvent&) {}
void WormHorizontalCharge::OnCollisionExit(const CollisionEvent&) {}
void WormHorizontalCharge::OnTriggerEnter(GameObject*) {}
void WormHorizontalCharge::OnTriggerStay(GameObject*) {}
void WormHorizontalCharge::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData WormHorizontalCharge::GetMetaData() const {
    static MetaData<WormHorizontalCharge> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData WormHorizontalCharge::GetMetaData() {
    static MetaData<WormHorizontalCharge> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void WormHorizontalCharge::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterWormHorizontalCharge() { BehaviourSystem::RegisterPrototype(new WormHorizontalCharge()); }

} // namespace Quorvane

Quorvane::Behaviour* WormHorizontalChargeClone() { return new Quorvane::WormHorizontalCharge(); }
