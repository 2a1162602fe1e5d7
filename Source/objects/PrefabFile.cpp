// The prefab reader of SceneSystem: ".qobj" files below the resource folder read
// into the current scene. Kept apart from the scene changes and the scene file,
// which share nothing with it but the component and behaviour records.
#include <string>

#include "foundation/AutoArray.h"
#include "objects/BehaviourLink.h"
#include "objects/ComponentRegistry.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "objects/SceneSystem.h"
#include "runtime/EngineCore.h"
#include "runtime/FileSystem.h"
#include "runtime/GUIDGenerator.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {

const char* Text(const OString& s) { return s.length() ? s.c_str() : ""; }

constexpr const char* kPrefabExtension = ".qobj";

// Passes over the rest of a block whose opening line was consumed, nested blocks
// included, up to and including its closing line (or to the end of the stream).
void SkipRestOfBlock(TextSerialiser& serial) {
    uint32_t nDepth = 0;
    while (serial.IsGood()) {
        const int c = serial.Peek();
        serial.Ignore();
        if (c != '[') continue;
        const int kind = serial.Peek();
        if (kind != 'S' && kind != 'E') continue;
        while (serial.IsGood() && serial.Peek() != '\n') serial.Ignore();
        serial.Ignore();
        if (kind == 'S')
            ++nDepth;
        else if (nDepth-- == 0)
            break;
    }
    serial.SetEndOfValues(true);
}

// One block passed over as the prefab reader passes over a value block.
void SkipPrefabBlock(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    serial.ConsumeEndBlock();
}

// The file being read, for the lines of the record readers, which get only the
// stream. A prefab's Init may instantiate another: the previous one comes back.
class ReadingPrefab {
public:
    explicit ReadingPrefab(const std::string& path) : mpPrevious(spPath) { spPath = path.c_str(); }
    ~ReadingPrefab() { spPath = mpPrevious; }
    ReadingPrefab(const ReadingPrefab&) = delete;
    ReadingPrefab& operator=(const ReadingPrefab&) = delete;
    static const char* Path() { return spPath ? spPath : "?"; }

private:
    const char* mpPrevious;
    static inline const char* spPath = nullptr;
};

} // namespace

void SceneSystem::ReportPrefabOnce(const std::string& file, const char* format) {
    if (!mReportedPrefabs.insert(file).second) return;
    LoggerSystem::Log(eLogKind_Error, format, file.c_str());
}

OString SceneSystem::AppendPrefabExtension(const OString& name) {
    OString result(name);
    if (result.find(kPrefabExtension) == OString::nPos) result += kPrefabExtension;
    return result;
}

GameObject* SceneSystem::Instantiate(const OString& prefab, const Math::Vector4& position) {
    GameObject* root = InstantiatePrefab(AppendPrefabExtension(prefab), position);
    if (root) root->GetTransform().SetGlobalPosition(position);
    return root;
}

