/*
 * Builds meshes in two stages: vertices and indices collect in staging arrays, from calls or from
 * text files, and EndMesh then uploads them to the last raw mesh in the list. Each mesh is a named
 * range of indices in a raw mesh, whose reference count says how many meshes use it. LoadMesh only
 * stages, so EndMesh must follow it before anything can be drawn; LoadMeshList does both for a
 * list of files. CloneRawMesh splits a shared raw mesh when one of its meshes is to change.
 */
#include "graphics/MeshSystem.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "graphics/GraphicsPaths.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {

// The fewest bytes one vertex takes in a mesh file ("0," eight times).
constexpr uint64_t kMinVertexBytes = 16;

// An unreadable size counts as 0, which makes the caller reserve nothing and lets the arrays grow
// as they fill.
uint64_t FileSize(const std::string& path) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<uint64_t>(size);
}

// One group of a vertex line: values one character apart, then the end-of-values
// check. Once the line has ended the group reads as zeros.
void ReadGroup(TextSerialiser& serial, float* values, int count) {
    for (int i = 0; i < count; ++i) values[i] = 0.0f;
    // The zeros are already in place, so a short line gives defined values instead of leftovers
    // from the stack.
    if (serial.IsEndOfValues()) return;
    for (int i = 0; i < count; ++i) {
        if (i > 0) serial.Ignore();
        serial.Extract(values[i]);
    }
    serial.SetEndOfValues(!serial.Validate());
}

} // namespace

MeshSystem::~MeshSystem() { Clear(); }

void MeshSystem::Clear() {
    // Meshes refer to raw meshes by vertex array, so they go before the vertex arrays are deleted.
    mMeshes.clear();
    for (uint64_t i = mRawMeshes.size(); i > 0; --i) mRawMeshes[i - 1].Destroy();
    mRawMeshes.clear();
    mPositions.clear();
    mNormals.clear();
    mUVs.clear();
    mIndices.clear();
}

uint32_t MeshSystem::CreateRawMesh() {
    RawMesh raw;
    raw.Generate();
    mRawMeshes.push_back(raw);
    // The warning in AddVertex is given once per raw mesh, so a new one arms it again.
    mbWarnedFull = false;
    return static_cast<uint32_t>(mRawMeshes.size() - 1);
}

void MeshSystem::AddVertex(float x, float y, float z) {
    // Indices are 16 bits wide, so vertices past the limit could not be addressed. Normals and UVs
    // stop at the same limit without a message.
    if (mPositions.size() >= RawMesh::kMaxVertices) {
        if (!mbWarnedFull)
            LoggerSystem::Log(eLogKind_Error, "MeshSystem: a raw mesh holds at most %llu vertices; more are dropped\n",
                              static_cast<unsigned long long>(RawMesh::kMaxVertices));
        mbWarnedFull = true;
        return;
    }
    mPositions.push_back({x, y, z});
}

void MeshSystem::AddNormal(float x, float y, float z) {
    if (mNormals.size() < RawMesh::kMaxVertices) mNormals.push_back({x, y, z});
}

void MeshSystem::AddUV(float u, float v) {
    if (mUVs.size() < RawMesh::kMaxVertices) mUVs.push_back({u, v});
}

// Indices count from the first staged vertex of the raw mesh, not from the first vertex of this
// mesh. They are all checked before anything is changed, so a rejected mesh leaves no reference or
// index behind.
Mesh* MeshSystem::AddMesh(const std::string& name, const AutoArray<uint16_t>& indices) {
    if (mRawMeshes.IsEmpty()) {
        LoggerSystem::Log(eLogKind_Error, "MeshSystem: mesh \"%s\" added without a raw mesh\n", name.c_str());
        return nullptr;
    }
    for (uint16_t index : indices) {
        // With 4 staged vertices the indices 0 to 3 pass and 4 is refused.
        if (index >= mPositions.size()) {
            LoggerSystem::Log(eLogKind_Error, "MeshSystem: mesh \"%s\" has index %u of %llu staged vertices; dropped\n",
                              name.c_str(), unsigned(index), static_cast<unsigned long long>(mPositions.size()));
            return nullptr;
        }
    }
    RawMesh& raw = mRawMeshes.back();
    // The offset is in bytes, as glDrawElements takes it: after 6 staged indices the next mesh
    // starts at 12.
    const uint64_t offset = mIndices.size() * sizeof(uint16_t);
    ++raw.mnRefCount;
    for (uint16_t index : indices) mIndices.push_back(index);
    return mMeshes.Emplace(this, raw.mnVertexArray, static_cast<uint32_t>(indices.size()), offset, name);
}

