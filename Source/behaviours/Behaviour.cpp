/*
 * Gives behaviours their defaults: they start active, ignore messages, and have no class name,
 * reflection data or clone until a derived class supplies them.
 */
#include "behaviours/Behaviour.h"

namespace Quorvane {

Behaviour::Behaviour() { mnFlags = eObjFlag_Active; }

Behaviour::Behaviour(const Behaviour& other) : Component(other) {}

Behaviour::Behaviour(Behaviour&& other) : Component(other) {}

Behaviour& Behaviour::operator=(const Behaviour& other) {
    Component::operator=(other);
    return *this;
}

Behaviour& Behaviour::operator=(Behaviour&& other) {
    Component::operator=(other);
    return *this;
}

Behaviour::~Behaviour() = default;

std::string Behaviour::GetEditorName() const { return "Generic Behaviour"; }

// BehaviourSystem makes live behaviours by cloning a prototype, so a class that keeps this default
// can't be requested.
Behaviour* Behaviour::Duplicate() const { return nullptr; }

const char* Behaviour::GetBehaviourName() const { return nullptr; }

TypeErasure::TypeEraseMetaData Behaviour::GetMetaData() const { return TypeErasure::TypeEraseMetaData(); }

TypeErasure::TypeEraseMetaData Behaviour::GetMetaData() { return TypeErasure::TypeEraseMetaData(); }

void Behaviour::ReceiveMessage(const char*, BehaviourMessage) {}

void Behaviour::BehaviourDestroy() {
    // Assigning drops all other flags, Active included; BehaviourSystem::PostUpdate deletes
    // behaviours carrying this one.
    mnFlags = eObjFlag_Remove;
    GameObjectDestroy();
}

} // namespace Quorvane
