// The entity of a scene: an id, a name, a tag mask, a flag word, an embedded
// Transform and the lists of its components and behaviours. It owns neither
// list's elements (components live in their systems' pools, behaviours in the
// BehaviourSystem); objects live by value in their Scene's pool, so an object's
// address stays valid until the scene frees it.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/AutoArray.h"
#include "foundation/OString.h"
#include "objects/Component.h"
#include "objects/Transform.h"
#include "objects/eObjFlag.h"
#include "runtime/Tags.h"

namespace Quorvane {

class Behaviour;
class CollisionEvent;
class TextSerialiser;

// Select the list that AddComponent appends to.
struct ComponentTag {};
struct BehaviourTag {};

class GameObject {
public:
    static constexpr uint64_t kNoID = ~uint64_t{0};

    GameObject() : GameObject(kNoID) {}
    // Tags 0, flags 0, empty name, a fresh transform owned by this object.
    explicit GameObject(uint64_t id);
    // Takes id, tags, flags and both lists; copies the name; the transform is
    // copy-constructed (new id, no parent or children). The source is left with
    // empty lists, id all ones and flags eObjFlag_Remove.
    GameObject(GameObject&& other) noexcept;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    GameObject& operator=(GameObject&&) = delete;
    // Frees the lists and the name; destroys no component and no behaviour.
    ~GameObject() = default;

    uint64_t GetID() const { return mnID; }
    void SetID(const uint64_t& id) { mnID = id; }
    const OString& GetName() const { return mStrName; }
    const char* GetNamePtr() const { return mStrName.length() ? mStrName.c_str() : ""; }
    void SetName(const OString& name) { mStrName = name; }

    // ---- flags ----
    bool IsActive() const { return (mnFlags & eObjFlag_Active) != 0; }
    bool IsDragging() const { return (mnFlags & eObjFlag_Dragging) != 0; }
    // Nothing once marked for removal. Otherwise sets the bit here, on every
    // component and behaviour not marked, and on every descendant object.
    void SetActive(bool active);
    void SetDragging(bool dragging);
    void SetFlag(uint32_t flags) { mnFlags |= flags; }
    void RemoveFlags(uint32_t flags) { mnFlags &= ~flags; }
    void ReplaceFlag(uint32_t flags) { mnFlags = flags; }
    uint32_t GetFlags() const { return mnFlags; }
    uint32_t GetFlag() const { return mnFlags; }

    // ---- tags (names through the TagSystem; an unknown name is the value 0) ----
    void AddTag(const char* name);
    void AddTag(const OString& name);
    void AddTag(const std::string& name);
    void AddTag(Tags tag) { mnTags |= tag; }
    void RemoveTag(Tags tag) { mnTags &= ~static_cast<uint32_t>(tag); }
    void SetTag(uint32_t tags) { mnTags = tags; }
    void ClearTags() { mnTags = 0; }
    uint32_t GetTags() const { return mnTags; }
    bool HasTag(const char* name) const;
    bool HasTag(const OString& name) const;
    // The tags set in the mask, in tag-table order.
    AutoArray<Tags> GetAllTags() const;
    AutoArray<OString> GetAllTags_Hashstr() const;
    AutoArray<std::string> GetAllTags_str() const;

    // ---- lifecycle fan-out ----
    // Nothing for an editor-only object. Otherwise the transform (which re-parents
    // by its stored parent id), every component, every behaviour.
    void Awake();
    // Nothing for an editor-only object. Otherwise the transform and every
    // behaviour; components are initialised by their per-type passes.
    void Init();
    void Load();
    void Unload();
    void Update(float) {}
    void FixedUpdate(float) {}
    void PostUpdate() {}
    // Marks the whole subtree, its components and its behaviours for removal;
    // nothing is freed here.
    void Destroy();

    // ---- collision and trigger callbacks: to the active behaviours only ----
    void OnCollisionEnter(const CollisionEvent& event);
    void OnCollisionStay(const CollisionEvent& event);
    void OnCollisionExit(const CollisionEvent& event);
    // Nothing when other is null.
    void OnTriggerEnter(GameObject* other);
    void OnTriggerStay(GameObject* other);
    void OnTriggerExit(GameObject* other);

    // ---- components and behaviours ----
    // Nothing when already in the list; otherwise appended, owner set, Awake called.
    void AddComponent(Component* component, ComponentTag = {});
    void AddComponent(Behaviour* behaviour, BehaviourTag);
    // Marks the component (or behaviour) for removal and takes it out of its
    // list (the last entry takes its place). Its owner frees it later.
    void RemoveComponent(Component* component);
    void RemoveComponent(Behaviour* behaviour);
    // Makes this object the owner of its transform, components and behaviours.
    void Identify();
    AutoArray<Component*>& GetAllComponents() { return mComponents; }
    const AutoArray<Component*>& GetAllComponents() const { return mComponents; }
    AutoArray<Behaviour*>& GetAllBehaviours() { return mBehaviours; }
    const AutoArray<Behaviour*>& GetAllBehaviours() const { return mBehaviours; }

    // The first component of T's kind: by family for a family's base type or a
    // type alone in its family (GetComponent<Renderer> finds any renderer), by
    // real type for a type derived inside a family (GetComponent<Convex> finds
    // no AABB). Null when there is none. Behaviours are never searched.
    template <typename T>
    T* GetComponent() const {
        for (Component* component : mComponents)
            if (Matches<T>(*component)) return static_cast<T*>(component);
        return nullptr;
    }
    // Every matching component, in list order.
    template <typename T>
    AutoArray<Component*> GetComponents() const {
        AutoArray<Component*> found;
        for (Component* component : mComponents)
            if (Matches<T>(*component)) found.push_back(component);
        return found;
    }

    Transform& GetTransform() { return mTransform; }
    const Transform& GetTransform() const { return mTransform; }

    // ---- persistence ----
    // The object data block (id, flags, quoted name, tags) and the transform
    // wrapper block holding the "Transform" block.
    void Serialise(TextSerialiser& serial) const;
    void Unserialise(TextSerialiser& serial);
    // A clone in the current scene: new id, name + "_clone", copies of every
    // component and behaviour and, recursively, of the children, placed where the
    // source is and parented where it is. Null when there is no scene.
    GameObject* Duplicate() const;
    // Empties the component and behaviour lists without touching what they held
    // (for an object whose parts were just marked and are freed by their systems).
    void PurgeComponents();

private:
    template <typename T>
    static bool Matches(const Component& component) {
        return T::kMatchRealType ? component.GetRealComponentType() == T::kRealType
                                 : component.GetComponentType() == T::kFamily;
    }

    uint64_t mnID;
    uint32_t mnTags = 0;
    uint32_t mnFlags = 0;
    OString mStrName;
    Transform mTransform;
    AutoArray<Component*> mComponents;
    AutoArray<Behaviour*> mBehaviours;
};

} // namespace Quorvane
