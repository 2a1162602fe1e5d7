/*
 * Takes the rigid bodies through a fixed step in two halves. PreFixedUpdate integrates the awake
 * bodies and lists the sleeping ones; FixedUpdate then integrates those woken in between, solves
 * the contacts, writes the results back and updates sleep. The contact list points into the
 * colliders' own events and is gathered anew in each step. The settings are a nameless run of
 * values, so loading and saving depend on the same order.
 */
#include "physics/PhysicsSystem.h"

#include <cstdio>

#include "foundation/Quaternion.h"
#include "objects/GameObject.h"
#include "physics/Collider.h"
#include "physics/CollisionEvent.h"
#include "runtime/LoggerSystem.h"
#include "runtime/ScopedTimer.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {

// Reads one value unless the value line has already ended, in which case the
// value keeps what it had. Counts the values that were missing.
template <typename T>
void ReadOrKeep(TextSerialiser& serial, T& value, int& nMissing) {
    // The first missing value sets the end flag, so later reads are counted as missing too and
    // take nothing from the stream: five values on the line give nMissing 3 in LoadSettings.
    const int next = serial.Peek();
    if (serial.IsEndOfValues() || next == EOF || next == '\n' || next == '\r' || next == '[') {
        ++nMissing;
        serial.SetEndOfValues(true);
        return;
    }
    serial >> value;
}

} // namespace

bool PhysicsSystem::IsEligible(const RigidBody& body) {
    const GameObject* owner = body.GetOwner();
    // A dragged body fails this test and is left out of integration, contact gathering and
    // write-back. UpdateSleeping spells out the flag tests itself because it still has to reach
    // dragged bodies.
    return owner && owner->GetFlags() != 0 && !owner->IsDragging() && body.GetFlags() != 0;
}

void PhysicsSystem::PreFixedUpdate(float dt) {
    ScopedTimer timer("Physics System", "PreFixed Update");
    maSkippedBodies.clear();
    for (RigidBody& body : mComponents) {
        if (!IsEligible(body) || body.Get_IsStaticState()) continue;
        // A sleeping body is remembered rather than dropped, since it may be awake by the time
        // Step runs and would otherwise miss this step's integration.
        if (body.GetIsAwake())
            body.Integrate(dt);
        else
            maSkippedBodies.push_back(&body);
    }
}

void PhysicsSystem::FixedUpdate(float dt) {
    ScopedTimer timer("Physics System", "Fixed Update");
    Step(dt);
    if (mbDebugPrint)
        for (const RigidBody& body : mComponents)
            if (body.GetOwner()) body.DebugPrint();
}

void PhysicsSystem::Step(float dt) {
    // Late integration comes first so that woken bodies have had the same dt as the others before
    // contacts are solved. Sleep is judged last, after the solver and the write-back.
    IntegrateWoken(dt);
    ResolveContacts(dt);
    WriteBack();
    UpdateSleeping(dt);
}

void PhysicsSystem::IntegrateWoken(float dt) {
    // Only bodies skipped by this step's integration pass, in pool order: none is
    // integrated twice. Removal waits for PostUpdate, so every pointer is still live.
    for (RigidBody* body : maSkippedBodies)
        if (IsEligible(*body) && !body->Get_IsStaticState() && body->GetIsAwake()) body->Integrate(dt);
    maSkippedBodies.clear();
}

void PhysicsSystem::GatherContacts() {
    maContacts.clear();
    for (RigidBody& body : mComponents) {
        if (!IsEligible(body)) continue;
        for (Collider* collider : body.GetColliders()) {
            if (collider->IsTrigger()) continue;
            bool bFirst = true;
            for (CollisionEvent& event : collider->GetCollisionEvents()) {
                Contact contact;
                contact.mpEvent = &event;
                // Components are looked up once here because the solver passes walk the list
                // repeatedly. An event without an object yields a null body, which is handed on as
                // such.
                contact.mpThisBody = event.mpThisObject ? event.mpThisObject->GetComponent<RigidBody>() : nullptr;
                contact.mpOtherBody = event.mpOtherObject ? event.mpOtherObject->GetComponent<RigidBody>() : nullptr;
                const Collider* other = event.mpOtherObject ? event.mpOtherObject->GetComponent<Collider>() : nullptr;
                contact.mbOtherSolid = other && !other->IsTrigger();
                // Marks the start of a collider's run of contacts, where ResolveContacts resets
                // its depth threshold.
                contact.mbFirstOfCollider = bFirst;
                bFirst = false;
                maContacts.push_back(contact);
            }
        }
    }
}

