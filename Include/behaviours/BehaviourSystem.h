// Engine system 11: owns every behaviour object, the prototypes made at start-up
// from the game's registration table and the live behaviours cloned from them.
// It runs the live behaviours each fixed step and frame, frees the marked ones at
// the end of the frame, writes and reads the behaviour block of scene files, and
// delivers named messages between behaviours. EngineCore owns it.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>

#include "behaviours/Behaviour.h"
#include "behaviours/BehaviourMessage.h"
#include "behaviours/BehaviourWrap.h"
#include "foundation/AutoArray.h"
#include "foundation/MagicArray.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "objects/SceneSystem.h"
#include "runtime/EngineCore.h"
#include "runtime/Systems.h"

namespace Quorvane {

class TextSerialiser;

class BehaviourSystem : public Systems {
public:
    // One live behaviour: the id of its owner (as requested, refreshed by every
    // Update pass; all ones without owner) and the behaviour.
    using Entry = std::pair<uint64_t, Behaviour*>;
    // The live behaviours of one registration, under its class name.
    using ClassList = std::pair<std::string, AutoArray<Entry>>;

    // Empty; makes the behaviour entry points of the object model lead here.
    BehaviourSystem();
    // Releases the containers; deletes no behaviour (Shutdown does).
    ~BehaviourSystem() override;

    // Registers the table of the engine's start-up description.
    bool Init() override;
    // Each runs every live behaviour whose owner is active and not editor-only
    // (the behaviour's own flags are not looked at); a behaviour without owner
    // is marked for removal instead. dt in seconds.
    void FixedUpdate(float dt) override;
    void Update(float dt) override;
    // Deletes every behaviour marked for removal, after taking it out of its
    // owner's behaviour list when the owner still holds it.
    void PostUpdate() override;
    // Deletes every live behaviour and every prototype.
    void Shutdown() override;

    // ---- registration ----
    // Runs the start-up description's registration table in its order; a second
    // registration of a name is kept but never looked up.
    void RegisterAllBehaviours();
    // Takes the prototype over; appends an empty class list under the name. A
    // name already registered is not checked for.
    void RegisterBehaviour(BehaviourWrap wrap);
    // What each registration function of the table calls: registers the prototype
    // (made with new) under its GetBehaviourName with the system whose table is
    // running, else the engine's; deletes it when there is no system.
    static void RegisterPrototype(Behaviour* prototype);

    // ---- live behaviours ----
    // A clone of the first prototype of that name, recorded under the owner id in
    // the first class list of the name; the caller attaches it. Null for a name
    // that is not registered.
    Behaviour* RequestBehaviour(uint64_t ownerID, const std::string& name);
    // Takes the behaviour out of its owner's list and deletes it. Called while
    // behaviours run (an update pass or a message delivery) it only marks the
    // behaviour and detaches it: PostUpdate frees it, so that nothing the running
    // pass still holds is freed under it. Null and unknown pointers are ignored.
    void RemoveBehaviour(Behaviour* behaviour);

    // ---- the behaviour block of a scene file ----
    // Writes every class list's live behaviours that have an owner and are neither
    // editor-only nor marked for removal, with their reflected fields.
    void Serialise(TextSerialiser& serial);
    // Deletes every live behaviour, then creates and attaches the file's
    // behaviours (each woken once). Leaves the block's closing line to the caller.
    // Stops at the end of the stream.
    void Unserialise(TextSerialiser& serial);
    using Systems::Serialise;
    using Systems::Unserialise;

    // ---- named messages (no state of the system is used) ----
    // Every behaviour of the target (a copy of its list) receives the message
    // through ReceiveMessage, whatever its flags; a handler of that name whose
    // parameters' decayed types are exactly the argument types runs. Nested sends
    // are delivered at once. A null target does nothing.
    template <typename... Args>
    void SendMessage(GameObject* target, const char* name, Args&&... args) {
        if (!target) return;
        const RunningScope scope(*this);
        BehaviourMessage::Make(std::forward<Args>(args)...).DeliverTo(target->GetAllBehaviours(), name);
    }
    // To the object of that id in the current scene; nothing when there is none.
    template <typename... Args>
    void SendMessageByID(uint64_t id, const char* name, Args&&... args) {
        SendMessage(FindInCurrentScene(id), name, std::forward<Args>(args)...);
    }
    // To the sender's own object (the sender receives it too).
    template <typename... Args>
    void SendMessageToOwner(Behaviour* sender, const char* name, Args&&... args) {
        if (!sender) return;
        SendMessage(FindInCurrentScene(sender->GetOwnerID()), name, std::forward<Args>(args)...);
    }
    // To every object of the active scene in pool order (one message for all);
    // nothing while a scene change is pending. Objects made by a handler during
    // the broadcast do not receive it.
    template <typename... Args>
    void SendMessageToAll(const char* name, Args&&... args) {
        const SceneSystem* scenes = EngineCore::GetInstance()->GetSystem<SceneSystem>();
        Scene* scene = scenes ? scenes->GetActiveScene() : nullptr;
        if (!scene) return;
        AutoArray<GameObject*> targets;
        for (GameObject& object : scene->GetAllObjects()) targets.push_back(&object);
        const RunningScope scope(*this);
        const BehaviourMessage message = BehaviourMessage::Make(std::forward<Args>(args)...);
        for (GameObject* object : targets) message.DeliverTo(object->GetAllBehaviours(), name);
    }

    // ---- inspection ----
    MagicArray<BehaviourWrap>& GetPrototypes() { return mPrototypes; }
    const MagicArray<BehaviourWrap>& GetPrototypes() const { return mPrototypes; }
    AutoArray<ClassList>& GetClassLists() { return mClassLists; }
    const AutoArray<ClassList>& GetClassLists() const { return mClassLists; }
    // The first class list of that name; null when the name is not registered.
    ClassList* FindClassList(const std::string& name);
    // The first prototype of that name; null when the name is not registered.
    const BehaviourWrap* FindPrototype(const std::string& name) const;
    // True while behaviours run under this system (update passes, deliveries).
    bool IsRunningBehaviours() const { return mnRunDepth > 0; }

    // Marks a stretch in which behaviours run (an update pass, a delivery, a
    // collision callback): RemoveBehaviour defers its deletion meanwhile.
    class RunningScope {
    public:
        explicit RunningScope(BehaviourSystem& system) : mSystem(system) { ++mSystem.mnRunDepth; }
        ~RunningScope() { --mSystem.mnRunDepth; }
        RunningScope(const RunningScope&) = delete;
        RunningScope& operator=(const RunningScope&) = delete;

    private:
        BehaviourSystem& mSystem;
    };

    // The system the object model's behaviour entry points lead to (the one made
    // last); null when none exists.
    static BehaviourSystem* GetLinked();

private:
    static GameObject* FindInCurrentScene(uint64_t id);
    template <bool IsFixed>
    void RunPass(float dt);
    // Deletes every live behaviour (taking each out of a live owner's list) and
    // empties the class lists.
    void DeleteAllLive();
    // Takes the behaviour out of its owner's list when the owner is an object of
    // the current scene that still lists it; a freed owner is never touched.
    void DetachFromLiveOwner(Behaviour* behaviour, const std::unordered_set<const GameObject*>* live);
    void ReadClassBlock(TextSerialiser& serial, const std::string& name);

    MagicArray<BehaviourWrap> mPrototypes;
    AutoArray<ClassList> mClassLists;
    uint32_t mnRunDepth = 0;
};

} // namespace Quorvane
