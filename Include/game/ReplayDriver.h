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
// "warning: "), so a test can tell errors from warnings.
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
    eStep RunSheet(const ReplayCommand& command);
    eStep RunPosition(const ReplayCommand& command);
    eStep RunDamage(const ReplayCommand& command);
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
};

} // namespace Quorvane
