/*
 * Owns the single running scene and swaps its contents at the end of a frame. A load or restart
 * request only stores a path or a flag and nulls mpNextScene; PostUpdate sees the mismatch and
 * SceneChanged does the work: check the file's header, empty the same Scene object, read objects,
 * component sections and behaviours into it, then wake and initialise everything. SaveScene writes
 * the sections in the order the reader expects. mStrNextPath holds a pending request,
 * mStrCurrentPath what a restart would read, and mStrLoadedPath the file last read or saved, which
 * a refused file falls back to.
 */
#include "objects/SceneSystem.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "foundation/DefaultAllocator.h"
#include "objects/AudioComponentPools.h"
#include "objects/BehaviourLink.h"
#include "objects/ComponentRegistry.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "runtime/EngineCore.h"
#include "runtime/FileSystem.h"
#include "runtime/GUIDGenerator.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TagSystem.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {

// Appended by LoadScene to names that lack it.
constexpr const char* kSceneExtension = ".qscene";

// An empty string yields a literal "" instead of its own c_str(), so paths and %s arguments get a
// valid pointer either way.
const char* Text(const OString& s) { return s.length() ? s.c_str() : ""; }

// The error_code overload keeps a bad path from throwing, and the regular-file test turns
// directories away. The trial open then catches files that exist but may not be read.
bool IsReadableFile(const std::string& path) {
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

// Passes over everything up to and including the marker text; false at the end.
bool SkipPast(TextSerialiser& serial, const char* marker) {
    const size_t length = std::strlen(marker);
    size_t matched = 0;
    while (serial.IsGood()) {
        const char c = static_cast<char>(serial.Peek());
        serial.Ignore();
        // On a mismatch the search restarts at 1 if the character could open the marker, else at
        // 0. With "[E[END_Component End]" two characters match, the second '[' fails against 'N',
        // and matched becomes 1, so the real marker is still found. This simple restart is enough
        // only while the marker's first character does not recur inside it.
        if (c == marker[matched]) {
            if (++matched == length) return true;
        } else {
            matched = c == marker[0] ? 1 : 0;
        }
    }
    return false;
}

// The section of a type whose owning system does not exist: its records are passed
// over (they may hold nested blocks) so that the later sections still line up.
void SkipComponentSection(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    uint32_t nCount = 0;
    serial >> nCount;
    serial.ConsumeEndBlock();
    // The count comes from the file, so the loop also stops when the stream runs out; a damaged
    // count cannot keep it running.
    for (uint32_t i = 0; i < nCount && serial.IsGood(); ++i) SkipPast(serial, "[END_Component End]");
    serial.SetEndOfValues(true);
}

// A section with a count of zero holds the place of a type that has no writer. The reader goes
// through every type in turn, so leaving the section out would shift all later ones.
void WriteEmptyComponentSection(TextSerialiser& serial) {
    serial.InsertStartBlock("ComponentDonor");
    serial << int32_t{0};
    serial.InsertEndBlock("ComponentDonor End");
}

} // namespace

SceneSystem::SceneSystem() : mpAudio(DefaultAllocator<void>::New<AudioComponentPools>()) {}

// The scene is shut down first, while the audio pools still exist. Shutdown nulls its pointers, so
// an earlier explicit call does no harm here.
SceneSystem::~SceneSystem() {
    Shutdown();
    DefaultAllocator<void>::Delete(mpAudio);
    mpAudio = nullptr;
}

void SceneSystem::PreInit() {
    if (!mpCurrentScene) mpCurrentScene = new Scene();
}

// Equal pointers mean that no change is pending.
void SceneSystem::PostInit() { mpNextScene = mpCurrentScene; }

void SceneSystem::Shutdown() {
    if (mpCurrentScene) {
        mpCurrentScene->Shutdown();
        delete mpCurrentScene;
    }
    mpCurrentScene = nullptr;
    mpNextScene = nullptr;
}

