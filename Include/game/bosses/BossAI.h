// The boss: builds its behaviour tree for its object's AiController, which it
// keeps locked while the boss's introduction plays.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "BossAI".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class BossAI : public GameBehaviour<BossAI, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "BossAI";

    void Awake() override {}
    void Init() override {}
    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    void Update(float) override {}
    void FixedUpdate(float) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default BossAI made with new; the caller owns it.
extern "C" Quorvane::Behaviour* BossAIClone();
