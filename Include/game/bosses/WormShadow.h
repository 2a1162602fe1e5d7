// The drop shadow that shows where the worm boss will surface.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "WormShadow".
#pragma once

#include <string>

#include "behaviours/Behaviour.h"
#include "behaviours/BehaviourHandlerMap.h"
#include "behaviours/BehaviourMessage.h"
#include "behaviours/TypeEraseMetaData.h"

namespace Quorvane {

class WormShadow : public Behaviour {
public:
    // Every tuning field at its default; the handler map filled.
    WormShadow();
    // A new id, the flags copied, no owner; the handler map copied deeply.
    WormShadow(const WormShadow& other);
    ~WormShadow() override;

    std::string GetEditorName() const override;
    const char* GetBehaviourName() const override;
    Behaviour* Duplicate() const override;

    void Init() override;
    void FixedUpdate(float dt) override;
    void OnCollisionEnter(const CollisionEvent& event) override;
    void OnCollisionStay(const CollisionEvent& event) override;
    void OnCollisionExit(const CollisionEvent& event) override;
    void OnTriggerEnter(GameObject* other) override;
    void OnTriggerStay(GameObject* other) override;
    void OnTriggerExit(GameObject* other) override;

    TypeErasure::TypeEraseMetaData GetMetaData() const override;
    TypeErasure::TypeEraseMetaData GetMetaData() override;
    void ReceiveMessage(const char* name, BehaviourMessage message) override;

private:
    BehaviourHandlerMap<WormShadow> mHandlers;
};

} // namespace Quorvane

// Exported under its plain name: a default WormShadow made with new; the caller owns it.
extern "C" Quorvane::Behaviour* WormShadowClone();
