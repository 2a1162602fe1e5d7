// What the object model needs of the behaviour framework, which is built on top of
// it: game objects forward lifecycle and collision calls to their behaviours, clone
// them, and scene files hold a behaviour block. The behaviour subsystem installs
// these entry points when its system is made; until then no behaviour exists and
// the scene block is written and read empty. Process-wide, one thread.
#pragma once

#include <cstdint>
#include <string>

namespace Quorvane {

class Behaviour;
class CollisionEvent;
class Component;
class GameObject;
class TextSerialiser;

struct BehaviourLink {
    // A behaviour's Component part.
    Component* (*mpAsComponent)(Behaviour* behaviour) = nullptr;
    void (*mpLoad)(Behaviour* behaviour) = nullptr;
    void (*mpUnload)(Behaviour* behaviour) = nullptr;
    void (*mpOnCollisionEnter)(Behaviour* behaviour, const CollisionEvent& event) = nullptr;
    void (*mpOnCollisionStay)(Behaviour* behaviour, const CollisionEvent& event) = nullptr;
    void (*mpOnCollisionExit)(Behaviour* behaviour, const CollisionEvent& event) = nullptr;
    void (*mpOnTriggerEnter)(Behaviour* behaviour, GameObject* other) = nullptr;
    void (*mpOnTriggerStay)(Behaviour* behaviour, GameObject* other) = nullptr;
    void (*mpOnTriggerExit)(Behaviour* behaviour, GameObject* other) = nullptr;
    // Clones a behaviour of source's owner into the live lists under the clone
    // object's id and returns the clone (not yet attached); null when the
    // behaviour has no live entry.
    Behaviour* (*mpDuplicate)(Behaviour* source, uint64_t cloneOwnerID) = nullptr;
    // The behaviour block of a scene file: its writer, and its reader (which
    // leaves the block's closing line to the caller).
    void (*mpSerialise)(TextSerialiser& serial) = nullptr;
    void (*mpUnserialise)(TextSerialiser& serial) = nullptr;
    // What the prefab reader needs: a new live behaviour of the named class under
    // the owner id, not attached (null for a name not registered); whether the
    // behaviour's class has reflection data; and reading one stored member value
    // into the behaviour, which answers false (and reads nothing) for a member
    // the class does not reflect.
    Behaviour* (*mpRequest)(uint64_t ownerID, const std::string& className) = nullptr;
    bool (*mpHasMetaData)(Behaviour* behaviour) = nullptr;
    bool (*mpReadMember)(Behaviour* behaviour, const char* name, TextSerialiser& serial) = nullptr;

    static const BehaviourLink& Get();
    static void Install(const BehaviourLink& link);
    // Back to the empty link (the behaviour system is gone).
    static void Uninstall();

    // The block written when no behaviour system is installed: the block with a
    // class-list count of 0. The reader that goes with it reads the count only.
    static void SerialiseEmpty(TextSerialiser& serial);
    static void UnserialiseEmpty(TextSerialiser& serial);
};

} // namespace Quorvane
