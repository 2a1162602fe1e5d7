#include "game/bosses/WormShadow.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

WormShadow::WormShadow() : mHandlers{} {}

WormShadow::WormShadow(const WormShadow& other) = default;

WormShadow::~WormShadow() = default;

std::string WormShadow::GetEditorName() const { return "WormShadow"; }

const char* WormShadow::GetBehaviourName() const { return "WormShadow"; }

Behaviour* WormShadow::Duplicate() const { return new WormShadow(*this); }

void WormShadow::Init() {}
void WormShadow::FixedUpdate(float) {}
void WormShadow::OnCollisionEnter(const CollisionEvent&) {}
void WormShadow::OnCollisionStay(const CollisionEvent&) {}
void WormShadow::OnCollisionExit(const CollisionEvent&) {}
void WormShadow::OnTriggerEnter(GameObject*) {}
void WormShadow::OnTriggerStay(GameObject*) {}
void WormShadow::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData WormShadow::GetMetaData() const {
    static MetaData<WormShadow> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData WormShadow::GetMetaData() {
    static MetaData<WormShadow> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void WormShadow::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterWormShadow() { BehaviourSystem::RegisterPrototype(new WormShadow()); }

} // namespace Quorvane

Quorvane::Behaviour* WormShadowClone() { return new Quorvane::WormShadow(); }
