// A checkpoint: records the hero's spawn position when reached.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "CheckPoint".
#pragma once

#include <string>

#include "behaviours/Behaviour.h"
#include "behaviours/BehaviourMessage.h"
#include "behaviours/TypeEraseMetaData.h"

namespace Quorvane {

class CheckPoint : public Behaviour {
public:
    // Every tuning field at its default.
    CheckPoint();
    // A new id, the flags copied, no owner.
    CheckPoint(const CheckPoint& other);
    ~CheckPoint() override;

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

// Exported under its plain name: a default CheckPoint made with new; the caller owns it.
extern "C" Quorvane::Behaviour* CheckPointClone();
