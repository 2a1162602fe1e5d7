// The executable exports one "<Class>Clone" factory per game behaviour, so that
// behaviour modules built against the engine can link to it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

// Checks the built executable from outside: nm lists its defined dynamic symbols, each output line
// is split into columns, and the names go into a set that both tests search. The first test looks
// up each class name below with "Clone" appended, so "BatAI" needs the exact symbol "BatAIClone"
// and a C++-mangled name does not match. The second accepts a substring. The array's size has to
// match its entries, since a larger one would leave null pointers that cannot become a
// std::string.
constexpr std::array<const char*, 54> kBehaviourClasses = {
    "CharacterController", "CharacterHitBox", "ForceBlast", "ForceFlame", "FormSlam", "FormSlamChild",
    "GauntletFollow", "SkillRelay", "CamAi", "CamShake", "CameraZoomPoint",
    "MainMenu", "PauseMenu", "PlayerUIController", "BossUI", "SplashManager", "TutorialManager",
    "IntroductionScene", "EndingMessage", "Fader", "SpeechBubbleTrigger",
    "BatAI", "GoblinAI", "ChargerAi", "PrimativeEnemy", "Flocker",
    "BossAI", "BossIntro", "WormCave", "WormFinalShowdown", "WormHitBox", "WormHorizontalCharge", "WormShadow",
    "WormSpitProjectile", "StageRelay",
    "AiDirector", "ChangeLevel", "CheckPoint", "CaveVines", "FallingPillar", "RuneAnim", "RuneSwitch", "RuneWall",
    "IceEncasing", "IcePillar", "IciclePackManager", "Icicles", "IcicleZone", "RandomRockFall", "VinesPlatform",
    "EndlessSpin", "EnvironmentalResponse", "ForegroundPasser", "Running"};

// The names of the executable's defined dynamic symbols, as `nm -D` lists them.
std::set<std::string> DynamicSymbols(const std::string& path) {
    std::set<std::string> names;
    // The quotes keep a path with spaces one shell word.
    const std::string command = "nm -D --defined-only '" + path + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return names;
    char line[4096];
    while (fgets(line, sizeof line, pipe)) {
        // A defined symbol has three columns; shorter lines are dropped.
        std::istringstream fields(line);
        std::string address, kind, name;
        if (fields >> address >> kind >> name) names.insert(name);
    }
    pclose(pipe);
    return names;
}

} // namespace

TEST(ExportedFactories, EveryBehaviourHasAnExportedUnmangledCloneFactory) {
    const std::set<std::string> symbols = DynamicSymbols(QUORVANE_ENGINE_EXE);
    // Stops here when nm could not run, instead of failing once per class.
    ASSERT_FALSE(symbols.empty()) << "nm -D listed nothing for " << QUORVANE_ENGINE_EXE;
    for (const char* name : kBehaviourClasses)
        EXPECT_TRUE(symbols.count(std::string(name) + "Clone")) << name << "Clone is not exported";
}

TEST(ExportedFactories, EngineClassesAreExportedToo) {
    const std::set<std::string> symbols = DynamicSymbols(QUORVANE_ENGINE_EXE);
    bool engineCore = false;
    // Mangled names carry the class name inside them.
    for (const std::string& name : symbols)
        if (name.find("EngineCore") != std::string::npos) engineCore = true;
    EXPECT_TRUE(engineCore) << "no EngineCore symbol in the dynamic symbol table";
}
