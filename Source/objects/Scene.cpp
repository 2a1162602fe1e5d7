#include "objects/Scene.h"

#include "objects/BehaviourLink.h"
#include "runtime/GUIDGenerator.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

Scene::Scene() : mnID(GUIDGenerator::GetUniqueID()), mStrName("Untitled") {}

void Scene::BuildIdIndex() {
    mpIdIndex = std::make_unique<std::unordered_map<uint64_t, GameObject*>>();
    mpIdIndex->reserve(mObjects.size());
    // The first object of an id wins, as in the walk.
    for (GameObject& object : mObjects) mpIdIndex->emplace(object.GetID(), &object);
}

GameObject* Scene::FindGameObject(uint64_t id) const {
    if (mpIdIndex) {
        const auto found = mpIdIndex->find(id);
        if (found != mpIdIndex->end()) return found->second;
    }
    for (GameObject& object : mObjects)
        if (object.GetID() == id) return &object;
    return nullptr;
}

GameObject* Scene::FindGameObject(const OString& name) const {
    for (GameObject& object : mObjects)
        if (object.GetName() == name) return &object;
    return nullptr;
}

void Scene::Init() {
    for (GameObject& object : mObjects) {
        const uint32_t flags = object.GetFlags();
        if ((flags & eObjFlag_Active) && !(flags & eObjFlag_EditorOnly)) object.Init();
    }
}

void Scene::PostUpdate() {
    mpIdIndex.reset();
    bool bFreed = false;
    for (GameObject& object : mObjects) {
        if (!(object.GetFlags() & eObjFlag_Remove)) continue;
        Transform& transform = object.GetTransform();
        // Children first, while this object still stands: each becomes a root where
        // it stands. A marked child is detached the same way, since a surviving
        // child of its own would otherwise lose this object's placement when it is
        // detached from it later in the pass.
        while (!transform.GetAllChild().IsEmpty()) {
            Transform* child = transform.GetAllChild().back();
            if (child->GetParent() == &transform)
                child->RemoveParent();
            else
                transform.ForgetChild(child); // a stale entry: only the list changes
        }
        if (Transform* parent = transform.GetParent()) {
            GameObject* parentOwner = parent->GetOwner();
            if (parentOwner && (parentOwner->GetFlags() & eObjFlag_Remove)) {
                // The parent goes in this pass too: no placement work, just the links.
                parent->ForgetChild(&transform);
                transform.ForgetParent();
            } else {
                transform.RemoveParent();
            }
        }
        mObjects.Remove(&object);
        bFreed = true;
    }
    // The last search's results may name freed objects.
    if (bFreed) mTagResults.clear();
}

void Scene::Shutdown() {
    mpIdIndex.reset();
    for (GameObject& object : mObjects) object.Destroy();
    mObjects.clear();
    mTagResults.clear();
}

bool Scene::ReadHeader(TextSerialiser& serial, Header& header) {
    // Only blank lines may come before the start line: a "[S" met further on, in
    // random bytes, is no scene's opening.
    while (serial.Peek() == '\n' || serial.Peek() == ' ' || serial.Peek() == '\t') serial.Ignore();
    if (serial.Peek() != '[') return false;
    serial.ConsumeStartBlock();
    if (serial.IsEndOfValues()) return false;
    const size_t nBadBefore = serial.GetBadValueCount();
    serial >> header.mnID;
    if (serial.IsEndOfValues() || serial.Peek() != '"') return false;
    serial >> header.mStrName;
    if (serial.IsEndOfValues()) return false;
    serial >> header.mnCount;
    // A file cut right after the count has no objects and no component sections.
    return serial.GetBadValueCount() == nBadBefore && serial.IsGood();
}

void Scene::Unserialise(TextSerialiser& serial, const Header& header) {
    const uint64_t nCount = header.mnCount;
    mnID = header.mnID;
    mStrName = header.mStrName;
    if (mnID == 0) mnID = GUIDGenerator::GetUniqueID();
    if (mStrName.length() == 0) mStrName = "Untitled";
    for (uint64_t i = 0; i < nCount; ++i) {
        // Every object is followed by more of the file: a reader at the end has met
        // a cut or damaged file and must not trust the count any further.
        if (!serial.IsGood()) {
            LoggerSystem::Log(eLogKind_Warning, "Scene: the file ends after %llu of %llu objects\n",
                              static_cast<unsigned long long>(i), static_cast<unsigned long long>(nCount));
            break;
        }
        GameObject* object = CreateGameObject();
        object->Unserialise(serial);
        if (object->GetName().length() == 0) {
            LoggerSystem::Log(eLogKind_Warning, "Scene: object %llu has no name; named \"Unnamed\"\n",
                              static_cast<unsigned long long>(object->GetID()));
            object->SetName("Unnamed");
        }
    }
}

} // namespace Quorvane
