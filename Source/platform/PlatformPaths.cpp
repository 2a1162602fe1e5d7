#include "platform/PlatformPaths.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "platform/Platform.h"

namespace Quorvane {

namespace {

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

std::string HomeFromPasswordDatabase() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384u);
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || !result || !result->pw_dir) {
        return {};
    }
    return result->pw_dir;
}

} // namespace

std::string PlatformPaths::GetUserDataFolder() {
    return Platform::Get().GetUserDataFolder();
}

std::string PlatformPaths::ResolveUserDataFolder(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && xdgDataHome[0] == '/') {
        std::string base = WithoutTrailingSlashes(xdgDataHome);
        if (base == "/") {
            base.clear();
        }
        return base + "/" + kApplicationFolder;
    }
    if (home && home[0] == '/') {
        std::string base = WithoutTrailingSlashes(home);
        if (base == "/") {
            base.clear();
        }
        return base + "/.local/share/" + kApplicationFolder;
    }
    return {};
}

std::string PlatformPaths::FindAndCreateUserDataFolder() {
    const char* home = std::getenv("HOME");
    std::string fallbackHome;
    if (!home || home[0] != '/') {
        fallbackHome = HomeFromPasswordDatabase();
        home = fallbackHome.c_str();
    }
    std::string folder = ResolveUserDataFolder(std::getenv("XDG_DATA_HOME"), home);
    if (folder.empty() || !EnsureFolder(folder)) {
        return {};
    }
    return folder;
}

bool PlatformPaths::EnsureFolder(const std::string& folder) {
    if (folder.empty()) {
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}

} // namespace Quorvane
