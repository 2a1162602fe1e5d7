#include "behaviours/BehaviourSystem.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "behaviours/BehaviourRegistrationTable.h"
#include "behaviours/ReflectedValueIO.h"
#include "objects/BehaviourLink.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {

using LiveObjects = std::unordered_set<const GameObject*>;

// The system the object model's entry points lead to, and the one whose
// registration table is running (registration functions take no argument).
BehaviourSystem* gpLinked = nullptr;
BehaviourSystem* gpRegistering = nullptr;

Scene* CurrentScene() {
    const SceneSystem* scenes = EngineCore::GetInstance()->GetSystem<SceneSystem>();
    return scenes ? scenes->GetCurrentScenePtr() : nullptr;
}

// The objects alive right now: a behaviour's owner pointer may name an object that
// the scene freed earlier in this frame, which must not be read.
LiveObjects CollectLiveObjects() {
    LiveObjects live;
    if (Scene* scene = CurrentScene())
        for (GameObject& object : scene->GetAllObjects()) live.insert(&object);
    return live;
}

void* FieldBase(Behaviour* behaviour) { return dynamic_cast<void*>(behaviour); }

// Writes the member block: every reflected field as its quoted name, its start
// marker, its value and the "MEMBER VAR" marker, then "END". A class without
// reflection data gets a block with no fields, so the reader stays in step.
void WriteMembers(TextSerialiser& serial, Behaviour& behaviour) {
    serial.InsertStartBlock("BEHAVIOUR_MEMBER_VARIABLE_BLOCK");
    const TypeErasure::TypeEraseMetaData meta = behaviour.GetMetaData();
    if (meta) {
        for (const char* name : meta.GetAllNamesByText()) {
            if (!name || !meta[name]) continue;
            serial << name;
            serial.InsertStartBlock(name);
            meta[name].VisitForWrite(FieldBase(&behaviour), &serial, &WriteReflectedValue);
            serial.InsertStartBlock("MEMBER VAR");
        }
    }
    serial << "END";
    serial.InsertEndBlock("BEHAVIOUR_MEMBER_VARIABLE_BLOCK");
}

// The next quoted name of a member list: empty once the value line has ended; left
// as it was when no quote comes next (a damaged file).
void ReadMemberName(TextSerialiser& serial, std::string& name) {
    if (serial.IsEndOfValues())
        name.clear();
    else if (serial.Peek() == '"')
        serial >> name;
}

bool IsWritten(const BehaviourSystem::Entry& entry) {
    const Behaviour* behaviour = entry.second;
    // A behaviour without owner, or on its way out (its owner may be freed
    // already), has nothing to be restored to.
    return behaviour && behaviour->GetOwner() &&
           !(behaviour->GetFlags() & (eObjFlag_EditorOnly | eObjFlag_Remove));
}

void MarkForRemoval(Behaviour* behaviour) {
    behaviour->RemoveFlags(~0u);
    behaviour->SetFlags(eObjFlag_Remove);
}

// ---- the object model's entry points ----------------------------------------------

Component* LinkAsComponent(Behaviour* behaviour) { return behaviour; }
void LinkLoad(Behaviour* behaviour) { behaviour->Load(); }
void LinkUnload(Behaviour* behaviour) { behaviour->Unload(); }

// Collision callbacks run game code too: a removal inside one waits for PostUpdate.
template <typename Call>
void RunGuarded(Call call) {
    if (BehaviourSystem* system = BehaviourSystem::GetLinked()) {
        const BehaviourSystem::RunningScope scope(*system);
        call();
    } else {
        call();
    }
}

void LinkCollisionEnter(Behaviour* b, const CollisionEvent& e) { RunGuarded([&] { b->OnCollisionEnter(e); }); }
void LinkCollisionStay(Behaviour* b, const CollisionEvent& e) { RunGuarded([&] { b->OnCollisionStay(e); }); }
void LinkCollisionExit(Behaviour* b, const CollisionEvent& e) { RunGuarded([&] { b->OnCollisionExit(e); }); }
void LinkTriggerEnter(Behaviour* b, GameObject* other) { RunGuarded([&] { b->OnTriggerEnter(other); }); }
void LinkTriggerStay(Behaviour* b, GameObject* other) { RunGuarded([&] { b->OnTriggerStay(other); }); }
void LinkTriggerExit(Behaviour* b, GameObject* other) { RunGuarded([&] { b->OnTriggerExit(other); }); }