GameObject* SceneSystem::InstantiatePrefab(const OString& fileName, const Math::Vector4& position) {
    if (!mpCurrentScene) return nullptr;
    const FileSystem* files = EngineCore::GetInstance()->GetSystem<FileSystem>();
    const std::string strName(Text(fileName));
    const std::string strPath = files ? files->GetFullPath(strName, eFileDir_Resource) : std::string();
    if (strPath.empty()) {
        // The caller goes on without the prefab (a skill or a hit mark that shows
        // nothing): said once per file, as skills are cast again and again.
        ReportPrefabOnce(strName, "SceneSystem: no prefab file \"%s\" below the resource folder; nothing is made\n");
        return nullptr;
    }
    TextSerialiser serial(strPath.c_str(), TextSerialiser::eMode_Read);
    if (!serial.IsOpen()) return nullptr;
    // An empty file still gives its empty root, as a cut one gives what it holds.
    if (!serial.IsGood())
        ReportPrefabOnce(strPath, "SceneSystem: prefab file \"%s\" is empty; its root is an empty object\n");
    const ReadingPrefab reading(strPath);

    Scene& scene = *mpCurrentScene;
    // Objects are about to change their ids: a lookup index would go stale.
    scene.DropIdIndex();
    AutoArray<GameObject*> objects;
    AutoArray<uint64_t> fileIDs;
    const auto readObject = [&](GameObject* object) {
        objects.push_back(object);
        const uint32_t nComponents = ReadPrefabObject(object, serial);
        ReadPrefabComponents(object, nComponents, serial);
        ReadPrefabBehaviours(object, serial);
        // The stored ids only link children to parents inside the file.
        fileIDs.push_back(object->GetID());
        object->SetID(GUIDGenerator::GetUniqueID());
    };

    GameObject* root = scene.CreateGameObject();
    readObject(root);
    serial.ConsumeStartBlock();
    uint32_t nChildren = 0;
    serial >> nChildren;
    serial.ConsumeEndBlock();
    for (uint32_t i = 0; i < nChildren; ++i) {
        if (!serial.IsGood()) {
            LoggerSystem::Log(eLogKind_Warning, "SceneSystem: prefab \"%s\" ends after %u of %u child objects\n",
                              strPath.c_str(), i, nChildren);
            break;
        }
        readObject(scene.CreateGameObject());
    }

    for (GameObject* object : objects) {
        Transform& transform = object->GetTransform();
        const uint64_t nParentID = transform.GetParentID();
        for (uint64_t j = 0; j < fileIDs.size(); ++j) {
            if (fileIDs[j] != nParentID) continue;
            transform.SetParentID(objects[j]->GetID());
            transform.SetParent(&objects[j]->GetTransform());
            break;
        }
    }

    // An object stored with the removal mark (a damaged flag word: none is saved
    // so) goes with what the file attached to it and its children, as a destroyed
    // object does, before anything is woken; the scene frees it at the frame's end.
    AutoArray<GameObject*> marked;
    for (GameObject* object : objects)
        if (object->GetFlags() & eObjFlag_Remove) marked.push_back(object);
    for (GameObject* object : marked) {
        LoggerSystem::Log(eLogKind_Warning,
                          "SceneSystem: prefab \"%s\" stores object \"%s\" with the removal mark; it is dropped "
                          "with its children\n",
                          strPath.c_str(), Text(object->GetName()));
        object->Destroy();
    }
    // Without its root (marked itself, or stored as the child of a marked object)
    // the prefab is nothing the caller can use: all of it goes.
    if (root->GetFlags() & eObjFlag_Remove) {
        LoggerSystem::Log(eLogKind_Warning, "SceneSystem: prefab \"%s\" loses its root that way; nothing is made\n",
                          strPath.c_str());
        for (GameObject* object : objects) object->Destroy();
    }
    // The children went with them, wherever they stand in the file. Their
    // components forget them: a type whose system keeps marked components (ray
    // colliders) would otherwise keep the address of an object the scene frees.
    if (!marked.IsEmpty() || (root->GetFlags() & eObjFlag_Remove)) {
        for (GameObject* object : objects) {
            if (!(object->GetFlags() & eObjFlag_Remove)) continue;
            for (Component* component : object->GetAllComponents()) component->SetOwner(nullptr);
            object->PurgeComponents();
        }
    }
    if (root->GetFlags() & eObjFlag_Remove) return nullptr;

    for (GameObject* object : objects) {
        object->Awake();
        const uint32_t nFlags = object->GetFlags();
        if ((nFlags & eObjFlag_Active) && !(nFlags & eObjFlag_EditorOnly)) object->Init();
        object->RemoveFlags(eObjFlag_EditorOnly);
    }
    for (GameObject* object : objects) {
        if (object->GetFlags() & eObjFlag_Remove) continue;
        for (uint32_t type = 0; type < ComponentRegistry::kTypeCount; ++type) {
            const ComponentRegistry::Entry& entry = ComponentRegistry::GetEntry(type);
            if (entry.mpInitOwnedBy) entry.mpInitOwnedBy(entry.mpDonor, object->GetID());
        }
    }
    root->GetTransform().SetGlobalPosition(position);
    return root;
}

uint32_t SceneSystem::ReadPrefabObject(GameObject* object, TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    uint32_t nComponents = 0;
    serial >> nComponents;
    object->Unserialise(serial);
    serial.ConsumeEndBlock();
    return nComponents;
}

