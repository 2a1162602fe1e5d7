#include "game/interface/Fader.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

Fader::Fader() : mHandlers{} {}

Fader::Fader(const Fader& other) = default;

Fader::~Fader() = default;

std::string Fader::GetEditorName() const { return "Fader"; }

const char* Fader::GetBehaviourName() const { return "Fader"; }

Behaviour* Fader::Duplicate() const { return new Fader(*this); }

void Fader::Init() {}
void Fader::Update(float) {}
void Fader::OnCollisionEnter(const CollisionEvent&) {}
void Fader::OnCollisionStay(const CollisionEvent&) {}
void Fader::OnCollisionExit(const CollisionEvent&) {}
void Fader::OnTriggerEnter(GameObject*) {}
void Fader::OnTriggerStay(GameObject*) {}
void Fader::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData Fader::GetMetaData() const {
    static MetaData<Fader> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData Fader::GetMetaData() {
    static MetaData<Fader> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void Fader::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterFader() { BehaviourSystem::RegisterPrototype(new Fader()); }

} // namespace Quorvane

Quorvane::Behaviour* FaderClone() { return new Quorvane::Fader(); }
