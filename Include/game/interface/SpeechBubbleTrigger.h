// Shows a speech bubble while the hero is near its object.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "SpeechBubbleTrigger".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class SpeechBubbleTrigger : public GameBehaviour<SpeechBubbleTrigger> {
public:
    static constexpr const char kBehaviourName[] = "SpeechBubbleTrigger";

    void Init() override {}
    void Update(float) override {}
    void OnTriggerEnter(GameObject*) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default SpeechBubbleTrigger made with new; the caller owns it.
extern "C" Quorvane::Behaviour* SpeechBubbleTriggerClone();
