#include "game/level/Icicles.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

Icicles::Icicles() : mHandlers{} {}

Icicles::Icicles(const Icicles& other) = default;

Icicles::~Icicles() = default;

std::string Icicles::GetEditorName() const { return "Icicles"; }

const char* Icicles::GetBehaviourName() const { return "Icicles"; }

Behaviour* Icicles::Duplicate() const { return new Icicles(*this); }

void Icicles::Init() {}
void Icicles::Update(float) {}
void Icicles::OnCollisionEnter(const CollisionEvent&) {}
void Icicles::OnCollisionStay(const CollisionEvent&) {}
void Icicles::OnCollisionExit(const CollisionEvent&) {}
void Icicles::OnTriggerEnter(GameObject*) {}
void Icicles::OnTriggerStay(GameObject*) {}
void Icicles::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData Icicles::GetMetaData() const {
    static MetaData<Icicles> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData Icicles::GetMetaData() {
    static MetaData<Icicles> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void Icicles::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterIcicles() { BehaviourSystem::RegisterPrototype(new Icicles()); }

} // namespace Quorvane

Quorvane::Behaviour* IciclesClone() { return new Quorvane::Icicles(); }
