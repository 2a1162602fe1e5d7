/*
 * Runs the real engine inside a test for as long as the world object lives. The constructor makes
 * itself the live world, fills the temporary folder and takes the engine through PreInit,
 * settings, Init and PostInit. A test then builds objects, wakes them with StartScene and moves
 * time on with Frame. Log lines arrive through the file-level gpLiveWorld pointer and recorded
 * messages through MessageLog::Live; the destructor puts both back, so nested worlds must end in
 * reverse order of their start.
 */
#include "game/support/GameTestWorld.h"

#include "game/GameAccess.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "behaviours/AISystem.h"
#include "game/GameLayers.h"
#include "game/GameStartup.h"
#include "graphics/CameraSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "graphics/VideoSystem.h"
#include "objects/DataSheet.h"
#include "objects/DatabaseSystem.h"
#include "physics/Convex.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "platform/fake/PlatformFakeAudio.h"
#include "runtime/EventSystem.h"
#include "runtime/FileSystem.h"
#include "runtime/InputManager.h"
#include "runtime/LoggerSystem.h"
#include "runtime/SoundSystem.h"
#include "runtime/TextSerialiser.h"
#include "runtime/TimeSystem.h"
#include "game/support/GameSystems.h"

namespace QuorvaneTest {

using namespace Quorvane;

namespace {

// The world the logger's lines go to (the logger takes a plain function).
GameTestWorld* gpLiveWorld = nullptr;

// The time block of the settings: fixed-frame mode, scale 1, the 20 ms step, the
// frame in nanoseconds and in seconds.
std::string TimeBlock(float frameSeconds) {
    char text[96];
    // A frame of 1/64 s gives "1,1,20000000,15625000,0.015625,". %g keeps six significant digits,
    // so 1/60 s is written as 0.0166667 while its nanoseconds are rounded to 16666667.
    std::snprintf(text, sizeof(text), "1,1,20000000,%lld,%g,",
                  static_cast<long long>(std::llround(static_cast<double>(frameSeconds) * 1e9)),
                  static_cast<double>(frameSeconds));
    return text;
}

} // namespace

void GameTestWorld::MakeSystems(AutoArray<Systems*>& systems, void* user) {
    const auto* world = static_cast<const GameTestWorld*>(user);
    MakeGameSystems(systems, world->mStrWorkingFolder, world->mnLeftOutSystems);
}

// A static function cannot know its world, so it asks gpLiveWorld; while worlds are nested, the
// lines go to the innermost one.
void GameTestWorld::CollectLog(const std::string& text) {
    if (gpLiveWorld) gpLiveWorld->maLogLines.push_back(text);
}

GameTestWorld::GameTestWorld(const GameTestWorldOptions& options)
    : mfFrameSeconds(options.mfFrameSeconds), mnLeftOutSystems(options.mnLeftOutSystems) {
    mpPreviousWorld = gpLiveWorld;
    gpLiveWorld = this;
    // What an earlier world's game kept in memory is no part of this one.
    Quorvane::GameAccess::ForgetRunState();
    mpPreviousMessages = MessageLog::Live();
    MessageLog::Live() = &mMessages;

    // MakeSystems reads this folder through the world pointer, so it is set before the engine is
    // created.
    mStrWorkingFolder = options.mStrWorkingFolder.empty() ? mDir.Path().string() : options.mStrWorkingFolder;
    std::filesystem::create_directories(mDir.Path() / "Resource");
    for (const auto& [relative, contents] : options.maFiles) mDir.Write(relative, contents);
    // Must lie in the user data folder set just below, and be written before the engine starts.
    if (!options.mStrAppData.empty()) mDir.Write("User/AppdataSheet.qdata", options.mStrAppData);
    mPlatform.SetUserDataFolder((mDir.Path() / "User").string());
    // Ids come from the fake system clock: any fixed value will do.
    mPlatform.SetSystemTime100ns(17000000000000000ull);
    mPad.SetConnected(true);

    mpEngine = std::make_unique<EngineCore>(&MakeSystems, this);
    mpEngine->SetStartup(GetGameStartup());
    // The engine's own logger, which lives as long as the engine.
    LoggerSystem::GetInstance()->SetOutput(options.mbKeepLog ? &CollectLog : nullptr);
    LoggerSystem::GetInstance()->SetFlags(options.mnLogKinds);
    // System<T>() dereferences its pointer unchecked, so options that leave InputManager out must
    // also turn mbGamepad off.
    if (options.mbGamepad) System<InputManager>().SetGamepadBackend(&mPad);
    mpEngine->PreInit();
    LoadSettings(options);
    mpEngine->Init();
    // Registration waits until Init is done so that the test classes come after the game's own
    // table, and still precedes PostInit.
    if (options.meTestBehaviours == GameTestWorldOptions::eTestBehaviours_All)
        RegisterGameTestBehaviours(Behaviours());
    else if (options.meTestBehaviours == GameTestWorldOptions::eTestBehaviours_Recorder)
        RegisterTestClass<GameMessageRecorder>(Behaviours());
    mpEngine->PostInit();

    if (options.mbEmptySceneFile) {
        // The empty scene as the engine writes it, for the scene files tests change to.
        const std::string emptyPath = (mDir.Path() / "Empty.qscene").string();
        Scenes().SaveScene(emptyPath, "Empty");
        mStrEmptyScene = mDir.Read("Empty.qscene");
    }
}

// Leads to one of two ways of fixing the frame: the time block is swapped inside the given
// settings text, or fed to the time system alone. A frame length of 0 skips both and leaves the
// time settings as they are.
void GameTestWorld::LoadSettings(const GameTestWorldOptions& options) {
    const bool bFixedFrame = mfFrameSeconds > 0.0f;
    if (!options.mStrSettings.empty()) {
        // ReplaceBlock returns the text unchanged when it has no TimeSystem block, so such
        // settings do not get the requested frame length.
        const std::string settings = bFixedFrame ? GameTestWorldOptions::ReplaceBlock(
                                                       options.mStrSettings, "TimeSystem", TimeBlock(mfFrameSeconds))
                                                 : options.mStrSettings;
        mpEngine->LoadSettings(mDir.Write("Settings.quor", settings).string());
        return;
    }
    // No settings file here: every system takes its defaults, then the frame time.
    mpEngine->LoadSettings((mDir.Path() / "NoSettings.quor").string());
    if (!bFixedFrame) return;
    // This file holds the bare values without START and END markers, because TimeSystem reads it
    // directly rather than through the engine's settings loader.
    const std::string path = mDir.Write("TimeBlock.txt", TimeBlock(mfFrameSeconds) + "\n").string();
    TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Read);
    System<TimeSystem>().LoadSettings(serial);
}

