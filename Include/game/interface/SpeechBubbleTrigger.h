// A speech bubble in a level: its object's sprite (the bubble) and its first child's
// sprite (the content) stay invisible until the hero first walks into the object's
// trigger, then fade in together over mfDuration seconds and stay. The
// BehaviourSystem owns every instance; it is registered, stored in scene files and
// cloned under its class name "SpeechBubbleTrigger".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class SpeechBubbleTrigger : public GameBehaviour<SpeechBubbleTrigger> {
public:
    static constexpr const char kBehaviourName[] = "SpeechBubbleTrigger";

    static MetaData<SpeechBubbleTrigger> ReflectedFields();

    // Not triggered; the first child taken; both sprites made transparent.
    void Init() override;
    // dt in seconds of scaled time.
    void Update(float dt) override;
    // Only the object named "CharacterController" triggers, once.
    void OnTriggerEnter(GameObject* other) override;

    // Seconds the fade-in takes.
    float mfDuration = 1.0f;
    // Seconds the fade-in has run; Init leaves it, so a stored value starts part-way.
    float mfAccDt = 0.0f;
    bool mbTriggered = false;
    // The first direct child (not owned); null when there is none.
    GameObject* mpChild = nullptr;

private:
    void SetAlpha(float alpha);
};

} // namespace Quorvane

// Exported under its plain name: a default SpeechBubbleTrigger made with new; the caller owns it.
extern "C" Quorvane::Behaviour* SpeechBubbleTriggerClone();
