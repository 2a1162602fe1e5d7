/*
 * Replaces the vertex, UV or index data of one mesh. Several meshes can share a raw mesh, so each
 * upload first calls MakeUnique, which gives a sharing mesh a raw mesh of its own, and then
 * refills a single buffer there. Without a system or a matching raw mesh the uploads do nothing.
 */
#include "graphics/Mesh.h"

#include <GL/glew.h>

#include "graphics/MeshSystem.h"
#include "graphics/RawMesh.h"

namespace Quorvane {

// The buffer argument names the one the caller is about to overwrite: the clone allocates it but
// copies nothing into it.
RawMesh* Mesh::MakeUnique(uint32_t buffer) {
    if (!mpSystem) return nullptr;
    RawMesh* raw = mpSystem->FindRawMesh(mnVertexArray);
    if (!raw) return nullptr;
    if (raw->mnRefCount > 1) {
        --raw->mnRefCount;
        // The index must be taken before cloning, while raw still points into the list.
        const uint32_t source = static_cast<uint32_t>(raw - mpSystem->GetRawMeshes().begin());
        const uint32_t clone = mpSystem->CloneRawMesh(source, mnIndexCount, mnIndexOffset, buffer);
        // The list may have moved: find the clone by index.
        raw = const_cast<RawMesh*>(&mpSystem->GetRawMeshes()[clone]);
        raw->mnRefCount = 1;
        mnVertexArray = raw->mnVertexArray;
        // The clone's index buffer holds this mesh's indices alone, so they start at byte 0.
        mnIndexOffset = 0;
    }
    return raw;
}

void Mesh::UploadVertices(const AutoArray<Gfx::Vertex>& positions) {
    RawMesh* raw = MakeUnique(RawMesh::eBuffer_Positions);
    if (!raw) return;
    glBindVertexArray(raw->mnVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, raw->mnBuffers[RawMesh::eBuffer_Positions]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(positions.size() * sizeof(Gfx::Vertex)), positions.begin(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    raw->mnVertexCount = static_cast<uint32_t>(positions.size());
}

void Mesh::UploadUVs(const AutoArray<Gfx::UV>& uvs) {
    RawMesh* raw = MakeUnique(RawMesh::eBuffer_UVs);
    if (!raw) return;
    glBindVertexArray(raw->mnVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, raw->mnBuffers[RawMesh::eBuffer_UVs]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(uvs.size() * sizeof(Gfx::UV)), uvs.begin(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void Mesh::UploadIndices(const AutoArray<uint16_t>& indices) {
    RawMesh* raw = MakeUnique(RawMesh::eBuffer_Indices);
    if (!raw) return;
    glBindVertexArray(raw->mnVertexArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, raw->mnBuffers[RawMesh::eBuffer_Indices]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.begin(),
                 GL_STATIC_DRAW);
    // The element buffer binding is part of the vertex array's state; unbinding the buffer before
    // this line would detach the indices.
    glBindVertexArray(0);
    mnIndexCount = static_cast<uint32_t>(indices.size());
    mnIndexOffset = 0;
}

} // namespace Quorvane
