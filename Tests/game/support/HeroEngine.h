// A test engine for the hero: a GameTestWorld with the systems the player's
// behaviours work with (the game set without events and video), in a temporary
// working folder that holds the game's two skill sheets and a settings file made
// from the committed one with frames of exactly one 20 ms step, the message recorder
// after the game's table and no gamepad. Input is scripted through the fake back
// end's key events; frames are driven by calling the engine's phases, so nothing
// depends on the wall clock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "behaviours/BehaviourSystem.h"
#include "graphics/VideoSystem.h"
#include "objects/DatabaseSystem.h"
#include "objects/SceneSystem.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "platform/fake/PlatformFake.h"
#include "runtime/EngineCore.h"
#include "runtime/EventSystem.h"
#include "runtime/InputManager.h"
#include "runtime/TimeSystem.h"
#include "game/support/GameSystems.h"
#include "game/support/GameTestWorld.h"
#include "game/support/GameTestWorldOptions.h"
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
    explicit HeroEngine(const std::string& sourceDir, const std::string& appData = std::string())
        : mWorld(Options(sourceDir, appData)) {}
    HeroEngine(const HeroEngine&) = delete;
    HeroEngine& operator=(const HeroEngine&) = delete;

    // The world's set-up for the repository at sourceDir.
    static GameTestWorldOptions Options(const std::string& sourceDir, const std::string& appData = std::string()) {
        GameTestWorldOptions options;
        options.mfFrameSeconds = kFrameSeconds;
        for (const char* sheet : {"Force_Skills.qdata", "Form_Skills.qdata"})
            options.maFiles.emplace_back(std::string("Resource/") + sheet,
                                         GameTestWorldOptions::ReadFile(sourceDir + "/Resource/" + sheet));
        options.mStrSettings = GameTestWorldOptions::ReadFile(sourceDir + "/Settings.quor");
        options.mnLeftOutSystems = GameSystemBit<Quorvane::EventSystem>() | GameSystemBit<Quorvane::VideoSystem>();
        options.mStrAppData = appData;
        options.meTestBehaviours = GameTestWorldOptions::eTestBehaviours_Recorder;
        options.mbGamepad = false;
        options.mbEmptySceneFile = false;
        return options;
    }

    GameTestWorld& World() { return mWorld; }
    Quorvane::EngineCore& Engine() { return mWorld.Engine(); }
    Quorvane::SceneSystem& Scenes() { return mWorld.Scenes(); }
    Quorvane::BehaviourSystem& Behaviours() { return mWorld.Behaviours(); }
    Quorvane::CollisionSystem& Collision() { return mWorld.System<Quorvane::CollisionSystem>(); }
    Quorvane::PhysicsSystem& Physics() { return mWorld.System<Quorvane::PhysicsSystem>(); }
    Quorvane::InputManager& Input() { return mWorld.System<Quorvane::InputManager>(); }
    Quorvane::TimeSystem& Time() { return mWorld.System<Quorvane::TimeSystem>(); }
    Quorvane::DatabaseSystem& Database() { return mWorld.System<Quorvane::DatabaseSystem>(); }
    Quorvane::PlatformFake& Platform() { return mWorld.Platform(); }
    const TempDir& Dir() const { return mWorld.Dir(); }
    // What the engine logged while this engine lived (sounds the level lacks, ...).
    std::vector<std::string>& LogLines() { return mWorld.Logs(); }

    // ---- scripted input: keys go down and up between frames ----
    void KeyDown(uint16_t virtualKey) { Platform().InjectKeyDown(virtualKey); }
    void KeyUp(uint16_t virtualKey) { Platform().InjectKeyUp(virtualKey); }

    // One frame as the game's loop runs it: the window's pump (here the fake
    // back end's events), the fixed steps, Update and PostUpdate.
    void Frame() {
        while (Platform().GetPendingEventCount() > 0) Platform().GetEvents().Pump(nullptr);
        Engine().FixedUpdate();
        Engine().Update();
        Engine().PostUpdate();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

private:
    GameTestWorld mWorld;
};

} // namespace QuorvaneTest
