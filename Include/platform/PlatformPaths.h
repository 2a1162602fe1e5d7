// Where the per-user data lives: $XDG_DATA_HOME/Quorvane, by default
// ~/.local/share/Quorvane; this is the engine's roaming application-data folder.
// GetUserDataFolder asks the installed back end; the rest are pure helpers.
#pragma once

#include <string>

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
};

} // namespace Quorvane
