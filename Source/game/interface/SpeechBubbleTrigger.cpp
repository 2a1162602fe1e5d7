/*
 * Fades a speech bubble in when the object named CharacterController enters its trigger. The
 * trigger event only sets a flag; Update then raises the alpha over mfDuration seconds, on the
 * owner's sprite and that of its first child together. Later entries change nothing.
 */
#include "game/interface/SpeechBubbleTrigger.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "game/GameAccess.h"
#include "graphics/SpriteRenderer.h"
#include "objects/GameObject.h"

namespace Quorvane {

MetaData<SpeechBubbleTrigger> SpeechBubbleTrigger::ReflectedFields() {
    return {MakeReflectedField<SpeechBubbleTrigger>("mfDuration", &SpeechBubbleTrigger::mfDuration),
            MakeReflectedField<SpeechBubbleTrigger>("mfAccDt", &SpeechBubbleTrigger::mfAccDt)};
}

void SpeechBubbleTrigger::Init() {
    mbTriggered = false;
    mpChild = nullptr;
    if (GameObject* owner = GetOwner()) {
        const auto& children = owner->GetTransform().GetAllChild();
        if (children.size() > 0 && children[0]) mpChild = children[0]->GetOwner();
    }
    SetAlpha(0.0f);
}

void SpeechBubbleTrigger::Update(float dt) {
    // Stops the work both before the trigger and once the fade has run its length.
    if (!mbTriggered || !(mfDuration > mfAccDt)) return;
    mfAccDt += dt;
    // The last step may pass 1: with a duration of 1 and steps of 0.3, the alpha runs 0.3, 0.6,
    // 0.9, 1.2 and then stays.
    SetAlpha(mfAccDt / mfDuration);
}

void SpeechBubbleTrigger::OnTriggerEnter(GameObject* other) {
    if (mbTriggered || !GameAccess::IsNamed(other, "CharacterController")) return;
    mbTriggered = true;
    // A fade of no length shows the bubble at once; Update would never run it.
    if (mfDuration <= 0.0f) SetAlpha(1.0f);
}

void SpeechBubbleTrigger::SetAlpha(float alpha) {
    if (SpriteRenderer* sprite = GameAccess::FirstSprite(GetOwner())) sprite->SetAlpha(alpha);
    if (SpriteRenderer* sprite = GameAccess::FirstSprite(mpChild)) sprite->SetAlpha(alpha);
}

} // namespace Quorvane

void Quorvane::RegisterSpeechBubbleTrigger() { BehaviourSystem::RegisterPrototype(new SpeechBubbleTrigger()); }

Quorvane::Behaviour* SpeechBubbleTriggerClone() { return new Quorvane::SpeechBubbleTrigger(); }
