/*
 * Switches falling debris on and off at intervals. Init gathers the children that carry a particle
 * emitter and silences them. While mbOn is set, FixedUpdate flips one randomly picked child each
 * time mfInterval has passed. A second timer, independent of the first, does the same for the
 * object named Obscurer, and the blanket fall is driven by messages alone.
 */
#include "game/level/RandomRockFall.h"

#include <random>

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "game/GameRandom.h"
#include "game/GameAccess.h"
#include "graphics/particles/Emitter.h"
#include "graphics/particles/ParticleEmitter.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"

void Quorvane::RegisterRandomRockFall() { BehaviourSystem::RegisterPrototype(new RandomRockFall()); }

Quorvane::Behaviour* RandomRockFallClone() { return new Quorvane::RandomRockFall(); }

namespace Quorvane {

namespace {

ParticleEmitter* EmitterOf(GameObject* object) { return object ? object->GetComponent<ParticleEmitter>() : nullptr; }

// Each emitter is judged by itself, so an object with one live and one stopped emitter has the two
// change places.
void Flip(GameObject* object) {
    if (ParticleEmitter* particles = EmitterOf(object))
        for (Emitter& emitter : particles->GetEmitters()) {
            if (emitter.IsAlive())
                emitter.StopEmission();
            else
                emitter.StartEmission();
        }
}

} // namespace

RandomRockFall::RandomRockFall() {
    mHandlers.insert({"Start", &RandomRockFall::Start});
    mHandlers.insert({"Stop", &RandomRockFall::Stop});
    mHandlers.insert({"BlanketStart", &RandomRockFall::BlanketStart});
    mHandlers.insert({"BlanketStop", &RandomRockFall::BlanketStop});
    mHandlers.insert({"StartObscurer", &RandomRockFall::StartObscurer});
    mHandlers.insert({"StopObscurer", &RandomRockFall::StopObscurer});
}

MetaData<RandomRockFall> RandomRockFall::ReflectedFields() {
    using R = RandomRockFall;
    return {MakeReflectedField<R>("mfInterval", &R::mfInterval), MakeReflectedField<R>("mbOn", &R::mbOn),
            MakeReflectedField<R>("mbUseObscurer", &R::mbUseObscurer),
            MakeReflectedField<R>("mfObscureInterval", &R::mfObscureInterval)};
}

void RandomRockFall::Init() {
    maEmitterChildren.clear();
    if (GameObject* self = GetOwner())
        for (Transform* child : self->GetTransform().GetAllChild()) {
            GameObject* object = child ? child->GetOwner() : nullptr;
            // Only objects with an emitter get into the list, which is why the loop below can use
            // EmitterOf without a null check.
            if (EmitterOf(object)) maEmitterChildren.push_back(object);
        }
    // All debris starts off.
    for (GameObject* object : maEmitterChildren)
        for (Emitter& emitter : EmitterOf(object)->GetEmitters()) emitter.StopEmission();
    // Both timers start empty, so the first toggle comes only after more than a full interval.
    mfIntervalTimer = 0.0f;
    mfObscureTimer = 0.0f;
}

void RandomRockFall::Start() {
    // With nothing to toggle, mbOn keeps its value.
    if (maEmitterChildren.IsEmpty()) return;
    mbOn = true;
    mfIntervalTimer = 0.0f;
}

void RandomRockFall::BlanketStart() {
    // The object is looked up by name on each call and nothing is cached, so it may appear or
    // vanish between messages.
    if (ParticleEmitter* particles = EmitterOf(GameAccess::Find("BlanketFall")))
        for (Emitter& emitter : particles->GetEmitters())
            if (!emitter.IsAlive()) emitter.StartEmission();
}

void RandomRockFall::BlanketStop() {
    if (ParticleEmitter* particles = EmitterOf(GameAccess::Find("BlanketFall")))
        for (Emitter& emitter : particles->GetEmitters())
            if (emitter.IsAlive()) emitter.StopEmission();
}

void RandomRockFall::RandomToggle() {
    const uint64_t count = maEmitterChildren.size();
    if (count == 0) return;
    // A fresh engine for every pick, never reused.
    std::mt19937 engine = GameRandom::FreshEngine();
    // The index has to stay below count. The same child may be picked twice running, which flips
    // it back.
    Flip(maEmitterChildren[PickIndex(engine, static_cast<uint32_t>(count))]);
}

void RandomRockFall::FixedUpdate(float dt) {
    if (mbOn) {
        mfIntervalTimer += dt;
        // A step longer than the interval makes several toggles; an interval of 0 or
        // less makes one per step rather than looping for ever.
        while (mfIntervalTimer > mfInterval) {
            RandomToggle();
            if (mfInterval <= 0.0f) {
                mfIntervalTimer = 0.0f;
                break;
            }
            mfIntervalTimer -= mfInterval;
        }
    } else {
        // Time spent switched off does not count towards the first toggle after switching on.
        mfIntervalTimer = 0.0f;
    }
    if (mbUseObscurer) {
        mfObscureTimer += dt;
        // Follows the same rule as the loop above, but always flips the one object, looked up by
        // name each time. If it is not found, Flip does nothing and the timer still runs down.
        while (mfObscureTimer > mfObscureInterval) {
            Flip(GameAccess::Find("Obscurer"));
            if (mfObscureInterval <= 0.0f) {
                mfObscureTimer = 0.0f;
                break;
            }
            mfObscureTimer -= mfObscureInterval;
        }
    } else {
        mfObscureTimer = 0.0f;
    }
}

} // namespace Quorvane
