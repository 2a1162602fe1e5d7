/*
 * Holds the particles of one emitter as parallel arrays, moves them, and draws them with one
 * indirect call. Init sizes the arrays and the GL buffers from the maximum and the stride; then
 * spawning appends, FixedUpdate integrates, UploadBuffers copies to the GPU, and Bind, Render and
 * Unbind draw. Entry i of an array belongs to particle i, except that positions hold stride points
 * per particle. Without a GL context the simulation still runs and the GL steps do nothing.
 * Settings and affector lists are saved and loaded as text, in a fixed order of blocks.
 */
#include "graphics/particles/Emitter.h"

#include <GL/glew.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string>

#include "foundation/Matrix4.h"
#include "graphics/GraphicsAPI.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/Shader.h"
#include "graphics/ShaderSystem.h"
#include "graphics/Texture.h"
#include "graphics/TextureSystem.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "runtime/EngineCore.h"
#include "runtime/FileSystem.h"
#include "runtime/LoggerSystem.h"
#include "runtime/ScopedTimer.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

static_assert(sizeof(Math::Vector2) == 8 && sizeof(Math::Vector3) == 12 && sizeof(Math::Vector4) == 16,
              "the particle arrays are uploaded as tightly packed floats");
// Render passes a stride of 0, which makes GL read the commands as four packed 32-bit values each.
static_assert(sizeof(Emitter::Command) == 16);

