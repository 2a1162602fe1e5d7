// Engine system 4: owns every RigidBody and runs the body side of each fixed step.
// PreFixedUpdate integrates forces and gravity; FixedUpdate, which runs after the
// CollisionSystem has found this step's contacts, resolves them, moves the bodies,
// corrects penetration, writes the placements to the Transforms and puts slow
// bodies to sleep. EngineCore owns the system.
//
// Determinism: bodies are visited in pool order (block by block, slot by slot)
// and their contacts in each collider's event order, which the collision system
// fills in its own pool order; nothing in the step reads a clock or iterates an
// unordered container, so the same scene steps to the same bits every run.
#pragma once

#include <cstdint>

#include "foundation/AutoArray.h"
#include "objects/ComponentDonor.h"
#include "physics/CollisionEvent.h"
#include "physics/RigidBody.h"
#include "runtime/Systems.h"

namespace Quorvane {

class PhysicsSystem : public Systems, public ComponentDonor<RigidBody> {
public:
    bool Init() override { return true; }
    // dt in seconds. Integrates every eligible awake body and marks the eligible
    // sleeping ones as skipped.
    void PreFixedUpdate(float dt) override;
    // dt in seconds. Integrate the bodies woken since PreFixedUpdate, resolve,
    // move, correct, write back, sleep.
    void FixedUpdate(float dt) override;
    void Update(float) override {}
    // Destroys and frees every body that has an owner and is marked for removal.
    // A scene change also calls it directly.
    void PostUpdate() override { FreeMarked(true); }
    void Shutdown() override {}
    // The eight values in order. A value missing from a short block keeps its
    // default (a gravity, speed limit or iteration count of 0 would freeze the
    // world), with one log line; a complete block reads exactly.
    void LoadSettings(TextSerialiser& serial) override;
    void SaveSettings(TextSerialiser& serial) override;

    // The stages of Step, public so that tests and benchmarks can time them.
    // A body that PreFixedUpdate skipped as asleep and that a behaviour woke
    // during the collision system's contact delivery is integrated here, so that
    // it moves in the step that woke it.
    void IntegrateWoken(float dt);
    void ResolveContacts(float dt);
    void WriteBack();
    void UpdateSleeping(float dt);

    // Downward acceleration, world units per second squared.
    float GetGravity() const { return mfGravity; }
    void SetGravity(float gravity) { mfGravity = gravity; }
    // Speed limit of linear velocity, world units per second (angular: half).
    float GetMaxVelocity() const { return mfMaxVelocity; }
    // Contact depth a contact must exceed to be corrected in a pass, world units.
    float GetPenetrationSlop() const { return mfPenetrationSlop; }
    // Threshold of a body's running squared speed.
    float GetSleepEpsilon() const { return mfSleepEpsilon; }
    // Weight of the old value in that running average.
    float GetSleepBias() const { return mfSleepBias; }
    int32_t GetVelocityIterations() const { return mnVelocityIterations; }
    void SetVelocityIterations(int32_t n) { mnVelocityIterations = n; }
    int32_t GetPositionIterations() const { return mnPositionIterations; }
    void SetPositionIterations(int32_t n) { mnPositionIterations = n; }
    bool GetDebugPrint() const { return mbDebugPrint; }

private:
    // One reported contact of a non-trigger collider of an eligible body, with the
    // two bodies its event names, looked up once per step.
    struct Contact {
        CollisionEvent* mpEvent;
        RigidBody* mpThisBody;
        RigidBody* mpOtherBody;
        // The other object's first collider exists and is not a trigger.
        bool mbOtherSolid;
        // The first contact of its collider: the position passes' running maximum
        // starts again there.
        bool mbFirstOfCollider;
    };

    static bool IsEligible(const RigidBody& body);
    void Step(float dt);
    // This step's contacts in the order the passes visit them: eligible bodies in
    // pool order, their non-trigger colliders, each collider's events in order.
    void GatherContacts();

    bool mbDebugPrint = false;
    float mfGravity = 400.0f;
    float mfMaxVelocity = 2560.0f;
    float mfPenetrationSlop = 0.01f;
    float mfSleepEpsilon = 1.0f;
    float mfSleepBias = 0.97f;
    int32_t mnVelocityIterations = 4;
    int32_t mnPositionIterations = 4;
    // The eligible bodies PreFixedUpdate found asleep, for IntegrateWoken.
    AutoArray<RigidBody*> maSkippedBodies;
    AutoArray<Contact> maContacts;
};

} // namespace Quorvane
