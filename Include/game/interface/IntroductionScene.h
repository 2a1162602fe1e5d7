// The introduction cut-scene before the tutorial.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "IntroductionScene".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class IntroductionScene : public GameBehaviour<IntroductionScene> {
public:
    static constexpr const char kBehaviourName[] = "IntroductionScene";

    void Awake() override {}
    void Init() override {}
    void Update(float) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default IntroductionScene made with new; the caller owns it.
extern "C" Quorvane::Behaviour* IntroductionSceneClone();
