// The list of registration functions that fills the BehaviourSystem with the
// behaviour classes at start-up. It comes from the engine's start-up description
// (EngineStartup), which the game hands over: a new game class is added to the
// game's table, never to engine code.
#pragma once

#include <cstddef>

#include "runtime/EngineStartup.h"

namespace Quorvane {

struct BehaviourRegistrationTable {
    // Called in this order; the position of a registration is its class's place.
    const BehaviourRegistration* mpEntries = nullptr;
    size_t mnCount = 0;
};

} // namespace Quorvane
