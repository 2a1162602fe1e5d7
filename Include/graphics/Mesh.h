// A named range of 16-bit indices inside one raw mesh: what renderers draw with
// glDrawElements. Held in the mesh system's pool from creation until shutdown;
// components keep plain pointers to it. Refers to its raw mesh by vertex-array id,
// since the raw-mesh list moves its elements when it grows.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/AutoArray.h"
#include "graphics/UV.h"
#include "graphics/Vertex.h"

namespace Quorvane {

class MeshSystem;
class RawMesh;

class Mesh {
public:
    Mesh(MeshSystem* system, uint32_t vertexArray, uint32_t indexCount, uint64_t indexOffset, std::string name)
        : mpSystem(system), mnVertexArray(vertexArray), mnIndexCount(indexCount), mnIndexOffset(indexOffset),
          mStrName(std::move(name)) {}

    // Replaces the positions of this mesh's vertices, first giving the mesh a raw
    // mesh of its own when it shares one (copy on write).
    void UploadVertices(const AutoArray<Gfx::Vertex>& positions);
    // The same for the texture coordinates and for the indices (the index count
    // becomes the new one's).
    void UploadUVs(const AutoArray<Gfx::UV>& uvs);
    void UploadIndices(const AutoArray<uint16_t>& indices);
    // The copy-on-write step before one buffer (RawMesh::eBuffer) is replaced: the
    // raw mesh this mesh alone uses afterwards, or null when it has none.
    RawMesh* MakeUnique(uint32_t buffer);

    uint32_t GetVertexArray() const { return mnVertexArray; }
    uint32_t GetIndexCount() const { return mnIndexCount; }
    // Byte offset of the first index in the element buffer (the offset argument of
    // glDrawElements).
    uint64_t GetIndexOffset() const { return mnIndexOffset; }
    const std::string& GetName() const { return mStrName; }
    void SetName(const std::string& name) { mStrName = name; }

private:
    friend class MeshSystem;

    MeshSystem* mpSystem;
    uint32_t mnVertexArray;
    uint32_t mnIndexCount;
    uint64_t mnIndexOffset;
    std::string mStrName;
};

} // namespace Quorvane
