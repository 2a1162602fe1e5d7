// One stream of particles. Every live particle is one index into a set of parallel
// arrays (structure of arrays, reserved once for the maximum count), spawned from a
// template that the spawn affectors shape, moved by the fixed step and by the
// affectors of its three lists, and drawn with one indirect multi-draw per camera
// in which every particle is one instance. A stride above 1 (points per particle)
// makes it a trail emitter: each particle is then a polyline of its past positions.
// A ParticleEmitter component holds its emitters by value; ParticleSystem drives
// them. The emitter owns its arrays, lists and GL objects; the shader and texture
// belong to their systems. Moved by a byte copy, so it holds no pointer into itself.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/AutoArray.h"
#include "foundation/OString.h"
#include "foundation/Vector2.h"
#include "foundation/Vector3.h"
#include "foundation/Vector4.h"
#include "graphics/particles/GfxParticle.h"
#include "graphics/particles/ParticleAffector.h"
#include "graphics/particles/ParticleRandom.h"

namespace Quorvane {

class ParticleEmitter;
class Shader;
class Texture;
class TextSerialiser;
class Transform;

class Emitter {
public:
    using BitwiseRelocatable = Emitter;

    // One indirect array draw command, in OpenGL's order.
    struct Command {
        uint32_t mnVertexCount;   // the stride
        uint32_t mnInstanceCount; // 1
        uint32_t mnFirstVertex;   // particle index x stride
        uint32_t mnBaseInstance;  // particle index
    };

    static constexpr uint64_t kDefaultMaxParticles = 10000;
    // Bounds of the numbers read from files: the capacity, the points per particle,
    // and capacity x points (every array is reserved for them up front).
    static constexpr uint64_t kMaxParticlesLimit = 1000000;
    static constexpr int kMaxStride = 64;
    static constexpr uint64_t kMaxPointsLimit = 4000000;
    // Seconds between two recorded points of a trail.
    static constexpr float kTrailInterval = 0.03125f;
    // OpenGL primitive modes of the two variants.
    static constexpr int kModePoints = 0;
    static constexpr int kModeLineStripAdjacency = 11;
    static constexpr int kTrailStride = 32;
    static constexpr const char* kDefaultTexture = "EditorStartup.png";
    static constexpr const char* kDefaultShader = "Default Particle";
    static constexpr const char* kTrailShader = "Def Trail Particle";

    // A plain emitter: draw mode 0 (points), stride 1, shader "Default Particle".
    explicit Emitter(ParticleEmitter* owner);
    // With the given mode, stride (clamped to 1..64) and shader name; the trail
    // variant is (11, 32, "Def Trail Particle"). GL objects are made at once when
    // the owner is not null and a GL context exists.
    Emitter(ParticleEmitter* owner, int mode, int stride, const char* shaderName);
    // Takes shader, texture, their names, emitting flag, draw mode, stride and the
    // three affector lists; the rest is as constructed (no owner, no particles,
    // maximum 10000). Makes its own GL objects when a GL context exists.
    Emitter(const Emitter& other);
    Emitter& operator=(const Emitter&) = delete;
    ~Emitter();

    // ---- life cycle ----
    // The vertex array and its six buffers (nothing without a GL context).
    void GenBuffers();
    // Looks up a missing shader by name and a missing texture by file name.
    void Awake();
    // Takes the owner's transform, drops every particle, reserves the arrays for the
    // maximum, sizes the GL buffers. May run again.
    void Init();
    // Only the first two steps of Init.
    void BaseInit();
    void InitArrays();
    void InitBuffers();

    // ---- simulation ----
    // Semi-implicit Euler (plain) or the trail step; dt in seconds.
    void FixedUpdate(float dt);
    // One particle from the template, its position taken through the owner's world
    // matrix (identity without an owner transform). Nothing at the maximum.
    void SpawnParticle();
    // The same with the template position as a world position.
    void SpawnParticleGlobal();
    // Swap-remove: the last particle takes the index. Walk from the back to kill
    // while iterating.
    void KillParticle(size_t index);

    // ---- drawing (all nothing without GL objects) ----
    // Copies what can have changed into the GL buffers: sizes and colours always,
    // UV rectangles on request, positions and rotations after a step, spawn or kill.
    void UploadBuffers();
    void Bind();
    void Unbind();
    // One multi-draw-arrays-indirect of the live particles.
    void Render();
    bool HasGLObjects() const { return mbGLObjectsMade; }
    // Whether a GL context is current: without one (headless runs) no GL object is
    // made and nothing is uploaded or drawn.
    static bool HasGLContext();

    // ---- settings ----
    // Null makes the texture name "EditorStartup.png" and looks that file up.
    void SetTexture(Texture* texture);
    // Null is ignored.
    void SetShader(Shader* shader) {
        if (shader) mpShader = shader;
    }
    void SetOwner(ParticleEmitter* owner) { mpOwner = owner; }
    void NotifyUVChanged() { mbUVChanged = true; }
    // The emitting flag only gates the emission affectors; live particles go on.
    void StartEmission() { mbEmitting = true; }
    void StopEmission() { mbEmitting = false; }
    bool IsAlive() const { return mbEmitting; }
    // Clamped to 0..1000000 and to 4000000 points; takes effect at the next Init.
    void SetMaxParticles(uint64_t count);

