/*
 * Slides an owner's child icicles along y in two packs, each set going by its own ExecuteMechanic
 * message. Init deals the children out between the packs, ExecuteMechanic only raises a flag, and
 * FixedUpdate then moves whichever packs are flagged until their counter reaches mfMoveDuration. A
 * pack that arrives is marked done and its icicles are sent Crashable, which the Icicles behaviour
 * has a handler for.
 */
#include "game/level/IciclePackManager.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "game/GameAccess.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

namespace Quorvane {

IciclePackManager::IciclePackManager() { mHandlers = {{"ExecuteMechanic", &IciclePackManager::ExecuteMechanic}}; }

MetaData<IciclePackManager> IciclePackManager::ReflectedFields() {
    using X = IciclePackManager;
    return {MakeReflectedField<X>("mfMoveEndDistance", &X::mfMoveEndDistance),
            MakeReflectedField<X>("mfMoveDuration", &X::mfMoveDuration),
            MakeReflectedField<X>("mfCounter1", &X::mfCounter1),
            MakeReflectedField<X>("mfCounter2", &X::mfCounter2)};
}

void IciclePackManager::Init() {
    mbMovingA = mbDoneA = mbMovingB = mbDoneB = false;
    // Both counters are reflected fields, but whatever was loaded into them is dropped here, so a
    // slide begins from zero.
    mfCounter1 = mfCounter2 = 0.0f;
    maPackA.clear();
    maPackB.clear();
    GameObject* owner = GetOwner();
    if (!owner) return;
    const AutoArray<Transform*>& children = owner->GetTransform().GetAllChild();
    for (uint64_t i = 0; i < children.size(); ++i) {
        // An empty slot is skipped but still uses up its index, so the later children keep their
        // pack.
        GameObject* icicle = children[i] ? children[i]->GetOwner() : nullptr;
        if (!icicle) continue;
        // Numbered from 0: the even ones to B, the odd ones to A.
        if (i % 2 == 0)
            maPackB.push_back(icicle);
        else
            maPackA.push_back(icicle);
    }
}

// The first call starts A and the next starts B, even while A is still sliding. Once both have
// been started, further calls change nothing.
void IciclePackManager::ExecuteMechanic() {
    if (!mbMovingA && !mbDoneA)
        mbMovingA = true;
    else if (!mbMovingB && !mbDoneB)
        mbMovingB = true;
}

float IciclePackManager::StepFor(float dt) const {
    // A slide of no length of time arrives at once, rather than by an infinite step.
    if (mfMoveDuration <= 0.0f) return mfMoveEndDistance;
    // A distance of 100 over 2 seconds with dt 0.02 gives 1 per step, so about 100 steps cover the
    // way.
    return mfMoveEndDistance / mfMoveDuration * dt;
}

void IciclePackManager::FixedUpdate(float dt) {
    const float step = StepFor(dt);
    StepPack(maPackA, mfCounter1, mbMovingA, mbDoneA, dt, step);
    StepPack(maPackB, mfCounter2, mbMovingB, mbDoneB, dt, step);
}

void IciclePackManager::StepPack(AutoArray<GameObject*>& pack, float& counter, bool& moving, bool& done, float dt,
                                 float step) {
    if (!moving) return;
    counter += dt;
    // Moved before the check: with float sums the last step may overshoot by one.
    for (GameObject* icicle : pack) Slide(icicle, step);
    if (counter < mfMoveDuration) return;
    moving = false;
    done = true;
    // Runs once per pack, because moving is already false when the next step comes.
    for (GameObject* icicle : pack) GameAccess::Send(icicle, "Crashable");
}

void IciclePackManager::Slide(GameObject* icicle, float step) {
    if (!icicle) return;
    Math::Vector4 position = icicle->GetTransform().GetGlobalPosition();
    position[1] += step;
    icicle->GetTransform().SetGlobalPosition(position);
    // The body is given the same position as the transform, so that physics and picture agree.
    if (RigidBody* body = icicle->GetComponent<RigidBody>()) body->SetPosition(position);
    if (Collider* collider = icicle->GetComponent<Collider>()) collider->SetActive(true);
}

} // namespace Quorvane

void Quorvane::RegisterIciclePackManager() { BehaviourSystem::RegisterPrototype(new IciclePackManager()); }

Quorvane::Behaviour* IciclePackManagerClone() { return new Quorvane::IciclePackManager(); }
