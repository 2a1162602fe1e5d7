// Small helpers shared by the fuzz targets: a scratch folder of this process for
// the readers that only take a path, a check that stops the run with a message
// (so libFuzzer and the replay program both report it as a crash), and a quiet
// logger. Header-only: each target is its own program.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "runtime/LoggerSystem.h"

// A property of the reader that must hold for every input.
#define QUORVANE_FUZZ_CHECK(condition)                                                             \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace QuorvaneFuzz {

constexpr const char* kScratchPrefix = "quorvane-fuzz-";

// A run that crashed (the point of fuzzing) never removes its folder: remove
// those whose process is gone, so memory-backed folders do not pile up.
inline void RemoveStaleScratchFolders(const std::filesystem::path& base) {
    const std::string prefix(kScratchPrefix);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(base, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            std::filesystem::remove_all(entry.path(), error);
    }
}

// The folder this process writes its inputs to, made on first use and removed
// at exit: below /dev/shm when there is one (every run writes and renames files,
// which on a disk costs more than the reading under test), else below the
// system's temporary directory. The process id keeps parallel runs apart.
inline const std::filesystem::path& ScratchFolder() {
    struct Folder {
        Folder() {
            std::error_code error;
            std::filesystem::path base("/dev/shm");
            if (!std::filesystem::is_directory(base, error) || ::access(base.c_str(), W_OK) != 0)
                base = std::filesystem::temp_directory_path(error);
            RemoveStaleScratchFolders(base);
            mPath = base / (kScratchPrefix + std::to_string(static_cast<long>(::getpid())));
            std::filesystem::create_directories(mPath, error);
        }
        ~Folder() {
            std::error_code error;
            std::filesystem::remove_all(mPath, error);
        }
        std::filesystem::path mPath;
    };
    static Folder sFolder;
    return sFolder.mPath;
}

// Writes the bytes as a file below the scratch folder (sub-folders made as
// needed) and returns its full path.
inline std::string WriteInput(const std::string& relative, const uint8_t* data, size_t size) {
    const std::filesystem::path path = ScratchFolder() / relative;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    QUORVANE_FUZZ_CHECK(out.good());
    return path.string();
}

inline std::string WriteInput(const std::string& relative, const std::string& text) {
    return WriteInput(relative, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// The whole file, or "" when it cannot be read.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void DropLogLine(const std::string&) {}

// Damaged files log on purpose; thousands of runs a second must not print them.
// The lines are still formatted, so the logging paths are run too. Setting
// QUORVANE_FUZZ_LOG in the environment lets them through, to look at one input.
// Call again after making an engine: it brings its own logger.
inline void SilenceLogger() {
    static const bool sbShow = std::getenv("QUORVANE_FUZZ_LOG") != nullptr;
    if (!sbShow)
        Quorvane::LoggerSystem::GetInstance()->SetOutput(&DropLogLine);
}

} // namespace QuorvaneFuzz