// The clone of one behaviour of an object being duplicated: its own entry, or else an
// entry of the same owner and class, is cloned and recorded under the clone's id.
Behaviour* LinkDuplicate(Behaviour* source, uint64_t cloneOwnerID) {
    BehaviourSystem* system = BehaviourSystem::GetLinked();
    if (!system || !source) return nullptr;
    const uint64_t nOwnerID = source->GetOwnerID();
    const char* name = source->GetBehaviourName();
    for (BehaviourSystem::ClassList& list : system->GetClassLists()) {
        for (const BehaviourSystem::Entry& entry : list.second) {
            Behaviour* candidate = entry.second;
            if (!candidate) continue;
            const char* candidateName = candidate->GetBehaviourName();
            const bool bSameClass = name && candidateName && std::strcmp(name, candidateName) == 0;
            const bool same = candidate == source || (entry.first == nOwnerID && bSameClass);
            if (!same) continue;
            Behaviour* clone = candidate->Duplicate();
            if (clone) list.second.push_back(BehaviourSystem::Entry(cloneOwnerID, clone));
            return clone;
        }
    }
    return nullptr;
}

void LinkSerialise(TextSerialiser& serial) {
    if (BehaviourSystem* system = BehaviourSystem::GetLinked())
        system->Serialise(serial);
    else
        BehaviourLink::SerialiseEmpty(serial);
}

void LinkUnserialise(TextSerialiser& serial) {
    if (BehaviourSystem* system = BehaviourSystem::GetLinked())
        system->Unserialise(serial);
    else
        BehaviourLink::UnserialiseEmpty(serial);
}

Behaviour* LinkRequest(uint64_t ownerID, const std::string& className) {
    BehaviourSystem* system = BehaviourSystem::GetLinked();
    return system ? system->RequestBehaviour(ownerID, className) : nullptr;
}

bool LinkHasMetaData(Behaviour* behaviour) { return behaviour && static_cast<bool>(behaviour->GetMetaData()); }

bool LinkReadMember(Behaviour* behaviour, const char* name, TextSerialiser& serial) {
    if (!behaviour || !name) return false;
    const TypeErasure::TypeEraseMetaData meta = behaviour->GetMetaData();
    if (!meta[name]) return false;
    meta[name].VisitForRead(FieldBase(behaviour), &serial, &ReadReflectedValue);
    return true;
}

BehaviourLink MakeLink() {
    BehaviourLink link;
    link.mpAsComponent = &LinkAsComponent;
    link.mpLoad = &LinkLoad;
    link.mpUnload = &LinkUnload;
    link.mpOnCollisionEnter = &LinkCollisionEnter;
    link.mpOnCollisionStay = &LinkCollisionStay;
    link.mpOnCollisionExit = &LinkCollisionExit;
    link.mpOnTriggerEnter = &LinkTriggerEnter;
    link.mpOnTriggerStay = &LinkTriggerStay;
    link.mpOnTriggerExit = &LinkTriggerExit;
    link.mpDuplicate = &LinkDuplicate;
    link.mpSerialise = &LinkSerialise;
    link.mpUnserialise = &LinkUnserialise;
    link.mpRequest = &LinkRequest;
    link.mpHasMetaData = &LinkHasMetaData;
    link.mpReadMember = &LinkReadMember;
    return link;
}

} // namespace

// ---- construction ---------------------------------------------------------------

BehaviourSystem::BehaviourSystem() {
    gpLinked = this;
    BehaviourLink::Install(MakeLink());
}

BehaviourSystem::~BehaviourSystem() {
    if (gpLinked == this) {
        gpLinked = nullptr;
        BehaviourLink::Uninstall();
    }
    if (gpRegistering == this) gpRegistering = nullptr;
}

BehaviourSystem* BehaviourSystem::GetLinked() { return gpLinked; }

bool BehaviourSystem::Init() {
    RegisterAllBehaviours();
    return true;
}

void BehaviourSystem::Shutdown() {
    DeleteAllLive();
    for (BehaviourWrap& wrap : mPrototypes) {
        delete wrap.mpPrototype;
        wrap.mpPrototype = nullptr;
    }
    // Nothing may reach the deleted objects through the lists afterwards.
    mPrototypes.clear();
    mClassLists.clear();
}

