#include "game/bosses/WormSpitProjectile.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

WormSpitProjectile::WormSpitProjectile() : mHandlers{} {}

WormSpitProjectile::WormSpitProjectile(const WormSpitProjectile& other) = default;

WormSpitProjectile::~WormSpitProjectile() = default;

std::string WormSpitProjectile::GetEditorName() const { return "WormSpitProjectile"; }

const char* WormSpitProjectile::GetBehaviourName() const { return "WormSpitProjectile"; }

Behaviour* WormSpitProjectile::Duplicate() const { return new WormSpitProjectile(*this); }

void WormSpitProjectile::Init() {}
void WormSpitProjectile::FixedUpdate(float) {}
void WormSpitProjectile::OnCollisionEnter(const CollisionEvent&) {}
void WormSpitProjectile::OnCollisionStay(const CollisionEvent&) {}
void WormSpitProjectile::OnCollisionExit(const CollisionEvent&) {}
void WormSpitProjectile::OnTriggerEnter(GameObject*) {}
void WormSpitProjectile::OnTriggerStay(GameObject*) {}
void WormSpitProjectile::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData WormSpitProjectile::GetMetaData() const {
    static MetaData<WormSpitProjectile> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData WormSpitProjectile::GetMetaData() {
    static MetaData<WormSpitProjectile> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void WormSpitProjectile::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterWormSpitProjectile() { BehaviourSystem::RegisterPrototype(new WormSpitProjectile()); }

} // namespace Quorvane

Quorvane::Behaviour* WormSpitProjectileClone() { return new Quorvane::WormSpitProjectile(); }