void MeshSystem::EndMesh() {
    if (!mRawMeshes.IsEmpty()) {
        mRawMeshes.back().UploadBuffers(mPositions, mNormals, mUVs, mIndices);
    } else if (!mPositions.IsEmpty() || !mIndices.IsEmpty()) {
        LoggerSystem::Log(eLogKind_Error, "MeshSystem: staged vertices dropped: no raw mesh to upload them to\n");
    }
    // Staging is emptied even when there was nothing to upload to, so the next raw mesh starts
    // from nothing.
    mPositions.clear();
    mNormals.clear();
    mUVs.clear();
    mIndices.clear();
}

// Appends the file's vertices and indices to the staging arrays and describes its meshes in the
// list, without touching a raw mesh. It returns false only when the file cannot be opened; a mesh
// with a bad index is left out and the rest are still read.
bool MeshSystem::StageMeshFile(const std::string& path, AutoArray<StagedMesh>& meshes) {
    const std::string resolved = ResolveWorkingPath(path);
    TextSerialiser serial(resolved.c_str(), TextSerialiser::eMode_Read);
    if (!serial.IsOpen()) return false;

    unsigned short count = 0;
    serial >> count;
    // The count is the file's word: reserve no more than its bytes can hold.
    const uint64_t reserve = std::min<uint64_t>(count, FileSize(resolved) / kMinVertexBytes);
    mPositions.reserve(reserve);
    mNormals.reserve(reserve);
    mUVs.reserve(reserve);
    mIndices.reserve(reserve * 3);

    serial.ConsumeStartBlock();
    // The loop runs for the full count even if the file ends early, with ReadGroup giving zeros,
    // so the three vertex arrays grow by the same amount.
    for (uint32_t i = 0; i < count; ++i) {
        float position[3], normal[3], uv[2];
        ReadGroup(serial, position, 3);
        ReadGroup(serial, normal, 3);
        ReadGroup(serial, uv, 2);
        mPositions.push_back({position[0], position[1], position[2]});
        mNormals.push_back({normal[0], normal[1], normal[2]});
        mUVs.push_back({uv[0], uv[1]});
    }

    AutoArray<uint16_t> indices;
    for (bool first = true;; first = false) {
        serial.ConsumeStartBlock();
        const bool haveBlock = !serial.IsEndOfValues();
        // Without any index block the file still gives one mesh with no indices.
        if (!haveBlock && !first) break;
        indices.clear();
        // An empty line is a mesh without indices; reading it as values would add an index that is
        // not there.
        if (haveBlock && serial.Peek() != '\n' && serial.Peek() != EOF) {
            while (!serial.IsEndOfValues()) {
                // Values are read as signed and cast back to 16 unsigned bits, so -25536 becomes
                // 40000.
                short index = 0;
                serial >> index;
                indices.push_back(static_cast<uint16_t>(index));
            }
        }
        serial.ConsumeStartBlock();
        std::string name;
        serial >> name;

        bool valid = true;
        // The limit is every vertex staged so far, including those of files staged earlier into
        // the same raw mesh.
        for (uint16_t index : indices) {
            if (index >= mPositions.size()) {
                LoggerSystem::Log(eLogKind_Error,
                                  "MeshSystem: \"%s\": mesh \"%s\" has index %u of %llu staged vertices; dropped\n",
                                  path.c_str(), name.c_str(), unsigned(index),
                                  static_cast<unsigned long long>(mPositions.size()));
                valid = false;
                break;
            }
        }
        if (valid) {
            // The first index is counted in elements here; LoadMesh turns it into bytes. It must
            // be recorded before the indices are appended.
            meshes.push_back(StagedMesh{name, mIndices.size(), static_cast<uint32_t>(indices.size())});
            for (uint16_t index : indices) mIndices.push_back(index);
        }
        // With no index block there is nothing further to read, so the single mesh without indices
        // ends the file.
        if (!haveBlock) break;
    }
    return true;
}

