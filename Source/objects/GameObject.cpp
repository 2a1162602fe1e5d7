/*
 * Ties an id, flags, tags, a name and a transform to two lists: components, called directly, and
 * behaviours, reached through the function pointers in BehaviourLink and passed over while those
 * are null. Lifecycle and collision calls on the object are handed on to its parts, and activation
 * and destruction also reach child objects. AddComponent sets the owner and wakes the part, while
 * RemoveComponent and Destroy mark with eObjFlag_Remove and delete nothing themselves. Duplicate
 * builds a copy in the current scene, parts and children included.
 */
#include "objects/GameObject.h"

#include <utility>

#include "objects/BehaviourLink.h"
#include "objects/Scene.h"
#include "objects/SceneSystem.h"
#include "runtime/EngineCore.h"
#include "runtime/GUIDGenerator.h"
#include "runtime/TagSystem.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {

// Without an engine or a tag system the answer is eTag_None.
Tags TagOf(const OString& name) {
    const EngineCore* engine = EngineCore::GetInstance();
    const TagSystem* tags = engine ? engine->GetSubSystem<TagSystem>() : nullptr;
    return tags ? tags->GetTag(name) : eTag_None;
}

const TagSystem* GetTagTable() {
    const EngineCore* engine = EngineCore::GetInstance();
    return engine ? engine->GetSubSystem<TagSystem>() : nullptr;
}

// Every behaviour's Component part; empty while no behaviour framework exists
// (no behaviour can exist then either).
Component* AsComponent(Behaviour* behaviour) {
    const BehaviourLink& link = BehaviourLink::Get();
    return link.mpAsComponent ? link.mpAsComponent(behaviour) : nullptr;
}

Scene* CurrentScene() {
    const SceneSystem* scenes = EngineCore::GetInstance()->GetSystem<SceneSystem>();
    return scenes ? scenes->GetCurrentScenePtr() : nullptr;
}

} // namespace

GameObject::GameObject(uint64_t id) : mnID(id), mTransform(this) {}

// The components keep the old object as owner until Identify is called on the new one. The source
// gives up its id and is marked removed, so SetActive and SetDragging on it do nothing.
GameObject::GameObject(GameObject&& other) noexcept
    : mnID(other.mnID), mnTags(other.mnTags), mnFlags(other.mnFlags), mStrName(other.mStrName),
      mTransform(other.mTransform), mComponents(std::move(other.mComponents)),
      mBehaviours(std::move(other.mBehaviours)) {
    other.mnID = kNoID;
    other.mnFlags = eObjFlag_Remove;
}

// ---- flags --------------------------------------------------------------------

void GameObject::SetActive(bool active) {
    // An object marked for removal must not become active again.
    if (mnFlags & eObjFlag_Remove) return;
    if (active)
        mnFlags |= eObjFlag_Active;
    else
        mnFlags &= ~static_cast<uint32_t>(eObjFlag_Active);
    for (Component* component : mComponents) component->SetActive(active);
    for (Behaviour* behaviour : mBehaviours)
        if (Component* part = AsComponent(behaviour)) part->SetActive(active);
    // A copy: a child's activation may change what its parent lists.
    const AutoArray<Transform*> children(mTransform.GetAllChild());
    // A child not marked for removal takes the new state whatever it had before, and passes it on
    // to its own children.
    for (Transform* child : children)
        if (GameObject* owner = child->GetOwner()) owner->SetActive(active);
}

void GameObject::SetDragging(bool dragging) {
    if (mnFlags & eObjFlag_Remove) return;
    if (dragging)
        mnFlags |= eObjFlag_Dragging;
    else
        mnFlags &= ~static_cast<uint32_t>(eObjFlag_Dragging);
}

// ---- tags -------------------------------------------------------------------------

