// Base of every game script. A behaviour is attached to one GameObject and listed
// in its behaviour list, but its lifetime belongs to the BehaviourSystem, which
// clones it from a registered prototype, runs its per-frame hooks and deletes it.
// Behaviours live on the ordinary heap (new/delete), not in the engine's pool.
#pragma once

#include <cstdint>
#include <string>

#include "behaviours/BehaviourMessage.h"
#include "behaviours/TypeEraseMetaData.h"
#include "objects/Component.h"
#include "objects/ComponentTypes.h"

namespace Quorvane {

class CollisionEvent;
class GameObject;
class TextSerialiser;

class Behaviour : public Component {
public:
    // The family number of every behaviour; no pooled component type has it.
    static constexpr uint32_t kFamily = TypeNumber(eComponentFamily::Behaviour);

    // A new id, active (flags 0x1), no owner.
    Behaviour();
    // A new id, the source's flags, no owner: a copy never shares its identity.
    Behaviour(const Behaviour& other);
    Behaviour(Behaviour&& other);
    // Copies id, flags and owner: the target takes the source's identity.
    Behaviour& operator=(const Behaviour& other);
    Behaviour& operator=(Behaviour&& other);

    uint32_t GetComponentType() const override { return kFamily; }
    // "Generic Behaviour"; every game class answers its class name.
    std::string GetEditorName() const override;
    ~Behaviour() override;
    // May run several times (attachment, then the scene's wake pass).
    void Awake() override {}
    void Init() override {}
    // A new copy made by the class's copy constructor (new id, flags copied, no
    // owner, handlers copied), owned by the caller; null for the base class.
    Behaviour* Duplicate() const override;
    // A behaviour's id, flags and owner are never written: its fields go through
    // the behaviour block and GetMetaData.
    void Serialise(TextSerialiser&) const override {}
    void Unserialise(TextSerialiser&) override {}
    void EditorUI() override {}

    virtual void Load() {}
    // dt in seconds (frame time times the time scale).
    virtual void Update(float /*dt*/) {}
    // dt in seconds (the fixed step times the time scale).
    virtual void FixedUpdate(float /*dt*/) {}
    virtual void PostUpdate() {}
    virtual void Unload() {}
    // The text the class is registered and stored under (a string literal); null
    // for the base class, which cannot be registered.
    virtual const char* GetBehaviourName() const;

    // Sent only while the behaviour's own active bit is set.
    virtual void OnCollisionEnter(const CollisionEvent& event) = 0;
    virtual void OnCollisionStay(const CollisionEvent& event) = 0;
    virtual void OnCollisionExit(const CollisionEvent& event) = 0;
    // other is never null.
    virtual void OnTriggerEnter(GameObject* other) = 0;
    virtual void OnTriggerStay(GameObject* other) = 0;
    virtual void OnTriggerExit(GameObject* other) = 0;

    // The handle over the class's table of reflected fields (empty for the base
    // class). Each call answers a new handle, which the caller owns.
    virtual TypeErasure::TypeEraseMetaData GetMetaData() const;
    virtual TypeErasure::TypeEraseMetaData GetMetaData();

    // A named message; the callee owns the message and it dies on return. The
    // base drops it; classes with handlers dispatch it to their handler map.
    virtual void ReceiveMessage(const char* name, BehaviourMessage message);

    // Flags become exactly the removal bit, then GameObjectDestroy runs (an
    // override runs too). The behaviour is freed at the end of the frame.
    void BehaviourDestroy();
};

} // namespace Quorvane
