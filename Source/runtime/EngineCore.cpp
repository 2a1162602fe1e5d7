// The engine object and its phases. This file is where the nineteen systems are
// made, so it is the one place in the runtime that includes the headers of the
// later subsystems' systems.
#include "runtime/EngineCore.h"

#include <cassert>
#include <filesystem>
#include <new>
#include <utility>

#include "foundation/MagicArray.h"
#include "foundation/OString.h"
#include "runtime/EditorIntermediary.h"
#include "runtime/EventSystem.h"
#include "runtime/FileSystem.h"
#include "runtime/InputManager.h"
#include "runtime/LoggerSystem.h"
#include "runtime/OStringPool.h"
#include "runtime/Profiler.h"
#include "runtime/SoundSystem.h"
#include "runtime/TagSystem.h"
#include "runtime/TextSerialiser.h"
#include "runtime/TimeSystem.h"
#include "runtime/WindowManager.h"
#include "objects/DatabaseSystem.h"
#include "objects/SceneSystem.h"
#include "behaviours/AISystem.h"
#include "behaviours/BehaviourSystem.h"
#include "graphics/CameraSystem.h"
#include "graphics/FontSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/MeshSystem.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/PostProcessSystem.h"
#include "graphics/ShaderSystem.h"
#include "graphics/TextureSystem.h"
#include "graphics/VideoSystem.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformVirtualKey.h"

