// Physics scenes shared by tests and benchmarks: boxes on static ground, the
// pyramid and the pile, a field of circles and polygons for ray queries, and a
// direct stepper of the fixed-step phases. Needs a
// running ObjectsEngine (the physics and collision systems own the pools).
// World units: 100 units are one metre, so a box is 100 units wide. Header-only.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/Angle.h"
#include "foundation/Radians.h"
#include "objects/ComponentDonor.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "physics/AABB.h"
#include "physics/Circle.h"
#include "physics/CollisionSystem.h"
#include "physics/Convex.h"
#include "physics/PhysicsSystem.h"
#include "physics/RigidBody.h"
#include "runtime/EngineCore.h"

namespace QuorvaneTest {

// Width of one box in world units.
inline constexpr float kBoxSize = 100.0f;
// Seconds per fixed step.
inline constexpr float kPhysicsStep = 0.02f;

template <typename T>
T* AttachPooled(Quorvane::GameObject& object) {
    T* component = Quorvane::ComponentDonor<T>::GetDonor()->CreateComponent();
    component->SetFlags(Quorvane::eObjFlag_Active);
    object.AddComponent(component);
    return component;
}

struct BodySpec {
    float mfX = 0.0f;
    float mfY = 0.0f;
    float mfWidth = kBoxSize;
    float mfHeight = kBoxSize;
    // Radians about z.
    float mfAngle = 0.0f;
    // 0 makes the body static.
    float mfMass = 100.0f;
    // A box collider (AABB) instead of a polygon (Convex).
    bool mbBoxCollider = false;
    // A circle collider of raw radius 1 instead: unrotated, its diameter is the
    // larger of width and height (the world radius reads the matrix diagonal).
    bool mbCircleCollider = false;
    // False leaves the object without a RigidBody.
    bool mbHasBody = true;
    eColLayer mnLayer = 0x1;
};

// An active object with one collider (scaled by the object's scale) and,
// unless told otherwise, a body; Init has run on both.
inline Quorvane::GameObject& MakeBody(Quorvane::Scene& scene, uint64_t id, const BodySpec& spec) {
    Quorvane::GameObject& object = *scene.CreateGameObject(id);
    object.SetFlag(Quorvane::eObjFlag_Active);
    Quorvane::Transform& transform = object.GetTransform();
    transform.SetPosition(spec.mfX, spec.mfY, 0.0f);
    transform.SetScale(spec.mfWidth, spec.mfHeight, 1.0f);
    transform.SetRotation(Math::Radians(0.0f), Math::Radians(0.0f), Math::Radians(spec.mfAngle));
    Quorvane::Collider* collider = nullptr;
    if (spec.mbCircleCollider)
        collider = AttachPooled<Quorvane::Circle>(object);
    else if (spec.mbBoxCollider)
        collider = AttachPooled<Quorvane::AABB>(object);
    else
        collider = AttachPooled<Quorvane::Convex>(object);
    collider->SetColLayer(spec.mnLayer);
    collider->Init();
    // Placed at once, so that ray queries see it before the first step.
    collider->SetOwnerTransform(transform.GetTransformMatrix());
    if (spec.mbHasBody) {
        Quorvane::RigidBody* body = AttachPooled<Quorvane::RigidBody>(object);
        body->SetMass(spec.mfMass > 0.0f ? spec.mfMass : 100.0f);
        if (spec.mfMass <= 0.0f) body->SetBodyType(Quorvane::RigidBody::eBodyType_Static);
        body->Init();
    }
    return object;
}

// Static ground whose top is at y = 0.
inline BodySpec GroundSpec(float width) {
    BodySpec ground;
    ground.mfY = -kBoxSize / 2.0f;
    ground.mfWidth = width;
    ground.mfMass = 0.0f;
    ground.mbBoxCollider = true;
    return ground;
}

inline Quorvane::GameObject& MakeGround(Quorvane::Scene& scene, uint64_t id, float width) {
    return MakeBody(scene, id, GroundSpec(width));
}

// A static ground, then 40 rows: row r holds 40 - r boxes 1.125 widths apart and
// sits on the row below, each box bridging two below it.
inline std::vector<BodySpec> PyramidSpecs(uint32_t rows = 40) {
    std::vector<BodySpec> specs{GroundSpec(kBoxSize * 120.0f)};
    const float fSpacing = 1.125f * kBoxSize;
    for (uint32_t r = 0; r < rows; ++r) {
        const uint32_t count = rows - r;
        const float fLeft = -0.5f * fSpacing * float(count - 1);
        for (uint32_t i = 0; i < count; ++i) {
            BodySpec box;
            box.mfX = fLeft + fSpacing * float(i);
            box.mfY = kBoxSize * (0.5f + float(r));
            specs.push_back(box);
        }
    }
    return specs;
}

// The tilt of pile box k, radians.
inline float PileTilt(uint32_t k) { return 0.1f * float(int32_t((7u * k) % 11u) - 5); }

// A static ground and two static walls 30 widths apart, then count boxes in 20
// columns, rows 1.25 widths apart, odd rows shifted half a cell, box k tilted by
// PileTilt(k).
inline std::vector<BodySpec> PileSpecs(uint32_t count) {
    std::vector<BodySpec> specs{GroundSpec(kBoxSize * 40.0f)};
    const uint32_t nRows = (count + 19) / 20;
    const float fWallHeight = kBoxSize * (2.0f + 1.25f * float(nRows));
    for (int side = 0; side < 2; ++side) {
        BodySpec wall;
        wall.mfX = (side == 0 ? -15.5f : 15.5f) * kBoxSize;
        wall.mfY = fWallHeight / 2.0f;
        wall.mfHeight = fWallHeight;
        wall.mfMass = 0.0f;
        wall.mbBoxCollider = true;
        specs.push_back(wall);
    }
    const float fCell = 1.25f * kBoxSize;
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t row = k / 20;
        const uint32_t column = k % 20;
        BodySpec box;
        box.mfX = fCell * (float(column) - 9.5f + (row % 2 ? 0.5f : 0.0f));
        box.mfY = kBoxSize + fCell * float(row);
        box.mfAngle = PileTilt(k);
        specs.push_back(box);
    }
    return specs;
}