namespace {

// Vertex attribute locations that the particle shaders read.
enum eAttribute : GLuint {
    // ReleaseGL walks from the first location to the last, so the values must stay contiguous,
    // with position lowest and UV highest.
    eAttribute_Position = 0,
    eAttribute_Colour = 1,
    eAttribute_Size = 2,
    eAttribute_Rotation = 3,
    eAttribute_UV = 4,
};

// Resource lookups of the shader and texture sub-systems; null when they are absent.
Shader* FindShader(const OString& name) {
    const ShaderSystem* shaders = EngineCore::GetInstance()->GetSubSystem<ShaderSystem>();
    return (shaders && name.size() != 0) ? shaders->GetShader(name.c_str()) : nullptr;
}
Texture* FindTextureByFileName(const OString& fileName) {
    const TextureSystem* textures = EngineCore::GetInstance()->GetSubSystem<TextureSystem>();
    return textures ? textures->FindTextureByFileName(fileName) : nullptr;
}
// Loading uploads: without a context only textures already loaded are found.
Texture* LoadTexture(const OString& path) {
    TextureSystem* textures = EngineCore::GetInstance()->GetSubSystem<TextureSystem>();
    if (!textures) return nullptr;
    return Emitter::HasGLContext() ? textures->LoadTexture(path) : textures->FindTexture(path);
}
// A texture already loaded under that file name, else (with a context) the file of
// that name below the resource folder loaded; null when neither is there.
Texture* ResolveTexture(const OString& fileName) {
    if (fileName.size() == 0) return nullptr;
    if (Texture* texture = FindTextureByFileName(fileName)) return texture;
    if (!Emitter::HasGLContext()) return nullptr;
    const FileSystem* files = EngineCore::GetInstance()->GetSystem<FileSystem>();
    if (!files) return nullptr;
    const std::string path = files->GetFullPath(std::string(fileName.c_str()), eFileDir_Resource);
    if (path.empty()) {
        LoggerSystem::Log(eLogKind_Warning, "Emitter: texture \"%s\" is not in the resource folder\n",
                          fileName.c_str());
        return nullptr;
    }
    return LoadTexture(OString(path.c_str()));
}
OString NameOfShader(const Shader* shader) { return shader->GetName(); }
OString FileNameOfTexture(const Texture* texture) { return TextureSystem::FileNameOf(texture->GetPath()); }

// Maps [0, bytes) of the buffer, copies, and unmaps.
void CopyToBuffer(GLuint buffer, const void* data, size_t bytes) {
    // Mapping a range of length 0 is a GL error, so an empty array is left out here.
    if (bytes == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Invalidating the range lets the driver drop the old contents instead of waiting for draws
    // that still use them. The mapped bytes are undefined until written, so the copy has to cover
    // the whole range.
    void* target = glMapBufferRange(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                                    GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    if (target) {
        std::memcpy(target, data, bytes);
        glUnmapBuffer(GL_ARRAY_BUFFER);
    }
}

// Sizes and describes one attribute buffer of the bound vertex array.
void DescribeAttribute(GLuint buffer, GLuint location, GLint components, size_t bytes, GLuint divisor) {
    // The attribute pointer records whichever buffer is bound to GL_ARRAY_BUFFER at that moment,
    // so this bind must come first.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Null data only reserves storage. The size must cover the largest copy that UploadBuffers can
    // make, because mapping past the end fails.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Divisor 0 steps the attribute per vertex, 1 per instance. One size or colour thus serves all
    // the points of a particle.
    glVertexAttribDivisor(location, divisor);
}

// SetMaxParticles and Render divide by the stride, so it may not be 0: a stride of 0 or -3 becomes
// 1.
int ClampStride(int stride) { return std::clamp(stride, 1, Emitter::kMaxStride); }

} // namespace

bool Emitter::HasGLContext() {
    const GraphicsAPI* api = GraphicsAPI::GetInstance();
    return api && api->GetContext();
}

Emitter::Emitter(ParticleEmitter* owner) : Emitter(owner, kModePoints, 1, kDefaultShader) {}

// An emitter without an owner gets no GL objects here, and Init makes none for it either.
Emitter::Emitter(ParticleEmitter* owner, int mode, int stride, const char* shaderName)
    : mpOwner(owner), mTextureName(kDefaultTexture), mShaderName(shaderName), mnDrawMode(mode),
      mnStride(ClampStride(stride)) {
    if (owner) GenBuffers();
}

// The GL names are not copied: both destructors delete the names they hold, so the copy makes its
// own. The particles and the owner are not taken over either.
Emitter::Emitter(const Emitter& other)
    : mpShader(other.mpShader), mpTexture(other.mpTexture), mTextureName(other.mTextureName),
      mShaderName(other.mShaderName), mbEmitting(other.mbEmitting), mnDrawMode(other.mnDrawMode),
      mnStride(other.mnStride), mSpawnAffectors(other.mSpawnAffectors), mUpdateAffectors(other.mUpdateAffectors),
      mFixedUpdateAffectors(other.mFixedUpdateAffectors) {
    GenBuffers();
}

Emitter::~Emitter() { ReleaseGL(); }

void Emitter::GenBuffers() {
    // Makes repeated calls harmless, which Init relies on: it calls this again in case the
    // constructor ran before there was a context.
    if (mbGLObjectsMade || !HasGLContext()) return;
    glGenVertexArrays(1, &mnVertexArray);
    GLuint buffers[6] = {};
    glGenBuffers(6, buffers);
    mnColourBuffer = buffers[0];
    mnPositionBuffer = buffers[1];
    mnSizeBuffer = buffers[2];
    mnRotationBuffer = buffers[3];
    mnUVBuffer = buffers[4];
    mnCommandBuffer = buffers[5];
    mbGLObjectsMade = true;
}

void Emitter::ReleaseGL() {
    if (!mbGLObjectsMade) return;
    // The context may be gone already at shutdown; the names went with it then.
    if (HasGLContext()) {
        // Disabling an attribute acts on the bound vertex array, so this one is bound first. Bind
        // and Unbind return at once when mbGLObjectsMade is false, which is why the flag is
        // cleared only at the end.
        Bind();
        for (GLuint location = eAttribute_Position; location <= eAttribute_UV; ++location)
            glDisableVertexAttribArray(location);
        Unbind();
        const GLuint buffers[6] = {mnColourBuffer, mnPositionBuffer, mnSizeBuffer,
                                   mnRotationBuffer, mnUVBuffer, mnCommandBuffer};
        glDeleteBuffers(6, buffers);
        glDeleteVertexArrays(1, &mnVertexArray);
    }
    mnVertexArray = mnColourBuffer = mnPositionBuffer = mnSizeBuffer = mnRotationBuffer = mnUVBuffer =
        mnCommandBuffer = 0;
    mbGLObjectsMade = false;
}

void Emitter::Awake() { ResolveResources(); }

// Looks up only what is still null. Setters that change a name therefore clear the pointer first,
// or the old resource would stay. The texture name may be a full path after loading a file, so it
// is cut to its file name.
void Emitter::ResolveResources() {
    if (!mpShader) mpShader = FindShader(mShaderName);
    if (!mpTexture) mpTexture = ResolveTexture(TextureSystem::FileNameOf(mTextureName));
}

// Gives the pointer cached by BaseInit, but only while the owner still has an object; callers must
// expect null.
Transform* Emitter::GetOwnerTransform() const {
    return (mpOwner && mpOwner->GetOwner()) ? mpOwnerTransform : nullptr;
}

void Emitter::BaseInit() {
    GameObject* object = mpOwner ? mpOwner->GetOwner() : nullptr;
    mpOwnerTransform = object ? &object->GetTransform() : nullptr;
    mbPositionsChanged = false;
    mbUVChanged = false;
}

// The maximum and the stride must be set before this call, since they size both the arrays and the
// GL buffers. Any particles still live are dropped. The steps depend on each other: InitArrays
// fills the commands, InitBuffers uploads them, and only then can the CPU copy go.
void Emitter::Init() {
    BaseInit();
    // A context that came up after construction still gets its objects, and the
    // shader and texture named while there was none.
    if (mpOwner) GenBuffers();
    ResolveResources();
    InitArrays();
    InitBuffers();
    // The commands live in the indirect buffer now.
    mCommands = AutoArray<Command>();
}

void Emitter::InitArrays() {
    mInitialLifetimes.clear();
    mLifetimes.clear();
    mRotationalVelocities.clear();
    mRotationalAccelerations.clear();
    mUVs.clear();
    mSizes.clear();
    mColours.clear();
    mAccelerations.clear();
    mVelocities.clear();
    mPositions.clear();
    mRotations.clear();
    mCommands.clear();
    mnSpawnCount = 0;

    // Reserving the full maximum up front keeps spawning from growing the arrays, as SpawnParticle
    // stops at the same number.
    const uint64_t n = mnMaxParticles;
    mInitialLifetimes.reserve(n);
    mLifetimes.reserve(n);
    mRotationalVelocities.reserve(n);
    mRotationalAccelerations.reserve(n);
    mUVs.reserve(n);
    mSizes.reserve(n);
    mColours.reserve(n);
    mAccelerations.reserve(n);
    mVelocities.reserve(n);
    mPositions.reserve(n * static_cast<uint64_t>(mnStride));
    mRotations.reserve(n);
    // Only the indirect buffer reads the commands.
    if (!mbGLObjectsMade) return;
    mCommands.reserve(n);
    const uint32_t stride = static_cast<uint32_t>(mnStride);
    for (uint64_t i = 0; i < n; ++i) {
        const uint32_t index = static_cast<uint32_t>(i);
        // The fields are vertex count, instance count, first vertex and base instance. With stride
        // 4, particle 3 gets {4, 1, 12, 3}: it draws points 12 to 15 and reads its colour, size,
        // rotation and UV from entry 3.
        mCommands.push_back(Command{stride, 1u, index * stride, index});
    }
}

void Emitter::InitBuffers() {
    if (!mbGLObjectsMade) return;
    const size_t n = static_cast<size_t>(mnMaxParticles);
    const size_t stride = static_cast<size_t>(mnStride);
    glBindBuffer(GL_DRAW_INDIRECT_BUFFER, mnCommandBuffer);
    glBufferData(GL_DRAW_INDIRECT_BUFFER, static_cast<GLsizeiptr>(mCommands.size() * sizeof(Command)),
                 mCommands.begin(), GL_STATIC_DRAW);
    // The vertex array has to be bound while the attributes are described, because it is what
    // stores those descriptions.
    Bind();
    // The position is the one attribute read per vertex, hence the extra factor of stride and the
    // divisor of 0.
    DescribeAttribute(mnPositionBuffer, eAttribute_Position, 3, n * stride * sizeof(Math::Vector3), 0);
    DescribeAttribute(mnColourBuffer, eAttribute_Colour, 4, n * sizeof(Math::Vector4), 1);
    DescribeAttribute(mnSizeBuffer, eAttribute_Size, 2, n * sizeof(Math::Vector2), 1);
    DescribeAttribute(mnRotationBuffer, eAttribute_Rotation, 1, n * sizeof(float), 1);
    DescribeAttribute(mnUVBuffer, eAttribute_UV, 4, n * sizeof(Math::Vector4), 1);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    Unbind();
}

// Caps the particles and then the points they need in total. If the point limit were 1000, a
// stride of 8 would allow at most 125 particles. The stride must be final before this call, and
// storage already made is not resized until the next Init.
void Emitter::SetMaxParticles(uint64_t count) {
    count = std::min(count, kMaxParticlesLimit);
    mnMaxParticles = std::min(count, kMaxPointsLimit / static_cast<uint64_t>(mnStride));
}

AutoArray<ParticleAffector>& Emitter::GetAffectors(eAffectorPhase phase) {
    switch (phase) {
    case eAffectorPhase::Spawn: return mSpawnAffectors;
    case eAffectorPhase::Update: return mUpdateAffectors;
    case eAffectorPhase::FixedUpdate: break;
    }
    return mFixedUpdateAffectors;
}

// ---- simulation ----------------------------------------------------------------

void Emitter::FixedUpdate(float dt) {
    if (IsTrail())
        FixedUpdateTrail(dt);
    else
        FixedUpdatePlain(dt);
}

// Velocity is advanced before position, so a step moves by the new velocity: from rest with
// acceleration 10 and dt 0.1, speed becomes 1 and the particle moves 0.1. Rotation follows the
// same order.
void Emitter::FixedUpdatePlain(float dt) {
    const uint64_t n = mnSpawnCount;
    for (uint64_t i = 0; i < n; ++i) mVelocities[i] += mAccelerations[i] * dt;
    for (uint64_t i = 0; i < n; ++i) mPositions[i] += mVelocities[i] * dt;
    for (uint64_t i = 0; i < n; ++i) mRotationalVelocities[i] += mRotationalAccelerations[i] * dt;
    for (uint64_t i = 0; i < n; ++i) mRotations[i] += mRotationalVelocities[i] * dt;
    mbPositionsChanged = true;
}

// Moves the head of each trail and now and then shifts its older points back by one. The stride
// must be at least 2, since points[1] is written on every step.
void Emitter::FixedUpdateTrail(float dt) {
    const uint64_t n = mnSpawnCount;
    const uint64_t stride = static_cast<uint64_t>(mnStride);
    for (uint64_t i = 0; i < n; ++i) mVelocities[i] += mAccelerations[i] * dt;
    for (uint64_t i = 0; i < n; ++i) {
        Math::Vector3* points = mPositions.begin() + i * stride;
        // In a trail the rotation entry is not an angle but the time since the last shift.
        float& timer = mRotations[i];
        timer += dt;
        if (timer > kTrailInterval) {
            // Runs from the tail so that each point takes its neighbour's old value; the other
            // direction would spread points[0] over the whole trail.
            for (uint64_t k = stride - 1; k >= 1; --k) points[k] = points[k - 1];
            // Subtracting the interval instead of zeroing keeps the excess time for the next
            // shift. At most one shift happens per call, however large dt is.
            timer -= kTrailInterval;
        }
        points[0] += mVelocities[i] * dt;
        // The second point follows the head until a shift leaves a copy behind. With stride 4, the
        // points A A B C become A A A B in a shift, and after the move N N A B, where N is the new
        // head.
        points[1] = points[0];
    }
    mbPositionsChanged = true;
}

void Emitter::SpawnParticle() {
    if (mnSpawnCount >= mnMaxParticles) return;
    // The count goes up before the spawn affectors run, so during their Update it is one above the
    // number of entries in the arrays. A spawn affector must not index the new particle there.
    ++mnSpawnCount;
    for (ParticleAffector& affector : mSpawnAffectors) affector.Update(*this, 0.0f);
    // The defaults are read after the affectors, so a change they make to them reaches this very
    // particle. The position counts as local to the owner and goes through its matrix; without an
    // owner transform it is used as it is.
    const Math::Vector3& local = mSpawnDefaults.mPosition;
    Math::Vector3 world = local;
    if (const Transform* transform = GetOwnerTransform()) {
        const Math::Vector4 p = transform->GetTransformMatrix() * Math::Vector4(local, 1.0f);
        world = Math::Vector3(p[0], p[1], p[2]);
    }
    AppendParticle(world);
}

// Like SpawnParticle, but the default position is already in world space and skips the owner's
// matrix. DistanceEmission needs this to place particles where the owner has been.
void Emitter::SpawnParticleGlobal() {
    if (mnSpawnCount >= mnMaxParticles) return;
    ++mnSpawnCount;
    for (ParticleAffector& affector : mSpawnAffectors) affector.Update(*this, 0.0f);
    AppendParticle(mSpawnDefaults.mPosition);
}

// Adds one entry to each array and stride equal points to the positions. A new per-particle array
// has to be added here, in InitArrays and in KillParticle, or its entries drift away from their
// particles.
void Emitter::AppendParticle(const Math::Vector3& world) {
    const GfxParticle& t = mSpawnDefaults;
    mInitialLifetimes.push_back(t.mfLifetime);
    mLifetimes.push_back(t.mfLifetime);
    mRotationalVelocities.push_back(t.mfRotationalVelocity);
    mRotationalAccelerations.push_back(t.mfRotationalAcceleration);
    mUVs.push_back(t.mUV);
    mSizes.push_back(t.mSize);
    mColours.push_back(t.mColour);
    mAccelerations.push_back(t.mAcceleration);
    mVelocities.push_back(t.mVelocity);
    for (int k = 0; k < mnStride; ++k) mPositions.push_back(world);
    mRotations.push_back(t.mfRotation);
    mbPositionsChanged = true;
    mbUVChanged = true;
}

// Takes the same index out of each array so that they stay in step. Afterwards another particle
// may sit at that index, so a loop that kills while it walks has to look at the index again.
void Emitter::KillParticle(size_t index) {
    assert(index < mnSpawnCount);
    if (index >= mnSpawnCount) return;
    --mnSpawnCount;
    mInitialLifetimes.FastRemove(index);
    mLifetimes.FastRemove(index);
    mRotationalVelocities.FastRemove(index);
    mRotationalAccelerations.FastRemove(index);
    mUVs.FastRemove(index);
    mSizes.FastRemove(index);
    mColours.FastRemove(index);
    mAccelerations.FastRemove(index);
    mVelocities.FastRemove(index);
    mRotations.FastRemove(index);
    const uint64_t stride = static_cast<uint64_t>(mnStride);
    mPositions.FastRemoveRange(index * stride, stride);
    mbPositionsChanged = true;
    mbUVChanged = true;
}

// ---- drawing -------------------------------------------------------------------

void Emitter::UploadBuffers() {
    if (!mbGLObjectsMade) return;
    ScopedTimer timer("Emitter", "Upload");
    // Sizes and colours have no change flag and are copied on each call. UVs change here only
    // through a spawn or a kill, and rotations share the flag of the positions because FixedUpdate
    // changes both.
    const size_t n = static_cast<size_t>(mnSpawnCount);
    CopyToBuffer(mnSizeBuffer, mSizes.begin(), n * sizeof(Math::Vector2));
    CopyToBuffer(mnColourBuffer, mColours.begin(), n * sizeof(Math::Vector4));
    if (mbUVChanged) CopyToBuffer(mnUVBuffer, mUVs.begin(), n * sizeof(Math::Vector4));
    if (mbPositionsChanged) {
        CopyToBuffer(mnPositionBuffer, mPositions.begin(), mPositions.size() * sizeof(Math::Vector3));
        CopyToBuffer(mnRotationBuffer, mRotations.begin(), n * sizeof(float));
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Cleared only after the copies, so a call that returned early for lack of GL objects leaves
    // the changes marked.
    mbPositionsChanged = false;
    mbUVChanged = false;
}

void Emitter::Bind() {
    if (!mbGLObjectsMade) return;
    // The indirect buffer binding is not part of the vertex array's state and has to be set
    // separately.
    glBindBuffer(GL_DRAW_INDIRECT_BUFFER, mnCommandBuffer);
    glBindVertexArray(mnVertexArray);
    if (mpTexture) mpTexture->Bind(0);
}

void Emitter::Unbind() {
    if (!mbGLObjectsMade) return;
    if (mpTexture) {
        // The texture was bound to unit 0, and another unit may have been made active since.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(mpTexture->GetTarget(), 0);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_DRAW_INDIRECT_BUFFER, 0);
}

// Expects Bind to have been called: the null pointer means offset 0 in the bound indirect buffer.
// One command is used per live particle, from the front, which works because live particles fill
// the arrays without gaps.
void Emitter::Render() {
    if (!mbGLObjectsMade || mnSpawnCount == 0) return;
    const uint64_t count = mPositions.size() / static_cast<uint64_t>(mnStride);
    glMultiDrawArraysIndirect(static_cast<GLenum>(mnDrawMode), nullptr, static_cast<GLsizei>(count), 0);
}

void Emitter::SetTexture(Texture* texture) {
    mpTexture = texture;
    if (texture) {
        mTextureName = FileNameOfTexture(texture);
    } else {
        mTextureName = kDefaultTexture;
        // The default is only looked up among loaded textures here, so the pointer can stay null.
        // A later ResolveResources then tries to load it by name.
        mpTexture = FindTextureByFileName(mTextureName);
    }
}

void Emitter::SetTextureName(const OString& fileName) {
    // Only the file name is stored, as it is written.
    mTextureName = fileName.size() != 0 ? TextureSystem::FileNameOf(fileName) : OString(kDefaultTexture);
    // ResolveResources skips a pointer that is set, so the old texture must be cleared for the new
    // name to count.
    mpTexture = nullptr;
    ResolveResources();
}

void Emitter::SetShaderName(const OString& name) {
    mShaderName = name;
    mpShader = nullptr;
    ResolveResources();
}

// ---- files ---------------------------------------------------------------------

void Emitter::Serialise(TextSerialiser& serial) const {
    serial.InsertStartBlock("Emitter");
    // Without a shader (or texture) the name read from the file is kept, so a scene
    // loaded and saved where nothing resolves (no GL context) keeps its names.
    serial << (mpShader ? NameOfShader(mpShader) : mShaderName);
    OString textureName = mpTexture ? FileNameOfTexture(mpTexture) : TextureSystem::FileNameOf(mTextureName);
    if (textureName.size() == 0) textureName = kDefaultTexture;
    serial << textureName;
    serial << static_cast<unsigned long long>(mnMaxParticles);
    serial << static_cast<int>(mbEmitting ? 1 : 0);
    serial << mnDrawMode;
    serial << mnStride;
    serial.InsertEndBlock("Emitter");
    WriteAffectorList(serial, "Spawn affectors", mSpawnAffectors);
    WriteAffectorList(serial, "Update affectors", mUpdateAffectors);
    WriteAffectorList(serial, "Fixed Update affectors", mFixedUpdateAffectors);
}

// Writes the ids first in one block and then an "Affector" block for each, in the same order. The
// reader pairs blocks with ids by position alone.
void Emitter::WriteAffectorList(TextSerialiser& serial, const char* blockName,
                                const AutoArray<ParticleAffector>& list) const {
    serial.InsertStartBlock(blockName);
    serial << static_cast<unsigned long long>(list.size());
    for (const ParticleAffector& affector : list) serial << affector.GetID();
    serial.InsertEndBlock(blockName);
    for (const ParticleAffector& affector : list) affector.Serialise(serial);
}

// Reads the settings and rebuilds the affector lists, but leaves the particle arrays and GL
// buffers as they are; Init has to follow to size them for the new maximum and stride.
void Emitter::Unserialise(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    std::string shaderName;
    serial >> shaderName;
    mShaderName = shaderName.c_str();
    mpShader = FindShader(mShaderName);

    std::string textureName;
    serial >> textureName;
    const FileSystem* files = EngineCore::GetInstance()->GetSystem<FileSystem>();
    const std::string path =
        (files && !textureName.empty()) ? files->GetFullPath(textureName, eFileDir_Resource) : std::string();
    if (!path.empty()) {
        // The full path is kept here; Serialise and ResolveResources cut it to the file name when
        // they use it.
        mTextureName = path.c_str();
        mpTexture = LoadTexture(mTextureName);
    } else {
        mTextureName = kDefaultTexture;
        mpTexture = FindTextureByFileName(mTextureName);
    }

    // Read wide and bounded: a negative or huge count must not reserve without end.
    long long nMax = 0;
    int nEmitting = 0;
    int nStride = 0;
    serial >> nMax >> nEmitting >> mnDrawMode >> nStride;
    mbEmitting = nEmitting != 0;
    // Set before SetMaxParticles, which divides the point limit by it.
    mnStride = ClampStride(nStride);
    if (nStride != mnStride)
        LoggerSystem::Log(eLogKind_Warning, "Emitter: stride %d is outside 1 to %d, using %d\n", nStride,
                          kMaxStride, mnStride);
    // A count of -5 becomes 0 rather than wrapping to a huge unsigned number; the warning below
    // still reports the -5.
    const uint64_t nWanted = nMax < 0 ? 0 : static_cast<uint64_t>(nMax);
    SetMaxParticles(nWanted);
    if (nMax < 0 || nWanted != mnMaxParticles)
        LoggerSystem::Log(eLogKind_Warning, "Emitter: maximum of %lld particles is out of range, using %llu\n",
                          nMax, static_cast<unsigned long long>(mnMaxParticles));
    serial.ConsumeEndBlock();

    // A kind listed in another phase's block still joins its own phase's list, so
    // the lists are emptied once, before the first list block.
    mSpawnAffectors.clear();
    mUpdateAffectors.clear();
    mFixedUpdateAffectors.clear();
    ReadAffectorList(serial, "Spawn affectors");
    ReadAffectorList(serial, "Update affectors");
    ReadAffectorList(serial, "Fixed Update affectors");
}

// Works in two passes because the ids all stand before the first affector block: the first pass
// adds the affectors and notes where they went, the second reads one block per id. With ids 4, 99,
// 14 and 99 unknown, the second block is dropped and 14 still gets the third.
void Emitter::ReadAffectorList(TextSerialiser& serial, const char* blockName) {
    serial.ConsumeStartBlock();
    unsigned long long nCount = 0;
    serial >> nCount;
    // Every listed id owns the next "Affector" block. The ids end with the value
    // line, whatever the count says.
    AutoArray<uint32_t> ids;
    for (unsigned long long i = 0; i < nCount; ++i) {
        if (serial.IsEndOfValues()) {
            LoggerSystem::Log(eLogKind_Warning, "Emitter: \"%s\" lists %llu affectors but holds %llu ids\n",
                              blockName, nCount, i);
            break;
        }
        uint32_t id = 0;
        serial >> id;
        ids.push_back(id);
    }
    serial.ConsumeEndBlock();
    // Where each id's affector landed; an id without one has its block read and
    // dropped, so the blocks after it stay in step. (Positions, not pointers: the
    // lists may grow while they are filled.)
    struct Entry {
        eAffectorPhase mePhase;
        uint64_t mnIndex;
        bool mbAdded;
    };
    AutoArray<Entry> entries;
    for (uint32_t id : ids) {
        Entry entry{eAffectorPhase::Spawn, 0, false};
        if (ParticleAffector::AddToEmitter(*this, id)) {
            // GetPhase indexes its table unchecked, so it is asked only after AddToEmitter has
            // accepted the id. The new affector was appended, so its index is the last one.
            entry.mePhase = ParticleAffector::GetPhase(id);
            entry.mnIndex = GetAffectors(entry.mePhase).size() - 1;
            entry.mbAdded = true;
        } else if (ParticleAffector::IsKnownID(id)) {
            LoggerSystem::Log(eLogKind_Warning, "Emitter: affector %u listed twice in \"%s\", its block dropped\n",
                              id, blockName);
        } else {
            LoggerSystem::Log(eLogKind_Warning, "Emitter: unknown affector id %u in \"%s\", its block dropped\n", id,
                              blockName);
        }
        entries.push_back(entry);
    }
    for (const Entry& entry : entries) {
        if (entry.mbAdded)
            GetAffectors(entry.mePhase)[entry.mnIndex].UnSerialise(serial);
        else
            ParticleAffector::DiscardBlock(serial);
    }
}

} // namespace Quorvane