// ---- registration ---------------------------------------------------------------

void BehaviourSystem::RegisterAllBehaviours() {
    const EngineStartup& startup = EngineCore::GetInstance()->GetStartup();
    const BehaviourRegistrationTable table{startup.mpBehaviours, startup.mnBehaviourCount};
    BehaviourSystem* previous = gpRegistering;
    gpRegistering = this;
    for (size_t i = 0; i < table.mnCount; ++i)
        if (table.mpEntries[i]) table.mpEntries[i]();
    gpRegistering = previous;
}

void BehaviourSystem::RegisterBehaviour(BehaviourWrap wrap) {
    std::string strName = wrap.mStrName;
    mPrototypes.Emplace(std::move(wrap));
    mClassLists.EmplaceBack(std::move(strName), AutoArray<Entry>());
}

void BehaviourSystem::RegisterPrototype(Behaviour* prototype) {
    BehaviourSystem* target = gpRegistering;
    if (!target) target = EngineCore::GetInstance()->GetSystem<BehaviourSystem>();
    if (!target || !prototype) {
        delete prototype;
        return;
    }
    const char* name = prototype->GetBehaviourName();
    BehaviourWrap wrap;
    wrap.mStrName = name ? name : "";
    wrap.mpPrototype = prototype;
    target->RegisterBehaviour(std::move(wrap));
}

BehaviourSystem::ClassList* BehaviourSystem::FindClassList(const std::string& name) {
    for (ClassList& list : mClassLists)
        if (list.first == name) return &list;
    return nullptr;
}

const BehaviourWrap* BehaviourSystem::FindPrototype(const std::string& name) const {
    for (const BehaviourWrap& wrap : mPrototypes)
        if (wrap.mStrName == name) return &wrap;
    return nullptr;
}

// ---- live behaviours ------------------------------------------------------------

Behaviour* BehaviourSystem::RequestBehaviour(uint64_t ownerID, const std::string& name) {
    for (const BehaviourWrap& wrap : mPrototypes) {
        if (wrap.mStrName != name || !wrap.mpPrototype) continue;
        ClassList* list = FindClassList(name);
        if (!list) continue;
        Behaviour* clone = wrap.mpPrototype->Duplicate();
        if (!clone) return nullptr;
        list->second.push_back(Entry(ownerID, clone));
        return clone;
    }
    return nullptr;
}

void BehaviourSystem::RemoveBehaviour(Behaviour* behaviour) {
    if (!behaviour) return;
    for (ClassList& list : mClassLists) {
        AutoArray<Entry>& entries = list.second;
        for (uint64_t i = 0; i < entries.size(); ++i) {
            if (entries[i].second != behaviour) continue;
            GameObject* owner = behaviour->GetOwner();
            const LiveObjects live = owner ? CollectLiveObjects() : LiveObjects();
            if (owner && live.count(owner)) owner->RemoveComponent(behaviour);
            if (IsRunningBehaviours()) {
                // The running pass or delivery may still hold it: PostUpdate frees it.
                MarkForRemoval(behaviour);
                return;
            }
            delete behaviour;
            entries[i].second = nullptr;
            entries.FastRemove(i);
            return;
        }
    }
}

void BehaviourSystem::DetachFromLiveOwner(Behaviour* behaviour, const LiveObjects* live) {
    GameObject* owner = behaviour->GetOwner();
    if (!owner || !live || !live->count(owner)) return;
    AutoArray<Behaviour*>& listed = owner->GetAllBehaviours();
    for (uint64_t i = 0; i < listed.size(); ++i) {
        if (listed[i] == behaviour) {
            listed.FastRemove(i);
            return;
        }
    }
}

void BehaviourSystem::DeleteAllLive() {
    LiveObjects live;
    bool bCollected = false;
    for (ClassList& list : mClassLists) {
        for (Entry& entry : list.second) {
            Behaviour* behaviour = entry.second;
            if (!behaviour) continue;
            if (behaviour->GetOwner() && !bCollected) {
                live = CollectLiveObjects();
                bCollected = true;
            }
            DetachFromLiveOwner(behaviour, &live);
            delete behaviour;
            entry.second = nullptr;
        }
        list.second.clear();
    }
}

// ---- per-frame passes -----------------------------------------------------------

