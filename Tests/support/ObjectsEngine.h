// A test engine with the systems that the object model works with: the scene, the
// file and database systems and every system that owns a component pool, on the
// fake platform, with its working folder in a given (temporary) folder. Header-only
// so that benchmarks can use it too. Start it, then drive frames by calling the
// engine's phases; nothing depends on the wall clock.
#pragma once

#include <memory>
#include <string>

#include "behaviours/AISystem.h"
#include "behaviours/BehaviourSystem.h"
#include "graphics/CameraSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/VideoSystem.h"
#include "objects/DatabaseSystem.h"
#include "objects/SceneSystem.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "platform/fake/PlatformFake.h"
#include "runtime/EngineCore.h"
#include "runtime/FileSystem.h"
#include "support/EngineTestStartup.h"

namespace QuorvaneTest {

class ObjectsEngine {
public:
    // workingFolder: where "Resource/" lies; startup: what the engine is handed (the
    // game's tests pass the game's). Runs PreInit, Init and PostInit.
    explicit ObjectsEngine(const std::string& workingFolder, const std::string& userDataFolder = std::string(),
                           const Quorvane::EngineStartup& startup = EngineTestStartup()) {
        if (!userDataFolder.empty()) mPlatform.SetUserDataFolder(userDataFolder);
        // Ids come from the fake system clock: any fixed value will do.
        mPlatform.SetSystemTime100ns(17000000000000000ull);
        mStrWorkingFolder = workingFolder;
        mpEngine = std::make_unique<Quorvane::EngineCore>(&MakeSystems, &mStrWorkingFolder);
        mpEngine->SetStartup(startup);
        mpEngine->PreInit();
        mpEngine->Init();
        mpEngine->PostInit();
    }
    ~ObjectsEngine() {
        if (mpEngine) mpEngine->Shutdown();
    }
    ObjectsEngine(const ObjectsEngine&) = delete;
    ObjectsEngine& operator=(const ObjectsEngine&) = delete;

    Quorvane::EngineCore& Engine() { return *mpEngine; }
    Quorvane::SceneSystem& Scenes() { return *mpEngine->GetSystem<Quorvane::SceneSystem>(); }
    Quorvane::DatabaseSystem& Database() { return *mpEngine->GetSystem<Quorvane::DatabaseSystem>(); }
    Quorvane::FileSystem& Files() { return *mpEngine->GetSystem<Quorvane::FileSystem>(); }
    Quorvane::PlatformFake& Platform() { return mPlatform; }
    // The end of a frame: every system's PostUpdate, in index order.
    void EndFrame() { mpEngine->PostUpdate(); }
    // Shuts the engine down now (systems save what they keep).
    void Stop() {
        if (mpEngine) mpEngine->Shutdown();
        mpEngine.reset();
    }

private:
    // user: the working folder (a std::string).
    static void MakeSystems(AutoArray<Quorvane::Systems*>& systems, void* user) {
        using namespace Quorvane;
        for (uint32_t i = 0; i < EngineCore::kSystemCount; ++i) systems.push_back(nullptr);
        systems[SystemIndex<CollisionSystem>::value] = new CollisionSystem();
        systems[SystemIndex<PhysicsSystem>::value] = new PhysicsSystem();
        systems[SystemIndex<SceneSystem>::value] = new SceneSystem();
        systems[SystemIndex<CameraSystem>::value] = new CameraSystem();
        systems[SystemIndex<GraphicsSystem>::value] = new GraphicsSystem();
        systems[SystemIndex<AISystem>::value] = new AISystem();
        systems[SystemIndex<BehaviourSystem>::value] = new BehaviourSystem();
        systems[SystemIndex<DatabaseSystem>::value] = new DatabaseSystem();
        systems[SystemIndex<FileSystem>::value] = new FileSystem(*static_cast<const std::string*>(user));
        systems[SystemIndex<ParticleSystem>::value] = new ParticleSystem();
        systems[SystemIndex<VideoSystem>::value] = new VideoSystem();
    }

    std::string mStrWorkingFolder;
    Quorvane::PlatformFake mPlatform;
    std::unique_ptr<Quorvane::EngineCore> mpEngine;
};

} // namespace QuorvaneTest
