/*
 * Builds one separable OpenGL program from a single stage file and remembers its uniform locations
 * and last uploaded values. The constructor creates the program object and registers it by GL
 * name, so that code holding just an ID can reach the caches through FindLive. LoadProgram reads,
 * compiles, links and reflects the source, dropping the caches before and after because a new link
 * makes them stale. Source text and error logs share one scratch block.
 */
#include "graphics/ShaderProgram.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "foundation/ScratchStack.h"
#include "foundation/StringHasher.h"
#include "graphics/GraphicsAPI.h"
#include "runtime/LoggerSystem.h"

namespace Quorvane {

namespace {

// A stage type without a case gives 0, which makes LoadProgram skip compiling and linking.
GLenum ShaderKind(int32_t stageType) {
    switch (stageType) {
    case ShaderProgram::kVertex: return GL_VERTEX_SHADER;
    case ShaderProgram::kFragment: return GL_FRAGMENT_SHADER;
    case ShaderProgram::kGeometry: return GL_GEOMETRY_SHADER;
    default: return 0;
    }
}

// The live programs by GL name, and how many live programs hold each name: a name
// held twice (two contexts) has no entry, so that no cache answers for it.
struct LivePrograms {
    static constexpr uint32_t kNames = 1u << 16;
    std::vector<ShaderProgram*> mPrograms;
    std::vector<uint16_t> mCounts;
};
LivePrograms& Live() {
    static LivePrograms live;
    return live;
}

// The tables are indexed by GL name and grow on demand. Name 0 and names from 65536 up are not
// tracked, so FindLive returns null for them. If name 3 is registered twice, its count is 2 and
// its entry null; after one Unregister the count is 1 and the entry is still null.
void Register(ShaderProgram* program, uint32_t id) {
    LivePrograms& live = Live();
    if (id == 0 || id >= LivePrograms::kNames) return;
    if (live.mPrograms.size() <= id) {
        live.mPrograms.resize(id + 1, nullptr);
        live.mCounts.resize(id + 1, 0);
    }
    ++live.mCounts[id];
    live.mPrograms[id] = live.mCounts[id] == 1 ? program : nullptr;
}

void Unregister(uint32_t id) {
    LivePrograms& live = Live();
    if (id == 0 || id >= live.mCounts.size() || live.mCounts[id] == 0) return;
    --live.mCounts[id];
    // The one left (if any) is not known here: it stays without caches.
    live.mPrograms[id] = nullptr;
}

} // namespace

ShaderProgram::ShaderProgram(bool fromList) : mbList(fromList) {
    mnProgramID = glCreateProgram();
    // GL reads this flag at link time, so it has to be set before glLinkProgram; without it the
    // program cannot be used as a pipeline stage.
    glProgramParameteri(mnProgramID, GL_PROGRAM_SEPARABLE, GL_TRUE);
    Register(this, mnProgramID);
}

ShaderProgram::~ShaderProgram() {
    if (mnProgramID != 0) {
        // Unregistered before the delete, because GL may hand the freed name to a new program.
        Unregister(mnProgramID);
        glDeleteProgram(mnProgramID);
    }
    mnProgramID = 0;
}

ShaderProgram* ShaderProgram::FindLive(uint32_t programID) {
    const LivePrograms& live = Live();
    return programID < live.mPrograms.size() ? live.mPrograms[programID] : nullptr;
}

// Entries are matched by the name's hash alone. A location of -1 is stored as well, so an absent
// uniform is asked of GL once until ForgetCaches.
int32_t ShaderProgram::FindLocation(const char* name) {
    const uint64_t hash = StringHasher(name);
    for (const auto& entry : mLocations)
        if (entry.first == hash) return entry.second;
    const int32_t location = glGetUniformLocation(mnProgramID, name);
    mLocations.emplace_back(hash, location);
    return location;
}

// Returns true when the caller must upload, and false when the same bytes of the same kind are
// already recorded. The value is recorded before the upload happens, so a caller that gets true
// has to carry it out. Locations or sizes that the cache cannot hold always give true. Kind 0
// marks a forgotten entry, so callers need a nonzero kind.
bool ShaderProgram::TakeValue(int32_t location, uint8_t kind, const void* bytes, uint32_t size) {
    if (location < 0 || location >= kCachedLocations || size > sizeof(UploadedValue::mBytes)) return true;
    if (mValues.size() <= uint32_t(location)) mValues.resize(uint32_t(location) + 1);
    UploadedValue& value = mValues[uint32_t(location)];
    if (value.mnKind == kind && value.mnSize == size && std::memcmp(value.mBytes, bytes, size) == 0) return false;
    value.mnKind = kind;
    value.mnSize = static_cast<uint8_t>(size);
    std::memcpy(value.mBytes, bytes, size);
    return true;
}

void ShaderProgram::ForgetValues(int32_t location, int32_t count) {
    // The end is computed in 64 bits so that location plus count cannot overflow. Location 4 with
    // count 3 clears entries 4, 5 and 6; a negative location starts at 0 but keeps its own end.
    for (int64_t i = location < 0 ? 0 : location; i < int64_t(location) + count && i < int64_t(mValues.size()); ++i)
        mValues[size_t(i)].mnKind = 0;
}

void ShaderProgram::ForgetCaches() {
    mLocations.clear();
    mValues.clear();
}

// False means that the file could not be opened, fitted or read. Compile and link errors are
// logged and still return true; mbLinked tells whether the link succeeded.
bool ShaderProgram::LoadProgram(int32_t stageType, const char* path, const char* name) {
    mbLinked = false;
    // Linking anew changes locations, and reflection sets the samplers behind the caches.
    ForgetCaches();
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file.is_open()) {
        LoggerSystem::Log(eLogKind_Error, "ShaderProgram: cannot open \"%s\"\n", path);
        return false;
    }
    // The file was opened at its end, so the read position is its size.
    const std::streamoff size = file.tellg();
    // The source and its terminating zero byte must fit the scratch block's free room.
    char* source = reinterpret_cast<char*>(ScratchStack::Begin());
    const uint64_t room = ScratchStack::FreeRoom();
    // Equality is refused too, to leave a byte for the terminator: a room of 100 bytes takes at
    // most 99 bytes of source.
    if (size < 0 || uint64_t(size) >= room) {
        LoggerSystem::Log(eLogKind_Error, "ShaderProgram: \"%s\" (%lld bytes) does not fit the %llu-byte scratch block\n",
                          path, static_cast<long long>(size), static_cast<unsigned long long>(room));
        return false;
    }
    file.seekg(0);
    file.read(source, size);
    if (file.gcount() != size) {
        LoggerSystem::Log(eLogKind_Error, "ShaderProgram: cannot read \"%s\"\n", path);
        return false;
    }
    // glShaderSource gets no lengths below, so it reads up to this zero.
    source[size] = '\0';

