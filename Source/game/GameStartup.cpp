#include "game/GameStartup.h"

#include "behaviours/BehaviourRegistrationTable.h"
#include "game/GameBehaviourTable.h"
#include "game/GameTags.h"

namespace Quorvane {

namespace {

// The collision layers by bit, as the level files use them.
constexpr const char* kGameLayerNames[] = {
    "Default", "Player",     "Enemy", "Flying",   "Passable", "Foreground", "Midground",
    "Background", "Terrain", "Particle", "Form", "Force",    "Projectile",
};

EngineStartup MakeGameStartup() {
    const BehaviourRegistrationTable table = GetGameBehaviourTable();
    EngineStartup startup;
    startup.mpBehaviours = table.mpEntries;
    startup.mnBehaviourCount = table.mnCount;
    startup.mpTagNames = kGameTagNames;
    startup.mnTagNameCount = kGameTagCount;
    startup.mpLayerNames = kGameLayerNames;
    startup.mnLayerNameCount = sizeof(kGameLayerNames) / sizeof(kGameLayerNames[0]);
    startup.mpFirstScene = "SplashScreen.qscene";
    return startup;
}

} // namespace

const EngineStartup& GetGameStartup() {
    static const EngineStartup sStartup = MakeGameStartup();
    return sStartup;
}

} // namespace Quorvane
