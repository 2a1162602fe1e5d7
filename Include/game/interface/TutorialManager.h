// Leads the player through the tutorial's steps and reports its completion.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "TutorialManager".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class TutorialManager : public GameBehaviour<TutorialManager, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "TutorialManager";

    void Init() override {}
    void Update(float) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default TutorialManager made with new; the caller owns it.
extern "C" Quorvane::Behaviour* TutorialManagerClone();
