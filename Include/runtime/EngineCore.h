// The one engine object. It owns the seven sub-systems (resource managers and
// services without a frame cycle) and the nineteen engine systems, and runs
// start-up, the main loop with its fixed step, and shutdown. Everything else
// reaches a system through GetInstance() and the system's fixed index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/AutoArray.h"
#include "runtime/EngineStartup.h"
#include "runtime/Systems.h"
#include "runtime/eSysMessage.h"

class OString;

namespace Quorvane {

// The one list of the engine's parts in their fixed index order: a part's place
// here is its index for GetSystem/GetSubSystem, its settings block's place and
// name, and its place in creation and teardown. Every other list derives from it.
#define QUORVANE_SUB_SYSTEM_LIST(X)                                                                \
    X(MeshSystem) X(FontSystem) X(LoggerSystem) X(TextureSystem) X(TagSystem) X(OStringPool)       \
    X(ShaderSystem)
#define QUORVANE_SYSTEM_LIST(X)                                                                    \
    X(TimeSystem) X(InputManager) X(WindowManager) X(CollisionSystem) X(PhysicsSystem)             \
    X(SceneSystem) X(SoundSystem) X(CameraSystem) X(GraphicsSystem) X(EventSystem) X(AISystem)     \
    X(BehaviourSystem) X(EditorIntermediary) X(DatabaseSystem) X(FileSystem) X(ParticleSystem)    \
    X(PostProcessSystem) X(Profiler) X(VideoSystem)

#define QUORVANE_DECLARE_PART(Type) class Type;
QUORVANE_SUB_SYSTEM_LIST(QUORVANE_DECLARE_PART)
QUORVANE_SYSTEM_LIST(QUORVANE_DECLARE_PART)
#undef QUORVANE_DECLARE_PART

// The fixed index of each system and sub-system type.
#define QUORVANE_INDEX_ENTRY(Type) Type,
enum class eSubSystemIndex : size_t { QUORVANE_SUB_SYSTEM_LIST(QUORVANE_INDEX_ENTRY) Count };
enum class eSystemIndex : size_t { QUORVANE_SYSTEM_LIST(QUORVANE_INDEX_ENTRY) Count };
#undef QUORVANE_INDEX_ENTRY

template <typename T>
struct SystemIndex;
template <typename T>
struct SubSystemIndex;

#define QUORVANE_FIXED_INDEX(Trait, Type)                                                          \
    template <>                                                                                    \
    struct Trait<Type> {                                                                           \
        static constexpr size_t value = static_cast<size_t>(e##Trait::Type);                       \
    };
#define QUORVANE_SUB_SYSTEM_INDEX(Type) QUORVANE_FIXED_INDEX(SubSystemIndex, Type)
#define QUORVANE_SYSTEM_INDEX(Type) QUORVANE_FIXED_INDEX(SystemIndex, Type)
QUORVANE_SUB_SYSTEM_LIST(QUORVANE_SUB_SYSTEM_INDEX)
QUORVANE_SYSTEM_LIST(QUORVANE_SYSTEM_INDEX)
#undef QUORVANE_SYSTEM_INDEX
#undef QUORVANE_SUB_SYSTEM_INDEX
#undef QUORVANE_FIXED_INDEX

class EngineCore {
public:
    static constexpr uint32_t kSystemCount = static_cast<uint32_t>(eSystemIndex::Count);
    static constexpr uint32_t kSubSystemCount = static_cast<uint32_t>(eSubSystemIndex::Count);
    static constexpr uint32_t kMessageCapacity = 60;

    // The engine: a test engine while one exists, else the game's, built on first use.
    static EngineCore* GetInstance();

    // The system at T's fixed index; null once its Init has failed (and after
    // shutdown). No search, no type check.
    template <typename T>
    T* GetSystem() const {
        return SystemIndex<T>::value < mSystems.size() ? static_cast<T*>(mSystems[SystemIndex<T>::value])
                                                       : nullptr;
    }
    template <typename T>
    T* GetSubSystem() const {
        return SubSystemIndex<T>::value < mSubSystems.size()
                   ? static_cast<T*>(mSubSystems[SubSystemIndex<T>::value])
                   : nullptr;
    }

    // Start-up, the main loop until a quit is requested, shutdown.
    void ExecuteGame();

    // Reads "Settings.quor" from the working folder into every system's
    // LoadSettings, or calls every LoadDefaults when there is no usable file.
    void LoadSettings();
    // The same with the given file.
    void LoadSettings(const std::string& path);
    // Writes every system's block as LoadSettings reads it (the game never calls
    // this; it makes and checks the settings file). False when it could not be stored.
    bool SaveSettingsFile(const std::string& path) const;

