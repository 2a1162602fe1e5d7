/*
 * Fades the dying worm out on a frozen frame, then sets off the effects on its child objects.
 * Begin stops the sprite and resets the fade, Update drives the fade from mfDeathTimer, and Exit
 * hides the worm and starts particles and sound. The children are left until Exit so that their
 * effects follow the fade.
 */
#include "game/bosses/WormFinalShowdownDeathState.h"

#include "foundation/Vector4.h"
#include "game/interface/DurationRatio.h"
#include "game/GameAccess.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "objects/AudioSource.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "physics/Convex.h"

namespace Quorvane {

namespace {

void FadeOverrides(SpriteRenderer& sprite, float ratio, float bloom) {
    // The bounds are read again on each call, so they match the frame the sprite is holding.
    sprite.SetOverride<Math::Vector4>("vOverrideUVBounds", sprite.GetUVBounds());
    sprite.SetOverride<float>("fRatio", ratio);
    sprite.SetOverride<float>("RadialFadeBloom", bloom);
}

} // namespace

float WormFinalShowdownDeathState::Ratio() const { return DurationRatio::Of(mfDeathTimer, mfDeathDuration); }

void WormFinalShowdownDeathState::Begin() {
    if (!mpTarget) return;
    mfDeathTimer = 0.0f;
    if (SpriteRenderer* sprite = GameAccess::FirstSprite(mpTarget)) {
        FadeOverrides(*sprite, 0.0f, 1.0f);
        // Frozen on the frame it shows.
        sprite->Stop();
    }
}

bool WormFinalShowdownDeathState::Enter(float) { return true; }

bool WormFinalShowdownDeathState::Update(float dt) {
    mfDeathTimer += dt;
    const float ratio = Ratio();
    // Bloom starts at 1 and grows with the ratio: a scale of 4 gives 3 halfway through. The timer
    // runs even without a sprite, so the state still ends.
    if (SpriteRenderer* sprite = GameAccess::FirstSprite(mpTarget)) FadeOverrides(*sprite, ratio, ratio * mfBloomScale + 1.0f);
    return ratio >= 1.0f;
}

bool WormFinalShowdownDeathState::Exit(float) {
    // A missing target counts as finished here, so the death can't hang on it.
    if (!mpTarget) return true;
    if (SpriteRenderer* sprite = GameAccess::FirstSprite(mpTarget)) sprite->SetActive(false);
    if (Convex* convex = mpTarget->GetComponent<Convex>()) convex->SetActive(false);
    for (Transform* child : mpTarget->GetTransform().GetAllChild()) {
        GameObject* part = child ? child->GetOwner() : nullptr;
        if (!part) continue;
        if (ParticleEmitter* emitter = part->GetComponent<ParticleEmitter>()) emitter->SetActive(true);
        if (AudioSource* source = part->GetComponent<AudioSource>()) {
            // The source is switched on before it is given the new clip, and its old sound is
            // stopped first.
            source->SetActive(true);
            source->Stop();
            source->ChangeAudio("SFX_IceBreakable.wav");
            source->SetPitch(1.0f);
            source->SetFrequency(1.0f);
            source->Play();
        }
    }
    return true;
}

void WormFinalShowdownDeathState::End() {}

} // namespace Quorvane
