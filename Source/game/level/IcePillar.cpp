/*
 * Shakes an ice pillar when it takes damage and shatters it when an object tagged Enemy collides
 * with it. Damage alone does not break it: TakeDamage adds a burst, a taunt and a sound.
 * OnCollisionEnter hides the sprite and switches off the collider, but the object lives on for
 * mfDeathDelay, which leaves time for particles and sound, and Update then destroys the bursts and
 * the pillar.
 */
#include "game/level/IcePillar.h"

#include <random>

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "foundation/OString.h"
#include "game/GameAccess.h"
#include "game/GameRandom.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "objects/AudioSource.h"
#include "objects/GameObject.h"
#include "objects/SceneSystem.h"
#include "physics/Collider.h"
#include "physics/CollisionEvent.h"
#include "physics/RigidBody.h"

namespace Quorvane {

namespace {

// Null covers a missing object, an empty child list and a null first child, so callers need just
// one test.
GameObject* FirstChild(const GameObject* object) {
    if (!object) return nullptr;
    const AutoArray<Transform*>& children = object->GetTransform().GetAllChild();
    return children.size() > 0 && children[0] ? children[0]->GetOwner() : nullptr;
}

} // namespace

IcePillar::IcePillar() { mHandlers = {{"TakeDamage", &IcePillar::TakeDamage}}; }

MetaData<IcePillar> IcePillar::ReflectedFields() {
    using X = IcePillar;
    return {MakeReflectedField<X>("mfDeathDelay", &X::mfDeathDelay),
            MakeReflectedField<X>("mfShakeDuration", &X::mfShakeDuration),
            MakeReflectedField<X>("mfShakeIntensity", &X::mfShakeIntensity),
            MakeReflectedField<X>("mfFrequency", &X::mfFrequency)};
}

void IcePillar::Init() {
    // This is the child whose particle emitter OnCollisionEnter switches on; until then it is
    // shrunk to a thousandth in x and y.
    if (GameObject* child = FirstChild(GetOwner()))
        child->GetTransform().SetScale(Math::Vector4(0.001f, 0.001f, 1.0f, 0.0f));
    mbShaking = false;
    mfShakeClock = 0.0f;
    mShake.Reset();
    maBursts.clear();
}

void IcePillar::Update(float dt) {
    if (mbShattered) {
        mfDeathDelay -= dt;
        // The test is strict: a delay of 1 with steps of 0.5 gives 0.5, 0 and -0.5, so the pillar
        // goes on the third step.
        if (mfDeathDelay < 0.0f) {
            PropBurst::DestroyAll(maBursts);
            // The delay stays negative afterwards, so the flag test keeps a later Update from
            // calling Destroy a second time.
            if (GameObject* owner = GetOwner(); owner && !(owner->GetFlags() & eObjFlag_Remove)) owner->Destroy();
        }
    } else if (mbShaking) {
        mShake.Step(mbShaking, mfShakeClock, dt, mfShakeIntensity, mfShakeDuration);
        PropShake::Apply(GameAccess::FirstSprite(GetOwner()), mShake.GetIntensity(), mfFrequency * mfShakeClock);
    }
    PropBurst::Age(maBursts, dt);
}

void IcePillar::TakeDamage(float) {
    if (mbShaking) return;
    // Started before the lookups below, so the pillar shakes even when there is no hero or scene
    // system to place the effects.
    mShake.Start(mbShaking, mfShakeClock, mfShakeIntensity, mfShakeDuration);

    GameObject* owner = GetOwner();
    const GameObject* hero = GameAccess::Find("CharacterController");
    SceneSystem* scenes = GameAccess::Scenes();
    if (!hero || !owner || !scenes) return;

    // At the hero's height, a quarter of the pillar's width left of its centre.
    const Math::Vector4 P = hero->GetTransform().GetGlobalPosition();
    const Math::Vector4 Q = owner->GetTransform().GetGlobalPosition();
    const Math::Vector4 S = owner->GetTransform().GetGlobalScale();
    // A pillar centred at x 100 with a width of 40 gives 90.
    const float x = Q[0] - 0.25f * S[0];
    const float y = P[1];

    if (GameObject* burst = scenes->Instantiate(OString("IceExplosionSmall.qobj"), Math::Vector4(x, y, 30.0f, 1.0f)))
        maBursts.push_back(ParticleSet(burst, kBurstLifetime));

    std::mt19937 engine = GameRandom::FreshEngine();
    // Its own prefab behaviours end the counter: it is not tracked here.
    if (GameObject* counter = scenes->Instantiate(OString("DamageCounter.qobj"), Math::Vector4(x, y, 31.0f, 1.0f))) {
        if (TextRenderer* text = GameAccess::FirstText(counter)) {
            // Both ends are included, so kTaunts must hold at least three entries.
            std::uniform_int_distribution<int> pick(0, 2);
            text->SetText(kTaunts[pick(engine)]);
        }
        if (RigidBody* body = counter->GetComponent<RigidBody>()) {
            std::uniform_int_distribution<int> side(-3, 3);
            const float k = static_cast<float>(side(engine));
            const float m = body->GetMass();
            // The mass factor cancels when the impulse becomes a velocity, so counters of
            // different mass fly alike: k of -2 changes the velocity by -200 in x and 1200 in y,
            // and k of 0 sends the counter straight along y.
            body->AddLinearImpulse(Math::Vector4(100.0f * k * m, 1200.0f * m, 0.0f, 0.0f));
        }
    }

    if (AudioSource* sound = owner->GetComponent<AudioSource>()) {
        sound->Stop();
        sound->ChangeAudio("SFX_IceBreakable.wav");
        const float u1 = GameRandom::Canonical(engine);
        const float u2 = GameRandom::Canonical(engine);
        sound->SetPitch(1.5f + 1.5f * u1);
        sound->SetFrequency(1.0f + u2);
        sound->Play();
    }
}

void IcePillar::OnCollisionEnter(const CollisionEvent& event) {
    if (mbShattered) return;
    if (!event.mpOtherObject || !event.mpOtherObject->HasTag("Enemy")) return;
    // Set at once so that further contacts during the delay don't replay the shatter; it also
    // makes Update count down instead of shaking.
    mbShattered = true;

    GameAccess::SendTo("Main Camera", "InvokeShake", 500.0f, 40.0f, 32.0f, 2.0f);
    GameObject* owner = GetOwner();
    if (!owner) return;
    if (GameObject* child = FirstChild(owner))
        if (ParticleEmitter* particles = child->GetComponent<ParticleEmitter>()) particles->SetActive(true);
    if (SpriteRenderer* sprite = GameAccess::FirstSprite(owner)) sprite->SetActive(false);
    if (Collider* collider = owner->GetComponent<Collider>()) collider->SetActive(false);
    if (AudioSource* sound = owner->GetComponent<AudioSource>()) {
        sound->Stop();
        sound->ChangeAudio("SFX_CinematicPillarShatter.wav");
        sound->SetVolume(0.5f);
        sound->SetFrequency(1.0f);
        sound->SetPitch(0.9f);
        sound->Play();
    }
}

} // namespace Quorvane

void Quorvane::RegisterIcePillar() { BehaviourSystem::RegisterPrototype(new IcePillar()); }

Quorvane::Behaviour* IcePillarClone() { return new Quorvane::IcePillar(); }
