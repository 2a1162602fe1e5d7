// Directs the enemies of a level: where they may go and when they join in.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "AiDirector".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class AiDirector : public GameBehaviour<AiDirector, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "AiDirector";

    void Awake() override {}
    void Init() override {}
    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    void Update(float) override {}
    void FixedUpdate(float) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default AiDirector made with new; the caller owns it.
extern "C" Quorvane::Behaviour* AiDirectorClone();