bool MeshSystem::LoadMesh(const std::string& path) {
    // A file that would take the raw mesh past what 16-bit indices reach goes into
    // a raw mesh of its own.
    {
        // This reader takes only the vertex count, because the choice of raw mesh must be made
        // before any vertex is staged. StageMeshFile opens the file again from its start.
        TextSerialiser peek(ResolveWorkingPath(path).c_str(), TextSerialiser::eMode_Read);
        if (!peek.IsOpen()) return false;
        unsigned short count = 0;
        peek >> count;
        if (mRawMeshes.IsEmpty() || mPositions.size() + count > RawMesh::kMaxVertices) {
            // The staged data belongs to the raw mesh that is last now, so it is uploaded before a
            // new one takes that place.
            if (!mRawMeshes.IsEmpty()) EndMesh();
            CreateRawMesh();
        }
    }
    AutoArray<StagedMesh> meshes;
    if (!StageMeshFile(path, meshes)) return false;
    // The reference is taken after any CreateRawMesh call, since adding to the list may move it.
    RawMesh& raw = mRawMeshes.back();
    for (const StagedMesh& staged : meshes) {
        ++raw.mnRefCount;
        mMeshes.Emplace(this, raw.mnVertexArray, staged.mnIndexCount, staged.mnFirstIndex * sizeof(uint16_t),
                        staged.mStrName);
    }
    return true;
}

uint32_t MeshSystem::LoadMeshList(const std::string& path) {
    TextSerialiser serial(ResolveWorkingPath(path).c_str(), TextSerialiser::eMode_Read);
    if (!serial.IsOpen()) return 0;
    // The files of a list share this raw mesh until LoadMesh finds that the next one would not
    // fit.
    CreateRawMesh();
    uint32_t loaded = 0;
    // The list has no block start: its values begin on the first line.
    while (!serial.IsEndOfValues()) {
        // Anything but a quoted path ends the list, so damage cannot stall the reader.
        if (serial.Peek() != '"') break;
        std::string file;
        serial >> file;
        // An empty quoted path has been consumed by now, so skipping it still moves the reader
        // forward.
        if (file.empty()) continue;
        if (LoadMesh(file)) {
            ++loaded;
        } else {
            LoggerSystem::Log(eLogKind_Error, "MeshSystem: mesh file \"%s\" of \"%s\" cannot be read\n", file.c_str(),
                              path.c_str());
        }
    }
    // One call is enough: raw meshes that filled up on the way were uploaded by LoadMesh.
    EndMesh();
    return loaded;
}