// The scene frees its marked objects before a change is considered, and the audio pools run last,
// so they also see what a change in this frame left behind.
void SceneSystem::PostUpdate() {
    if (!mpCurrentScene) return;
    mpCurrentScene->PostUpdate();
    if (mpNextScene != mpCurrentScene || mbRestart) SceneChanged();
    mpAudio->PostUpdate();
}

// ---- requests -------------------------------------------------------------------

void SceneSystem::LoadScene(const char* name) {
    std::string strName = name ? name : "";
    // "level1" becomes "level1.qscene", while a name that already contains the extension is kept
    // as it is.
    if (strName.find(kSceneExtension) == std::string::npos) strName += kSceneExtension;
    const FileSystem* files = EngineCore::GetInstance()->GetSystem<FileSystem>();
    const std::string strPath = files ? files->GetFullPath(strName, eFileDir_Resource) : std::string();
    if (strPath.empty()) {
        const std::string line = "no scene file \"" + strName + "\" below the resource folder; the running scene goes on";
        ReportLoadFailure(strName, "is not below the resource folder", line.c_str());
        return;
    }
    LoadScene(strPath);
}

void SceneSystem::LoadScene(const std::string& path) {
    // Checked at the request so that the failure is reported at once and nothing pending is
    // altered. SceneChanged opens the file again later, since it may have gone by then.
    if (!IsReadableFile(path)) {
        const std::string line = "cannot read scene file \"" + path + "\"; the running scene goes on";
        ReportLoadFailure(path, "cannot be read", line.c_str());
        return;
    }
    mStrNextPath = OString(path.c_str());
    // A restart asked for in the same frame reads mStrCurrentPath, so it picks up the newly
    // requested file.
    mStrCurrentPath = mStrNextPath;
    // Null differs from the running scene, which is what makes PostUpdate call SceneChanged.
    mpNextScene = nullptr;
}

void SceneSystem::RestartScene() {
    mbRestart = true;
    mpNextScene = nullptr;
}

// ---- the change -------------------------------------------------------------------

void SceneSystem::SceneChanged() {
    // The request is settled before any work, and mbRestart likewise below. The restart branch
    // calls the engine's PostUpdate, which reaches this system again; with either still set, it
    // would start a second change from inside the first.
    mpNextScene = mpCurrentScene;
    if (mbRestart) {
        mbRestart = false;
        // The scene did not come from a file and was not saved to one, so there is nothing to
        // reread.
        if (mStrCurrentPath.length() == 0) return;
        TextSerialiser serial(Text(mStrCurrentPath), TextSerialiser::eMode_Read);
        if (!serial.IsOpen()) {
            LoggerSystem::Log(eLogKind_Error, "SceneSystem: cannot reread \"%s\"; the running scene goes on\n",
                              Text(mStrCurrentPath));
            return;
        }
        Scene::Header header;
        if (!Scene::ReadHeader(serial, header)) {
            RefuseSceneFile(Text(mStrCurrentPath));
            return;
        }
        // Objects already marked are unlinked and freed the regular way before Shutdown destroys
        // the rest.
        mpCurrentScene->PostUpdate();
        mpCurrentScene->Shutdown();
        // Every system frees what the shutdown marked (this one finds nothing left).
        EngineCore::GetInstance()->PostUpdate();
        const bool whole = ReadSceneFile(serial, header);
        mStrLoadedPath = mStrCurrentPath;
        WakeAndInit();
        if (!whole) ReportCutFile(Text(mStrLoadedPath));
        return;
    }

    // The file is opened and its opening checked before anything is destroyed,
    // so a file that went away since the request, or one that is no scene, leaves
    // the running scene in place.
    TextSerialiser serial(Text(mStrNextPath), TextSerialiser::eMode_Read);
    if (!serial.IsOpen()) {
        // Copied first, because the member is cleared before the report needs the path.
        const std::string path(Text(mStrNextPath));
        mStrNextPath = OString();
        mStrCurrentPath = mStrLoadedPath;
        ReportLoadFailure(path, "cannot be read", ("cannot read \"" + path + "\"; the running scene goes on").c_str());
        return;
    }
    Scene::Header header;
    if (!Scene::ReadHeader(serial, header)) {
        RefuseSceneFile(Text(mStrNextPath));
        mStrNextPath = OString();
        return;
    }
    // The Scene object itself is kept and refilled, so pointers to it survive the change while
    // pointers to its objects do not.
    mpCurrentScene->Shutdown();
    const EngineCore* engine = EngineCore::GetInstance();
    // The systems whose marked components must go before the next file is read.
    if (Systems* collision = engine->GetSystemAt(SystemIndex<CollisionSystem>::value)) collision->PostUpdate();
    if (Systems* physics = engine->GetSystemAt(SystemIndex<PhysicsSystem>::value)) physics->PostUpdate();
    const bool whole = ReadSceneFile(serial, header);
    mStrLoadedPath = mStrNextPath;
    mStrNextPath = OString();
    // The paths are settled before this, so a load requested from an Awake or Init is not
    // overwritten and runs at a later PostUpdate.
    WakeAndInit();
    if (!whole) ReportCutFile(Text(mStrLoadedPath));
}

