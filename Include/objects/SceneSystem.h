// Engine system 5: owns the one Scene, performs scene changes and restarts at the
// end of the frame in which they were asked for, frees the objects marked for
// removal, finds objects by name, id and tag, places prefabs in the scene and
// saves it. EngineCore owns it. Until the sound system can own them (it sits
// below the object model), it also holds the pools of the two audio components.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "foundation/AutoArray.h"
#include "foundation/OString.h"
#include "foundation/Vector4.h"
#include "objects/Scene.h"
#include "runtime/Systems.h"

namespace Quorvane {

class AudioComponentPools;
class GameObject;
class Scene;
class TextSerialiser;

class SceneSystem : public Systems {
public:
    SceneSystem();
    ~SceneSystem() override;

    // Creates the empty scene "Untitled": the current scene.
    void PreInit() override;
    bool Init() override { return true; }
    // The next scene becomes the current scene.
    void PostInit() override;
    void Update(float) override {}
    // Frees the marked objects, then performs a pending change or restart.
    void PostUpdate() override;
    void Shutdown() override;

    // Requests a change to the named scene: ".qscene" is appended when the name
    // holds none, and the file is looked for below the resource folder. The
    // change happens at the end of the frame. A name or path that leads to no
    // readable file is logged and ignored: the running scene goes on (unless a
    // load-failure handler is set, below).
    void LoadScene(const char* name);
    void LoadScene(const std::string& path);

    // What a game does when a scene it asked for cannot be run: file is the scene's
    // file name, why says what was wrong. The handler is called instead of the
    // system's own log line (it says the one line and chooses the way on), for a
    // file that is missing or unreadable, that is no scene, or that was cut short
    // (what it holds has been read by then). Null: log and go on.
    using LoadFailedHandler = void (*)(const char* file, const char* why);
    void SetLoadFailedHandler(LoadFailedHandler handler) { mpLoadFailed = handler; }
    LoadFailedHandler GetLoadFailedHandler() const { return mpLoadFailed; }
    // Requests that the current scene file be read again at the end of the frame.
    void RestartScene();
    // Names the scene and writes it to path. False when the file could not be stored.
    bool SaveScene(const std::string& path, const std::string& name);

    // Objects of the current scene, first in pool order; null when none.
    GameObject* FindGameObject(const OString& name) const;
    GameObject* FindGameObject_cstr(const char* name) const;
    GameObject* FindGameObject(uint64_t id) const;
    // Every object whose tag mask shares a bit with the tag of that name. The list
    // is the scene's own and is overwritten by the next search.
    AutoArray<GameObject*>& FindGameObjectByTag(const OString& tag);

    // The scene about to run: null between a change request and the change.
    Scene* GetActiveScene() const { return mpNextScene; }
    Scene* GetNextScene() const { return mpNextScene; }
    // The one scene (null only before PreInit and after Shutdown).
    Scene& GetCurrentScene() const { return *mpCurrentScene; }
    Scene* GetCurrentScenePtr() const { return mpCurrentScene; }
    OString GetCurrentSceneName() const;
    // Where readers look owners up: the active scene, or the current one while a
    // change is pending (readers may run then, from a prefab or a test).
    Scene* GetLookupScene() const { return mpNextScene ? mpNextScene : mpCurrentScene; }

    // Full path of the scene file last requested or saved, and of the file the
    // next change reads ("" when none).
    const OString& GetCurrentPath() const { return mStrCurrentPath; }
    const OString& GetNextPath() const { return mStrNextPath; }
    bool IsRestartPending() const { return mbRestart; }

    // ---- prefabs (".qobj" files below the resource folder) ----
    // Reads the prefab into the current scene (".qobj" is appended when the name
    // holds none) and places its root at the world position. Every object gets a
    // new id, the parent links among them are rebuilt, and they are woken and
    // initialised. Null when no such file exists (logged once per file) or when its
    // root is stored with the removal mark; nothing lasting is created then.
    GameObject* Instantiate(const OString& prefab, const Math::Vector4& position);
    // A copy of the name with ".qobj" appended, unless it holds ".qobj" already.
    static OString AppendPrefabExtension(const OString& name);
    // The reader behind Instantiate, for a full file name; returns the root.
    GameObject* InstantiatePrefab(const OString& fileName, const Math::Vector4& position);
    // One object record into the object; returns its component count.
    uint32_t ReadPrefabObject(GameObject* object, TextSerialiser& serial);
    // That many component records, each created in its system's pool and attached
    // to the object. A record of an unknown type index (outside 0..14, or a type
    // whose system does not exist) is skipped whole; one stored with the removal
    // mark is left to its system, which frees it, and attached to nothing.
    void ReadPrefabComponents(GameObject* object, uint32_t count, TextSerialiser& serial);
    // One behaviour list: each behaviour of a registered class is created, given
    // its stored member values and attached; any other is skipped.
    void ReadPrefabBehaviours(GameObject* object, TextSerialiser& serial);

    // Init of every pooled component without the editor-only bit, type by type in
    // the fixed type order.
    void InitAllComponents();
    // Reads the fifteen component sections in type order.
    void UnserialiseComponentDonors(TextSerialiser& serial);

    AudioComponentPools& GetAudioComponents() { return *mpAudio; }

private:
    void SceneChanged();
    // Logs a file whose opening is no scene's; the running scene and its path stay.
    void RefuseSceneFile(const char* path);
    // One line, by the handler when there is one, else by the system.
    void ReportLoadFailure(const std::string& path, const char* why, const char* ownLine);
    // A file that ended before its closing line; the scene holds what it read.
    void ReportCutFile(const std::string& path);
    // The objects, the component sections and the behaviours after the header.
    // False when the file ended before its closing line (what it held is read).
    bool ReadSceneFile(TextSerialiser& serial, const Scene::Header& header);
    // Objects read with the removal mark lose what the file attached to them.
    void DropMarkedObjects();
    void WakeAndInit();

    Scene* mpNextScene = nullptr;
    Scene* mpCurrentScene = nullptr;
    bool mbRestart = false;
    OString mStrCurrentPath;
    OString mStrNextPath;
    // The file the running scene was read from or saved to ("" for none).
    OString mStrLoadedPath;
    AudioComponentPools* mpAudio = nullptr;
    LoadFailedHandler mpLoadFailed = nullptr;

    // Logs the line (one "%s" for the file) the first time that file is reported.
    void ReportPrefabOnce(const std::string& file, const char* format);
    // Prefab files already reported missing or empty.
    std::set<std::string> mReportedPrefabs;
};

} // namespace Quorvane
