/*
 * Gathers the game's behaviour table, tag names, layer names and first scene into the one
 * EngineStartup record that GetGameStartup hands out.
 */
#include "game/GameStartup.h"

#include "behaviours/BehaviourRegistrationTable.h"
#include "game/GameBehaviourTable.h"
#include "game/GameLayers.h"
#include "game/GameTags.h"

namespace Quorvane {

namespace {

EngineStartup MakeGameStartup() {
    const BehaviourRegistrationTable table = GetGameBehaviourTable();
    EngineStartup startup;
    startup.mpBehaviours = table.mpEntries;
    startup.mnBehaviourCount = table.mnCount;
    startup.mpTagNames = kGameTagNames;
    startup.mnTagNameCount = kGameTagCount;
    startup.mpLayerNames = kGameLayerNames;
    // Bits 0 to 31; the engine names every layer at once itself.
    startup.mnLayerNameCount = 32;
    startup.mpFirstScene = "SplashScreen.qscene";
    return startup;
}

} // namespace

const EngineStartup& GetGameStartup() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const EngineStartup sStartup = MakeGameStartup();
    return sStartup;
}

} // namespace Quorvane
