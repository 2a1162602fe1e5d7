// One fragment of a form slam: travels out from the slam and hits what it meets.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "FormSlamChild".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class FormSlamChild : public GameBehaviour<FormSlamChild, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "FormSlamChild";

    void Awake() override {}
    void Init() override {}
    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    void Update(float) override {}
    void OnCollisionEnter(const CollisionEvent&) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default FormSlamChild made with new; the caller owns it.
extern "C" Quorvane::Behaviour* FormSlamChildClone();
