// One OpenGL vertex array with its four buffers (positions, normals, texture
// coordinates, 16-bit indices), shared by the meshes made on it. Held by value in
// the mesh system's raw-mesh list, which moves it by byte copy: it is a plain record,
// and the list destroys its GL objects explicitly (Destroy).
#pragma once

#include <cstdint>

#include "foundation/AutoArray.h"
#include "graphics/UV.h"
#include "graphics/Vertex.h"

namespace Quorvane {

class RawMesh {
public:
    enum eBuffer : uint32_t {
        eBuffer_Positions = 0,
        eBuffer_Normals = 1,
        eBuffer_UVs = 2,
        eBuffer_Indices = 3,
    };

    // A raw mesh holds at most this many vertices: indices are 16-bit.
    static constexpr uint64_t kMaxVertices = 65536;

    // glGenVertexArrays and glGenBuffers (four); reference count 0.
    void Generate();
    // Replaces the whole contents of the four buffers and sets the attribute
    // pointers (0 position, 1 normal: 3 floats; 2 texture coordinate: 2 floats).
    void UploadBuffers(const AutoArray<Gfx::Vertex>& positions, const AutoArray<Gfx::Vertex>& normals,
                       const AutoArray<Gfx::UV>& uvs, const AutoArray<uint16_t>& indices);
    // Disables the attributes, deletes the buffers and the vertex array.
    void Destroy();

    uint32_t mnVertexArray = 0;
    uint32_t mnBuffers[4] = {0, 0, 0, 0};
    // Meshes made on this raw mesh; above 1, a mesh copies it before changing it.
    uint32_t mnRefCount = 0;
    // Vertices uploaded last (what the index checks of a clone go by).
    uint32_t mnVertexCount = 0;
};

} // namespace Quorvane
