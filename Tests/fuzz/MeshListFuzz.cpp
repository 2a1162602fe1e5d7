// Fuzz target of the mesh list: the input is the list file, read by
// MeshSystem::LoadMeshList with the engine's GL context (under Xvfb), so the
// listed files are staged and uploaded. Two mesh files lie in the scratch folder
// for the list to name ("Meshes/Quad.qmesh", "Meshes/Bad.qmesh"). The reader ends
// and counts no more files than the list holds quoted values; the meshes and raw
// meshes it made are freed with the system. Without a display the target runs nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "graphics/MeshSystem.h"
#include "support/GLTestContext.h"
#include "support/GraphicsTestEngine.h"

using namespace Quorvane;

namespace {

struct GLWorld {
    QuorvaneTest::GLTestContext mGL;
    std::unique_ptr<QuorvaneTest::GraphicsTestEngine> mpEngine;
};

GLWorld& World() {
    static GLWorld sWorld;
    if (sWorld.mGL.IsReady() && !sWorld.mpEngine) {
        const std::string quad = QuorvaneFuzz::ReadFile(QUORVANE_SOURCE_DIR "/Tests/fuzz/seeds/MeshFile/Quad.qmesh");
        QuorvaneFuzz::WriteInput("Meshes/Quad.qmesh", quad);
        const std::string bad = QuorvaneFuzz::ReadFile(QUORVANE_SOURCE_DIR "/Tests/fuzz/seeds/MeshFile/ShortAndBad.qmesh");
        QuorvaneFuzz::WriteInput("Meshes/Bad.qmesh", bad);
        sWorld.mpEngine = std::make_unique<QuorvaneTest::GraphicsTestEngine>(QuorvaneFuzz::ScratchFolder().string());
    }
    return sWorld;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!World().mGL.IsReady()) return 0;
    QuorvaneFuzz::SilenceLogger();
    const std::string path = QuorvaneFuzz::WriteInput("MeshList.txt", data, size);
    MeshSystem meshes;
    const uint32_t loaded = meshes.LoadMeshList(path);
    // Every listed file takes at least its two quotes.
    QUORVANE_FUZZ_CHECK(loaded <= size / 2);
    return 0;
}
