// Base of every component a GameObject carries: the embedded Transform, the
// fifteen pooled types owned by engine systems, and Behaviour. It gives each an
// id, a flag word and an owner, and writes and reads the three values that begin
// every component's record in scene files. The component's storage belongs to its
// system's pool (or to its object, for the Transform); the owner is not owned.
#pragma once

#include <cstdint>
#include <string>

#include "objects/eObjFlag.h"

namespace Quorvane {

class GameObject;
class TextSerialiser;

class Component {
public:
    // The type number of kinds outside a family or the fixed order.
    static constexpr uint32_t kNoType = 0xFFFFFFFFu;
    // GetOwnerID of an unattached component.
    static constexpr uint64_t kNoOwner = ~uint64_t{0};

    // A new id, flags 0, no owner.
    Component();
    explicit Component(GameObject* owner);
    // A new id, the flags copied, no owner.
    Component(const Component& other);
    // Copies id, flags and owner: the target takes the source's identity.
    Component& operator=(const Component& other);

    // The family number (eComponentFamily in objects/ComponentTypes.h).
    virtual uint32_t GetComponentType() const;
    // The index in the fixed order of the fifteen pooled types (eComponentType in
    // objects/ComponentTypes.h) that every per-type table follows; kNoType otherwise.
    virtual uint32_t GetRealComponentType() const;
    virtual std::string GetEditorName() const;
    virtual ~Component();
    // May run several times (attachment, then the scene's wake pass).
    virtual void Awake();
    // Once, after the last Awake.
    virtual void Init();
    // Marks for removal: the flags become exactly eObjFlag_Remove.
    virtual void GameObjectDestroy();
    // A copy in the owning system's pool (new id, flags copied, no owner), or null.
    virtual Component* Duplicate() const;
    // Writes the common values: id, flags, owner's id (all ones without owner).
    virtual void Serialise(TextSerialiser& serial) const;
    // Reads the common values and, unless the flags say editor-only, attaches the
    // component to the object of that id in the scene (which wakes it). Concrete
    // types call it right after entering their own block.
    virtual void Unserialise(TextSerialiser& serial);
    virtual void EditorUI();

    bool IsActive() const { return (mnFlags & eObjFlag_Active) != 0; }
    // Does nothing once the component is marked for removal.
    void SetActive(bool active);
    uint64_t GetID() const { return mnID; }
    uint32_t GetFlags() const { return mnFlags; }
    // ORs the bits in / clears them (any eObjFlag combination).
    void SetFlags(uint32_t flags) { mnFlags |= flags; }
    void RemoveFlags(uint32_t flags) { mnFlags &= ~flags; }
    GameObject* GetOwner() const { return mpOwner; }
    void SetOwner(GameObject* owner) { mpOwner = owner; }
    uint64_t GetOwnerID() const;
    // Flags become exactly eObjFlag_Remove, and the owner drops the component from
    // its list: its system frees it at the end of the frame while the owner lives on.
    void DestroyComponent();
    void Load() {}
    void Unload() {}

protected:
    uint64_t mnID;
    uint32_t mnFlags = 0;
    GameObject* mpOwner = nullptr;
};

} // namespace Quorvane
