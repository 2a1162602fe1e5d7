// Writes the game's authored content into Resource/ through the engine's own
// writers: the thirteen scenes from their builders, the level prefabs and the
// skills' relay prefabs. The game's tests compare the committed files with what
// the same builders write, so a diff of Resource/ after a run is the review.
//     QuorvaneContent [scenes|prefabs|skills|all] [--root REPOSITORY]
// The repository (default: the working folder) holds Resource/, Settings.quor and
// the art tables under scripts/sheets/. Exit status 0 when every file was written.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "Content/GamePrefabs.h"
#include "Content/GameScenes.h"
#include "Content/SkillPrefabs.h"
#include "game/support/HeroEngine.h"

namespace {

using namespace QuorvaneTest;

bool WritePrefabs(const std::string& root) {
    HeroEngine engine(root);
    bool ok = true;
    for (const GamePrefab& prefab : GameLevelPrefabs()) {
        const std::string path = root + "/Resource/" + prefab.mpFileName;
        if (!WriteGamePrefab(engine, prefab, root, path)) {
            std::fprintf(stderr, "error: could not write %s\n", path.c_str());
            ok = false;
        }
    }
    return ok;
}

bool WriteSkills(const std::string& root) {
    HeroEngine engine(root);
    bool ok = true;
    for (const SkillPrefab& prefab : GameSkillPrefabs()) {
        const std::string path = root + "/Resource/" + prefab.mpFileName;
        if (!WriteSkillPrefab(engine, prefab, path)) {
            std::fprintf(stderr, "error: could not write %s\n", path.c_str());
            ok = false;
        }
    }
    return ok;
}

int Usage() {
    std::fprintf(stderr, "usage: QuorvaneContent [scenes|prefabs|skills|all] [--root REPOSITORY]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string what = "all";
    std::string root = std::filesystem::current_path().string();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--root") == 0 && i + 1 < argc) {
            root = argv[++i];
        } else if (argv[i][0] != '-') {
            what = argv[i];
        } else {
            return Usage();
        }
    }
    if (what != "all" && what != "scenes" && what != "prefabs" && what != "skills") return Usage();
    if (!std::filesystem::is_directory(root + "/Resource")) {
        std::fprintf(stderr, "error: %s has no Resource/ folder (pass --root REPOSITORY)\n", root.c_str());
        return 1;
    }
    bool ok = true;
    if (what == "all" || what == "scenes") ok = WriteGameScenes(root) && ok;
    if (what == "all" || what == "prefabs") ok = WritePrefabs(root) && ok;
    if (what == "all" || what == "skills") ok = WriteSkills(root) && ok;
    return ok ? 0 : 1;
}
