/*
 * Places relative paths under the working folder, and tests whether the last non-blank line of a
 * text file begins with "[END_".
 */
#include "graphics/GraphicsPaths.h"

#include <fstream>
#include <sstream>

#include "runtime/EngineCore.h"
#include "runtime/FileSystem.h"

namespace Quorvane {

// Empty and absolute paths are only normalised, as are all paths while no working folder is known.
// With a working folder of "/game", "a/b.txt" becomes "/game/a/b.txt".
std::string ResolveWorkingPath(const std::string& path) {
    std::string normalised = FileSystem::NormalizePath(path);
    if (normalised.empty() || normalised[0] == '/') return normalised;
    const FileSystem* files = EngineCore::GetInstance()->GetSystem<FileSystem>();
    if (!files) return normalised;
    const std::string working = files->GetFolderPath(eFileDir_Working);
    return working.empty() ? normalised : working + "/" + normalised;
}

bool EndsWithClosingLine(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return false;
    std::string last;
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        if (!line.empty()) last = line;
    }
    return last.rfind("[END_", 0) == 0;
}

} // namespace Quorvane
