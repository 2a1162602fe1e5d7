#include "game/support/SceneLoadWorld.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "behaviours/AISystem.h"
#include "game/GameStartup.h"
#include "behaviours/BehaviourSystem.h"
#include "graphics/CameraSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/VideoSystem.h"
#include "objects/DataSheet.h"
#include "objects/DatabaseSystem.h"
#include "objects/Scene.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "platform/fake/PlatformFake.h"
#include "platform/fake/PlatformFakeAudio.h"
#include "runtime/EventSystem.h"
#include "runtime/FileSystem.h"
#include "runtime/InputManager.h"
#include "runtime/LoggerSystem.h"
#include "runtime/SoundSystem.h"
#include "runtime/TimeSystem.h"
#include "support/TempDir.h"
#include "game/support/GameSystems.h"

namespace QuorvaneTest {

using namespace Quorvane;

namespace {

std::vector<std::string>& Errors() {
    static std::vector<std::string> sLines;
    return sLines;
}

// The logger's output carries no kind: with only the error kind enabled, every
// line that arrives is an error line.
void Collect(const std::string& text) { Errors().push_back(text); }

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void ReplaceBlock(std::string& text, const std::string& block, const std::string& values) {
    for (const char* end : {"\r\n", "\n"}) {
        const std::string start = "[START_" + block + "]" + end;
        const size_t from = text.find(start);
        const size_t to = text.find(std::string(end) + "[END_" + block + "]", from);
        if (from == std::string::npos || to == std::string::npos) continue;
        text.replace(from + start.size(), to - from - start.size(), values);
        return;
    }
}

// user: the working folder (a std::string).
void MakeSystems(AutoArray<Systems*>& systems, void* user) {
    MakeGameSystems(systems, *static_cast<const std::string*>(user));
}

} // namespace

struct SceneLoadWorld::Impl {
    TempDir mDir;
    std::string mStrWorkingFolder;
    PlatformFake mPlatform;
};

SceneLoadWorld::SceneLoadWorld(const std::string& sourceDir,
                               const std::vector<std::pair<std::string, float>>& appDataFloats)
    : mpImpl(std::make_unique<Impl>()) {
    Errors().clear();
    mpImpl->mPlatform.SetUserDataFolder((mpImpl->mDir.Path() / "User").string());
    mpImpl->mPlatform.SetSystemTime100ns(17000000000000000ull);
    std::string settings = ReadText(sourceDir + "/Settings.quor");
    ReplaceBlock(settings, "TimeSystem", "1,1,20000000,20000000,0.02,");
    const std::string settingsPath = mpImpl->mDir.Write("Settings.quor", settings).string();

    mpImpl->mStrWorkingFolder = sourceDir;
    mpEngine = std::make_unique<EngineCore>(&MakeSystems, &mpImpl->mStrWorkingFolder);
    mpEngine->SetStartup(GetGameStartup());
    LoggerSystem::GetInstance()->SetOutput(&Collect);
    LoggerSystem::GetInstance()->SetFlags(eLogKind_Error);
    mpEngine->PreInit();
    mpEngine->LoadSettings(settingsPath);
    mpEngine->Init();
    mpEngine->PostInit();

    if (!appDataFloats.empty())
        if (DataSheet* sheet = mpEngine->GetSystem<DatabaseSystem>()->GetAppDataSheet(); sheet && sheet->OpenSheet()) {
            for (const auto& [name, value] : appDataFloats) sheet->SetElement<float>(OString(name.c_str()), value);
            sheet->CloseSheet(true);
        }
}

SceneLoadWorld::~SceneLoadWorld() {
    mpEngine->Shutdown();
    mpEngine.reset();
}

SceneSystem& SceneLoadWorld::Scenes() { return *mpEngine->GetSystem<SceneSystem>(); }

GameObject* SceneLoadWorld::Find(const char* name) { return Scenes().FindGameObject(OString(name)); }

std::vector<GameObject*> SceneLoadWorld::Objects() {
    std::vector<GameObject*> objects;
    for (GameObject& object : Scenes().GetCurrentScene().GetAllObjects()) objects.push_back(&object);
    return objects;
}

void SceneLoadWorld::Load(const std::string& name) {
    // By name, as the game asks: the file is found below the resource folder.
    Scenes().LoadScene((name + ".qscene").c_str());
    Frames(1);
}

void SceneLoadWorld::LoadFile(const std::string& path) {
    Scenes().LoadScene(path);
    Frames(1);
}

void SceneLoadWorld::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        // The window's pump would feed the key state a frame late: keys count in
        // the frame they are meant for.
        while (mpImpl->mPlatform.GetPendingEventCount() > 0) mpImpl->mPlatform.GetEvents().Pump(nullptr);
        mpEngine->RunFrame();
    }
}

void SceneLoadWorld::PressKey(uint16_t virtualKey) { mpImpl->mPlatform.InjectKeyDown(virtualKey); }
void SceneLoadWorld::ReleaseKey(uint16_t virtualKey) { mpImpl->mPlatform.InjectKeyUp(virtualKey); }

std::string SceneLoadWorld::RequestedScene() {
    const OString& path = Scenes().GetNextPath().length() ? Scenes().GetNextPath() : Scenes().GetCurrentPath();
    if (!path.length()) return std::string();
    return std::filesystem::path(path.c_str()).filename().string();
}

float SceneLoadWorld::AppDataFloat(const char* name) {
    DataSheet* sheet = mpEngine->GetSystem<DatabaseSystem>()->GetAppDataSheet();
    if (!sheet) return 0.0f;
    const bool bWasOpen = sheet->IsOpened();
    if (!bWasOpen && !sheet->OpenSheet()) return 0.0f;
    const float value = sheet->GetElement<float>(OString(name));
    if (!bWasOpen) sheet->CloseSheet(false);
    return value;
}

const std::vector<std::string>& SceneLoadWorld::ErrorLines() { return Errors(); }

} // namespace QuorvaneTest
