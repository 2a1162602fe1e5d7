#include "game/ReplayDriver.h"

#include <lodepng.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "graphics/FrameCapture.h"
#include "graphics/GraphicsSystem.h"
#include "objects/DataSheet.h"
#include "objects/DatabaseSystem.h"
#include "objects/GameObject.h"
#include "objects/SceneSystem.h"
#include "platform/Platform.h"
#include "platform/PlatformEvent.h"
#include "runtime/EngineCore.h"
#include "runtime/LoggerSystem.h"

namespace Quorvane {

namespace {

using eKind = ReplayCommand::eKind;

// Each line of an error or a warning with its kind in front, on standard error;
// the other kinds are left out, as the plain output leaves them out.
void WriteMarkedByKind(uint32_t kind, const std::string& text) {
    const char* mark = (kind & eLogKind_Error) ? "error: " : (kind & eLogKind_Warning) ? "warning: " : nullptr;
    if (!mark) return;
    std::string marked;
    bool bLineStart = true;
    for (char c : text) {
        if (bLineStart) marked += mark;
        marked += c;
        bLineStart = c == '\n';
    }
    std::fwrite(marked.data(), 1, marked.size(), stderr);
}

void ApplyKey(uint16_t key, bool down) {
    PlatformEvent event;
    event.meKind = down ? PlatformEvent::eKind_KeyDown : PlatformEvent::eKind_KeyUp;
    event.mnKey = key;
    Platform::Get().GetKeyboard().Apply(event);
}

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}

// Writes the picture beside its final name first, so a reader never finds half a file.
bool SavePng(const std::filesystem::path& path, const std::vector<uint8_t>& rgba, int32_t width, int32_t height,
             std::string& why) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    const std::filesystem::path temporary = path.string() + ".part";
    const unsigned result = lodepng_encode32_file(temporary.c_str(), rgba.data(), static_cast<unsigned>(width),
                                                  static_cast<unsigned>(height));
    if (result != 0) {
        why = std::string("cannot write \"") + temporary.string() + "\": " + lodepng_error_text(result);
        std::filesystem::remove(temporary, error);
        return false;
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        why = "cannot rename \"" + temporary.string() + "\": " + error.message();
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<ReplayDriver> ReplayDriver::FromEnvironment(EngineCore& engine) {
    const char* path = std::getenv(kScriptVariable);
    if (!path || !*path) return nullptr;
    MarkLogByKind(*LoggerSystem::GetInstance());
    const InputManager* input = engine.GetSystem<InputManager>();
    const InputManager::KeyNameMap noKeys;
    ReplayScript script = ReplayScript::Load(path, input ? input->GetKeyNames() : noKeys);
    const char* shots = std::getenv(kShotFolderVariable);
    auto driver = std::make_unique<ReplayDriver>(engine, std::move(script), path, shots ? shots : "");
    driver->Attach();
    return driver;
}

ReplayDriver::ReplayDriver(EngineCore& engine, ReplayScript script, std::string scriptName, std::string shotFolder)
    : mEngine(engine), mScript(std::move(script)), mStrScriptName(std::move(scriptName)),
      mStrShotFolder(std::move(shotFolder)) {}

ReplayDriver::~ReplayDriver() { Detach(); }

void ReplayDriver::MarkLogByKind(LoggerSystem& logger) { logger.SetKindOutput(&WriteMarkedByKind); }

void ReplayDriver::Attach() {
    if (!mScript.IsValid()) {
        for (const std::string& error : mScript.GetErrors())
            LoggerSystem::Log(eLogKind_Error, "Replay: %s: %s\n", mStrScriptName.c_str(), error.c_str());
        mbFailed = mbFinished = true;
        return;
    }
    mEngine.SetFrameHook(&ReplayDriver::FrameHook, this);
    if (GraphicsSystem* graphics = mEngine.GetSystem<GraphicsSystem>())
        graphics->SetPreSwapCallback(&ReplayDriver::PreSwap, this);
    mbAttached = true;
}

void ReplayDriver::Detach() {
    if (!mbAttached) return;
    mEngine.SetFrameHook(nullptr, nullptr);
    // After shutdown the engine has no systems left, and nothing to undo.
    if (GraphicsSystem* graphics = mEngine.GetSystem<GraphicsSystem>()) graphics->SetPreSwapCallback(nullptr, nullptr);
    mbAttached = false;
}

void ReplayDriver::FrameHook(void* user) { static_cast<ReplayDriver*>(user)->OnFrameEnd(); }

void ReplayDriver::PreSwap(void* user) {
    auto* self = static_cast<ReplayDriver*>(user);
    if (!self->mbCaptureWanted) return;
    self->mbCaptureWanted = false;
    self->mbCaptured = FrameCapture::ReadWindowFrame(self->maPixels, self->mnShotWidth, self->mnShotHeight);
}

void ReplayDriver::OnFrameEnd() {
    if (mbFinished) return;
    ++mnFrame;
    // Held keys stay down whatever the window reports (a focus change releases all).
    for (uint16_t key : maHeldKeys) ApplyKey(key, true);
    const std::vector<ReplayCommand>& commands = mScript.GetCommands();
    while (!mbFinished && mnPosition < commands.size()) {
        if (mbStarted)
            ++mnWaited;
        else
            mbStarted = true;
        const ReplayCommand& command = commands[mnPosition];
        if (Run(command) == eStep::Stay) break;
        if (mbFinished) break;
        Report(command, mnWaited ? "done after " + std::to_string(mnWaited) + " frames" : "done");
        ++mnPosition;
        mnWaited = 0;
        mbStarted = false;
    }
    if (mbFinished) return;
    if (mnPosition >= commands.size()) {
        std::printf("Replay: frame %llu: the script has run to its end\n", static_cast<unsigned long long>(mnFrame));
        Finish();
    } else if (mEngine.GetQuitState()) {
        Fail("the game ended before the script did");
    }
}

ReplayDriver::eStep ReplayDriver::Run(const ReplayCommand& command) {
    switch (command.meKind) {
    case eKind::Press:
        for (uint16_t key : command.maKeys) {
            ApplyKey(key, true);
            if (std::find(maHeldKeys.begin(), maHeldKeys.end(), key) == maHeldKeys.end()) maHeldKeys.push_back(key);
        }
        return eStep::Next;
    case eKind::Release:
        for (uint16_t key : command.maKeys) {
            ApplyKey(key, false);
            maHeldKeys.erase(std::remove(maHeldKeys.begin(), maHeldKeys.end(), key), maHeldKeys.end());
        }
        return eStep::Next;
    case eKind::Wait:
        return mnWaited >= command.mnFrames ? eStep::Next : eStep::Stay;
    case eKind::Scene: {
        const SceneSystem* scenes = mEngine.GetSystem<SceneSystem>();
        const OString name = scenes ? scenes->GetCurrentSceneName() : OString();
        if (name.length() && command.mStrName == name.c_str()) return eStep::Next;
        if (mnWaited >= command.mnFrames)
            return Fail("no scene \"" + command.mStrName + "\" within " + std::to_string(command.mnFrames) +
                        " frames (" + Whereabouts() + ")");
        return eStep::Stay;
    }
    case eKind::Shot:
        return RunShot(command);
    case eKind::Sheet:
        return RunSheet(command);
    case eKind::Position:
        return RunPosition(command);
    case eKind::Damage:
        return RunDamage(command);
    case eKind::Quit:
        Report(command, "the script is done");
        Finish();
        return eStep::Next;
    case eKind::WaitQuit:
        if (mEngine.GetQuitState()) {
            Report(command, "the game has quit");
            Finish();
            return eStep::Next;
        }
        if (mnWaited >= command.mnFrames)
            return Fail("the game did not quit within " + std::to_string(command.mnFrames) + " frames (" +
                        Whereabouts() + ")");
        return eStep::Stay;
    }
    return Fail("unknown command");
}

ReplayDriver::eStep ReplayDriver::RunShot(const ReplayCommand& command) {
    if (mnWaited == 0) {
        if (mStrShotFolder.empty())
            return Fail(std::string("no screenshot folder (") + kShotFolderVariable + " is not set)");
        // The frame after this one is read just before it is shown.
        mbCaptured = false;
        mbCaptureWanted = true;
        return eStep::Stay;
    }
    if (!mbCaptured) {
        if (mnWaited < 2) return eStep::Stay;
        mbCaptureWanted = false;
        return Fail("the frame could not be read back (no GL context?)");
    }
    mbCaptured = false;
    std::string why;
    const std::filesystem::path path = std::filesystem::path(mStrShotFolder) / (command.mStrName + ".png");
    if (!SavePng(path, maPixels, mnShotWidth, mnShotHeight, why)) return Fail(why);
    return eStep::Next;
}

ReplayDriver::eStep ReplayDriver::RunSheet(const ReplayCommand& command) {
    const DatabaseSystem* database = mEngine.GetSystem<DatabaseSystem>();
    DataSheet* sheet = database ? database->GetAppDataSheet() : nullptr;
    if (!sheet) return Fail("there is no application-data sheet");
    const bool bWasOpen = sheet->IsOpened();
    if (!bWasOpen && !sheet->OpenSheet()) return Fail("the application-data sheet cannot be opened");
    const OString name(command.mStrName.c_str());
    bool bFound = false;
    for (const char* element : sheet->GetAllNames()) bFound = bFound || OString(element) == name;
    const float value = sheet->GetElement<float>(name);
    // Closed again unsaved: the game's own writers keep the file current.
    if (!bWasOpen) sheet->CloseSheet(false);
    if (!bFound) return Fail("the application-data sheet has no \"" + command.mStrName + "\"");
    if (!(std::fabs(value - command.mfX) <= command.mfTolerance))
        return Fail("\"" + command.mStrName + "\" is " + Number(value) + ", not " + Number(command.mfX) + " +- " +
                    Number(command.mfTolerance));
    return eStep::Next;
}

ReplayDriver::eStep ReplayDriver::RunPosition(const ReplayCommand& command) {
    const SceneSystem* scenes = mEngine.GetSystem<SceneSystem>();
    const GameObject* object = scenes ? scenes->FindGameObject_cstr(command.mStrName.c_str()) : nullptr;
    if (!object) return Fail("no object \"" + command.mStrName + "\" (" + Whereabouts() + ")");
    const Math::Vector4 position = object->GetTransform().GetGlobalPosition();
    if (!(std::fabs(position[0] - command.mfX) <= command.mfTolerance &&
          std::fabs(position[1] - command.mfY) <= command.mfTolerance))
        return Fail("\"" + command.mStrName + "\" stands at (" + Number(position[0]) + ", " + Number(position[1]) +
                    "), not (" + Number(command.mfX) + ", " + Number(command.mfY) + ") +- " +
                    Number(command.mfTolerance));
    return eStep::Next;
}

ReplayDriver::eStep ReplayDriver::RunDamage(const ReplayCommand& command) {
    const SceneSystem* scenes = mEngine.GetSystem<SceneSystem>();
    BehaviourSystem* behaviours = mEngine.GetSystem<BehaviourSystem>();
    GameObject* object = scenes ? scenes->FindGameObject_cstr(command.mStrName.c_str()) : nullptr;
    if (!object || !behaviours) return Fail("no object \"" + command.mStrName + "\" (" + Whereabouts() + ")");
    const float amount = command.mfX;
    behaviours->SendMessage(object, "TakeDamage", amount);
    return eStep::Next;
}

ReplayDriver::eStep ReplayDriver::Fail(const std::string& why) {
    const std::vector<ReplayCommand>& commands = mScript.GetCommands();
    if (mnPosition < commands.size()) {
        const ReplayCommand& command = commands[mnPosition];
        LoggerSystem::Log(eLogKind_Error, "Replay: %s:%u: \"%s\" failed at frame %llu: %s\n", mStrScriptName.c_str(),
                          command.mnLine, command.mStrText.c_str(), static_cast<unsigned long long>(mnFrame),
                          why.c_str());
    } else {
        LoggerSystem::Log(eLogKind_Error, "Replay: %s: failed at frame %llu: %s\n", mStrScriptName.c_str(),
                          static_cast<unsigned long long>(mnFrame), why.c_str());
    }
    mbFailed = true;
    Finish();
    return eStep::Stay;
}

void ReplayDriver::Finish() {
    mbFinished = true;
    for (uint16_t key : maHeldKeys) ApplyKey(key, false);
    maHeldKeys.clear();
    mEngine.Quit();
    std::fflush(stdout);
}

void ReplayDriver::Report(const ReplayCommand& command, const std::string& what) const {
    std::printf("Replay: frame %llu: line %u: %s: %s\n", static_cast<unsigned long long>(mnFrame), command.mnLine,
                command.mStrText.c_str(), what.c_str());
}

std::string ReplayDriver::Whereabouts() const {
    const SceneSystem* scenes = mEngine.GetSystem<SceneSystem>();
    if (!scenes) return "no scene system";
    const OString name = scenes->GetCurrentSceneName();
    std::string text = std::string("the scene is \"") + (name.length() ? name.c_str() : "") + "\"";
    if (const GameObject* hero = scenes->FindGameObject_cstr("CharacterController")) {
        const Math::Vector4 position = hero->GetTransform().GetGlobalPosition();
        text += "; CharacterController at (" + Number(position[0]) + ", " + Number(position[1]) + ")";
    }
    return text;
}

} // namespace Quorvane
