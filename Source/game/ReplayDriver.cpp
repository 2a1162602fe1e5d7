/*
 * Plays a script of commands against the running engine: it presses keys, checks the game's state,
 * takes screenshots, and quits the engine when the script ends or a command fails. FromEnvironment
 * builds the driver and Attach hooks it in; from then on OnFrameEnd passes the current command to
 * Run. A command that answers Stay is run again on the next frame, while Next lets the following
 * one start in the same frame. mnWaited is 0 on a command's first run, which is how the longer
 * commands know when to set themselves up and when their time is over.
 */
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
#include "behaviours/NeuralTreeComposite.h"
#include "game/GameRandom.h"
#include "game/enemies/PrimativeEnemy.h"
#include "game/player/CharacterController.h"
#include "graphics/FrameCapture.h"
#include "graphics/GraphicsSystem.h"
#include "objects/DataSheet.h"
#include "objects/DatabaseSystem.h"
#include "objects/GameObject.h"
#include "objects/SceneSystem.h"
#include "physics/RigidBody.h"
#include "platform/Platform.h"
#include "platform/PlatformEvent.h"
#include "platform/PlatformVirtualKey.h"
#include "runtime/EngineCore.h"
#include "runtime/InputManager.h"
#include "runtime/LoggerSystem.h"