void SceneSystem::RefuseSceneFile(const char* path) {
    // A restart goes on reading the file the running scene came from.
    mStrCurrentPath = mStrLoadedPath;
    const std::string strPath(path ? path : "");
    ReportLoadFailure(strPath, "is not a scene file (its opening block is missing or damaged)",
                      ("\"" + strPath +
                       "\" is not a scene file (its opening block is missing or damaged); the running scene goes on")
                          .c_str());
}

void SceneSystem::ReportCutFile(const std::string& path) {
    constexpr const char* kWhy = "is cut short (it ends before its closing line)";
    ReportLoadFailure(path, kWhy, ("\"" + path + "\" " + kWhy + "; what it holds was read").c_str());
}

// With a handler set, it gets the bare file name and the reason, for example "a.qscene" for
// "levels/a.qscene", and nothing is logged here. Without one, the caller's full sentence goes to
// the log.
void SceneSystem::ReportLoadFailure(const std::string& path, const char* why, const char* ownLine) {
    if (!mpLoadFailed) {
        LoggerSystem::Log(eLogKind_Error, "SceneSystem: %s\n", ownLine);
        return;
    }
    const std::string file = std::filesystem::path(path).filename().string();
    mpLoadFailed(file.c_str(), why);
}

bool SceneSystem::ReadSceneFile(TextSerialiser& serial, const Scene::Header& header) {
    mpCurrentScene->Unserialise(serial, header);
    // Built once all objects are in place, so that finds by id during the following sections need
    // not walk the whole list. WakeAndInit drops it again.
    mpCurrentScene->BuildIdIndex();
    UnserialiseComponentDonors(serial);
    const BehaviourLink& link = BehaviourLink::Get();
    if (link.mpUnserialise)
        link.mpUnserialise(serial);
    else
        BehaviourLink::UnserialiseEmpty(serial);
    // A whole file still has its closing line ahead; one cut short has run out.
    const bool whole = serial.IsGood();
    serial.ConsumeEndBlock();
    DropMarkedObjects();
    return whole;
}

void SceneSystem::DropMarkedObjects() {
    // An object read with the removal mark (saved in the frame it was destroyed,
    // or a damaged flag word) is freed at the end of the next frame. What the
    // file attached to it goes now, as for a destroyed object, and leaves its
    // lists: the systems free marked components before the scene frees objects.
    for (GameObject& object : mpCurrentScene->GetAllObjects()) {
        if (!(object.GetFlags() & eObjFlag_Remove)) continue;
        object.Destroy();
        object.PurgeComponents();
    }
}

void SceneSystem::WakeAndInit() {
    // Every object is awake before the first Init runs, so an Init may rely on objects that stand
    // later in the list. Component types are initialised after the objects.
    for (GameObject& object : mpCurrentScene->GetAllObjects()) object.Awake();
    mpCurrentScene->Init();
    InitAllComponents();
    mpCurrentScene->DropIdIndex();
}