void GameObject::AddTag(const char* name) { mnTags |= TagOf(OString(name)); }
void GameObject::AddTag(const OString& name) { mnTags |= TagOf(name); }
void GameObject::AddTag(const std::string& name) { mnTags |= TagOf(OString(name.c_str())); }
bool GameObject::HasTag(const char* name) const { return (mnTags & TagOf(OString(name))) != 0; }
bool GameObject::HasTag(const OString& name) const { return (mnTags & TagOf(name)) != 0; }

// Tags are bits in mnTags: with the value 5, a tag of 4 is listed and a tag of 2 is not. The order
// is that of the tag map.
AutoArray<Tags> GameObject::GetAllTags() const {
    AutoArray<Tags> found;
    if (const TagSystem* table = GetTagTable())
        for (const auto& [tag, name] : table->GetTagMap())
            if (mnTags & tag) found.push_back(tag);
    return found;
}

AutoArray<OString> GameObject::GetAllTags_Hashstr() const {
    AutoArray<OString> found;
    if (const TagSystem* table = GetTagTable())
        for (const auto& [tag, name] : table->GetTagMap())
            if (mnTags & tag) found.push_back(name);
    return found;
}

AutoArray<std::string> GameObject::GetAllTags_str() const {
    AutoArray<std::string> found;
    if (const TagSystem* table = GetTagTable())
        for (const auto& [tag, name] : table->GetTagMap())
            if (mnTags & tag) found.push_back(std::string(name.length() ? name.c_str() : ""));
    return found;
}

// ---- lifecycle ------------------------------------------------------------------

void GameObject::Awake() {
    // Editor-only objects pass no Awake on from here, but a part attached to one still gets its
    // Awake inside AddComponent.
    if (mnFlags & eObjFlag_EditorOnly) return;
    mTransform.Awake();
    // Index loops: an Awake may attach further components.
    for (uint64_t i = 0; i < mComponents.size(); ++i) mComponents[i]->Awake();
    for (uint64_t i = 0; i < mBehaviours.size(); ++i)
        if (Component* part = AsComponent(mBehaviours[i])) part->Awake();
}

void GameObject::Init() {
    if (mnFlags & eObjFlag_EditorOnly) return;
    mTransform.Init();
    for (uint64_t i = 0; i < mBehaviours.size(); ++i)
        if (Component* part = AsComponent(mBehaviours[i])) part->Init();
}

void GameObject::Load() {
    // The pointer is null while no behaviour framework is linked; then there is nothing to load.
    if (const auto load = BehaviourLink::Get().mpLoad)
        for (uint64_t i = 0; i < mBehaviours.size(); ++i) load(mBehaviours[i]);
}

void GameObject::Unload() {
    if (const auto unload = BehaviourLink::Get().mpUnload)
        for (uint64_t i = 0; i < mBehaviours.size(); ++i) unload(mBehaviours[i]);
}

void GameObject::Destroy() {
    // Children go first, while this object is not yet marked. The list is fetched again on each
    // pass, so a change made by a child's destruction is seen.
    for (uint64_t i = 0; i < mTransform.GetAllChild().size(); ++i)
        if (GameObject* child = mTransform.GetAllChild()[i]->GetOwner()) child->Destroy();
    for (Component* component : mComponents) component->GameObjectDestroy();
    for (Behaviour* behaviour : mBehaviours) {
        if (Component* part = AsComponent(behaviour)) {
            // All flags are cleared first, so eObjFlag_Remove is the only one set when
            // GameObjectDestroy is called.
            part->RemoveFlags(~0u);
            part->SetFlags(eObjFlag_Remove);
            part->GameObjectDestroy();
        }
    }
    // Assigned rather than or-ed in: the active flag goes too, and later SetActive calls are
    // ignored.
    mnFlags = eObjFlag_Remove;
}

// ---- collision and trigger callbacks ----------------------------------------------

namespace {

// Calls func on each behaviour whose own active flag is set at that moment, so one switched off by
// an earlier callback is passed over. The index loop lets a callback attach more behaviours, which
// are then reached in the same round if active.
template <typename Func, typename Arg>
void ToActiveBehaviours(AutoArray<Behaviour*>& behaviours, Func func, Arg arg) {
    if (!func) return;
    for (uint64_t i = 0; i < behaviours.size(); ++i) {
        Component* part = AsComponent(behaviours[i]);
        if (part && (part->GetFlags() & eObjFlag_Active)) func(behaviours[i], arg);
    }
}

} // namespace

