#include "game/bosses/WormCave.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

WormCave::WormCave() : mHandlers{} {}

WormCave::WormCave(const WormCave& other) = default;

WormCave::~WormCave() = default;

std::string WormCave::GetEditorName() const { return "WormCave"; }

const char* WormCave::GetBehaviourName() const { return "WormCave"; }

Behaviour* WormCave::Duplicate() const { return new WormCave(*this); }

void WormCave::Init() {}
void WormCave::Update(float) {}
void WormCave::OnCollisionEnter(const CollisionEvent&) {}
void WormCave::OnCollisionStay(const CollisionEvent&) {}
void WormCave::OnCollisionExit(const CollisionEvent&) {}
void WormCave::OnTriggerEnter(GameObject*) {}
void WormCave::OnTriggerStay(GameObject*) {}
void WormCave::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData WormCave::GetMetaData() const {
    static MetaData<WormCave> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData WormCave::GetMetaData() {
    static MetaData<WormCave> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void WormCave::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterWormCave() { BehaviourSystem::RegisterPrototype(new WormCave()); }

} // namespace Quorvane

Quorvane::Behaviour* WormCaveClone() { return new Quorvane::WormCave(); }
