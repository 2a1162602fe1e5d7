#include "game/level/VinesPlatform.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

VinesPlatform::VinesPlatform() : mHandlers{} {}

VinesPlatform::VinesPlatform(const VinesPlatform& other) = default;

VinesPlatform::~VinesPlatform() = default;

std::string VinesPlatform::GetEditorName() const { return "VinesPlatform"; }

const char* VinesPlatform::GetBehaviourName() const { return "VinesPlatform"; }

Behaviour* VinesPlatform::Duplicate() const { return new VinesPlatform(*this); }

void VinesPlatform::Awake() {}
void VinesPlatform::Init() {}
void VinesPlatform::Update(float) {}
void VinesPlatform::OnCollisionEnter(const CollisionEvent&) {}
void VinesPlatform::OnCollisionStay(const CollisionEvent&) {}
void VinesPlatform::OnCollisionExit(const CollisionEvent&) {}
void VinesPlatform::OnTriggerEnter(GameObject*) {}
void VinesPlatform::OnTriggerStay(GameObject*) {}
void VinesPlatform::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData VinesPlatform::GetMetaData() const {
    static MetaData<VinesPlatform> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData VinesPlatform::GetMetaData() {
    static MetaData<VinesPlatform> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void VinesPlatform::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterVinesPlatform() { BehaviourSystem::RegisterPrototype(new VinesPlatform()); }

} // namespace Quorvane

Quorvane::Behaviour* VinesPlatformClone() { return new Quorvane::VinesPlatform(); }
