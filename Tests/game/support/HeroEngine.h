// A test engine for the hero: the systems the player's behaviours work with (time
// in fixed-frame mode, input, collision, physics, scenes, sound on the fake audio
// back end, cameras, graphics without a window, behaviours, data sheets, files,
// particles) on the fake platform, in a temporary working folder that holds the
// game's two skill sheets and a settings file made from the committed one with
// frames of exactly one 20 ms step. Input is scripted through the fake back end's
// key events; frames are driven by calling the engine's phases, so nothing
// depends on the wall clock. Header-only so that benchmarks can use it too.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "behaviours/AISystem.h"
#include "game/GameStartup.h"
#include "behaviours/BehaviourSystem.h"
#include "graphics/CameraSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/particles/ParticleSystem.h"
#include "objects/DatabaseSystem.h"
#include "objects/SceneSystem.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "platform/fake/PlatformFake.h"
#include "platform/fake/PlatformFakeAudio.h"
#include "runtime/EngineCore.h"
#include "runtime/FileSystem.h"
#include "runtime/InputManager.h"
#include "runtime/LoggerSystem.h"
#include "runtime/SoundSystem.h"
#include "runtime/TimeSystem.h"
#include "game/support/HeroTestBehaviours.h"
#include "support/TempDir.h"

namespace QuorvaneTest {

class HeroEngine {
public:
    // Seconds of one frame, and of the fixed step: from the third frame on every
    // frame runs exactly one step before its Update (a step is taken only once
    // more than one step's time has gathered).
    static constexpr float kFrameSeconds = 0.02f;

    // sourceDir: the repository (its Settings.quor and Resource/ skill sheets).
    // appData: the text of the user's "AppdataSheet.qdata", written before start
    // (empty: none, the engine creates an empty one).
    explicit HeroEngine(const std::string& sourceDir, const std::string& appData = std::string()) {
        namespace fs = std::filesystem;
        for (const char* sheet : {"Force_Skills.qdata", "Form_Skills.qdata"})
            mDir.Write(std::string("Resource/") + sheet, ReadText(sourceDir + "/Resource/" + sheet));
        if (!appData.empty()) mDir.Write("User/AppdataSheet.qdata", appData);
        std::string settings = ReadText(sourceDir + "/Settings.quor");
        ReplaceBlock(settings, "TimeSystem", "1,1,20000000,20000000,0.02,");
        mDir.Write("Settings.quor", settings);

        LogLines().clear();
        mPlatform.SetUserDataFolder((mDir.Path() / "User").string());
        mPlatform.SetSystemTime100ns(17000000000000000ull);
        mStrWorkingFolder = mDir.Path().string();
        mpEngine = std::make_unique<Quorvane::EngineCore>(&MakeSystems, &mStrWorkingFolder);
        mpEngine->SetStartup(Quorvane::GetGameStartup());
        // The engine's own logger, which lives as long as the engine.
        Quorvane::LoggerSystem::GetInstance()->SetOutput(&CollectLog);
        mpEngine->PreInit();
        mpEngine->LoadSettings((mDir.Path() / "Settings.quor").string());
        mpEngine->Init();
        mpEngine->PostInit();
        RegisterHeroTestBehaviours(Behaviours());
    }
    ~HeroEngine() {
        if (mpEngine) mpEngine->Shutdown();
    }
    HeroEngine(const HeroEngine&) = delete;
    HeroEngine& operator=(const HeroEngine&) = delete;

    Quorvane::EngineCore& Engine() { return *mpEngine; }
    Quorvane::SceneSystem& Scenes() { return *mpEngine->GetSystem<Quorvane::SceneSystem>(); }
    Quorvane::BehaviourSystem& Behaviours() { return *mpEngine->GetSystem<Quorvane::BehaviourSystem>(); }
    Quorvane::CollisionSystem& Collision() { return *mpEngine->GetSystem<Quorvane::CollisionSystem>(); }
    Quorvane::PhysicsSystem& Physics() { return *mpEngine->GetSystem<Quorvane::PhysicsSystem>(); }
    Quorvane::InputManager& Input() { return *mpEngine->GetSystem<Quorvane::InputManager>(); }
    Quorvane::TimeSystem& Time() { return *mpEngine->GetSystem<Quorvane::TimeSystem>(); }
    Quorvane::DatabaseSystem& Database() { return *mpEngine->GetSystem<Quorvane::DatabaseSystem>(); }
    Quorvane::PlatformFake& Platform() { return mPlatform; }
    const TempDir& Dir() const { return mDir; }
    // What the engine logged while this engine lived (sounds the level lacks, ...).
    static std::vector<std::string>& LogLines() {
        static std::vector<std::string> sLines;
        return sLines;
    }

    // ---- scripted input: keys go down and up between frames ----
    void KeyDown(uint16_t virtualKey) { mPlatform.InjectKeyDown(virtualKey); }
    void KeyUp(uint16_t virtualKey) { mPlatform.InjectKeyUp(virtualKey); }

    // One frame as the game's loop runs it: the window's pump (here the fake
    // back end's events), the fixed steps, Update and PostUpdate.
    void Frame() {
        while (mPlatform.GetPendingEventCount() > 0) mPlatform.GetEvents().Pump(nullptr);
        mpEngine->FixedUpdate();
        mpEngine->Update();
        mpEngine->PostUpdate();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

private:
    static void CollectLog(const std::string& text) { LogLines().push_back(text); }
    static std::string ReadText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void ReplaceBlock(std::string& text, const std::string& block, const std::string& values) {
        const std::string start = "[START_" + block + "]\n";
        const size_t from = text.find(start);
        const size_t to = text.find("\n[END_" + block + "]", from);
        if (from == std::string::npos || to == std::string::npos) return;
        text.replace(from + start.size(), to - from - start.size(), values);
    }
    // user: the working folder (a std::string).
    static void MakeSystems(AutoArray<Quorvane::Systems*>& systems, void* user) {
        using namespace Quorvane;
        for (uint32_t i = 0; i < EngineCore::kSystemCount; ++i) systems.push_back(nullptr);
        systems[SystemIndex<TimeSystem>::value] = new TimeSystem();
        systems[SystemIndex<InputManager>::value] = new InputManager();
        systems[SystemIndex<CollisionSystem>::value] = new CollisionSystem();
        systems[SystemIndex<PhysicsSystem>::value] = new PhysicsSystem();
        systems[SystemIndex<SceneSystem>::value] = new SceneSystem();
        systems[SystemIndex<SoundSystem>::value] = new SoundSystem(std::make_unique<PlatformFakeAudio>());
        systems[SystemIndex<CameraSystem>::value] = new CameraSystem();
        systems[SystemIndex<GraphicsSystem>::value] = new GraphicsSystem();
        systems[SystemIndex<AISystem>::value] = new AISystem();
        systems[SystemIndex<BehaviourSystem>::value] = new BehaviourSystem();
        systems[SystemIndex<DatabaseSystem>::value] = new DatabaseSystem();
        systems[SystemIndex<FileSystem>::value] = new FileSystem(*static_cast<const std::string*>(user));
        systems[SystemIndex<ParticleSystem>::value] = new ParticleSystem();
    }

    TempDir mDir;
    std::string mStrWorkingFolder;
    Quorvane::PlatformFake mPlatform;
    std::unique_ptr<Quorvane::EngineCore> mpEngine;
};

} // namespace QuorvaneTest