GameTestWorld::~GameTestWorld() {
    // The engine goes first, while this world and its message log are still live, so whatever
    // shutdown logs or sends still lands here and not in the previous world.
    mpEngine->Shutdown();
    mpEngine.reset();
    MessageLog::Live() = mpPreviousMessages;
    gpLiveWorld = mpPreviousWorld;
}

// ---- folders and files ----------------------------------------------------------

std::string GameTestWorld::WriteResource(const std::string& relative, const std::string& contents) const {
    // Writes to the temporary folder even when the options named another working folder; use the
    // returned full path in that case.
    return mDir.Write("Resource/" + relative, contents).string();
}

// The text was captured by the constructor; with mbEmptySceneFile off it is an empty string and
// the files come out empty.
void GameTestWorld::WriteEmptyScenes(const std::vector<std::string>& names) const {
    for (const std::string& name : names) WriteResource(name, mStrEmptyScene);
}

std::string GameTestWorld::RequestedScene() {
    // A pending change wins over the scene already running, so the answer is right both before and
    // after the change happens.
    const OString& path = Scenes().GetNextPath().length() ? Scenes().GetNextPath() : Scenes().GetCurrentPath();
    if (!path.length()) return std::string();
    return std::filesystem::path(path.c_str()).filename().string();
}

// Leaves the sheet open or closed as it was found, so the game's own use of it is not disturbed. A
// missing sheet or a failed open gives 0, just like a stored 0; AppDataHas tells these apart.
float GameTestWorld::AppDataFloat(const char* name) {
    DataSheet* sheet = System<DatabaseSystem>().GetAppDataSheet();
    if (!sheet) return 0.0f;
    const bool bWasOpen = sheet->IsOpened();
    if (!bWasOpen && !sheet->OpenSheet()) return 0.0f;
    const float value = sheet->GetElement<float>(OString(name));
    if (!bWasOpen) sheet->CloseSheet(false);
    return value;
}

bool GameTestWorld::AppDataHas(const char* name) {
    DataSheet* sheet = System<DatabaseSystem>().GetAppDataSheet();
    if (!sheet) return false;
    const bool bWasOpen = sheet->IsOpened();
    if (!bWasOpen && !sheet->OpenSheet()) return false;
    bool bFound = false;
    // Both sides become OString so that the text is compared, not the pointers.
    for (const char* element : sheet->GetAllNames()) bFound = bFound || OString(element) == OString(name);
    if (!bWasOpen) sheet->CloseSheet(false);
    return bFound;
}

// ---- objects --------------------------------------------------------------------

GameObject& GameTestWorld::MakeObject(const char* name, GameObject* parent, float x, float y) {
    // Ids count up from 1000 within each world, so objects sharing a name still differ by id.
    GameObject& object = *CurrentScene().CreateGameObject(mnNextID++);
    object.SetName(OString(name));
    object.SetFlag(eObjFlag_Active);
    if (parent) object.GetTransform().SetParent(&parent->GetTransform());
    object.GetTransform().SetPosition(x, y, 0.0f);
    return object;
}

SpriteRenderer& GameTestWorld::AttachSprite(GameObject& object, float alpha) {
    SpriteRenderer& sprite = Attach<SpriteRenderer>(object);
    sprite.SetAlpha(alpha);
    return sprite;
}

TextRenderer& GameTestWorld::AttachText(GameObject& object) { return Attach<TextRenderer>(object); }

