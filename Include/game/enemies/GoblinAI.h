// The goblin enemy: builds its behaviour tree for its object's AiController and
// feeds the tree's blackboard.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "GoblinAI".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class GoblinAI : public GameBehaviour<GoblinAI, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "GoblinAI";

    void Awake() override {}
    void Init() override {}
    void Update(float) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default GoblinAI made with new; the caller owns it.
extern "C" Quorvane::Behaviour* GoblinAIClone();
