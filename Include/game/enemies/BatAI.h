// The bat enemy: builds its behaviour tree for its object's AiController and
// feeds the tree's blackboard.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "BatAI".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class BatAI : public GameBehaviour<BatAI, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "BatAI";

    void Awake() override {}
    void Init() override {}
    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    void Update(float) override {}
    void FixedUpdate(float) override {}
    void OnTriggerEnter(GameObject*) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default BatAI made with new; the caller owns it.
extern "C" Quorvane::Behaviour* BatAIClone();
