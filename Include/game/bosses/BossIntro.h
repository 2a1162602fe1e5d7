// The introduction of a boss battle, started when the hero enters its trigger.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "BossIntro".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class BossIntro : public GameBehaviour<BossIntro> {
public:
    static constexpr const char kBehaviourName[] = "BossIntro";

    void Awake() override {}
    void Init() override {}
    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    void Update(float) override {}
    void OnTriggerEnter(GameObject*) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default BossIntro made with new; the caller owns it.
extern "C" Quorvane::Behaviour* BossIntroClone();
