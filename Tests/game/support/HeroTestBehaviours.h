// The test-only behaviour of the hero's tests and benchmarks: the game's message
// recorder (GameMessageRecorder.h), under the name those tests know it by.
// RegisterHeroTestBehaviours adds it alone after the game's table. Header-only.
#pragma once

#include "behaviours/BehaviourSystem.h"
#include "game/support/GameMessageRecorder.h"
#include "support/BehaviourTestClasses.h"

namespace QuorvaneTest {

using MessageRecorder = GameMessageRecorder;

inline void RegisterHeroTestBehaviours(Quorvane::BehaviourSystem& system) {
    RegisterTestClass<GameMessageRecorder>(system);
}

} // namespace QuorvaneTest
