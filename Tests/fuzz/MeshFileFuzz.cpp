// Fuzz target of the mesh file reader: the input is the file, staged without GL. Every
// staged mesh must lie inside the staged indices and every index it keeps must name a
// staged vertex; the three vertex arrays stay in step.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "graphics/MeshSystem.h"

using namespace Quorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuorvaneFuzz::SilenceLogger();
    // An absolute path: the reader needs no engine for it.
    const std::string path = QuorvaneFuzz::WriteInput("input.qmesh", data, size);
    MeshSystem meshes;
    AutoArray<MeshSystem::StagedMesh> staged;
    QUORVANE_FUZZ_CHECK(meshes.StageMeshFile(path, staged));
    const uint64_t vertices = meshes.GetStagedPositions().size();
    QUORVANE_FUZZ_CHECK(meshes.GetStagedNormals().size() == vertices);
    QUORVANE_FUZZ_CHECK(meshes.GetStagedUVs().size() == vertices);
    QUORVANE_FUZZ_CHECK(vertices <= 65535);
    const AutoArray<uint16_t>& indices = meshes.GetStagedIndices();
    for (const MeshSystem::StagedMesh& mesh : staged) {
        QUORVANE_FUZZ_CHECK(mesh.mnFirstIndex + mesh.mnIndexCount <= indices.size());
        for (uint64_t i = 0; i < mesh.mnIndexCount; ++i)
            QUORVANE_FUZZ_CHECK(indices[mesh.mnFirstIndex + i] < vertices);
    }
    return 0;
}