// Gives null when the system makes no such behaviour, but AttachBehaviour dereferences the result.
// The class must therefore be registered: AttachRecorder and MakeHero need the Recorder or All
// option.
Behaviour* GameTestWorld::AttachBehaviourNamed(GameObject& object, const char* name) {
    Behaviour* behaviour = Behaviours().RequestBehaviour(object.GetID(), name);
    if (behaviour) object.AddComponent(behaviour, BehaviourTag{});
    return behaviour;
}

void GameTestWorld::AttachBox(GameObject& object, bool trigger) {
    // A polygon rather than an AABB: polygons follow their transform every step.
    Convex& box = Attach<Convex>(object);
    box.SetColLayer(kGroundLayer);
    box.SetTrigger(trigger);
    box.Init();
}

GameObject& GameTestWorld::MakeHero(float x, float y) {
    GameObject& hero = MakeObject("CharacterController", nullptr, x, y);
    hero.AddTag("Player");
    hero.GetTransform().SetScale(50.0f, 50.0f, 1.0f);
    AttachBox(hero, false);
    AttachRecorder(hero);
    // HeroLog relies on this pointer, so call MakeHero first and keep that object alive; a second
    // hero replaces the first here.
    mpHero = &hero;
    return hero;
}

GameMessageRecorder& GameTestWorld::HeroLog() {
    for (Behaviour* behaviour : mpHero->GetAllBehaviours())
        if (auto* recorder = dynamic_cast<GameMessageRecorder*>(behaviour)) return *recorder;
    // A hero without a recorder gets one now, and it hears only what is sent from here on.
    // MessageLogFor, in contrast, attaches nothing and returns a copy.
    return AttachRecorder(*mpHero);
}

std::vector<std::string> GameTestWorld::MessageLogFor(const GameObject& object) {
    for (Behaviour* behaviour : object.GetAllBehaviours())
        if (auto* recorder = dynamic_cast<GameMessageRecorder*>(behaviour)) return recorder->maLines;
    return {};
}

void GameTestWorld::Place(GameObject& object, float x, float y) { object.GetTransform().SetGlobalPosition(x, y, 0.0f); }

void GameTestWorld::StartScene() {
    // All objects are awake before the first Init runs, so an Init may rely on the others.
    for (GameObject& object : CurrentScene().GetAllObjects()) object.Awake();
    CurrentScene().Init();
    Scenes().InitAllComponents();
}

// ---- input ----------------------------------------------------------------------

void GameTestWorld::PressKey(uint16_t virtualKey) { mPlatform.InjectKeyDown(virtualKey); }
void GameTestWorld::ReleaseKey(uint16_t virtualKey) { mPlatform.InjectKeyUp(virtualKey); }

void GameTestWorld::TapKey(uint16_t virtualKey) {
    mPlatform.InjectKeyDown(virtualKey);
    maReleaseAfterFrame.push_back(virtualKey);
}

void GameTestWorld::SetPadButtons(uint16_t buttons) { mPad.SetButtons(buttons); }

void GameTestWorld::SetLeftStick(float x, float y) {
    // The inverse of the pad's radial dead zone along one axis.
    const GamePad& pad = System<InputManager>().GetGamePad();
    const float fDead = 7949.0f;
    const float fMax = pad.GetStickMaximum();
    auto raw = [&](float value) -> int16_t {
        // Zero must stay zero: the formula below would turn it into 7949 and tilt the stick on an
        // axis meant to be at rest.
        if (value == 0.0f) return 0;
        // With a maximum of 32767, a deflection of 0.5 gives 7949 + 0.5 * 24818 = 20358, and -0.5
        // gives the same with a minus sign. Values beyond 1 are cut to the maximum.
        const float magnitude = fDead + std::fabs(value) * (fMax - fDead);
        return static_cast<int16_t>(std::lround(std::copysign(std::min(magnitude, fMax), value)));
    };
    mPad.SetLeftStick(raw(x), raw(y));
}

// ---- frames ---------------------------------------------------------------------

void GameTestWorld::Frame(int count) {
    for (int i = 0; i < count; ++i) {
        // The window's pump would feed the key state a frame late; the test's keys
        // count in the frame they are meant for.
        while (mPlatform.GetPendingEventCount() > 0) mPlatform.GetEvents().Pump(nullptr);
        mpEngine->RunFrame();
        ++mnFrames;
        // Taps are released only after the full frame, so its steps and Update see the key held.
        // In Frame(3) a tapped key is down for the first frame only.
        for (uint16_t key : maReleaseAfterFrame) mPlatform.InjectKeyUp(key);
        maReleaseAfterFrame.clear();
    }
}

float GameTestWorld::GetTimeScale() { return System<TimeSystem>().GetTimeScale(); }

// ---- log ------------------------------------------------------------------------

int GameTestWorld::CountLogs(const std::string& text) const {
    // Counts matching lines, not occurrences: a line holding the text twice counts once, and an
    // empty text matches every line.
    return static_cast<int>(std::count_if(maLogLines.begin(), maLogLines.end(),
                                          [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

} // namespace QuorvaneTest
