// The one test engine of the game: the real systems on the fake platform (no window,
// so graphics runs headless) in fixed-frame mode, set up by GameTestWorldOptions:
// the frame length, the working folder (a fresh temporary one with its "Resource/",
// or an existing one such as the repository), files put there, the settings, the
// systems, the log kinds kept, the test behaviours, the user's application data.
// Beside it: scripted keyboard and gamepad input; helpers that build a small scene
// in code (objects, pooled components, behaviours, a stand-in hero) and wake it as a
// scene load does; frames driven through the engine's own loop; the engine's log
// lines and the recorders' message log, both the world's own. The hero's engine
// (HeroEngine), the committed scenes' engine (SceneLoadWorld) and the scene kit's
// are built on it. One world at a time.
//
// By default the frame lasts 1/64 s (exact in binary, so timelines land on exact
// values); the fixed step stays 20 ms, so a frame runs zero or one step.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "behaviours/BehaviourSystem.h"
#include "objects/ComponentDonor.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "objects/SceneSystem.h"
#include "platform/fake/PlatformFake.h"
#include "platform/fake/PlatformFakeGamepad.h"
#include "runtime/EngineCore.h"
#include "game/support/GameMessageRecorder.h"
#include "game/support/GameTestBehaviours.h"
#include "game/support/GameTestWorldOptions.h"
#include "support/TempDir.h"

namespace Quorvane {
class SpriteRenderer;
class TextRenderer;
} // namespace Quorvane

namespace QuorvaneTest {

class GameTestWorld {
public:
    static constexpr float kFrameSeconds = 1.0f / 64.0f;

    // Starts the engine: PreInit, the settings (or every system's defaults) with the
    // fixed frame, Init, the test behaviours after the game's table, PostInit.
    explicit GameTestWorld(const GameTestWorldOptions& options = GameTestWorldOptions());
    ~GameTestWorld();
    GameTestWorld(const GameTestWorld&) = delete;
    GameTestWorld& operator=(const GameTestWorld&) = delete;

    // ---- engine ----
    Quorvane::EngineCore& Engine() { return *mpEngine; }
    template <typename T>
    T& System() {
        return *mpEngine->GetSystem<T>();
    }
    Quorvane::SceneSystem& Scenes() { return System<Quorvane::SceneSystem>(); }
    Quorvane::Scene& CurrentScene() { return Scenes().GetCurrentScene(); }
    Quorvane::BehaviourSystem& Behaviours() { return System<Quorvane::BehaviourSystem>(); }
    Quorvane::PlatformFake& Platform() { return mPlatform; }
    Quorvane::PlatformFakeGamepad& Pad() { return mPad; }

    // ---- folders and files ----
    // The world's temporary folder (the working folder unless another was given;
    // the settings and the per-user "User/" folder live here).
    const TempDir& Dir() const { return mDir; }
    const std::string& WorkingFolder() const { return mStrWorkingFolder; }
    float FrameSeconds() const { return mfFrameSeconds; }
    // Writes a file below "Resource/" and returns its full path.
    std::string WriteResource(const std::string& relative, const std::string& contents) const;
    // Scene files (names with ".qscene") below "Resource/" holding an empty scene as
    // the engine writes one, so that LoadScene can change to them.
    void WriteEmptyScenes(const std::vector<std::string>& names) const;
    // The file name (no folder) of the scene a change was last asked for; "" when none.
    std::string RequestedScene();
    // A float of the application-data sheet as stored in its file (0 when missing),
    // and whether the file holds an element of that name.
    float AppDataFloat(const char* name);
    bool AppDataHas(const char* name);

