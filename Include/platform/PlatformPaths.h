// Where the per-user data lives: $XDG_DATA_HOME/Quorvane, by default
// ~/.local/share/Quorvane; this is the engine's roaming application-data folder.
// GetUserDataFolder asks the installed back end; the rest are pure helpers.
#pragma once

#include <string>
#include <vector>

namespace Quorvane {

class PlatformPaths {
public:
    static constexpr const char* kApplicationFolder = "Quorvane";

    // Platform::Get().GetUserDataFolder(): "/"-separated, no trailing "/", created
    // when missing; empty when it cannot be determined or created.
    static std::string GetUserDataFolder();

    // The folder for the given environment values (either may be null or empty):
    // xdgDataHome + "/Quorvane" when it is an absolute path (relative values are
    // ignored, as the XDG rules say), else home + "/.local/share/Quorvane"; empty
    // when neither helps. Does not touch the disk.
    static std::string ResolveUserDataFolder(const char* xdgDataHome, const char* home);

    // The same from this process's environment, falling back to the password
    // database for a missing HOME; then creates the folder. Empty on failure.
    static std::string FindAndCreateUserDataFolder();

    // Creates the folder and its parents when missing; true when it exists afterwards.
    static bool EnsureFolder(const std::string& folder);

    // The folder of this process's executable (from /proc/self/exe), no trailing
    // "/"; empty when it cannot be read.
    static std::string GetExecutableFolder();

    // The folders where the game looks for its data, in order, each once: the
    // working folder, the executable's folder and the one above it (where a build
    // folder sits in the repository). Empty entries are left out.
    static std::vector<std::string> DataFolderCandidates(const std::string& workingFolder,
                                                         const std::string& executableFolder);
    // The first of folders that holds the file fileName and the folder
    // subfolderName; empty when none does.
    static std::string FindDataFolder(const std::vector<std::string>& folders, const char* fileName,
                                      const char* subfolderName);
};

} // namespace Quorvane
