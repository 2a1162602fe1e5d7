// The force-blast skill: a burst that pushes the enemies it reaches.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "ForceBlast".
#pragma once

#include <string>

#include "behaviours/Behaviour.h"
#include "behaviours/BehaviourHandlerMap.h"
#include "behaviours/BehaviourMessage.h"
#include "behaviours/TypeEraseMetaData.h"

namespace Quorvane {

class ForceBlast : public Behaviour {
public:
    // Every tuning field at its default; the handler map filled.
    ForceBlast();
    // A new id, the flags copied, no owner; the handler map copied deeply.
    ForceBlast(const ForceBlast& other);
    ~ForceBlast() override;

    std::string GetEditorName() const override;
    const char* GetBehaviourName() const override;
    Behaviour* Duplicate() const override;

    void Awake() override;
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
    void ReceiveMessage(const char* name, BehaviourMessage message) override;

private:
    BehaviourHandlerMap<ForceBlast> mHandlers;
};

} // namespace Quorvane

// Exported under its plain name: a default ForceBlast made with new; the caller owns it.
extern "C" Quorvane::Behaviour* ForceBlastClone();
