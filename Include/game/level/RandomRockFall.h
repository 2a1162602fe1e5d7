// Drops rocks at random places over time.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "RandomRockFall".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class RandomRockFall : public GameBehaviour<RandomRockFall, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "RandomRockFall";

    void Init() override {}
    void FixedUpdate(float) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default RandomRockFall made with new; the caller owns it.
extern "C" Quorvane::Behaviour* RandomRockFallClone();