    // ---- objects ----
    // An active object of the current scene, optionally under a parent, at a local
    // position (world units).
    Quorvane::GameObject& MakeObject(const char* name, Quorvane::GameObject* parent = nullptr, float x = 0.0f,
                                     float y = 0.0f);
    // A pooled component, active, attached (and woken) on the object.
    template <typename T>
    T& Attach(Quorvane::GameObject& object) {
        T* component = Quorvane::ComponentDonor<T>::GetDonor()->CreateComponent();
        component->SetFlags(Quorvane::eObjFlag_Active);
        object.AddComponent(component);
        return *component;
    }
    // A sprite renderer with the given tint alpha.
    Quorvane::SpriteRenderer& AttachSprite(Quorvane::GameObject& object, float alpha = 1.0f);
    Quorvane::TextRenderer& AttachText(Quorvane::GameObject& object);
    // A behaviour of a registered class, made by the behaviour system (class name
    // X::kBehaviourName for game classes, X::kName for test classes) and attached.
    template <typename X>
    X& AttachBehaviour(Quorvane::GameObject& object) {
        return *static_cast<X*>(AttachBehaviourNamed(object, NameOf<X>()));
    }
    GameMessageRecorder& AttachRecorder(Quorvane::GameObject& object) { return AttachBehaviour<GameMessageRecorder>(object); }
    // A square polygon collider of the object's scale on layer 0x1, a trigger or
    // not; Init has run.
    void AttachBox(Quorvane::GameObject& object, bool trigger);
    // The hero's stand-in: "CharacterController" tagged "Player", a box collider of
    // 50 x 50 units and a recorder of the messages it receives (no body: tests move it
    // by its transform).
    Quorvane::GameObject& MakeHero(float x, float y);
    GameMessageRecorder& HeroLog();
    // The lines of the first recorder on the object; empty when it has none.
    static std::vector<std::string> MessageLogFor(const Quorvane::GameObject& object);
    // Moves an object (world units); the collision system sees it in the next step.
    static void Place(Quorvane::GameObject& object, float x, float y);
    // What a scene load does after reading the objects: every object's Awake, the
    // Init of the active objects' transforms and behaviours, every component's Init.
    void StartScene();

    // ---- input (takes effect in the next frame) ----
    void PressKey(uint16_t virtualKey);
    void ReleaseKey(uint16_t virtualKey);
    // Down in the next frame only: released after it.
    void TapKey(uint16_t virtualKey);
    // XInput button masks held on the pad from the next frame on.
    void SetPadButtons(uint16_t buttons);
    // The left stick at these deflections (-1..1, after the dead zone; +y up).
    void SetLeftStick(float x, float y);

    // ---- frames ----
    // Whole frames of the engine loop: system messages, fixed steps, Update, PostUpdate.
    void Frame(int count = 1);
    // Frames until pred holds after one (at most limit); gives the number run, or -1.
    template <typename Pred>
    int FramesUntil(Pred pred, int limit = 1000) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (pred()) return i;
        }
        return -1;
    }
    // Frames run since the world started.
    int FrameCount() const { return mnFrames; }
    float GetTimeScale();

    // ---- log ----
    // The logger's lines of the enabled kinds since the world started (none when
    // the options drop them).
    const std::vector<std::string>& Logs() const { return maLogLines; }
    std::vector<std::string>& Logs() { return maLogLines; }
    int CountLogs(const std::string& text) const;
    // What this world's recorders heard (also MessageLog's static accessors while
    // the world runs).
    MessageLog& Messages() { return mMessages; }

private:
    template <typename X>
    static const char* NameOf() {
        if constexpr (requires { X::kBehaviourName; })
            return X::kBehaviourName;
        else
            return X::kName;
    }
    Quorvane::Behaviour* AttachBehaviourNamed(Quorvane::GameObject& object, const char* name);
    // user: the world.
    static void MakeSystems(AutoArray<Quorvane::Systems*>& systems, void* user);
    static void CollectLog(const std::string& text);
    void LoadSettings(const GameTestWorldOptions& options);

    TempDir mDir;
    std::string mStrWorkingFolder;
    float mfFrameSeconds;
    uint64_t mnLeftOutSystems;
    std::vector<std::string> maLogLines;
    MessageLog mMessages;
    // The live world and message log before this one, given back when it ends.
    GameTestWorld* mpPreviousWorld = nullptr;
    MessageLog* mpPreviousMessages = nullptr;
    Quorvane::PlatformFake mPlatform;
    Quorvane::PlatformFakeGamepad mPad;
    std::unique_ptr<Quorvane::EngineCore> mpEngine;
    std::string mStrEmptyScene;
    std::vector<uint16_t> maReleaseAfterFrame;
    uint64_t mnNextID = 1000;
    int mnFrames = 0;
    Quorvane::GameObject* mpHero = nullptr;
};

} // namespace QuorvaneTest