void SceneSystem::ReadPrefabComponents(GameObject* object, uint32_t count, TextSerialiser& serial) {
    for (uint32_t i = 0; i < count; ++i) {
        if (!serial.IsGood()) {
            LoggerSystem::Log(eLogKind_Warning, "SceneSystem: a prefab's object ends after %u of %u components\n", i,
                              count);
            return;
        }
        serial.ConsumeStartBlock();
        uint32_t nType = ComponentRegistry::kTypeCount;
        serial >> nType;
        const ComponentRegistry::Entry& entry = ComponentRegistry::GetEntry(nType);
        if (!entry.mpCreate) {
            LoggerSystem::Log(eLogKind_Warning, "SceneSystem: a prefab component of type %u cannot be made; skipped\n",
                              nType);
            SkipRestOfBlock(serial);
            continue;
        }
        Component* component = entry.mpCreate(entry.mpDonor);
        if (!(component->GetFlags() & eObjFlag_Remove)) component->SetActive(object->IsActive());
        component->Awake();
        component->Unserialise(serial);
        if (component->GetFlags() & eObjFlag_Remove) {
            // Stored with the removal mark (a damaged flag word): no object may list
            // it, since its system frees it. It stays without an owner, as the scene
            // reader leaves such a component, so that no pass ever reaches an object
            // through it (systems that free only owned components keep it until the
            // next scene).
            LoggerSystem::Log(eLogKind_Warning,
                              "SceneSystem: prefab \"%s\" stores a %s component with the removal mark; it is "
                              "dropped\n",
                              ReadingPrefab::Path(), ComponentRegistry::GetTypeName(nType));
            component->SetOwner(nullptr);
            serial.ConsumeEndBlock();
            continue;
        }
        component->Awake();
        component->RemoveFlags(eObjFlag_EditorOnly);
        // The stored owner id is the object's file id, which another object of the
        // scene may carry too: the component belongs to the object being read.
        if (GameObject* attached = component->GetOwner(); attached && attached != object) {
            AutoArray<Component*>& listed = attached->GetAllComponents();
            for (uint64_t k = 0; k < listed.size(); ++k) {
                if (listed[k] == component) {
                    listed.FastRemove(k);
                    break;
                }
            }
            component->SetOwner(nullptr);
        }
        object->AddComponent(component);
        serial.ConsumeEndBlock();
    }
}

void SceneSystem::ReadPrefabBehaviours(GameObject* object, TextSerialiser& serial) {
    const BehaviourLink& link = BehaviourLink::Get();
    serial.ConsumeStartBlock();
    uint32_t nBehaviours = 0;
    serial >> nBehaviours;
    serial.ConsumeEndBlock();
    for (uint32_t i = 0; i < nBehaviours; ++i) {
        if (!serial.IsGood()) {
            LoggerSystem::Log(eLogKind_Warning, "SceneSystem: a prefab's object ends after %u of %u behaviours\n", i,
                              nBehaviours);
            break;
        }
        std::string strClass;
        serial.ConsumeStartBlock();
        serial >> strClass;
        serial.ConsumeEndBlock();
        uint32_t nMembers = 0;
        serial.ConsumeStartBlock();
        serial >> nMembers;
        serial.ConsumeEndBlock();

        Behaviour* behaviour = link.mpRequest ? link.mpRequest(object->GetID(), strClass) : nullptr;
        const bool bReflected = behaviour && link.mpHasMetaData && link.mpHasMetaData(behaviour);
        for (uint32_t m = 0; m < nMembers && serial.IsGood(); ++m) {
            if (!bReflected) {
                // An unknown class, or one without reflection data: name and value
                // blocks are passed over, so the next record lines up.
                SkipPrefabBlock(serial);
                SkipPrefabBlock(serial);
                continue;
            }
            std::string strMember;
            serial.ConsumeStartBlock();
            serial >> strMember;
            serial.ConsumeEndBlock();
            serial.ConsumeStartBlock();
            if (link.mpReadMember) link.mpReadMember(behaviour, strMember.c_str(), serial);
            serial.ConsumeEndBlock();
        }
        if (!behaviour) {
            LoggerSystem::Log(eLogKind_Warning, "SceneSystem: no behaviour class \"%s\" for a prefab; skipped\n",
                              strClass.c_str());
            continue;
        }
        if (Component* part = link.mpAsComponent ? link.mpAsComponent(behaviour) : nullptr) {
            part->RemoveFlags(eObjFlag_EditorOnly);
            part->SetOwner(object);
        }
        object->AddComponent(behaviour, BehaviourTag{});
    }
    object->Identify();
}

} // namespace Quorvane
