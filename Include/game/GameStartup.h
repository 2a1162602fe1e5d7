// The description the game hands the engine before it starts: the game's behaviour
// table, its tag and collision-layer names and its first scene ("SplashScreen.qscene").
// Source/Main.cpp passes it to the engine; the game's test worlds do the same.
#pragma once

#include "runtime/EngineStartup.h"

namespace Quorvane {

const EngineStartup& GetGameStartup();

} // namespace Quorvane