void SceneSystem::UnserialiseComponentDonors(TextSerialiser& serial) {
    // The sections carry no lookup by type here: position alone decides, so this order must match
    // the loop in SaveScene.
    for (uint32_t type = 0; type < ComponentRegistry::kTypeCount; ++type) {
        const ComponentRegistry::Entry& entry = ComponentRegistry::GetEntry(type);
        if (entry.mpUnserialise) {
            entry.mpUnserialise(entry.mpDonor, serial);
        } else {
            LoggerSystem::Log(eLogKind_Error, "SceneSystem: no system owns %s components; they are skipped\n",
                              ComponentRegistry::GetTypeName(type));
            SkipComponentSection(serial);
        }
    }
}

void SceneSystem::InitAllComponents() {
    for (uint32_t type = 0; type < ComponentRegistry::kTypeCount; ++type) {
        const ComponentRegistry::Entry& entry = ComponentRegistry::GetEntry(type);
        if (entry.mpInitAll) entry.mpInitAll(entry.mpDonor);
    }
}

// ---- saving -----------------------------------------------------------------------

bool SceneSystem::SaveScene(const std::string& path, const std::string& name) {
    if (!mpCurrentScene) return false;
    Scene& scene = *mpCurrentScene;
    scene.SetName(OString(name.c_str()));
    TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Write);
    serial.InsertStartBlock("Scene");
    // Marked objects are counted and written too, so the count matches the records that follow.
    // ReadHeader expects id, name and count in this order.
    serial << scene.GetID() << scene.GetName() << static_cast<uint64_t>(scene.GetAllObjects().size());
    for (const GameObject& object : scene.GetAllObjects()) object.Serialise(serial);
    for (uint32_t type = 0; type < ComponentRegistry::kTypeCount; ++type) {
        const ComponentRegistry::Entry& entry = ComponentRegistry::GetEntry(type);
        if (entry.mpSerialise)
            entry.mpSerialise(entry.mpDonor, serial);
        else
            WriteEmptyComponentSection(serial);
    }
    const BehaviourLink& link = BehaviourLink::Get();
    if (link.mpSerialise)
        link.mpSerialise(serial);
    else
        BehaviourLink::SerialiseEmpty(serial);
    serial.InsertEndBlock("Scene");
    // If closing fails, both paths stay as they were, though the scene already bears the new name.
    if (!serial.Close()) return false;
    // Only a file that was stored can be read again by a restart.
    mStrCurrentPath = OString(path.c_str());
    mStrLoadedPath = mStrCurrentPath;
    return true;
}

// ---- finds ------------------------------------------------------------------------

GameObject* SceneSystem::FindGameObject(const OString& name) const {
    return mpCurrentScene ? mpCurrentScene->FindGameObject(name) : nullptr;
}

GameObject* SceneSystem::FindGameObject_cstr(const char* name) const { return FindGameObject(OString(name)); }

GameObject* SceneSystem::FindGameObject(uint64_t id) const {
    return mpCurrentScene ? mpCurrentScene->FindGameObject(id) : nullptr;
}

// The returned list belongs to the scene: the next search refills it, and it is cleared when
// objects are freed, so callers should not hold on to it.
AutoArray<GameObject*>& SceneSystem::FindGameObjectByTag(const OString& tag) {
    AutoArray<GameObject*>& results = mpCurrentScene->GetTagResults();
    results.clear();
    const TagSystem* tags = EngineCore::GetInstance()->GetSubSystem<TagSystem>();
    const uint32_t nTag = tags ? static_cast<uint32_t>(tags->GetTag(tag)) : 0u;
    if (nTag == 0) return results;
    // Tags are bits: a search value of 4 matches an object with tags 6 but not one with 3. Zero
    // could match nothing, hence the early return.
    for (GameObject& object : mpCurrentScene->GetAllObjects())
        if (object.GetTags() & nTag) results.push_back(&object);
    return results;
}

OString SceneSystem::GetCurrentSceneName() const { return mpCurrentScene ? mpCurrentScene->GetName() : OString(); }

} // namespace Quorvane