namespace Quorvane {

namespace {

constexpr const char* kSettingsFileName = "Settings.quor";

#define QUORVANE_NAME_ENTRY(Type) #Type,
constexpr const char* kSystemNames[EngineCore::kSystemCount] = {QUORVANE_SYSTEM_LIST(QUORVANE_NAME_ENTRY)};
#undef QUORVANE_NAME_ENTRY

// The engine made by a test; GetInstance() prefers it.
EngineCore* gTestEngine = nullptr;

// Sub-systems are not Systems: they are built and destroyed in the pool by type.
template <typename T, typename... Args>
void* NewSubSystem(Args&&... args) {
    void* p = DefaultAllocator<void>::Alloc(sizeof(T), 16);
    try {
        return new (p) T(std::forward<Args>(args)...);
    } catch (...) {
        DefaultAllocator<void>::Free(p);
        throw;
    }
}

template <typename T>
void DeleteSubSystem(void* p) {
    if (!p) return;
    static_cast<T*>(p)->~T();
    DefaultAllocator<void>::Free(p);
}

using SubSystemDeleter = void (*)(void*);
#define QUORVANE_DELETER_ENTRY(Type) &DeleteSubSystem<Type>,
constexpr SubSystemDeleter kSubSystemDeleters[EngineCore::kSubSystemCount] = {
    QUORVANE_SUB_SYSTEM_LIST(QUORVANE_DELETER_ENTRY)};
#undef QUORVANE_DELETER_ENTRY

} // namespace

EngineCore* EngineCore::GetInstance() {
    if (gTestEngine) return gTestEngine;
    static EngineCore sEngine;
    return &sEngine;
}

EngineCore::EngineCore() { Construct(nullptr, nullptr); }

EngineCore::EngineCore(SystemFactory makeSystems, void* user) {
    assert(!gTestEngine && "one test engine at a time");
    gTestEngine = this;
    mbTestEngine = true;
    Construct(makeSystems, user);
}

EngineCore::~EngineCore() {
    DestroySystems();
    DestroySubSystems();
    delete[] mpMessages;
    mpMessages = nullptr;
    if (gTestEngine == this) gTestEngine = nullptr;
}

void EngineCore::Construct(SystemFactory makeSystems, void* user) {
    mpMessages = new Message[kMessageCapacity]();
    CreateSubSystems();
    mActiveSystems.reserve(kSystemCount);
    if (makeSystems) {
        makeSystems(mSystems, user);
        assert(mSystems.size() == kSystemCount && "a system set has nineteen entries");
        while (mSystems.size() < kSystemCount) mSystems.push_back(nullptr);
    } else {
        CreateSystems();
    }
    mpTime = dynamic_cast<TimeSystem*>(mSystems[SystemIndex<TimeSystem>::value]);
}

void EngineCore::CreateSubSystems() {
    mSubSystems.reserve(kSubSystemCount);
#define QUORVANE_CREATE_SUB_SYSTEM(Type) mSubSystems.push_back(NewSubSystem<Type>());
    QUORVANE_SUB_SYSTEM_LIST(QUORVANE_CREATE_SUB_SYSTEM)
#undef QUORVANE_CREATE_SUB_SYSTEM
}

void EngineCore::CreateSystems() {
    mSystems.reserve(kSystemCount);
#define QUORVANE_CREATE_SYSTEM(Type) mSystems.push_back(new Type());
    QUORVANE_SYSTEM_LIST(QUORVANE_CREATE_SYSTEM)
#undef QUORVANE_CREATE_SYSTEM
}

void EngineCore::DestroySystems() {
    for (uint64_t i = 0; i < mSystems.size(); ++i) {
        delete mSystems[i];
        mSystems[i] = nullptr;
    }
    mActiveSystems.clear();
    mSystems.clear();
    mpTime = nullptr;
}

void EngineCore::DestroySubSystems() {
    // Index order; later sub-systems may still log through sub-system 2 until it goes.
    for (uint64_t i = 0; i < mSubSystems.size() && i < kSubSystemCount; ++i) {
        kSubSystemDeleters[i](mSubSystems[i]);
        mSubSystems[i] = nullptr;
    }
    mSubSystems.clear();
}

void EngineCore::SetStartup(const EngineStartup& startup) {
    mStartup = startup;
    if (TagSystem* tags = GetSubSystem<TagSystem>()) tags->SetNames(startup.mpTagNames, startup.mnTagNameCount);
}

const char* EngineCore::GetLayerName(uint32_t bit) const {
    // "Layer 1" to "Layer 32": spelt out once so the names can be handed out as literals.
    static const char* const kDefaultNames[32] = {
        "Layer 1",  "Layer 2",  "Layer 3",  "Layer 4",  "Layer 5",  "Layer 6",  "Layer 7",  "Layer 8",
        "Layer 9",  "Layer 10", "Layer 11", "Layer 12", "Layer 13", "Layer 14", "Layer 15", "Layer 16",
        "Layer 17", "Layer 18", "Layer 19", "Layer 20", "Layer 21", "Layer 22", "Layer 23", "Layer 24",
        "Layer 25", "Layer 26", "Layer 27", "Layer 28", "Layer 29", "Layer 30", "Layer 31", "Layer 32"};
    if (bit == 32) return "Layer_Global";
    if (bit > 32) return "";
    if (bit < mStartup.mnLayerNameCount && mStartup.mpLayerNames && mStartup.mpLayerNames[bit])
        return mStartup.mpLayerNames[bit];
    return kDefaultNames[bit];
}

const char* EngineCore::GetSystemName(size_t index) {
    return index < kSystemCount ? kSystemNames[index] : "";
}

void EngineCore::ExecuteGame() {
    PreInit();
    LoadSettings();
    Init();
    PostInit();
    // Read in the SceneSystem's PostUpdate of the first frame.
    const char* firstScene = mStartup.mpFirstScene;
    SceneSystem* scene = dynamic_cast<SceneSystem*>(GetSystemAt(SystemIndex<SceneSystem>::value));
    if (scene && firstScene && *firstScene) scene->LoadScene(firstScene);
    while (!mbQuit) RunFrame();
    Shutdown();
}

void EngineCore::RunFrame() {
    SendMessage();
    FixedUpdate();
    Update();
    PostUpdate();
    if (mpFrameHook) mpFrameHook(mpFrameHookUser);
}

void EngineCore::PreInit() {
    for (Systems* system : mSystems)
        if (system) system->PreInit();
}

void EngineCore::Init() {
    for (uint64_t i = 0; i < mSystems.size(); ++i) {
        Systems* system = mSystems[i];
        if (!system) continue;
        if (system->Init()) {
            mActiveSystems.push_back(system);
        } else {
            delete system;
            mSystems[i] = nullptr;
        }
    }
    mpTime = dynamic_cast<TimeSystem*>(mSystems[SystemIndex<TimeSystem>::value]);
}

void EngineCore::PostInit() {
    for (Systems* system : mActiveSystems) system->PostInit();
}

void EngineCore::FixedUpdate() {
    TimeSystem* time = mpTime;
    if (!time) return;
    const float dt = static_cast<float>(time->GetFixedStep()) * time->GetTimeScale() * 1e-9f;
    while (time->ConsumeFixedStep()) {
        for (Systems* system : mActiveSystems) system->PreFixedUpdate(dt);
        for (Systems* system : mActiveSystems) system->FixedUpdate(dt);
    }
}

void EngineCore::Update() {
    float dt = 0.0f;
    if (TimeSystem* time = mpTime) {
        // The behaviours get the time the fixed steps get: a frame the step clock
        // drops (over 1 s: a load, a stall) is dropped for them too, so timers never
        // run on while physics stands still.
        const int64_t nCounted = time->AdvanceTime(PlatformClock::NowNanoseconds());
        dt = time->IsFixedFrame() ? time->GetFixedFrameSeconds() : static_cast<float>(nCounted) / 1e9f;
        dt *= time->GetTimeScale();
    }
    for (Systems* system : mActiveSystems) system->Update(dt);
}

void EngineCore::PostUpdate() {
    for (Systems* system : mActiveSystems) system->PostUpdate();
}

void EngineCore::Shutdown() {
    for (Systems* system : mActiveSystems) system->Shutdown();
    for (Systems* system : mActiveSystems) {
        for (uint64_t i = 0; i < mSystems.size(); ++i)
            if (mSystems[i] == system) mSystems[i] = nullptr;
        delete system;
    }
    mActiveSystems.clear();
    // Systems that never reached Init (a shutdown before start-up finished) go too.
    DestroySystems();
    // After every system, so systems may use the sub-systems in their Shutdown.
    DestroySubSystems();
}

void EngineCore::LoadSettings() {
    std::string strPath;
    if (FileSystem* files = dynamic_cast<FileSystem*>(GetSystemAt(SystemIndex<FileSystem>::value)))
        strPath = FileSystem::NormalizePath(files->GetFolderPath(eFileDir_WorkingRelative) + "/" + kSettingsFileName);
    else
        strPath = (std::filesystem::current_path() / kSettingsFileName).string();
    LoadSettings(strPath);
}

void EngineCore::LoadSettings(const std::string& path) {
    if (!ReadSettingsFile(path)) LoadDefaults();
}

void EngineCore::LoadDefaults() {
    for (Systems* system : mSystems)
        if (system) system->LoadDefaults();
}

bool EngineCore::ReadSettingsFile(const std::string& path) {
    // Only the file at the top of the folder is ever read, so its presence is the test.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Read);
    if (!serial.IsOpen()) return false;
    // A value that does not parse leaves the system's default in place.
    serial.SetKeepOnBadValue(true);

    // The file opens with the quoted word, a comma and a header line.
    std::string strWord;
    serial >> strWord;
    serial.ConsumeStartBlock();
    if (serial.IsEndOfValues()) {
        LoggerSystem::Log(eLogKind_Warning, "%s: no header line; using the default settings\n", path.c_str());
        return false;
    }
    if (strWord != "SENTRY") {
        LoggerSystem::Log(eLogKind_Warning, "%s: does not begin with \"SENTRY\"; using the default settings\n",
                          path.c_str());
        return false;
    }

    // Blocks are taken by their order, never by name.
    for (uint64_t i = 0; i < kSystemCount; ++i) {
        serial.ConsumeStartBlock();
        if (Systems* system = GetSystemAt(i)) system->LoadSettings(serial);
        serial.ConsumeEndBlock();
    }
    return true;
}

bool EngineCore::SaveSettingsFile(const std::string& path) const {
    TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Write);
    if (!serial.IsOpen()) return false;
    serial << "SENTRY";
    serial.InsertStartBlock("Settings");
    for (uint64_t i = 0; i < kSystemCount; ++i) {
        serial.InsertStartBlock(kSystemNames[i]);
        if (Systems* system = GetSystemAt(i)) system->SaveSettings(serial);
        serial.InsertEndBlock(kSystemNames[i]);
    }
    serial.InsertEndBlock("Settings");
    return serial.Close();
}

