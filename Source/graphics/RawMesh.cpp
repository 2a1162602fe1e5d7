/*
 * Owns the GL side of a mesh: one vertex array and four buffers. Generate creates the names,
 * UploadBuffers fills them and Destroy deletes them, each needing a current GL context.
 */
#include "graphics/RawMesh.h"

#include <GL/glew.h>

namespace Quorvane {

namespace {

// The attribute pointer is stored in the bound vertex array together with the bound buffer, so the
// caller must bind the vertex array first.
void FillVertexBuffer(GLuint buffer, GLuint attribute, GLint components, const void* data, uint64_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data, GL_STATIC_DRAW);
    glVertexAttribPointer(attribute, components, GL_FLOAT, GL_FALSE, 0, nullptr);
}

} // namespace

// The old names are overwritten, so a raw mesh in use must be destroyed before this is called
// again.
void RawMesh::Generate() {
    glGenVertexArrays(1, &mnVertexArray);
    glGenBuffers(4, mnBuffers);
    mnRefCount = 0;
    mnVertexCount = 0;
}

void RawMesh::UploadBuffers(const AutoArray<Gfx::Vertex>& positions, const AutoArray<Gfx::Vertex>& normals,
                            const AutoArray<Gfx::UV>& uvs, const AutoArray<uint16_t>& indices) {
    glBindVertexArray(mnVertexArray);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    FillVertexBuffer(mnBuffers[eBuffer_Positions], 0, 3, positions.begin(), positions.size() * sizeof(Gfx::Vertex));
    FillVertexBuffer(mnBuffers[eBuffer_Normals], 1, 3, normals.begin(), normals.size() * sizeof(Gfx::Vertex));
    FillVertexBuffer(mnBuffers[eBuffer_UVs], 2, 2, uvs.begin(), uvs.size() * sizeof(Gfx::UV));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mnBuffers[eBuffer_Indices]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.begin(),
                 GL_STATIC_DRAW);
    // The vertex array is released while its element buffer is still bound, which keeps the
    // indices attached to it.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    mnVertexCount = static_cast<uint32_t>(positions.size());
}

void RawMesh::Destroy() {
    // Destroy zeroes the name, so a second call, or one before Generate, does nothing.
    if (mnVertexArray == 0) return;
    glBindVertexArray(mnVertexArray);
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(2);
    glBindVertexArray(0);
    glDeleteBuffers(4, mnBuffers);
    glDeleteVertexArrays(1, &mnVertexArray);
    mnVertexArray = 0;
    for (uint32_t& buffer : mnBuffers) buffer = 0;
}

} // namespace Quorvane
