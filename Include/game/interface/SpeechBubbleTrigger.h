// Shows a speech bubble while the hero is near its object.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "SpeechBubbleTrigger".
#pragma once

#include <string>

#include "behaviours/Behaviour.h"
#include "behaviours/BehaviourMessage.h"
#include "behaviours/TypeEraseMetaData.h"

namespace Quorvane {

class SpeechBubbleTrigger : public Behaviour {
public:
    // Every tuning field at its default.
    SpeechBubbleTrigger();
    // A new id, the flags copied, no owner.
    SpeechBubbleTrigger(const SpeechBubbleTrigger& other);
    ~SpeechBubbleTrigger() override;

    std::string GetEditorName() const override;
    const char* GetBehaviourName() const override;
    Behaviour* Duplicate() const override;

    void Init() override;
    void Update(float dt) override;
    void OnCollisionEnter(const CollisionEvent& event) override;
    void OnCollisionStay(const CollisionEvent& event) override;
    void OnCollisionExit(const CollisionEvent& event) override;
    void OnTriggerEnter(GameObject* other) override;
    void OnTriggerStay(GameObject* other) override;
    void OnTriggerExit(GameObject* other) override;

    TypeErasure::TypeEraseMetaData GetMetaData() const override;
    TypeErasure::TypeEraseMetaData GetMetaData() override;
};

} // namespace Quorvane

// Exported under its plain name: a default SpeechBubbleTrigger made with new; the caller owns it.
extern "C" Quorvane::Behaviour* SpeechBubbleTriggerClone();
