// Engines for particle tests and benchmarks. ParticleTestWorld: the object model's
// systems (the particle system among them) on the fake platform in a temporary
// folder, and helpers that put a ParticleEmitter with emitters on a new object; no GL
// context, so emitters step, age and kill, and make no GL object. ParticleGLEngine:
// the game's sub-systems with the repository's shaders and meshes loaded and the
// systems a particle frame touches, for use with a GLTestContext. Header-only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/particles/Emitter.h"
#include "graphics/particles/ParticleAffector.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/CameraSystem.h"
#include "graphics/MeshSystem.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/ShaderSystem.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "objects/SceneSystem.h"
#include "runtime/EngineCore.h"
#include "runtime/FileSystem.h"
#include "runtime/TextSerialiser.h"
#include "support/ObjectsEngine.h"
#include "support/TempDir.h"

namespace QuorvaneTest {

class ParticleTestWorld {
public:
    ParticleTestWorld() {
        mDir.Write("Resource/Placeholder.txt", "");
        mpEngine = std::make_unique<ObjectsEngine>(mDir.Path().string(), (mDir.Path() / "User").string());
    }

    TempDir& Dir() { return mDir; }
    ObjectsEngine& Engine() { return *mpEngine; }
    Quorvane::ParticleSystem& Particles() {
        return *mpEngine->Engine().GetSystem<Quorvane::ParticleSystem>();
    }
    Quorvane::Scene& CurrentScene() { return mpEngine->Scenes().GetCurrentScene(); }

    // An active object at the position with an active ParticleEmitter attached.
    Quorvane::ParticleEmitter& MakeComponent(float x = 0.0f, float y = 0.0f, float z = 0.0f) {
        Quorvane::GameObject& object = *CurrentScene().CreateGameObject(mnNextID);
        object.SetName(OString(("Particles_" + std::to_string(mnNextID++)).c_str()));
        object.SetFlag(Quorvane::eObjFlag_Active);
        object.GetTransform().SetPosition(x, y, z);
        Quorvane::ParticleEmitter* component = Particles().CreateComponent();
        component->SetFlags(Quorvane::eObjFlag_Active);
        object.AddComponent(component);
        return *component;
    }

    // A plain emitter (or a trail emitter with the given stride) on the component,
    // initialised with the given capacity; its random draws are seeded.
    static Quorvane::Emitter& AddEmitter(Quorvane::ParticleEmitter& component, uint64_t maxParticles = 10000,
                                         int stride = 1) {
        Quorvane::Emitter& emitter =
            stride > 1 ? component.GetEmitters().EmplaceBack(&component, Quorvane::Emitter::kModeLineStripAdjacency,
                                                             stride, Quorvane::Emitter::kTrailShader)
                       : component.GetEmitters().EmplaceBack(&component);
        emitter.SetMaxParticles(maxParticles);
        emitter.GetRandom().Seed(17);
        emitter.Init();
        return emitter;
    }

    // The affector of that kind, added to the emitter's list of its phase.
    static Quorvane::ParticleAffector& Add(Quorvane::Emitter& emitter, uint32_t id) {
        return *Quorvane::ParticleAffector::AddToEmitter(emitter, id);
    }

    // Writes text to a file of the temporary folder, or reads one back.
    std::string Write(const std::string& name, const std::string& text) {
        return mDir.Write(name, text).string();
    }
    std::string Read(const std::string& name) { return mDir.Read(name); }

private:
    TempDir mDir;
    std::unique_ptr<ObjectsEngine> mpEngine;
    uint64_t mnNextID = 100;
};

// Make it after the GLTestContext, so that its GL objects go before the context.
class ParticleGLEngine {
public:
    // workingFolder: where "Resource/" with the shaders and meshes lies.
    explicit ParticleGLEngine(const std::string& workingFolder) {
        mStrWorkingFolder = workingFolder;
        mpEngine = std::make_unique<Quorvane::EngineCore>(&MakeSystems, &mStrWorkingFolder);
        mpEngine->PreInit();
        mpEngine->Init();
        mpEngine->PostInit();
        mbLoaded = Sub<Quorvane::ShaderSystem>().LoadShaderList(Quorvane::ShaderSystem::kDefaultShaderList, false) &&
                   Sub<Quorvane::MeshSystem>().LoadMeshList() == 1u;
    }
    ~ParticleGLEngine() { mpEngine->Shutdown(); }
    ParticleGLEngine(const ParticleGLEngine&) = delete;
    ParticleGLEngine& operator=(const ParticleGLEngine&) = delete;

    // Whether the shader list and the mesh list loaded.
    bool IsLoaded() const { return mbLoaded; }
    Quorvane::EngineCore& Engine() { return *mpEngine; }
    template <typename T>
    T& System() {
        return *mpEngine->GetSystem<T>();
    }
    template <typename T>
    T& Sub() {
        return *mpEngine->GetSubSystem<T>();
    }
    Quorvane::Scene& CurrentScene() { return System<Quorvane::SceneSystem>().GetCurrentScene(); }

private:
    // user: the working folder (a std::string).
    static void MakeSystems(AutoArray<Quorvane::Systems*>& systems, void* user) {
        using namespace Quorvane;
        for (uint32_t i = 0; i < EngineCore::kSystemCount; ++i) systems.push_back(nullptr);
        systems[SystemIndex<FileSystem>::value] = new FileSystem(*static_cast<const std::string*>(user));
        systems[SystemIndex<SceneSystem>::value] = new SceneSystem();
        systems[SystemIndex<CameraSystem>::value] = new CameraSystem();
        systems[SystemIndex<ParticleSystem>::value] = new ParticleSystem();
    }

    std::string mStrWorkingFolder;
    std::unique_ptr<Quorvane::EngineCore> mpEngine;
    bool mbLoaded = false;
};

} // namespace QuorvaneTest