    // The phases, each on the systems in index order.
    void PreInit();
    void Init();
    void PostInit();
    void FixedUpdate();
    void Update();
    // Also run by a scene restart, inside the SceneSystem's own PostUpdate.
    void PostUpdate();
    void Shutdown();
    // One frame of the main loop: messages, fixed steps, Update, PostUpdate, then
    // the frame hook.
    void RunFrame();

    // Called once at the end of every frame, after every system's PostUpdate and
    // before the loop tests the quit flag: tooling that drives a running game (a
    // scripted replay) works from here. Null removes it. One hook at a time.
    using FrameHook = void (*)(void* user);
    void SetFrameHook(FrameHook hook, void* user) {
        mpFrameHook = hook;
        mpFrameHookUser = user;
    }

    // Queues a system message for delivery at the start of the next frame. When 60
    // are already waiting the oldest is dropped, so the newest 60 arrive.
    void BroadcastMessage(const eSysMessage& message, size_t parameter);
    uint32_t GetPendingMessageCount() const { return mnPending; }

    // The loop ends after the frame in which this is called.
    void Quit() { mbQuit = true; }
    // The same, for a game that cannot go on: the program ends with that status
    // (the first failure given is kept).
    void Quit(int exitStatus) {
        mbQuit = true;
        if (mnExitStatus == 0) mnExitStatus = exitStatus;
    }
    bool GetQuitState() const { return mbQuit; }
    // 0 unless Quit was given a failure status.
    int GetExitStatus() const { return mnExitStatus; }

    // Counts the time since the last frame measurement into the fixed steps now.
    void Interrupt();
    // Restarts the frame measurement now, so the time since the last one is never counted.
    void InterruptContinue();

    // The systems whose Init succeeded, in index order.
    const AutoArray<Systems*>& GetActiveSystems() const { return mActiveSystems; }
    // Any system by index (null once its Init failed).
    Systems* GetSystemAt(size_t index) const { return index < mSystems.size() ? mSystems[index] : nullptr; }

    // Block names of the settings file, by system index.
    static const char* GetSystemName(size_t index);

    // The game's description: its behaviour table, tag and layer names and first
    // scene. Set before Init (the BehaviourSystem registers the table there); the
    // tag names take effect at once. The data it points to must outlive the engine.
    void SetStartup(const EngineStartup& startup);
    const EngineStartup& GetStartup() const { return mStartup; }
    // The name of collision layer bit 0..31 from the description, "Layer <bit + 1>"
    // past its list, "Layer_Global" for bit 32 (every layer at once), "" beyond.
    const char* GetLayerName(uint32_t bit) const;

    // --- Test hook. Fills `systems` with the nineteen systems a test engine runs
    // instead of the game's, in index order (entries may be null); `user` is the
    // pointer the engine was made with. Entry 0 should be a TimeSystem, or the
    // engine runs no steps and gives Update a dt of 0.
    using SystemFactory = void (*)(AutoArray<Systems*>& systems, void* user);
    // A test engine with the engine's sub-systems and the given systems (null: the
    // full set); GetInstance() returns it while it lives. One at a time.
    explicit EngineCore(SystemFactory makeSystems, void* user = nullptr);
    // Destroys whatever systems and sub-systems are left, then the lists and the ring.
    ~EngineCore();

    EngineCore(const EngineCore&) = delete;
    EngineCore& operator=(const EngineCore&) = delete;

private:
    struct Message {
        eSysMessage meMessage;
        size_t mnParameter;
    };

    EngineCore();
    void Construct(SystemFactory makeSystems, void* user);
    void CreateSubSystems();
    void CreateSystems();
    void DestroySubSystems();
    void DestroySystems();
    // Delivers every queued message; a close, or F4 released with Alt, quits.
    void SendMessage();
    void ParseMessage(const eSysMessage& message, size_t parameter);
    // False (nothing read) when the file is missing or not a settings file.
    bool ReadSettingsFile(const std::string& path);
    void LoadDefaults();

    Message* mpMessages = nullptr;
    uint32_t mnRead = 0;
    uint32_t mnWrite = 0;
    uint32_t mnPending = 0;
    uint32_t mnCapacity = kMessageCapacity;
    bool mbQuit = false;
    int mnExitStatus = 0;
    bool mbTestEngine = false;
    AutoArray<void*> mSubSystems;
    AutoArray<Systems*> mActiveSystems;
    AutoArray<Systems*> mSystems;
    // Entry 0 when it is a TimeSystem (always, outside tests).
    TimeSystem* mpTime = nullptr;
    EngineStartup mStartup;
    FrameHook mpFrameHook = nullptr;
    void* mpFrameHookUser = nullptr;
};

} // namespace Quorvane
