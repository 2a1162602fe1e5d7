/*
 * Gives components their ID, flags and owner, along with defaults for the hooks that derived types
 * override. Destroying one marks it with a flag instead of deleting it here. The owner is saved as
 * an ID and looked up again in the scene on loading.
 */
#include "objects/Component.h"

#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "objects/SceneSystem.h"
#include "runtime/EngineCore.h"
#include "runtime/GUIDGenerator.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

Component::Component() : mnID(GUIDGenerator::GetUniqueID()) {}

Component::Component(GameObject* owner) : mnID(GUIDGenerator::GetUniqueID()), mpOwner(owner) {}

// The copy is a component of its own: it gets a new ID and has to be attached to an owner
// separately.
Component::Component(const Component& other) : mnID(GUIDGenerator::GetUniqueID()), mnFlags(other.mnFlags) {}

Component& Component::operator=(const Component& other) {
    mnID = other.mnID;
    mnFlags = other.mnFlags;
    mpOwner = other.mpOwner;
    return *this;
}

Component::~Component() = default;

uint32_t Component::GetComponentType() const { return kNoType; }
uint32_t Component::GetRealComponentType() const { return kNoType; }
std::string Component::GetEditorName() const { return "Generic Component"; }
void Component::Awake() {}
void Component::Init() {}
// A plain assignment, so the active flag goes as well.
void Component::GameObjectDestroy() { mnFlags = eObjFlag_Remove; }

void Component::DestroyComponent() {
    mnFlags = eObjFlag_Remove;
    if (mpOwner) mpOwner->RemoveComponent(this);
}
Component* Component::Duplicate() const { return nullptr; }
void Component::EditorUI() {}

void Component::SetActive(bool active) {
    // Once marked for removal, a component cannot be made active again.
    if (mnFlags & eObjFlag_Remove) return;
    if (active)
        mnFlags |= eObjFlag_Active;
    else
        mnFlags &= ~static_cast<uint32_t>(eObjFlag_Active);
}

uint64_t Component::GetOwnerID() const { return mpOwner ? mpOwner->GetID() : kNoOwner; }

void Component::Serialise(TextSerialiser& serial) const { serial << mnID << mnFlags << GetOwnerID(); }

void Component::Unserialise(TextSerialiser& serial) {
    uint64_t nOwnerID = 0;
    serial >> mnID >> mnFlags >> nOwnerID;
    // An editor-only component stays out of the scene; one marked for removal
    // (never saved so: a damaged flag word) would be freed under its owner.
    if (mnFlags & (eObjFlag_EditorOnly | eObjFlag_Remove)) return;
    const SceneSystem* scenes = EngineCore::GetInstance()->GetSystem<SceneSystem>();
    Scene* scene = scenes ? scenes->GetLookupScene() : nullptr;
    if (!scene) return;
    // If no object has the saved ID, the component stays unattached.
    if (GameObject* owner = scene->FindGameObject(nOwnerID)) owner->AddComponent(this);
}

} // namespace Quorvane