void GameObject::OnCollisionEnter(const CollisionEvent& event) {
    // The types are spelled out because deduction would make Arg a plain CollisionEvent and copy
    // the event for the call.
    ToActiveBehaviours<decltype(BehaviourLink::mpOnCollisionEnter), const CollisionEvent&>(
        mBehaviours, BehaviourLink::Get().mpOnCollisionEnter, event);
}
void GameObject::OnCollisionStay(const CollisionEvent& event) {
    ToActiveBehaviours<decltype(BehaviourLink::mpOnCollisionStay), const CollisionEvent&>(
        mBehaviours, BehaviourLink::Get().mpOnCollisionStay, event);
}
void GameObject::OnCollisionExit(const CollisionEvent& event) {
    ToActiveBehaviours<decltype(BehaviourLink::mpOnCollisionExit), const CollisionEvent&>(
        mBehaviours, BehaviourLink::Get().mpOnCollisionExit, event);
}
void GameObject::OnTriggerEnter(GameObject* other) {
    if (other) ToActiveBehaviours(mBehaviours, BehaviourLink::Get().mpOnTriggerEnter, other);
}
void GameObject::OnTriggerStay(GameObject* other) {
    if (other) ToActiveBehaviours(mBehaviours, BehaviourLink::Get().mpOnTriggerStay, other);
}
void GameObject::OnTriggerExit(GameObject* other) {
    if (other) ToActiveBehaviours(mBehaviours, BehaviourLink::Get().mpOnTriggerExit, other);
}

// ---- components -----------------------------------------------------------------

void GameObject::AddComponent(Component* component, ComponentTag) {
    if (!component) return;
    // Attaching the same component twice is ignored; otherwise each pass over the list would call
    // it twice.
    for (Component* present : mComponents)
        if (present == component) return;
    mComponents.push_back(component);
    // The owner is set before Awake, so the component can reach this object while waking.
    component->SetOwner(this);
    component->Awake();
}

void GameObject::AddComponent(Behaviour* behaviour, BehaviourTag) {
    Component* part = AsComponent(behaviour);
    // Owner and flags are set through the Component part, so a behaviour without one is not
    // attached.
    if (!part) return;
    for (Behaviour* present : mBehaviours)
        if (present == behaviour) return;
    mBehaviours.push_back(behaviour);
    part->SetOwner(this);
    part->Awake();
}

// Detaches and marks the component but does not delete it. AddComponent lets no component in
// twice, so the search can stop at the first match.
void GameObject::RemoveComponent(Component* component) {
    for (uint64_t i = 0; i < mComponents.size(); ++i) {
        if (mComponents[i] != component) continue;
        mComponents.FastRemove(i);
        component->RemoveFlags(~0u);
        component->SetFlags(eObjFlag_Remove);
        return;
    }
    for (uint64_t i = 0; i < mBehaviours.size(); ++i) {
        Component* part = AsComponent(mBehaviours[i]);
        // Behaviours are matched by their Component part, which lets the Behaviour overload pass
        // through here.
        if (part != component) continue;
        mBehaviours.FastRemove(i);
        part->RemoveFlags(~0u);
        part->SetFlags(eObjFlag_Remove);
        return;
    }
}

void GameObject::RemoveComponent(Behaviour* behaviour) {
    if (Component* part = AsComponent(behaviour)) RemoveComponent(part);
}

// Points the transform and all parts at this object's address; needed after a move, which leaves
// the components' old owner in place.
void GameObject::Identify() {
    mTransform.SetOwner(this);
    for (Component* component : mComponents) component->SetOwner(this);
    for (Behaviour* behaviour : mBehaviours)
        if (Component* part = AsComponent(behaviour)) part->SetOwner(this);
}

