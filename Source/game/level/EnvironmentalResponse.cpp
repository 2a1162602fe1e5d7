/*
 * Sways a sprite with a shear shader, either all the time or when something passes. AmbienceSmall
 * chooses the mode: ambient props refill their own sway in Update, while foreground props wait
 * until a trigger event makes React arm it. Both modes work through mSway and mfSwayClock, and the
 * end of Update hands the result to the sprite.
 */
#include "game/level/EnvironmentalResponse.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "game/GameAccess.h"
#include "graphics/ShaderSystem.h"
#include "graphics/SpriteRenderer.h"
#include "objects/GameObject.h"
#include "runtime/EngineCore.h"

namespace Quorvane {

MetaData<EnvironmentalResponse> EnvironmentalResponse::ReflectedFields() {
    using X = EnvironmentalResponse;
    return {MakeReflectedField<X>("Direction", &X::Direction),
            MakeReflectedField<X>("AmbienceSmall", &X::AmbienceSmall),
            MakeReflectedField<X>("ForegroundReactions", &X::ForegroundReactions),
            MakeReflectedField<X>("AmbienceIntensity", &X::AmbienceIntensity),
            MakeReflectedField<X>("AmbienceDuration", &X::AmbienceDuration),
            MakeReflectedField<X>("AmbienceFreq", &X::AmbienceFreq),
            MakeReflectedField<X>("ForegroundIntensity", &X::ForegroundIntensity),
            MakeReflectedField<X>("ForegroundDuration", &X::ForegroundDuration),
            MakeReflectedField<X>("ForegroundFreq", &X::ForegroundFreq)};
}

void EnvironmentalResponse::Init() {
    mfSwayClock = 0.0f;
    // Derived from AmbienceSmall, so whatever the field held before Init is lost.
    ForegroundReactions = !AmbienceSmall;
}

void EnvironmentalResponse::Update(float dt) {
    if (AmbienceSmall) {
        PropShake::AdvanceClock(mfSwayClock, dt);
        // The sway starts again when its time is spent: with AmbienceDuration 2 and steps of 0.5
        // it counts 2, 1.5, 1, 0.5, 0, and the next step puts it back to 2.
        if (mSway.mfTimeLeft > 0.0f) {
            mSway.mfTimeLeft -= dt;
        } else {
            mSway.mfIntensity = AmbienceIntensity;
            mSway.mfTimeLeft = AmbienceDuration;
        }
        mfFrequency = AmbienceFreq;
    } else {
        // A foreground prop that nothing has touched leaves here, before its sprite's shader is
        // replaced.
        if (!mbReacting) return;
        mSway.Step(mbReacting, mfSwayClock, dt, ForegroundIntensity, ForegroundDuration);
        mfFrequency = ForegroundFreq;
    }

    SpriteRenderer* sprite = GameAccess::FirstSprite(GetOwner());
    if (!sprite) return;
    const ShaderSystem* shaders = GameAccess::Shaders();
    Shader* shear = shaders ? shaders->GetShader(kShaderName) : nullptr;
    if (!shear) return;
    sprite->SetShader(shear);
    PropShake::Apply(sprite, mSway.GetIntensity(), GetShearTime());
}

// Entering and leaving both come here, so one passer-by arms the sway twice, the second time with
// full intensity and duration again.
void EnvironmentalResponse::React(const GameObject* other) {
    if (AmbienceSmall || !other) return;
    if (!other->HasTag("Player") && !other->HasTag("Enemy")) return;
    // The sway clock runs on: only the fade starts again.
    mSway.mfIntensity = ForegroundIntensity;
    mSway.mfTimeLeft = ForegroundDuration;
    mbReacting = true;
}

void EnvironmentalResponse::OnTriggerEnter(GameObject* other) { React(other); }

void EnvironmentalResponse::OnTriggerExit(GameObject* other) { React(other); }

} // namespace Quorvane

void Quorvane::RegisterEnvironmentalResponse() { BehaviourSystem::RegisterPrototype(new EnvironmentalResponse()); }

Quorvane::Behaviour* EnvironmentalResponseClone() { return new Quorvane::EnvironmentalResponse(); }
