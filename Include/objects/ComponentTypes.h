// The one list of the component types' numbers. A pooled type's place in
// QUORVANE_COMPONENT_TYPE_LIST is its real type (GetRealComponentType), the index
// of every per-type table and of its section in scene files; a family number
// (GetComponentType) groups the types that GetComponent<Base> finds together.
// Scene files store both, so neither order may change.
#pragma once

#include <cstdint>

namespace Quorvane {

// The fifteen pooled types in their fixed order, Camera 0 to VideoRenderer 14.
#define QUORVANE_COMPONENT_TYPE_LIST(X)                                                            \
    X(Camera) X(Renderer) X(RigidBody) X(AABB) X(Convex) X(Circle) X(AudioSource) X(SpriteRenderer) \
    X(TextRenderer) X(AiController) X(PointCollider) X(RayCollider) X(ParticleEmitter)             \
    X(AudioListener) X(VideoRenderer)

#define QUORVANE_COMPONENT_TYPE_ENTRY(Type) Type,
enum class eComponentType : uint32_t { QUORVANE_COMPONENT_TYPE_LIST(QUORVANE_COMPONENT_TYPE_ENTRY) Count };
#undef QUORVANE_COMPONENT_TYPE_ENTRY

// The families: every renderer shares one, every collider another, and the
// behaviours one of their own outside the numbered range.
enum class eComponentFamily : uint32_t {
    Transform = 0,
    Camera = 1,
    Renderer = 2,
    RigidBody = 3,
    Collider = 4,
    AudioSource = 5,
    AiController = 6,
    ParticleEmitter = 7,
    AudioListener = 8,
    VideoRenderer = 9,
    Behaviour = 0xFFFFFFFEu,
};

constexpr uint32_t TypeNumber(eComponentType type) { return static_cast<uint32_t>(type); }
constexpr uint32_t TypeNumber(eComponentFamily family) { return static_cast<uint32_t>(family); }

inline constexpr uint32_t kComponentTypeCount = TypeNumber(eComponentType::Count);

} // namespace Quorvane
