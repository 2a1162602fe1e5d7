// Fingerprints of a physics run, for the checks that a faster step still gives the
// same world bit for bit: FNV-1a over every body's position and velocity, over
// each step's broad-phase pair list (by owner id) and over every reported contact
// (point, normal, depth, other id), each mixed step after step. Used by the tests
// and by the physics benchmark's scenes (Tests/support/PhysicsScenes.h).
// Header-only.
#pragma once

#include <cstdint>
#include <cstring>

#include "objects/GameObject.h"
#include "physics/Collider.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "physics/RigidBody.h"
#include "runtime/EngineCore.h"
#include "support/PhysicsScenes.h"

namespace QuorvaneTest {

class Fnv1a {
public:
    void MixBits(uint64_t value, int nBytes = 8) {
        for (int i = 0; i < nBytes; ++i) {
            mnHash ^= (value >> (8 * i)) & 0xFFu;
            mnHash *= 0x100000001b3ull;
        }
    }
    void MixFloat(float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        MixBits(bits, 4);
    }
    // All four lanes.
    void MixVector(const Math::Vector4& v) {
        for (unsigned i = 0; i < 4; ++i) MixFloat(v[i]);
    }
    uint64_t Get() const { return mnHash; }

private:
    uint64_t mnHash = 0xcbf29ce484222325ull;
};

struct PhysicsRunHashes {
    uint64_t mnBodies = 0;
    uint64_t mnPairs = 0;
    uint64_t mnContacts = 0;
    // Broad-phase pairs and reported contacts summed over the steps (for messages).
    uint64_t mnPairCount = 0;
    uint64_t mnContactCount = 0;

    bool operator==(const PhysicsRunHashes& o) const {
        return mnBodies == o.mnBodies && mnPairs == o.mnPairs && mnContacts == o.mnContacts;
    }
};

// The owner id of a collider of the pair list; 0 for a null slot.
inline uint64_t OwnerID(const Quorvane::Collider* collider) {
    return collider && collider->GetOwner() ? collider->GetOwner()->GetID() : 0;
}

// Steps the engine's physics nSteps times (StepPhysics) and hashes, after each
// step: every body in pool order (position and linear velocity, all four lanes,
// and the angle); the pair list the broad phase reported, in buffer order; and
// every collider's reported contacts (convex, box and circle pools in pool order).
inline PhysicsRunHashes HashPhysicsRun(Quorvane::EngineCore& engine, int nSteps) {
    Quorvane::PhysicsSystem& physics = *engine.GetSystem<Quorvane::PhysicsSystem>();
    Quorvane::CollisionSystem& collision = *engine.GetSystem<Quorvane::CollisionSystem>();
    Fnv1a bodies, pairs, contacts;
    PhysicsRunHashes result;
    for (int step = 0; step < nSteps; ++step) {
        StepPhysics(engine);
        for (const Quorvane::RigidBody& body : physics.GetComponentPool()) {
            bodies.MixVector(body.GetPosition());
            bodies.MixVector(body.GetLinearVelocity());
            bodies.MixFloat(body.GetAngle());
        }
        const uint32_t nPairs = collision.GetPairCount();
        const Quorvane::ColliderPair* list = collision.GetPairs();
        pairs.MixBits(nPairs);
        for (uint32_t i = 0; i < nPairs; ++i) {
            pairs.MixBits(OwnerID(list[i].mpA));
            pairs.MixBits(OwnerID(list[i].mpB));
        }
        result.mnPairCount += nPairs;
        for (const Quorvane::Collider* collider : collision.GetAllColliders()) {
            const auto& events = collider->GetCollisionEvents();
            contacts.MixBits(OwnerID(collider));
            contacts.MixBits(events.size());
            for (const Quorvane::CollisionEvent& event : events) {
                contacts.MixVector(event.mContactPoint);
                contacts.MixVector(event.mNormal);
                contacts.MixFloat(event.mfPenetrationDepth);
                contacts.MixBits(event.mnOtherID);
            }
            result.mnContactCount += events.size();
        }
    }
    result.mnBodies = bodies.Get();
    result.mnPairs = pairs.Get();
    result.mnContacts = contacts.Get();
    return result;
}

} // namespace QuorvaneTest
