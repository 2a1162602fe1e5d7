#include "game/player/GauntletFollow.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

GauntletFollow::GauntletFollow() : mHandlers{} {}

GauntletFollow::GauntletFollow(const GauntletFollow& other) = default;

GauntletFollow::~GauntletFollow() = default;

std::string GauntletFollow::GetEditorName() const { return "GauntletFollow"; }

const char* GauntletFollow::GetBehaviourName() const { return "GauntletFollow"; }

Behaviour* GauntletFollow::Duplicate() const { return new GauntletFollow(*this); }

void GauntletFollow::Awake() {}
void GauntletFollow::Init() {}
void GauntletFollow::GameObjectDestroy() {}
void GauntletFollow::OnCollisionEnter(const CollisionEvent&) {}
void GauntletFollow::OnCollisionStay(const CollisionEvent&) {}
void GauntletFollow::OnCollisionExit(const CollisionEvent&) {}
void GauntletFollow::OnTriggerEnter(GameObject*) {}
void GauntletFollow::OnTriggerStay(GameObject*) {}
void GauntletFollow::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData GauntletFollow::GetMetaData() const {
    static MetaData<GauntletFollow> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData GauntletFollow::GetMetaData() {
    static MetaData<GauntletFollow> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void GauntletFollow::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterGauntletFollow() { BehaviourSystem::RegisterPrototype(new GauntletFollow()); }

} // namespace Quorvane

Quorvane::Behaviour* GauntletFollowClone() { return new Quorvane::GauntletFollow(); }
