#include "game/enemies/Flocker.h"


#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

Flocker::Flocker() {}

Flocker::Flocker(const Flocker& other) = default;

Flocker::~Flocker() = default;

std::string Flocker::GetEditorName() const { return "Flocker"; }

const char* Flocker::GetBehaviourName() const { return "Flocker"; }

Behaviour* Flocker::Duplicate() const { return new Flocker(*this); }

void Flocker::GameObjectDestroy() {}
void Flocker::OnCollisionEnter(const CollisionEvent&) {}
void Flocker::OnCollisionStay(const CollisionEvent&) {}
void Flocker::OnCollisionExit(const CollisionEvent&) {}
void Flocker::OnTriggerEnter(GameObject*) {}
void Flocker::OnTriggerStay(GameObject*) {}
void Flocker::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData Flocker::GetMetaData() const {
    static MetaData<Flocker> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData Flocker::GetMetaData() {
    static MetaData<Flocker> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void RegisterFlocker() { BehaviourSystem::RegisterPrototype(new Flocker()); }

} // namespace Quorvane

Quorvane::Behaviour* FlockerClone() { return new Quorvane::Flocker(); }
