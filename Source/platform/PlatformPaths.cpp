/*
 * Works out the per-user data folder, the executable's folder and the first candidate folder that
 * holds an expected file and subfolder. Failure comes back as an empty string or false, so callers
 * have to test for it. ResolveUserDataFolder and DataFolderCandidates work on path text alone and
 * leave the disk untouched.
 */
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
    // The root "/" keeps its slash because the loop stops at one character.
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
    // getpwuid_r returns 0 with a null result when the user has no entry, so both are tested.
    // pw_dir points into buffer and is copied into the returned string before buffer is freed.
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
    // A relative path here is skipped in favour of home.
    if (xdgDataHome && xdgDataHome[0] == '/') {
        std::string base = WithoutTrailingSlashes(xdgDataHome);
        // Emptying the root keeps the join below from starting with two slashes.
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
    // Declared outside the if because home may point into it until ResolveUserDataFolder has run.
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
    // create_directories also returns false for a folder that already exists, so success is judged
    // by what is there afterwards.
    return std::filesystem::is_directory(folder, error);
}

std::string PlatformPaths::GetExecutableFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || executable.empty()) {
        return std::string();
    }
    return WithoutTrailingSlashes(executable.parent_path().string());
}

std::vector<std::string> PlatformPaths::DataFolderCandidates(const std::string& workingFolder,
                                                             const std::string& executableFolder) {
    std::vector<std::string> folders;
    const auto add = [&folders](const std::string& folder) {
        if (folder.empty()) {
            return;
        }
        // Normalising is textual and follows no links: "/a/b/../c/" becomes "/a/c", which lets
        // duplicates be found by comparing strings.
        const std::string plain = WithoutTrailingSlashes(std::filesystem::path(folder).lexically_normal().string());
        for (const std::string& known : folders) {
            if (known == plain) {
                return;
            }
        }
        folders.push_back(plain);
    };
    add(workingFolder);
    add(executableFolder);
    if (!executableFolder.empty()) {
        // The slash has to go first: the parent_path of "/opt/app/bin/" is "/opt/app/bin", not
        // "/opt/app".
        add(std::filesystem::path(WithoutTrailingSlashes(executableFolder)).parent_path().string());
    }
    return folders;
}

std::string PlatformPaths::FindDataFolder(const std::vector<std::string>& folders, const char* fileName,
                                          const char* subfolderName) {
    // The order of folders is their priority, and a path that cannot be read counts as no match.
    for (const std::string& folder : folders) {
        std::error_code error;
        const std::filesystem::path root(folder);
        if (std::filesystem::is_regular_file(root / fileName, error) &&
            std::filesystem::is_directory(root / subfolderName, error)) {
            return folder;
        }
    }
    return std::string();
}

} // namespace Quorvane