// Checks each listed file before loading any, so a missing or truncated one is reported by path.
// The walk stops under the same conditions as LoadMeshList, so both see the same entries.
bool MeshSystem::LoadEngineMeshes() {
    const std::string list = ResolveWorkingPath(kDefaultMeshList);
    const auto fail = [](const std::string& file, const char* why) {
        LoggerSystem::Log(eLogKind_Error, "MeshSystem: \"%s\" %s; the game cannot draw\n", file.c_str(), why);
        return false;
    };
    uint32_t named = 0;
    {
        TextSerialiser serial(list.c_str(), TextSerialiser::eMode_Read);
        if (!serial.IsOpen()) return fail(list, "is missing or cannot be read");
        while (!serial.IsEndOfValues() && serial.Peek() == '"') {
            std::string file;
            serial >> file;
            if (file.empty()) continue;
            ++named;
            // A mesh file cut short would give a quad of zeros, or none.
            const std::string full = ResolveWorkingPath(file);
            std::error_code error;
            if (!std::filesystem::is_regular_file(full, error)) return fail(full, "is missing");
            if (!EndsWithClosingLine(full)) return fail(full, "is cut short (it ends before its closing line)");
        }
    }
    if (named == 0) return fail(list, "names no mesh file");
    LoadMeshList(kDefaultMeshList);
    const Mesh* quad = GetMesh("Quad");
    // Six indices are the two triangles of a quad; StageMeshFile drops a mesh with a bad index,
    // which shows up here as a missing one.
    if (!quad || quad->GetIndexCount() != 6) return fail(list, "gives no whole \"Quad\" mesh (six indices)");
    return true;
}

// Names are not required to be unique: the first match wins, and an unknown name gives null.
Mesh* MeshSystem::GetMesh(const std::string& name) const {
    for (Mesh& mesh : mMeshes) {
        if (mesh.GetName() == name) return &mesh;
    }
    return nullptr;
}

RawMesh* MeshSystem::FindRawMesh(uint32_t vertexArray) {
    for (RawMesh& raw : mRawMeshes) {
        if (raw.mnVertexArray == vertexArray) return &raw;
    }
    return nullptr;
}

// Takes n indices from a byte offset of the source and returns the clone's place in the list. The
// buffer numbered by mode is allocated but left unfilled. The clone's reference count is 0, so the
// caller must set it.
uint32_t MeshSystem::CloneRawMesh(uint32_t sourceIndex, uint32_t n, uint64_t offset, uint32_t mode) {
    // Copied by value: making the clone may move the list.
    const RawMesh source = mRawMeshes[sourceIndex];
    const uint32_t index = CreateRawMesh();
    RawMesh& clone = mRawMeshes[index];
    glBindVertexArray(clone.mnVertexArray);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // The vertex buffers are copied whole, so the copied indices still address the
    // vertices they did; the mesh's own indices are copied from its offset.
    for (uint32_t b = 0; b < 4; ++b) {
        const GLenum target = b == RawMesh::eBuffer_Indices ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
        GLint sourceBytes = 0;
        // The source goes to the copy target, which leaves the clone's own bindings alone.
        glBindBuffer(GL_COPY_READ_BUFFER, source.mnBuffers[b]);
        glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &sourceBytes);
        uint64_t from = 0;
        uint64_t bytes = uint64_t(std::max(sourceBytes, 0));
        if (b == RawMesh::eBuffer_Indices) {
            // Both limits keep the copy inside the source: with 36 bytes, an offset of 24 and n of
            // 10, from is 24 and the 20 bytes wanted are cut to 12.
            from = std::min<uint64_t>(offset, bytes);
            bytes = std::min<uint64_t>(uint64_t(n) * sizeof(uint16_t), bytes - from);
        }
        glBindBuffer(target, clone.mnBuffers[b]);
        glBufferData(target, GLsizeiptr(bytes), nullptr, GL_STATIC_DRAW);
        if (b != mode && bytes != 0) glCopyBufferSubData(GL_COPY_READ_BUFFER, target, GLintptr(from), 0, GLsizeiptr(bytes));
        // The call records the buffer now bound to GL_ARRAY_BUFFER, so it must follow the bind
        // above. Here b serves as attribute number too, so the buffer order must match the
        // attributes set in RawMesh::UploadBuffers.
        if (b != RawMesh::eBuffer_Indices) glVertexAttribPointer(b, b == RawMesh::eBuffer_UVs ? 2 : 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    }
    clone.mnVertexCount = source.mnVertexCount;
    glBindVertexArray(0);
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return index;
}

} // namespace Quorvane