GameObject* BehaviourSystem::FindInCurrentScene(uint64_t id) {
    Scene* scene = CurrentScene();
    return scene ? scene->FindGameObject(id) : nullptr;
}

template <bool IsFixed>
void BehaviourSystem::RunPass(float dt) {
    const RunningScope scope(*this);
    // Indices throughout: a behaviour may create behaviours (a prefab) and grow a
    // list under the pass; those first run in the next pass.
    for (uint64_t l = 0; l < mClassLists.size(); ++l) {
        const uint64_t nCount = mClassLists[l].second.size();
        for (uint64_t i = 0; i < nCount && i < mClassLists[l].second.size(); ++i) {
            Entry& entry = mClassLists[l].second[i];
            Behaviour* behaviour = entry.second;
            if (!behaviour) continue;
            GameObject* owner = behaviour->GetOwner();
            if (!IsFixed) entry.first = owner ? owner->GetID() : Component::kNoOwner;
            if (!owner) {
                MarkForRemoval(behaviour);
                continue;
            }
            const uint32_t nOwnerFlags = owner->GetFlags();
            if ((nOwnerFlags & eObjFlag_EditorOnly) || !(nOwnerFlags & eObjFlag_Active)) continue;
            if constexpr (IsFixed)
                behaviour->FixedUpdate(dt);
            else
                behaviour->Update(dt);
        }
    }
}

void BehaviourSystem::FixedUpdate(float dt) { RunPass<true>(dt); }

void BehaviourSystem::Update(float dt) { RunPass<false>(dt); }

namespace {

// Takes each doomed behaviour out of its owner's list when the owner still stands. An
// owner may have been freed by the scene earlier in this frame, so owners are read only
// once the scene's pool shows them alive; the pool walk looks at addresses, never at
// the objects, and stops once every owner concerned is found.
void DetachFromStandingOwners(const std::vector<Behaviour*>& doomed) {
    std::vector<const GameObject*> owners;
    for (const Behaviour* behaviour : doomed)
        if (const GameObject* owner = behaviour->GetOwner()) owners.push_back(owner);
    if (owners.empty()) return;
    std::sort(owners.begin(), owners.end());
    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
    std::vector<bool> standing(owners.size(), false);
    uint64_t nFound = 0;
    if (Scene* scene = CurrentScene()) {
        for (GameObject& object : scene->GetAllObjects()) {
            const auto at = std::lower_bound(owners.begin(), owners.end(), &object);
            if (at == owners.end() || *at != &object) continue;
            standing[static_cast<size_t>(at - owners.begin())] = true;
            if (++nFound == owners.size()) break;
        }
    }
    if (nFound == 0) return;
    for (Behaviour* behaviour : doomed) {
        GameObject* owner = behaviour->GetOwner();
        if (!owner) continue;
        const auto at = std::lower_bound(owners.begin(), owners.end(), owner);
        if (!standing[static_cast<size_t>(at - owners.begin())]) continue;
        AutoArray<Behaviour*>& listed = owner->GetAllBehaviours();
        for (uint64_t i = 0; i < listed.size(); ++i) {
            if (listed[i] == behaviour) {
                listed.FastRemove(i);
                break;
            }
        }
    }
}

} // namespace

void BehaviourSystem::PostUpdate() {
    // The entries go during the walk, in the usual swap-with-last way; the behaviours
    // are deleted after it, in the same order, once their standing owners let go.
    std::vector<Behaviour*> doomed;
    for (ClassList& list : mClassLists) {
        AutoArray<Entry>& entries = list.second;
        for (uint64_t i = 0; i < entries.size();) {
            Behaviour* behaviour = entries[i].second;
            if (behaviour && !(behaviour->GetFlags() & eObjFlag_Remove)) {
                ++i;
                continue;
            }
            if (behaviour) doomed.push_back(behaviour);
            entries[i].second = nullptr;
            entries.FastRemove(i);
        }
    }
    if (doomed.empty()) return;
    DetachFromStandingOwners(doomed);
    for (Behaviour* behaviour : doomed) delete behaviour;
}

// ---- the behaviour block --------------------------------------------------------