namespace Quorvane {

namespace {

using eKind = ReplayCommand::eKind;

// Each line of an error or a warning with its kind in front, on standard error;
// the other kinds are left out, as the plain output leaves them out.
void WriteMarkedByKind(uint32_t kind, const std::string& text) {
    // An error bit wins over a warning bit if both are set.
    const char* mark = (kind & eLogKind_Error) ? "error: " : (kind & eLogKind_Warning) ? "warning: " : nullptr;
    if (!mark) return;
    std::string marked;
    bool bLineStart = true;
    for (char c : text) {
        // The mark is added only once a line has a first character, so "a\nb\n" as an error
        // becomes "error: a\nerror: b\n" with no stray mark after the last newline.
        if (bLineStart) marked += mark;
        marked += c;
        bLineStart = c == '\n';
    }
    std::fwrite(marked.data(), 1, marked.size(), stderr);
}

// Feeds the key straight into the platform's keyboard state as an event. Nothing is remembered
// here; callers keep their own lists of what they pressed.
void ApplyKey(uint16_t key, bool down) {
    PlatformEvent event;
    event.meKind = down ? PlatformEvent::eKind_KeyDown : PlatformEvent::eKind_KeyUp;
    event.mnKey = key;
    Platform::Get().GetKeyboard().Apply(event);
}

// Six significant digits at most and no trailing zeros, so 2.50 reads as 2.5 in the messages.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}

// Writes the picture beside its final name first, so a reader never finds half a file.
bool SavePng(const std::filesystem::path& path, const std::vector<uint8_t>& rgba, int32_t width, int32_t height,
             std::string& why) {
    std::error_code error;
    // The result is not looked at here: if the folder could not be made, the write below fails and
    // gives the reason.
    std::filesystem::create_directories(path.parent_path(), error);
    const std::filesystem::path temporary = path.string() + ".part";
    const unsigned result = lodepng_encode32_file(temporary.c_str(), rgba.data(), static_cast<unsigned>(width),
                                                  static_cast<unsigned>(height));
    // lodepng returns 0 for success. On failure the partial file is removed, so that no ".part"
    // file is left behind.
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

// The seeded sources of "seed": the fresh engines' seeds and the behaviour trees'
// order seeds, each a count from the seed through a 32-bit mixer, so that nearby
// seeds and consecutive values give unrelated engines. Process-wide, as the sources.
uint32_t gnSeed = 0;
// Both counters start again at 0 with each "seed" command, so the same seed gives the same series
// of values again.
uint32_t gnEngineSeeds = 0;
uint32_t gnOrderSeeds = 0;

// Each step can be undone (a xor with a shifted copy, a multiplication by an odd number), so two
// different inputs never give the same output.
uint32_t Mix(uint32_t value) {
    value ^= value >> 16;
    value *= 0x7FEB352Du;
    value ^= value >> 15;
    value *= 0x846CA68Bu;
    value ^= value >> 16;
    return value;
}

// The count is raised before use, so the first seed after a "seed" command uses 1. The multiplier
// is odd, so the values repeat only once the 32-bit counter wraps.
uint32_t SeededEngineSeed() { return Mix(Mix(gnSeed) + 0x9E3779B9u * ++gnEngineSeeds); }
// The seed is changed by a constant before mixing, which starts this series at another point than
// the engine seeds' series.
uint32_t SeededOrderSeed() { return Mix(Mix(gnSeed ^ 0x5BD1E995u) + 0x9E3779B9u * ++gnOrderSeeds); }

// Null without a scene system or while the scene has no hero; callers must handle both.
const GameObject* FindHero(const SceneSystem* scenes) {
    return scenes ? scenes->FindGameObject_cstr(ReplayDriver::kHeroName) : nullptr;
}

// The first PrimativeEnemy among the object's behaviours, found by its dynamic type so that
// derived enemies count too; null if there is none.
const PrimativeEnemy* HealthOf(const GameObject& object) {
    for (Behaviour* behaviour : object.GetAllBehaviours())
        if (const auto* health = dynamic_cast<const PrimativeEnemy*>(behaviour)) return health;
    return nullptr;
}

// In the scene, not removed, and not dead by its health (if it has one).
bool IsLiving(const GameObject& object) {
    // The flag is tested first: an object marked for removal can still be in the scene's list,
    // whatever its health says.
    if (object.GetFlags() & eObjFlag_Remove) return false;
    const PrimativeEnemy* health = HealthOf(object);
    return !health || !health->mbIsDead;
}

// The pointers lead into the current scene's own objects, so use them within the frame and do not
// keep them. Without a scene system the list is empty.
std::vector<const GameObject*> LivingNamed(const SceneSystem* scenes, const std::string& name) {
    std::vector<const GameObject*> living;
    if (!scenes) return living;
    const OString wanted(name.c_str());
    for (const GameObject& object : scenes->GetCurrentScene().GetAllObjects())
        if (object.GetName() == wanted && IsLiving(object)) living.push_back(&object);
    return living;
}

// How far the hero still travels (along its motion's axis, world units) if every key
// is let go now: its running push lasts while the smoothed "Horizontal" axis is
// outside the running dead band, in the axis's direction, and its body's damping
// slows it, and so does the ground (a steady slowing measured on the hero's test
// level: about 300 units per second each second). speed and axis are signed alike
// (towards the target positive).
float CoastingTravel(float speed, float axis, float push, float damping) {
    // A simulation in steps of 1/60 second. With axis 0, damping 0 and speed 60, each step takes 5
    // off the speed (55, 50, down to 0), and the travel adds up to 330 / 60 = 5.5 units.
    constexpr float kStep = 1.0f / 60.0f;
    constexpr float kGroundSlowing = 300.0f;
    constexpr float kAxisReturn = 3.0f; // per second, the input manager's return to 0
    constexpr float kRunBand = 0.2f;    // within it the hero stops running
    // The share of speed kept per step, from damping given per second: 0.5 keeps about 0.988 each
    // step, which comes to half after 60 steps. The clamp keeps the base of the power from going
    // negative.
    const float keep = std::pow(std::clamp(1.0f - damping, 0.0f, 1.0f), kStep);
    float travel = 0.0f;
    // At most five simulated seconds, so the loop ends even if the speed never settles.
    for (int step = 0; step < 5 * 60; ++step) {
        // The axis moves towards 0 by 0.05 a step and stops there without crossing. From 1 it
        // needs about 16 steps to reach the dead band, and the push goes on that long.
        axis = axis > 0.0f ? std::max(0.0f, axis - kAxisReturn * kStep) : std::min(0.0f, axis + kAxisReturn * kStep);
        if (std::fabs(axis) >= kRunBand) speed += (axis > 0.0f ? push : -push) * kStep;
        speed *= keep;
        speed = speed > 0.0f ? std::max(0.0f, speed - kGroundSlowing * kStep)
                             : std::min(0.0f, speed + kGroundSlowing * kStep);
        travel += speed * kStep;
        // Both conditions are needed: a hero that is slow now may still be pushed while the axis
        // is outside the band.
        if (std::fabs(axis) < kRunBand && std::fabs(speed) < 1.0f) break;
    }
    return travel;
}

// Only x and y, for the failure messages; the depth is left out.
std::string At(const GameObject& object) {
    const Math::Vector4 position = object.GetTransform().GetGlobalPosition();
    char text[80];
    std::snprintf(text, sizeof(text), "(%g, %g)", static_cast<double>(position[0]), static_cast<double>(position[1]));
    return text;
}

} // namespace

// Returns null if the script variable is unset or empty, and the game then runs without a driver.
// A script with errors still gives a driver, already finished and failed, so the caller can see
// the failure.
std::unique_ptr<ReplayDriver> ReplayDriver::FromEnvironment(EngineCore& engine) {
    const char* path = std::getenv(kScriptVariable);
    if (!path || !*path) return nullptr;
    // Done before the script is loaded, so that the errors Attach logs already carry their marks.
    MarkLogByKind(*LoggerSystem::GetInstance());
    const InputManager* input = engine.GetSystem<InputManager>();
    const InputManager::KeyNameMap noKeys;
    // Key names come from the input manager; without one the script is read against an empty map.
    ReplayScript script = ReplayScript::Load(path, input ? input->GetKeyNames() : noKeys);
    const char* shots = std::getenv(kShotFolderVariable);
    auto driver = std::make_unique<ReplayDriver>(engine, std::move(script), path, shots ? shots : "");
    driver->Attach();
    return driver;
}

// Only stores its arguments; the engine is not touched until Attach. The reference is used again
// by Detach in the destructor, so the engine object must outlive the driver.
ReplayDriver::ReplayDriver(EngineCore& engine, ReplayScript script, std::string scriptName, std::string shotFolder)
    : mEngine(engine), mScript(std::move(script)), mStrScriptName(std::move(scriptName)),
      mStrShotFolder(std::move(shotFolder)) {}

ReplayDriver::~ReplayDriver() { Detach(); }

void ReplayDriver::MarkLogByKind(LoggerSystem& logger) { logger.SetKindOutput(&WriteMarkedByKind); }

void ReplayDriver::Attach() {
    if (!mScript.IsValid()) {
        for (const std::string& error : mScript.GetErrors())
            LoggerSystem::Log(eLogKind_Error, "Replay: %s: %s\n", mStrScriptName.c_str(), error.c_str());
        // No hook is installed for a script with errors, so none of its commands run, not even
        // those before the first bad line.
        mbFailed = mbFinished = true;
        return;
    }
    // The engine and the graphics system keep a bare pointer to this driver, so it must stay at
    // one address until Detach clears both callbacks.
    mEngine.SetFrameHook(&ReplayDriver::FrameHook, this);
    if (GraphicsSystem* graphics = mEngine.GetSystem<GraphicsSystem>())
        graphics->SetPreSwapCallback(&ReplayDriver::PreSwap, this);
    mbAttached = true;
}

// May be called more than once. The random sources are put back before the test for mbAttached,
// since they have a flag of their own.
void ReplayDriver::Detach() {
    RestoreRandomSources();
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
    // Cleared before the read, so one request gives one attempt. Whether it worked is left in
    // mbCaptured for RunShot, and the pixels stay in maPixels until then.
    self->mbCaptureWanted = false;
    self->mbCaptured = FrameCapture::ReadWindowFrame(self->maPixels, self->mnShotWidth, self->mnShotHeight);
}

void ReplayDriver::OnFrameEnd() {
    // The hook stays installed after the script ends, and this keeps the frames that follow from
    // running anything.
    if (mbFinished) return;
    ++mnFrame;
    // Held keys stay down whatever the window reports (a focus change releases all).
    for (uint16_t key : maHeldKeys) ApplyKey(key, true);
    const std::vector<ReplayCommand>& commands = mScript.GetCommands();
    // Several commands can finish in one frame: a press, a seed and a check in a row all run
    // before the next frame begins.
    while (!mbFinished && mnPosition < commands.size()) {
        // The first run leaves mnWaited at 0 and each later one adds 1. "Wait" with 3 frames
        // therefore stays at 0, 1 and 2 and is done at 3, three frames after it began.
        if (mbStarted)
            ++mnWaited;
        else
            mbStarted = true;
        const ReplayCommand& command = commands[mnPosition];
        // Fail answers Stay as well, so a failed command is never reported as done.
        if (Run(command) == eStep::Stay) break;
        // The quitting commands finish the driver and write their own report, so the general one
        // below is skipped.
        if (mbFinished) break;
        Report(command, mnWaited ? "done after " + std::to_string(mnWaited) + " frames" : "done");
        // Moves on only after the report. Fail looks up the command at mnPosition, so the position
        // must stay on a command for as long as it runs.
        ++mnPosition;
        mnWaited = 0;
        mbStarted = false;
    }
    if (mbFinished) return;
    // The end of the script is tested before the quit state: a game that quits in the same frame
    // as the last command finishes is no failure.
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
        // A key already held is not listed twice, so one release is enough however often it was
        // pressed.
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
        // The match is tested before the limit, so a scene that appears on the very last permitted
        // frame still counts. While no scene has a name, the command keeps waiting.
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
    case eKind::Seed:
        return RunSeed(command);
    case eKind::Reach:
        return RunReach(command, 0);
    case eKind::ReachY:
        return RunReach(command, 1);
    case eKind::Fight:
        return RunFight(command);
    case eKind::Alive:
        return RunAlive(command);
    case eKind::Set:
        return RunSet(command);
    case eKind::Load:
        if (SceneSystem* scenes = mEngine.GetSystem<SceneSystem>()) scenes->LoadScene(command.mStrName.c_str());
        return eStep::Next;
    case eKind::Quit:
        Report(command, "the script is done");
        Finish();
        return eStep::Next;
    case eKind::WaitQuit:
        // This command sees the quit before OnFrameEnd tests for it, which is why a quit ends the
        // script well here but fails it during any other command still waiting.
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
    // A shot takes more than one frame: the first run asks for the picture, PreSwap reads it, and
    // a later run saves it.
    if (mnWaited == 0) {
        if (mStrShotFolder.empty())
            return Fail(std::string("no screenshot folder (") + kShotFolderVariable + " is not set)");
        // The frame after this one is read just before it is shown.
        mbCaptured = false;
        mbCaptureWanted = true;
        return eStep::Stay;
    }
    if (!mbCaptured) {
        // One more frame is allowed for the capture. If there is still nothing at the second wait,
        // the request is withdrawn, so that PreSwap does not read for a command that has already
        // failed.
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

ReplayDriver::eStep ReplayDriver::RunSet(const ReplayCommand& command) {
    const DatabaseSystem* database = mEngine.GetSystem<DatabaseSystem>();
    DataSheet* sheet = database ? database->GetAppDataSheet() : nullptr;
    if (!sheet) return Fail("there is no application-data sheet");
    // Remembers who opened the sheet. One that the game already had open is left open and is not
    // saved here.
    const bool bWasOpen = sheet->IsOpened();
    if (!bWasOpen && !sheet->OpenSheet()) return Fail("the application-data sheet cannot be opened");
    const OString name(command.mStrName.c_str());
    sheet->RemoveElement(name);
    sheet->SetElement<float>(name, command.mfX);
    // Saved as the game's writers save it, so that a level read from the file sees it.
    if (!bWasOpen) sheet->CloseSheet(true);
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
    // Presence is looked up by name, apart from the value, so that a missing element is reported
    // as missing and not as a wrong number.
    for (const char* element : sheet->GetAllNames()) bFound = bFound || OString(element) == name;
    const float value = sheet->GetElement<float>(name);
    // Closed again unsaved: the game's own writers keep the file current.
    if (!bWasOpen) sheet->CloseSheet(false);
    if (!bFound) return Fail("the application-data sheet has no \"" + command.mStrName + "\"");
    // Written as a negated "within" so that a NaN fails too. The bounds are included: expecting 3
    // with a tolerance of 0.5 accepts 3.5 and refuses 3.6.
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
    // x and y are each held to the tolerance, so the accepted area is a square around the point,
    // not a circle. The check is made once, without waiting.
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
    // The command is done once the message is sent; whether any health was lost is for a later
    // command to check.
    behaviours->SendMessage(object, "TakeDamage", amount);
    return eStep::Next;
}

ReplayDriver::eStep ReplayDriver::RunSeed(const ReplayCommand& command) {
    // The previous sources are saved only the first time. A second "seed" would otherwise save the
    // driver's own functions as the previous ones, and RestoreRandomSources would put those back.
    if (!mbSeeded) {
        mpPreviousEngineSeedSource = GameRandom::SetSeedSource(&SeededEngineSeed);
        mpPreviousOrderSeedSource = NeuralTree::Composite::SetRandomSeedSource(&SeededOrderSeed);
        mbSeeded = true;
    }
    gnSeed = command.mnSeed;
    gnEngineSeeds = 0;
    gnOrderSeeds = 0;
    // Covers the third source, the game's shared draws, which have a state of their own beside the
    // engine and order seeds.
    GameRandom::Seed(command.mnSeed);
    return eStep::Next;
}

// Puts the two seed functions back. The state behind GameRandom's shared draws is not restored and
// goes on from where the script left it.
void ReplayDriver::RestoreRandomSources() {
    if (!mbSeeded) return;
    GameRandom::SetSeedSource(mpPreviousEngineSeedSource);
    NeuralTree::Composite::SetRandomSeedSource(mpPreviousOrderSeedSource);
    mbSeeded = false;
}

// Axis 0 is x and 1 is y; the value picks the goal as well as the position's component.
ReplayDriver::eStep ReplayDriver::RunReach(const ReplayCommand& command, int axis) {
    if (mnWaited == 0) mbReachAimed = false;
    const float goal = axis == 0 ? command.mfX : command.mfY;
    const char* axisName = axis == 0 ? "x" : "y";
    // A hero that is missing for a while (a scene change) is waited for.
    if (const GameObject* hero = FindHero(mEngine.GetSystem<SceneSystem>())) {
        const float at = hero->GetTransform().GetGlobalPosition()[axis];
        // The direction is fixed when the hero is first seen, then kept. From x = 10 to a goal of
        // 50 it waits for 50 or more, so a hero that jumps from 48 to 53 in one frame still
        // passes. One already at the goal passes at once.
        if (!mbReachAimed) {
            mbReachUp = goal > at;
            mbReachAimed = true;
        }
        if (mbReachUp ? at >= goal : at <= goal) return eStep::Next;
    }
    if (mnWaited >= command.mnFrames)
        return Fail(std::string(kHeroName) + " did not pass " + axisName + " = " + Number(goal) + " within " +
                    std::to_string(command.mnFrames) + " frames (" + Whereabouts() + ")");
    return eStep::Stay;
}

// Makes the fight's pressed keys exactly the wanted ones: keys no longer wanted go up first, then
// the wanted ones go down. maFightKeys stays apart from maHeldKeys, which belongs to the script's
// own presses.
void ReplayDriver::SetFightKeys(const std::vector<uint16_t>& wanted) {
    for (uint16_t key : maFightKeys)
        if (std::find(wanted.begin(), wanted.end(), key) == wanted.end()) ApplyKey(key, false);
    // Applied again every frame, as the held keys are.
    for (uint16_t key : wanted) ApplyKey(key, true);
    maFightKeys = wanted;
}

// Does nothing if no fight key is down, so Finish can call it after any command.
void ReplayDriver::ReleaseFightKeys() { SetFightKeys({}); }

// Steers the hero for one frame at a time: the first run picks the target, and each run then tests
// for an end before choosing keys. Each way out releases the fight's keys, except the failures
// during setup, when none are down yet.
ReplayDriver::eStep ReplayDriver::RunFight(const ReplayCommand& command) {
    constexpr uint16_t kLeft = eVirtualKey_Left;
    constexpr uint16_t kRight = eVirtualKey_Right;
    constexpr uint16_t kJump = eVirtualKey_Space;
    constexpr uint16_t kAttack = 'C';
    const SceneSystem* scenes = mEngine.GetSystem<SceneSystem>();
    const GameObject* hero = FindHero(scenes);
    if (mnWaited == 0) {
        if (!hero) return Fail(std::string("no object \"") + kHeroName + "\" (" + Whereabouts() + ")");
        // The keys the fight steers with are its own while it runs.
        for (uint16_t key : {kLeft, kRight, kJump, kAttack}) {
            if (std::find(maHeldKeys.begin(), maHeldKeys.end(), key) == maHeldKeys.end()) continue;
            ApplyKey(key, false);
            maHeldKeys.erase(std::remove(maHeldKeys.begin(), maHeldKeys.end(), key), maHeldKeys.end());
        }
        const Math::Vector4 from = hero->GetTransform().GetGlobalPosition();
        // Of several living objects with the name, the nearest in x and y becomes the target and
        // stays so to the end, even if another comes closer later.
        const GameObject* nearest = nullptr;
        float nearestDistance = 0.0f;
        for (const GameObject* candidate : LivingNamed(scenes, command.mStrName)) {
            const Math::Vector4 to = candidate->GetTransform().GetGlobalPosition();
            const float distance = std::hypot(to[0] - from[0], to[1] - from[1]);
            if (!nearest || distance < nearestDistance) {
                nearest = candidate;
                nearestDistance = distance;
            }
        }
        if (!nearest) return Fail("no living object \"" + command.mStrName + "\" (" + Whereabouts() + ")");
        // The id is kept instead of the pointer, because the object may be gone by the next frame;
        // it is looked up again on each run.
        mnFightTarget = nearest->GetID();
        const OString sceneName = scenes->GetCurrentSceneName();
        mStrFightScene = sceneName.length() ? sceneName.c_str() : "";
        mnFightBeat = 0;
        mnJumpBeat = 0;
        maFightKeys.clear();
    }
    // Ids are unique within a scene only: another level's object may carry the same.
    const OString sceneName = scenes ? scenes->GetCurrentSceneName() : OString();
    const std::string scene = sceneName.length() ? sceneName.c_str() : "";
    if (scene != mStrFightScene) {
        ReleaseFightKeys();
        return Fail("the scene changed from \"" + mStrFightScene + "\" to \"" + scene + "\" during the fight with \"" +
                    command.mStrName + "\"");
    }
    const GameObject* target = scenes ? scenes->FindGameObject(mnFightTarget) : nullptr;
    // A target that is gone, marked for removal or dead means the fight is won. The name is
    // compared as well, so that another object found under the same id is not fought in its place.
    if (!target || !IsLiving(*target) || command.mStrName != target->GetNamePtr()) {
        ReleaseFightKeys();
        return eStep::Next;
    }
    // Tested after the win, so a target that dies on the last permitted frame still counts as
    // beaten.
    if (mnWaited >= command.mnFrames) {
        ReleaseFightKeys();
        const PrimativeEnemy* health = HealthOf(*target);
        const std::string healthText = health ? "health " + Number(health->mfCurrentHealth) + " of " +
                                                    Number(health->mfMaximumHealth)
                                              : std::string("no health (no PrimativeEnemy)");
        return Fail("\"" + command.mStrName + "\" still lives after " + std::to_string(command.mnFrames) +
                    " frames: " + healthText + ", at " + At(*target) + "; " + kHeroName + " at " +
                    (hero ? At(*hero) : std::string("nowhere (no object)")));
    }
    // A hero missing for a while (a respawn) is waited for.
    if (!hero) {
        ReleaseFightKeys();
        return eStep::Stay;
    }

    const Math::Vector4 from = hero->GetTransform().GetGlobalPosition();
    const Math::Vector4 to = target->GetTransform().GetGlobalPosition();
    const float dx = to[0] - from[0];
    const float dy = to[1] - from[1];
    const CharacterController* controller = nullptr;
    for (Behaviour* behaviour : hero->GetAllBehaviours())
        if (const auto* found = dynamic_cast<const CharacterController*>(behaviour)) controller = found;
    const RigidBody* body = hero->GetComponent<RigidBody>();
    const InputManager* input = mEngine.GetSystem<InputManager>();
    // The sprite is turned with the hero: its x scale is negative facing left.
    const bool bFacesRight = controller ? controller->mbFaceRight : hero->GetTransform().GetGlobalScale()[0] >= 0.0f;
    // A target at exactly the same x counts as being to the right, so there is always a side to
    // face.
    const bool bTargetRight = dx >= 0.0f;
    const float side = bTargetRight ? 1.0f : -1.0f;
    const uint16_t toward = bTargetRight ? kRight : kLeft;
    const uint16_t away = bTargetRight ? kLeft : kRight;
    const float distance = std::fabs(dx);

    // The hero runs fast and slides far: out of reach, whether it holds on, lets go
    // or brakes depends on where it would come to rest (beside a target that keeps
    // its own speed) if it let go now.
    const RigidBody* targetBody = target->GetComponent<RigidBody>();
    const float heroSpeed = body ? body->GetLinearVelocity()[0] : 0.0f;
    const float targetSpeed = targetBody ? targetBody->GetLinearVelocity()[0] : 0.0f;
    // Multiplying by side makes closing in positive on either side. With the target to the left
    // (side -1), a hero at -300 and a target at -100 give (-300 + 100) * -1 = 200.
    const float speed = (heroSpeed - targetSpeed) * side;
    const float axis = (input ? input->GetAxis("Horizontal") : 0.0f) * side;
    // The running push (a speed change per second) is twice the running speed per
    // 20 ms step.
    const float push = controller ? 100.0f * controller->mfMaxSpeed : 0.0f;
    const float damping = body ? body->GetLinearDamping()[0] : 0.0f;

    std::vector<uint16_t> wanted;
    // Both beats start again while out of reach, so the first frame back in reach and facing the
    // target begins a new tap.
    if (distance > kStrikeDistance) {
        mnFightBeat = 0;
        mnJumpBeat = 0;
        const float rest = CoastingTravel(speed, axis, push, damping);
        // With a strike distance S and the target 10 S away: a rest below 9.5 S holds the key
        // towards it, one beyond 11 S brakes with the opposite key, and anything between lets go
        // of both and slides.
        if (rest < distance - 0.5f * kStrikeDistance)
            wanted.push_back(toward);
        else if (rest > distance + kStrikeDistance)
            wanted.push_back(away);
    } else if (bFacesRight != bTargetRight) {
        // Turns to face it: one frame of the key does.
        wanted.push_back(toward);
        // The tap starts over after a turn, so the attack key goes down on the first frame that
        // faces the target.
        mnFightBeat = 0;
    } else {
        // Taps that chain hits, but never into the chain's last one, whose lunge
        // would throw the hero far past.
        const bool bChainEnds = controller && controller->mnCurrentAttackChain >= kLongestChain &&
                                controller->mnCurrentState == CharacterController::eState_Attacking;
        // The key is down for the first kAttackHoldFrames of every kAttackPeriodFrames and up for
        // the rest, since a chain needs separate presses. The beat goes on counting even while
        // bChainEnds holds the key back.
        if (mnFightBeat++ % kAttackPeriodFrames < kAttackHoldFrames && !bChainEnds) wanted.push_back(kAttack);
        const bool bGrounded = !controller || controller->mbGrounded;
        // A jump starts only from the ground, but once begun its beat runs on in the air; testing
        // the ground alone would let go of the key right after take-off.
        if (dy > kReachAbove && (mnJumpBeat > 0 || bGrounded)) {
            if (mnJumpBeat < kJumpHoldFrames) wanted.push_back(kJump);
            // Back at 0 after a full period, when the hero must be on the ground again before the
            // next jump.
            mnJumpBeat = (mnJumpBeat + 1) % kJumpPeriodFrames;
        } else {
            mnJumpBeat = 0;
        }
    }
    // An empty list is a real choice here: it releases all the fight's keys so that the hero
    // slides.
    SetFightKeys(wanted);
    return eStep::Stay;
}

ReplayDriver::eStep ReplayDriver::RunAlive(const ReplayCommand& command) {
    const std::vector<const GameObject*> living = LivingNamed(mEngine.GetSystem<SceneSystem>(), command.mStrName);
    // The count must match exactly and is tested once, without waiting. A count of 0 checks that
    // none are left alive.
    if (living.size() == command.mnCount) return eStep::Next;
    std::string where;
    for (const GameObject* object : living) {
        where += where.empty() ? " at " : ", ";
        where += At(*object);
    }
    return Fail(std::to_string(living.size()) + " living \"" + command.mStrName + "\", not " +
                std::to_string(command.mnCount) + where + " (" + Whereabouts() + ")");
}

// Logs the reason with the command's line and text, ends the script and returns Stay, so that
// callers can write "return Fail(...)".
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

// The one way a running script ends, in success or failure; only mbFailed tells them apart. Keys
// are released before the quit, so none stays down in the keyboard state.
void ReplayDriver::Finish() {
    mbFinished = true;
    ReleaseFightKeys();
    for (uint16_t key : maHeldKeys) ApplyKey(key, false);
    maHeldKeys.clear();
    mEngine.Quit();
    // Standard output may be buffered when it goes to a file or a pipe, so the reports are pushed
    // out now.
    std::fflush(stdout);
}

// Progress goes to standard output, while failures go through the logger.
void ReplayDriver::Report(const ReplayCommand& command, const std::string& what) const {
    std::printf("Replay: frame %llu: line %u: %s: %s\n", static_cast<unsigned long long>(mnFrame), command.mnLine,
                command.mStrText.c_str(), what.c_str());
}

// Added to failure messages, so it must work in any state: without a scene system, without a scene
// name and without the hero, whose part is then left out.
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
