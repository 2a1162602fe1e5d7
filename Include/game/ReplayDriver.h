// Test tooling: plays the running game from a replay script (ReplayScript) frame by
// frame. Off unless the environment variable QUORVANE_REPLAY names a script file;
// the executable then makes one driver on its engine before the game starts. The
// driver works at the end of every frame (the engine's frame hook): it presses and
// releases keys on the platform's key state, so the input manager sees them in the
// next frame as if typed, waits, checks what the game shows, keeps screenshots in
// the folder QUORVANE_REPLAY_SHOTS names, and ends the run. Any failed step writes
// one line of the logger's error kind and ends the run with a failure status; a
// script that runs to its end (or to its "quit") ends it with status 0. While a
// driver runs, the log on standard error marks each line with its kind ("error: ",
// "warning: "), so a test can tell errors from warnings. A "seed" command installs
// the driver's seeded sources in GameRandom and in the behaviour trees' random
// orders; they are given back when the driver detaches.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/ReplayScript.h"

namespace Quorvane {

class EngineCore;
class LoggerSystem;

class ReplayDriver {
public:
    static constexpr const char* kScriptVariable = "QUORVANE_REPLAY";
    static constexpr const char* kShotFolderVariable = "QUORVANE_REPLAY_SHOTS";
    // The hero, whose position "reach", "reachy" and "fight" follow.
    static constexpr const char* kHeroName = "CharacterController";
    // A fight: the hero walks until the target is this near in x (world units)...
    static constexpr float kStrikeDistance = 150.0f;
    // ...taps the attack key for kAttackHoldFrames of every kAttackPeriodFrames (a
    // press within a hit queues the next of its chain, up to kLongestChain hits)...
    static constexpr uint32_t kAttackPeriodFrames = 6;
    static constexpr int kLongestChain = 3;
    static constexpr uint32_t kAttackHoldFrames = 2;
    // ...and, with the target higher than this above it, taps jump for
    // kJumpHoldFrames of every kJumpPeriodFrames.
    static constexpr float kReachAbove = 150.0f;
    static constexpr uint32_t kJumpPeriodFrames = 45;
    static constexpr uint32_t kJumpHoldFrames = 3;

    // Null when QUORVANE_REPLAY is unset or empty. Otherwise the script is read and a
    // driver attached to the engine, and the log is marked by kind; a script that
    // cannot be read gives a driver that has failed already (its errors logged).
    static std::unique_ptr<ReplayDriver> FromEnvironment(EngineCore& engine);

    // A driver of that script on the engine (not yet attached); screenshots go to
    // shotFolder ("" : none may be taken). scriptName names the script in messages.
    ReplayDriver(EngineCore& engine, ReplayScript script, std::string scriptName, std::string shotFolder);
    // Detaches.
    ~ReplayDriver();
    ReplayDriver(const ReplayDriver&) = delete;
    ReplayDriver& operator=(const ReplayDriver&) = delete;

    // Installs the engine's frame hook and the graphics system's pre-swap reader.
    // An invalid script fails here (its errors logged).
    void Attach();
    void Detach();

    // One turn of the script at the end of a frame: runs commands until one has to
    // wait for later frames, the script ends, or a step fails.
    void OnFrameEnd();

    bool IsFinished() const { return mbFinished; }
    bool HasFailed() const { return mbFailed; }
    // 0 when the script ran to its end, else 1 (a failure, or a game that ended first).
    int GetExitStatus() const { return mbFinished && !mbFailed ? 0 : 1; }
    // The command the script is at (its count when it has ended).
    size_t GetPosition() const { return mnPosition; }
    // Frames seen so far.
    uint64_t GetFrame() const { return mnFrame; }

    // The log output that marks each error and warning line with its kind.
    static void MarkLogByKind(LoggerSystem& logger);

private:
    enum class eStep { Next, Stay };

    eStep Run(const ReplayCommand& command);
    eStep RunShot(const ReplayCommand& command);
    eStep RunSet(const ReplayCommand& command);
    eStep RunSheet(const ReplayCommand& command);
    eStep RunPosition(const ReplayCommand& command);
    eStep RunDamage(const ReplayCommand& command);
    eStep RunSeed(const ReplayCommand& command);
    // axis 0: x ("reach"), 1: y ("reachy").
    eStep RunReach(const ReplayCommand& command, int axis);
    eStep RunFight(const ReplayCommand& command);
    eStep RunAlive(const ReplayCommand& command);
    // The fight's keys down exactly as wanted (the others of its own up).
    void SetFightKeys(const std::vector<uint16_t>& wanted);
    // The fight's keys all up.
    void ReleaseFightKeys();
    // Gives back the random sources the seed replaced.
    void RestoreRandomSources();
    // Logs the failure of the current command, ends the script and the game.
    eStep Fail(const std::string& why);
    void Finish();
    void Report(const ReplayCommand& command, const std::string& what) const;
    // The running scene and where the hero stands, for messages.
    std::string Whereabouts() const;
    static void FrameHook(void* user);
    static void PreSwap(void* user);

    EngineCore& mEngine;
    ReplayScript mScript;
    std::string mStrScriptName;
    std::string mStrShotFolder;
    size_t mnPosition = 0;
    // Frames the current command has waited.
    uint32_t mnWaited = 0;
    bool mbStarted = false; // the current command has begun
    uint64_t mnFrame = 0;
    bool mbAttached = false;
    bool mbFinished = false;
    bool mbFailed = false;
    std::vector<uint16_t> maHeldKeys;
    // Screenshot: asked for, then read before the next swap.
    bool mbCaptureWanted = false;
    bool mbCaptured = false;
    std::vector<uint8_t> maPixels;
    int32_t mnShotWidth = 0;
    int32_t mnShotHeight = 0;
    // "reach": the hero must go up the axis (else down), once aimed.
    bool mbReachAimed = false;
    bool mbReachUp = false;
    // "fight": the target's id and scene, the keys the fight holds down, its beat.
    uint64_t mnFightTarget = 0;
    std::string mStrFightScene;
    std::vector<uint16_t> maFightKeys;
    uint32_t mnFightBeat = 0;
    uint32_t mnJumpBeat = 0;
    // The seed's sources replaced the ones before, kept to be given back.
    bool mbSeeded = false;
    uint32_t (*mpPreviousEngineSeedSource)() = nullptr;
    uint32_t (*mpPreviousOrderSeedSource)() = nullptr;
};

} // namespace Quorvane
