// A test engine for the graphics resources: the game's sub-systems (meshes, textures,
// shaders, ...) and only the file system among the systems, with its working folder
// where the test says (the repository for the game's data, or a temporary folder).
// Header-only: benchmarks use it too. Make it after a GLTestContext, so its GL
// objects go before the context does.
#pragma once

#include <memory>
#include <string>

#include "graphics/MeshSystem.h"
#include "graphics/ShaderSystem.h"
#include "graphics/TextureSystem.h"
#include "runtime/EngineCore.h"
#include "runtime/FileSystem.h"

namespace QuorvaneTest {

class GraphicsTestEngine {
public:
    explicit GraphicsTestEngine(const std::string& workingFolder) {
        mStrWorkingFolder = workingFolder;
        mpEngine = std::make_unique<Quorvane::EngineCore>(&MakeSystems, &mStrWorkingFolder);
    }

    Quorvane::EngineCore& Engine() { return *mpEngine; }
    Quorvane::FileSystem& Files() { return *mpEngine->GetSystem<Quorvane::FileSystem>(); }
    Quorvane::MeshSystem& Meshes() { return *mpEngine->GetSubSystem<Quorvane::MeshSystem>(); }
    Quorvane::TextureSystem& Textures() { return *mpEngine->GetSubSystem<Quorvane::TextureSystem>(); }
    Quorvane::ShaderSystem& Shaders() { return *mpEngine->GetSubSystem<Quorvane::ShaderSystem>(); }

private:
    // user: the working folder (a std::string).
    static void MakeSystems(AutoArray<Quorvane::Systems*>& systems, void* user) {
        using namespace Quorvane;
        for (uint32_t i = 0; i < EngineCore::kSystemCount; ++i) systems.push_back(nullptr);
        systems[SystemIndex<FileSystem>::value] = new FileSystem(*static_cast<const std::string*>(user));
    }

    std::string mStrWorkingFolder;
    std::unique_ptr<Quorvane::EngineCore> mpEngine;
};

} // namespace QuorvaneTest