void EngineCore::BroadcastMessage(const eSysMessage& message, size_t parameter) {
    if (mnPending == mnCapacity) {
        // Full: the oldest gives way, so a close request queued last is never lost.
        mnRead = (mnRead + 1) % mnCapacity;
        --mnPending;
    }
    mpMessages[mnWrite] = Message{message, parameter};
    mnWrite = (mnWrite + 1) % mnCapacity;
    ++mnPending;
}

void EngineCore::SendMessage() {
    // Taken off the ring first: what a system queues while receiving waits for the
    // next frame instead of disturbing this delivery.
    Message batch[kMessageCapacity];
    const uint32_t nCount = mnPending;
    for (uint32_t i = 0; i < nCount; ++i) batch[i] = mpMessages[(mnRead + i) % mnCapacity];
    mnRead = (mnRead + nCount) % mnCapacity;
    mnPending = 0;

    for (uint32_t i = 0; i < nCount; ++i) {
        ParseMessage(batch[i].meMessage, batch[i].mnParameter);
        for (Systems* system : mActiveSystems) system->ReceiveMessage(batch[i].meMessage, batch[i].mnParameter);
    }
}

void EngineCore::ParseMessage(const eSysMessage& message, size_t parameter) {
    if (message == eSysMessage_Close) mbQuit = true;
    if (message == eSysMessage_SysKeyReleased && parameter == eVirtualKey_F4) mbQuit = true;
}

void EngineCore::Interrupt() {
    if (mpTime) mpTime->AdvanceTime();
}

void EngineCore::InterruptContinue() {
    if (mpTime) mpTime->SetLastFrameTime(PlatformClock::NowNanoseconds());
}

} // namespace Quorvane