    const GLenum kind = ShaderKind(stageType);
    GLuint shader = kind ? glCreateShader(kind) : 0;
    if (shader != 0) {
        const GLchar* sources[1] = {source};
        glShaderSource(shader, 1, sources, nullptr);
        glCompileShader(shader);
        GLint compiled = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (compiled != GL_TRUE) {
            // GL has copied the source by now, so the log may overwrite it in the scratch block.
            glGetShaderInfoLog(shader, GLsizei(std::min<uint64_t>(room, INT32_MAX)), nullptr, source);
            LoggerSystem::Log(eLogKind_Error, "ShaderProgram: \"%s\" does not compile:\n%s\n", path, source);
            glDeleteShader(shader);
            shader = 0;
        }
    }
    mnStageType = stageType;
    mName = OString(name);

    if (shader != 0) {
        glAttachShader(mnProgramID, shader);
        glLinkProgram(mnProgramID);
        GLint linked = GL_FALSE;
        glGetProgramiv(mnProgramID, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            glGetProgramInfoLog(mnProgramID, GLsizei(std::min<uint64_t>(room, INT32_MAX)), nullptr, source);
            LoggerSystem::Log(eLogKind_Error, "ShaderProgram: \"%s\" does not link:\n%s\n", path, source);
        } else {
            mUniforms.clear();
            mSamplers.clear();
            GraphicsAPI::QueryUniforms(mnProgramID, mUniforms, mSamplers);
            ForgetCaches();
            mbLinked = true;
        }
        // A linked program keeps its executable without the shader object. Detaching first lets
        // the delete take effect at once, as GL keeps an attached shader alive.
        glDetachShader(mnProgramID, shader);
        glDeleteShader(shader);
    }
    return true;
}

} // namespace Quorvane
