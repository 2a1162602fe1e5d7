/*
 * Moves an ice shell through its sprite sheets as it is hit. TakeForce starts a shake, shows the
 * sheet numbered by mnHitCount, spawns a burst and plays a sound; when the count reaches
 * kBreakingHits it sets mbBroken, and later hits are ignored. Update ages the bursts and plays the
 * shake out.
 */
#include "game/level/IceEncasing.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "foundation/OString.h"
#include "game/GameAccess.h"
#include "game/GameRandom.h"
#include "graphics/SpriteRenderer.h"
#include "objects/AudioSource.h"
#include "objects/GameObject.h"
#include "objects/SceneSystem.h"

namespace Quorvane {

namespace {

// Only a sheet the renderer has; otherwise the current one stays on show.
void ShowSheet(SpriteRenderer& sprite, int32_t index) {
    // Sheet numbers start at 0, so with three sheets index 3 is refused.
    if (index >= 0 && static_cast<uint64_t>(index) < sprite.GetAnimationsSize())
        sprite.SetAnimation(static_cast<unsigned int>(index));
}

} // namespace

IceEncasing::IceEncasing() { mHandlers = {{"TakeForce", &IceEncasing::TakeForce}}; }

MetaData<IceEncasing> IceEncasing::ReflectedFields() {
    using X = IceEncasing;
    return {MakeReflectedField<X>("mfShakeDuration", &X::mfShakeDuration),
            MakeReflectedField<X>("mfShakeIntensity", &X::mfShakeIntensity),
            MakeReflectedField<X>("mfFrequency", &X::mfFrequency)};
}

void IceEncasing::Init() {
    if (SpriteRenderer* sprite = GameAccess::FirstSprite(GetOwner())) {
        sprite->Stop();
        // mnHitCount is not reset in Init, so the sheet shown agrees with the hits already
        // counted.
        ShowSheet(*sprite, mnHitCount);
        sprite->Play();
    }
    // The scene owns the burst objects: they are only forgotten here.
    maBursts.clear();
    mbShaking = false;
    mbBroken = false;
    mfShakeClock = 0.0f;
    mShake.Reset();
    // These three values replace whatever the reflected fields held before Init.
    mfFrequency = 10.0f;
    mfShakeIntensity = 7.0f;
    mfShakeDuration = 0.1f;
}

void IceEncasing::Update(float dt) {
    PropBurst::Age(maBursts, dt);

    SpriteRenderer* sprite = GameAccess::FirstSprite(GetOwner());
    if (mbShaking) {
        mShake.Step(mbShaking, mfShakeClock, dt, mfShakeIntensity, mfShakeDuration);
        PropShake::Apply(sprite, mShake.GetIntensity(), mfFrequency * mfShakeClock);
    } else {
        // Zero intensity is applied on each idle step so that the last offset of a finished shake
        // does not stay on the sprite.
        PropShake::Apply(sprite, 0.0f, 0.0f);
    }
    if (sprite) sprite->SetOverride<float>("ShakeQuadBloom", 1.0f);
}

void IceEncasing::TakeForce(float, Math::Vector2) {
    if (mbBroken) return;
    mShake.Start(mbShaking, mfShakeClock, mfShakeIntensity, mfShakeDuration);

    GameObject* owner = GetOwner();
    if (SpriteRenderer* sprite = GameAccess::FirstSprite(owner)) {
        sprite->Stop();
        // Hits are counted only while there is a sprite; without one the shell comes no nearer to
        // breaking.
        ++mnHitCount;
        ShowSheet(*sprite, mnHitCount);
        sprite->Play();
    }

    if (SceneSystem* scenes = GameAccess::Scenes(); scenes && owner) {
        const Math::Vector4 P = owner->GetTransform().GetGlobalPosition();
        if (GameObject* burst = scenes->Instantiate(OString("IceExplosionSmall.qobj"), Math::Vector4(P[0], P[1], 30.0f, 1.0f)))
            maBursts.push_back(ParticleSet(burst, kBurstLifetime));
    }

    // The breaking hit still gets its shake, burst and sound, since the flag is tested only at the
    // top of the next call.
    if (mnHitCount == kBreakingHits) mbBroken = true;

    std::mt19937 engine = GameRandom::FreshEngine();
    if (AudioSource* sound = owner ? owner->GetComponent<AudioSource>() : nullptr) {
        sound->Stop();
        sound->ChangeAudio("SFX_IceBreakableTwo.wav");
        // Pitch takes the first draw and frequency the second; draws of 0.5 give pitch 2 and
        // frequency 1.5.
        const float u1 = GameRandom::Canonical(engine);
        const float u2 = GameRandom::Canonical(engine);
        sound->SetPitch(1.0f + 2.0f * u1);
        sound->SetFrequency(1.0f + u2);
        sound->Play();
    }
}

} // namespace Quorvane

void Quorvane::RegisterIceEncasing() { BehaviourSystem::RegisterPrototype(new IceEncasing()); }

Quorvane::Behaviour* IceEncasingClone() { return new Quorvane::IceEncasing(); }