    // ---- getters; the arrays by reference, so affectors work in place ----
    AutoArray<float>& GetInitialLifetime() { return mInitialLifetimes; }
    AutoArray<float>& GetLifetime() { return mLifetimes; }
    AutoArray<float>& GetRotationalVelocity() { return mRotationalVelocities; }
    AutoArray<float>& GetRotationalAcceleration() { return mRotationalAccelerations; }
    AutoArray<Math::Vector4>& GetUV() { return mUVs; }
    AutoArray<Math::Vector2>& GetSize() { return mSizes; }
    AutoArray<Math::Vector4>& GetColour() { return mColours; }
    AutoArray<Math::Vector3>& GetAcceleration() { return mAccelerations; }
    AutoArray<Math::Vector3>& GetVelocity() { return mVelocities; }
    // Stride entries per particle: particle i owns i x stride to i x stride + stride - 1.
    AutoArray<Math::Vector3>& GetPosition() { return mPositions; }
    // Radians; in a trail emitter each particle's trail timer instead.
    AutoArray<float>& GetRotation() { return mRotations; }
    GfxParticle& GetSpawnDefaults() { return mSpawnDefaults; }
    AutoArray<ParticleAffector>& GetSpawnAffectors() { return mSpawnAffectors; }
    AutoArray<ParticleAffector>& GetUpdateAffectors() { return mUpdateAffectors; }
    AutoArray<ParticleAffector>& GetFixedUpdateAffectors() { return mFixedUpdateAffectors; }
    AutoArray<ParticleAffector>& GetAffectors(eAffectorPhase phase);
    ParticleRandom& GetRandom() { return mRandom; }

    uint64_t GetSpawnCount() const { return mnSpawnCount; }
    uint64_t GetMaxParticles() const { return mnMaxParticles; }
    int GetStride() const { return mnStride; }
    int GetDrawMode() const { return mnDrawMode; }
    bool IsTrail() const { return mnStride > 1; }
    ParticleEmitter* GetOwner() const { return mpOwner; }
    // The owner object's transform as of Init; null before Init, and null while the
    // owner component has no object (the owner-based affectors skip the emitter then).
    Transform* GetOwnerTransform() const;
    Shader* GetShader() const { return mpShader; }
    Texture* GetTexture() const { return mpTexture; }
    const OString& GetShaderName() const { return mShaderName; }
    const OString& GetTextureName() const { return mTextureName; }
    bool ArePositionsChanged() const { return mbPositionsChanged; }
    bool IsUVChanged() const { return mbUVChanged; }

    // ---- files ----
    // The "Emitter" block, then the three affector list blocks, each followed by one
    // "Affector" block per affector of that list.
    void Serialise(TextSerialiser& serial) const;
    void Unserialise(TextSerialiser& serial);
    void EditorUI() {}

private:
    void FixedUpdatePlain(float dt);
    void FixedUpdateTrail(float dt);
    // Appends one particle from the template at the given world position.
    void AppendParticle(const Math::Vector3& world);
    void ReleaseGL();
    void ReadAffectorList(TextSerialiser& serial, const char* blockName);
    void WriteAffectorList(TextSerialiser& serial, const char* blockName, const AutoArray<ParticleAffector>& list) const;

    AutoArray<float> mInitialLifetimes;
    AutoArray<float> mLifetimes;
    AutoArray<float> mRotationalVelocities;
    AutoArray<float> mRotationalAccelerations;
    AutoArray<Math::Vector4> mUVs;
    AutoArray<Math::Vector2> mSizes;
    AutoArray<Math::Vector4> mColours;
    AutoArray<Math::Vector3> mAccelerations;
    AutoArray<Math::Vector3> mVelocities;
    AutoArray<Math::Vector3> mPositions;
    AutoArray<float> mRotations;
    GfxParticle mSpawnDefaults;
    uint64_t mnMaxParticles = kDefaultMaxParticles;
    ParticleEmitter* mpOwner = nullptr;
    Transform* mpOwnerTransform = nullptr;
    Shader* mpShader = nullptr;
    Texture* mpTexture = nullptr;
    uint64_t mnSpawnCount = 0;
    OString mTextureName;
    OString mShaderName;
    bool mbPositionsChanged = false;
    bool mbUVChanged = false;
    bool mbEmitting = true;
    bool mbGLObjectsMade = false;
    // Vertex array; colour, position, size, rotation and UV buffers; indirect commands.
    uint32_t mnVertexArray = 0;
    uint32_t mnColourBuffer = 0;
    uint32_t mnPositionBuffer = 0;
    uint32_t mnSizeBuffer = 0;
    uint32_t mnRotationBuffer = 0;
    uint32_t mnUVBuffer = 0;
    uint32_t mnCommandBuffer = 0;
    int mnDrawMode = kModePoints;
    int mnStride = 1;
    // Staging for the indirect command buffer; empty outside Init.
    AutoArray<Command> mCommands;
    AutoArray<ParticleAffector> mSpawnAffectors;
    AutoArray<ParticleAffector> mUpdateAffectors;
    AutoArray<ParticleAffector> mFixedUpdateAffectors;
    ParticleRandom mRandom;
};

} // namespace Quorvane
