// Engine sub-system 0: owns all vertex data on the GPU. The meshes of the mesh list
// share one raw mesh; colliders and text build their own through the staging calls
// (CreateRawMesh, AddVertex, AddNormal, AddMesh, EndMesh). Renderers find meshes by
// exact name. Everything that touches a raw mesh needs the GL context current;
// reading a mesh file into the staging arrays (StageMeshFile) does not.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/AutoArray.h"
#include "foundation/MagicArray.h"
#include "graphics/Mesh.h"
#include "graphics/RawMesh.h"
#include "graphics/UV.h"
#include "graphics/Vertex.h"

namespace Quorvane {

class MeshSystem {
public:
    static constexpr const char* kDefaultMeshList = "Resource/Meshes/DefaultMeshList.txt";

    // One mesh read from a mesh file: its indices' range in the staging indices.
    struct StagedMesh {
        std::string mStrName;
        uint64_t mnFirstIndex; // in the staging indices
        uint32_t mnIndexCount;
    };

    MeshSystem() = default;
    // Empties the pool and destroys the raw meshes, the last first.
    ~MeshSystem();
    MeshSystem(const MeshSystem&) = delete;
    MeshSystem& operator=(const MeshSystem&) = delete;

    // Appends a new raw mesh (GL objects made) and makes it the current one;
    // returns its index in the raw-mesh list.
    uint32_t CreateRawMesh();
    // Stage one position / normal of the current raw mesh. Past 65 536 staged
    // vertices a position is dropped (logged once per raw mesh).
    void AddVertex(float x, float y, float z);
    void AddNormal(float x, float y, float z);
    void AddUV(float u, float v);
    // A mesh over the given indices (which count from the current raw mesh's first
    // vertex) on the current raw mesh; its reference count goes up. Null without a
    // current raw mesh.
    Mesh* AddMesh(const std::string& name, const AutoArray<uint16_t>& indices);
    // Uploads the staging arrays into the current raw mesh and empties them.
    void EndMesh();

    // Reads one mesh file into the staging arrays and makes its meshes on the
    // current raw mesh; call EndMesh afterwards. A file whose vertices would take the
    // raw mesh past 65 536 goes into a new raw mesh (the staged ones are uploaded
    // first). False when the file cannot be read.
    bool LoadMesh(const std::string& path);
    // The mesh list: one new raw mesh, every listed file (paths from the working
    // folder), one EndMesh. Returns the number of files read.
    uint32_t LoadMeshList(const std::string& path = kDefaultMeshList);
    // The engine's own meshes: the default list, each of its files whole, giving
    // the "Quad" that every sprite, text and full-screen pass is drawn on. False,
    // after one line naming the file and what was wrong, when the list is missing
    // or empty, a file it names is missing or cut short, or no whole quad comes of
    // them: the game cannot draw then.
    bool LoadEngineMeshes();

    // Reads a mesh file into the staging arrays only: its vertices, and its meshes'
    // index ranges into `meshes`. A mesh with an index at or past the staged vertex
    // count is dropped (logged). No GL call. False when the file cannot be read.
    bool StageMeshFile(const std::string& path, AutoArray<StagedMesh>& meshes);

    // The first mesh whose name has the same bytes; null when none.
    Mesh* GetMesh(const std::string& name) const;
    // The first raw mesh with that vertex array; null when none. The pointer is
    // valid until the next raw mesh is made.
    RawMesh* FindRawMesh(uint32_t vertexArray);
    // A new raw mesh holding the source's vertex buffers and n indices from the
    // source's byte offset, except the buffer `mode` (RawMesh::eBuffer), which the
    // caller is about to replace. Returns its index.
    uint32_t CloneRawMesh(uint32_t sourceIndex, uint32_t n, uint64_t offset, uint32_t mode);

    // Empties the pool and the raw-mesh list (GL objects deleted).
    void Clear();

    const AutoArray<Gfx::Vertex>& GetStagedPositions() const { return mPositions; }
    const AutoArray<Gfx::Vertex>& GetStagedNormals() const { return mNormals; }
    const AutoArray<Gfx::UV>& GetStagedUVs() const { return mUVs; }
    const AutoArray<uint16_t>& GetStagedIndices() const { return mIndices; }
    const AutoArray<RawMesh>& GetRawMeshes() const { return mRawMeshes; }
    MagicArray<Mesh>& GetMeshes() { return mMeshes; }

private:
    AutoArray<Gfx::UV> mUVs;
    AutoArray<Gfx::Vertex> mPositions;
    AutoArray<Gfx::Vertex> mNormals;
    AutoArray<uint16_t> mIndices;
    MagicArray<Mesh> mMeshes;
    AutoArray<RawMesh> mRawMeshes;
    bool mbWarnedFull = false;
};

} // namespace Quorvane