// Empties the lists only: the parts get no flag and no callback.
void GameObject::PurgeComponents() {
    mComponents.clear();
    mBehaviours.clear();
}

// ---- persistence ------------------------------------------------------------------

void GameObject::Serialise(TextSerialiser& serial) const {
    // Unserialise reads in this same order: id, flags, name, tags, then the transform block.
    // Components and behaviours are not written here.
    serial.InsertStartBlock("START_GO_DATA");
    serial << mnID << mnFlags << mStrName << mnTags;
    serial.InsertEndBlock("END_GO_DATA");
    serial.InsertStartBlock("START_GO_TRANSFORM");
    mTransform.Serialise(serial);
    serial.InsertEndBlock("END_GO_TRANSFORM");
}

void GameObject::Unserialise(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    serial >> mnID >> mnFlags >> mStrName >> mnTags;
    serial.ConsumeEndBlock();
    serial.ConsumeStartBlock();
    mTransform.Unserialise(serial);
    mTransform.SetOwner(this);
    serial.ConsumeEndBlock();
}

// Returns the clone, or null without a current scene. Children are duplicated by the same call, so
// each gets the suffix: Gun with a child Barrel gives Gun_clone with Barrel_clone.
GameObject* GameObject::Duplicate() const {
    Scene* scene = CurrentScene();
    if (!scene) return nullptr;
    GameObject* clone = scene->CreateGameObject(GUIDGenerator::GetUniqueID());
    clone->mnFlags = mnFlags;
    clone->mStrName = mStrName;
    clone->mStrName += "_clone";
    clone->mnTags = mnTags;
    clone->mTransform = mTransform;
    // The transform was copied from the original, so its owner is set to the clone explicitly.
    clone->mTransform.SetOwner(clone);

    for (uint64_t i = 0; i < mComponents.size(); ++i)
        if (Component* copy = mComponents[i]->Duplicate()) clone->AddComponent(copy);
    if (const auto duplicate = BehaviourLink::Get().mpDuplicate) {
        // A behaviour without a live entry is left out rather than leaving the
        // clone an empty slot.
        for (uint64_t i = 0; i < mBehaviours.size(); ++i)
            if (Behaviour* copy = duplicate(mBehaviours[i], clone->mnID)) clone->AddComponent(copy, BehaviourTag{});
    }

    // The clone is placed before its children are attached to it, so they keep
    // the placement they are given; all three values are world values until the
    // clone's Awake re-parents it.
    const Transform* parent = mTransform.GetParent();
    // The position is relative to the parent, so the parent's matrix turns it into a world
    // position; that of a root already is one.
    const Math::Vector4 position =
        parent ? parent->GetTransformMatrix() * mTransform.GetPosition() : mTransform.GetPosition();
    const Math::Vector4 scale = parent ? parent->GetGlobalScale() * mTransform.GetScale() : mTransform.GetScale();
    clone->mTransform.SetGlobalPosition(position);
    clone->mTransform.SetGlobalScale(scale);
    clone->mTransform.SetRotation(mTransform.GetGlobalRotation());
    for (uint64_t i = 0; i < mTransform.GetAllChild().size(); ++i) {
        Transform* child = mTransform.GetAllChild()[i];
        GameObject* childOwner = child->GetOwner();
        if (!childOwner) continue;
        const uint64_t nParentID = child->GetParentID();
        // A parent id of 0 keeps the child's clone a root while it wakes inside
        // its own duplication.
        child->SetParentID(0);
        // This call ends with the child's clone waking as a root; the second Awake below, after
        // its parent id is set, attaches it to the new parent.
        GameObject* childClone = childOwner->Duplicate();
        // The original child gets its parent id back at once, even when no clone was made.
        child->SetParentID(nParentID);
        if (!childClone) continue;
        childClone->mTransform.SetParentID(clone->mnID);
        childClone->Awake();
    }

    // Comes last, so that the clone wakes with its parts and placement complete.
    clone->Awake();
    return clone;
}

} // namespace Quorvane
