#include "game/interface/Fader.h"

#include <algorithm>

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "game/GameAccess.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "objects/GameObject.h"

namespace Quorvane {

Fader::Fader() {
    mHandlers = {{"StartFade", &Fader::StartFade},           {"StartFadeReverse", &Fader::StartFadeReverse},
                 {"SetFadeFrom", &Fader::SetFadeFrom},       {"SetFadeTowards", &Fader::SetFadeTowards},
                 {"SetFadeDuration", &Fader::SetFadeDuration}, {"SetText", &Fader::SetText}};
}

MetaData<Fader> Fader::ReflectedFields() {
    return {MakeReflectedField<Fader>("FadeFrom", &Fader::FadeFrom),
            MakeReflectedField<Fader>("FadeTowards", &Fader::FadeTowards),
            MakeReflectedField<Fader>("FadeDuration", &Fader::FadeDuration),
            MakeReflectedField<Fader>("StartFadeOut", &Fader::StartFadeOut),
            MakeReflectedField<Fader>("Bounce", &Fader::Bounce),
            MakeReflectedField<Fader>("mfCounter", &Fader::mfCounter),
            MakeReflectedField<Fader>("DestroyOnceComplete", &Fader::DestroyOnceComplete),
            MakeReflectedField<Fader>("StartAwake", &Fader::StartAwake)};
}

void Fader::Init() {
    mfCounter = 0.0f;
    ApplyAlpha(StartFadeOut ? FadeFrom : FadeTowards);
    mbIdle = !StartAwake;
}

void Fader::Update(float dt) {
    if (mbIdle) return;
    mfCounter += dt;
    // A duration of 0 or less completes the fade in this frame at its end value;
    // the plain quotient would give NaN for 0 and the start value for a negative one.
    float t = 1.0f;
    if (FadeDuration > 0.0f) t = std::max(std::min(mfCounter / FadeDuration, 1.0f), 0.0f);
    const float w = StartFadeOut ? t : 1.0f - t;
    const bool bHasRenderer = ApplyAlpha(FadeFrom + (FadeTowards - FadeFrom) * w);
    if (mfCounter < FadeDuration) return;

    mfCounter = 0.0f;
    mbIdle = !Bounce;
    StartFadeOut = !StartFadeOut;
    if (DestroyOnceComplete && bHasRenderer)
        if (GameObject* owner = GetOwner()) owner->Destroy();
}

void Fader::StartFade() {
    StartFadeOut = false;
    StartAwake = true;
    Init();
}

void Fader::StartFadeReverse() {
    StartFadeOut = true;
    StartAwake = true;
    Init();
}

void Fader::SetFadeFrom(float value) { FadeFrom = std::clamp(value, 0.0f, 1.0f); }
void Fader::SetFadeTowards(float value) { FadeTowards = std::clamp(value, 0.0f, 1.0f); }
void Fader::SetFadeDuration(float seconds) { FadeDuration = seconds; }

void Fader::SetText(const std::string& text) {
    if (TextRenderer* renderer = GameAccess::FirstText(GetOwner())) renderer->SetText(text);
}

bool Fader::ApplyAlpha(float alpha) {
    SpriteRenderer* sprite = GameAccess::FirstSprite(GetOwner());
    TextRenderer* text = GameAccess::FirstText(GetOwner());
    if (sprite) sprite->SetAlpha(alpha);
    if (text) text->SetAlpha(alpha);
    return sprite || text;
}

} // namespace Quorvane

void Quorvane::RegisterFader() { BehaviourSystem::RegisterPrototype(new Fader()); }

Quorvane::Behaviour* FaderClone() { return new Quorvane::Fader(); }