// A field for ray queries: count bodiless colliders, alternately circles and
// squares (polygons) of 40 units, on a grid of 25 columns 100 units apart
// starting at (0, 0), every third one turned by 0.3 radians. A ray from
// (-100, y) along +x crosses one row.
inline std::vector<BodySpec> RaycastFieldSpecs(uint32_t count) {
    std::vector<BodySpec> specs;
    for (uint32_t k = 0; k < count; ++k) {
        BodySpec spec;
        spec.mfX = 100.0f * float(k % 25);
        spec.mfY = 100.0f * float(k / 25);
        spec.mfWidth = 40.0f;
        spec.mfHeight = 40.0f;
        spec.mfAngle = k % 3 == 0 ? 0.3f : 0.0f;
        spec.mbCircleCollider = k % 2 == 0;
        spec.mbHasBody = false;
        specs.push_back(spec);
    }
    return specs;
}

// One object per body description, with ids 1, 2, ... in order.
inline void BuildScene(Quorvane::Scene& scene, const std::vector<BodySpec>& specs) {
    for (size_t i = 0; i < specs.size(); ++i) MakeBody(scene, 1 + i, specs[i]);
}

inline void BuildPyramid(Quorvane::Scene& scene, uint32_t rows = 40) { BuildScene(scene, PyramidSpecs(rows)); }
inline void BuildPile(Quorvane::Scene& scene, uint32_t count) { BuildScene(scene, PileSpecs(count)); }

// One fixed step, phase by phase, as the engine runs it.
inline void StepPhysics(Quorvane::EngineCore& engine, float dt = kPhysicsStep) {
    Quorvane::PhysicsSystem& physics = *engine.GetSystem<Quorvane::PhysicsSystem>();
    Quorvane::CollisionSystem& collision = *engine.GetSystem<Quorvane::CollisionSystem>();
    physics.PreFixedUpdate(dt);
    collision.FixedUpdate(dt);
    physics.FixedUpdate(dt);
}

// FNV-1a over the bits of every body's position and velocity, in pool order.
inline uint64_t HashBodies(Quorvane::PhysicsSystem& physics) {
    uint64_t hash = 0xcbf29ce484222325ull;
    auto mix = [&hash](float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        for (int i = 0; i < 4; ++i) {
            hash ^= (bits >> (8 * i)) & 0xFFu;
            hash *= 0x100000001b3ull;
        }
    };
    for (const Quorvane::RigidBody& body : physics.GetComponentPool()) {
        const Math::Vector4 p = body.GetPosition();
        const Math::Vector4 v = body.GetLinearVelocity();
        mix(p[0]);
        mix(p[1]);
        mix(v[0]);
        mix(v[1]);
    }
    return hash;
}

inline uint32_t CountAwake(Quorvane::PhysicsSystem& physics) {
    uint32_t n = 0;
    for (const Quorvane::RigidBody& body : physics.GetComponentPool())
        n += !body.Get_IsStaticState() && body.GetIsAwake();
    return n;
}

} // namespace QuorvaneTest