void PhysicsSystem::ResolveContacts(float dt) {
    // Nothing the passes do adds or removes an event, a body or a collider, or
    // changes a trigger flag or an eligibility: the list holds for the whole step.
    GatherContacts();
    for (int32_t pass = 0; pass < mnVelocityIterations; ++pass)
        for (const Contact& contact : maContacts)
            contact.mpEvent->ApplyImpulse(contact.mpThisBody, contact.mpOtherBody);
    // Sits between the two solver loops: the velocity passes are complete, and no penetration has
    // been corrected yet.
    for (RigidBody& body : mComponents)
        if (IsEligible(body) && !body.Get_IsStaticState() && body.GetIsAwake() && !body.Get_IsKinematic())
            body.PreUpdatePosition(dt);
    for (int32_t pass = 0; pass < mnPositionIterations; ++pass) {
        // Only the contacts deeper than every corrected one before them in their
        // collider's list are corrected in a pass.
        float fDeepest = mfPenetrationSlop;
        for (const Contact& contact : maContacts) {
            // With a slop of 0.01 and depths 0.05, 0.03, 0.08 in one collider, the first and third
            // are corrected and the second is skipped. Without the reset, a deep contact of one
            // collider would hide the shallower ones of the next.
            if (contact.mbFirstOfCollider) fDeepest = mfPenetrationSlop;
            const CollisionEvent& event = *contact.mpEvent;
            if (!contact.mbOtherSolid || !(event.mfPenetrationDepth > fDeepest)) continue;
            event.ApplyPenetrationCorrection(mnPositionIterations, contact.mpThisBody, contact.mpOtherBody);
            fDeepest = event.mfPenetrationDepth;
        }
    }
}

void PhysicsSystem::WriteBack() {
    for (RigidBody& body : mComponents) {
        if (!IsEligible(body) || body.Get_IsStaticState() || body.Get_IsKinematic()) continue;
        body.UpdateResult(0.0f);
    }
}

void PhysicsSystem::UpdateSleeping(float dt) {
    for (RigidBody& body : mComponents) {
        const GameObject* owner = body.GetOwner();
        if (!owner || owner->GetFlags() == 0 || body.GetFlags() == 0) continue;
        if (body.Get_IsStaticState() || body.Get_IsKinematic()) continue;
        body.CheckSleeping(dt);
        // Follows CheckSleeping so that a dragged body stays awake whatever that call decided. The
        // solid colliders below then copy the final state.
        if (owner->IsDragging()) body.SetSleeping(false);
        for (Collider* collider : body.GetColliders())
            if (!collider->IsTrigger()) collider->SetSleeping(!body.GetIsAwake());
    }
}

void PhysicsSystem::LoadSettings(TextSerialiser& serial) {
    int nMissing = 0;
    // Starts from the current flag, so a missing value leaves mbDebugPrint unchanged.
    int32_t nDebug = mbDebugPrint ? 1 : 0;
    ReadOrKeep(serial, mfGravity, nMissing);
    ReadOrKeep(serial, mfMaxVelocity, nMissing);
    ReadOrKeep(serial, mfPenetrationSlop, nMissing);
    ReadOrKeep(serial, mnVelocityIterations, nMissing);
    ReadOrKeep(serial, mnPositionIterations, nMissing);
    ReadOrKeep(serial, nDebug, nMissing);
    ReadOrKeep(serial, mfSleepEpsilon, nMissing);
    ReadOrKeep(serial, mfSleepBias, nMissing);
    mbDebugPrint = nDebug != 0;
    if (nMissing > 0)
        LoggerSystem::Log(eLogKind_Warning, "%s: physics block lacks %d of its 8 values; they keep their defaults\n",
                          serial.GetPath().c_str(), nMissing);
}

void PhysicsSystem::SaveSettings(TextSerialiser& serial) {
    // Must match the read order in LoadSettings. A new value belongs at the end of both, or
    // existing lines would load into the wrong fields, and the count in the warning has to follow.
    serial << mfGravity << mfMaxVelocity << mfPenetrationSlop << mnVelocityIterations << mnPositionIterations
           << int32_t(mbDebugPrint ? 1 : 0) << mfSleepEpsilon << mfSleepBias;
}

} // namespace Quorvane