void BehaviourSystem::Serialise(TextSerialiser& serial) {
    serial.InsertStartBlock("BEHAVIOUR_SYSTEM_BLOCK");
    serial << static_cast<uint64_t>(mClassLists.size());
    for (ClassList& list : mClassLists) {
        serial.InsertStartBlock("str");
        serial << list.first;
        uint32_t nCount = 0;
        for (const Entry& entry : list.second)
            if (IsWritten(entry)) ++nCount;
        serial << nCount;
        for (const Entry& entry : list.second) {
            if (!IsWritten(entry)) continue;
            const GameObject* owner = entry.second->GetOwner();
            serial.InsertStartBlock("BEHAVIOUR_BLOCK");
            // The owner's own id: the stored one lags behind for a behaviour whose
            // object was given a new id this frame (a prefab).
            serial << owner->GetID() << owner->GetFlags();
            WriteMembers(serial, *entry.second);
            serial.InsertEndBlock("BEHAVIOUR_BLOCK");
        }
    }
    serial.InsertEndBlock("BEHAVIOUR_SYSTEM_BLOCK");
}

void BehaviourSystem::Unserialise(TextSerialiser& serial) {
    DeleteAllLive();
    serial.ConsumeStartBlock();
    uint32_t nClassBlocks = 0;
    serial >> nClassBlocks;
    for (uint32_t c = 0; c < nClassBlocks; ++c) {
        if (!serial.IsGood()) {
            LoggerSystem::Log(eLogKind_Warning,
                              "BehaviourSystem: the behaviour block ends after %u of %u class blocks\n", c,
                              nClassBlocks);
            return;
        }
        serial.ConsumeStartBlock();
        std::string strName;
        serial >> strName;
        ReadClassBlock(serial, strName);
    }
}

void BehaviourSystem::ReadClassBlock(TextSerialiser& serial, const std::string& name) {
    const BehaviourWrap* prototype = FindPrototype(name);
    if (!prototype)
        LoggerSystem::Log(eLogKind_Warning, "BehaviourSystem: no behaviour class \"%s\"; its behaviours are skipped\n",
                          name.c_str());
    uint32_t nCount = 0;
    serial >> nCount;
    for (uint32_t n = 0; n < nCount; ++n) {
        if (!serial.IsGood()) {
            LoggerSystem::Log(eLogKind_Warning, "BehaviourSystem: the class block \"%s\" ends after %u of %u "
                                                "behaviours\n",
                              name.c_str(), n, nCount);
            return;
        }
        serial.ConsumeStartBlock();
        uint64_t nOwnerID = 0;
        uint32_t nOwnerFlags = 0;
        serial >> nOwnerID >> nOwnerFlags;
        if (!prototype) {
            // Member names sit in start markers only: the first two end markers
            // close the member block and the behaviour block.
            serial.ConsumeEndBlock();
            serial.ConsumeEndBlock();
            continue;
        }

        Behaviour* behaviour = RequestBehaviour(nOwnerID, prototype->mStrName);
        serial.ConsumeStartBlock();
        if (behaviour) {
            const TypeErasure::TypeEraseMetaData meta = behaviour->GetMetaData();
            std::string strMember;
            ReadMemberName(serial, strMember);
            while (strMember != "END") {
                if (!serial.IsGood()) {
                    LoggerSystem::Log(eLogKind_Warning,
                                      "BehaviourSystem: the fields of a \"%s\" behaviour end without \"END\"\n",
                                      name.c_str());
                    break;
                }
                const bool bKnown = static_cast<bool>(meta[strMember.c_str()]);
                serial.ConsumeStartBlock();
                if (bKnown) meta[strMember.c_str()].VisitForRead(FieldBase(behaviour), &serial, &ReadReflectedValue);
                serial.ConsumeStartBlock();
                ReadMemberName(serial, strMember);
            }
        }
        serial.ConsumeEndBlock();
        serial.ConsumeEndBlock();
        if (!behaviour) continue;

        GameObject* owner = nullptr;
        if (!(nOwnerFlags & eObjFlag_EditorOnly)) {
            const SceneSystem* scenes = EngineCore::GetInstance()->GetSystem<SceneSystem>();
            Scene* scene = scenes ? scenes->GetLookupScene() : nullptr;
            owner = scene ? scene->FindGameObject(nOwnerID) : nullptr;
        }
        if (!owner) {
            RemoveBehaviour(behaviour);
            continue;
        }
        behaviour->SetOwner(owner);
        owner->AddComponent(behaviour, BehaviourTag{});
    }
}

} // namespace Quorvane
