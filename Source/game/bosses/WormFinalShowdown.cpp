#include "game/bosses/WormFinalShowdown.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

WormFinalShowdown::WormFinalShowdown() : mHandlers{} {}

WormFinalShowdown::WormFinalShowdown(const WormFinalShowdown& other) = default;

WormFinalShowdown::~WormFinalShowdown() = default;

std::string WormFinalShowdown::GetEditorName() const { return "WormFinalShowdown"; }

const char* WormFinalShowdown::GetBehaviourName() const { return "WormFinalShowdown"; }

Behaviour* WormFinalShowdown::Duplicate() const { return new WormFinalShowdown(*this); }

void WormFinalShowdown::Init() {}
void WormFinalShowdown::Update(float) {}
void WormFinalShowdown::FixedUpdate(float) {}
void WormFinalShowdown::OnCollisionEnter(const CollisionEvent&) {}
void WormFinalShowdown::OnCollisionStay(const CollisionEvent&) {}
void WormFinalShowdown::OnCollisionExit(const CollisionEvent&) {}
void WormFinalShowdown::OnTriggerEnter(GameObject*) {}
void WormFinalShowdown::OnTriggerStay(GameObject*) {}
void WormFinalShowdown::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData WormFinalShowdown::GetMetaData() const {
    static MetaData<WormFinalShowdown> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData WormFinalShowdown::GetMetaData() {
    static MetaData<WormFinalShowdown> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void WormFinalShowdown::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterWormFinalShowdown() { BehaviourSystem::RegisterPrototype(new WormFinalShowdown()); }

} // namespace Quorvane

Quorvane::Behaviour* WormFinalShowdownClone() { return new Quorvane::WormFinalShowdown(); }
