// Runs a fuzz target without libFuzzer: every file named on the command line, or
// found (sorted by name) in a folder named there, is fed to the target whole and
// then cut after every byte, so the seeds and every truncation of them run in
// the ordinary build and in CI. A crash or a failed check ends the program with
// the input's name on the last line printed. "--stride N" feeds only every N-th
// prefix of files longer than 512 bytes (the full file always runs).
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

#if defined(__SANITIZE_ADDRESS__)
#define QUORVANE_REPLAY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVANE_REPLAY_SANITIZED 1
#endif
#endif
#ifdef QUORVANE_REPLAY_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// The input being run, for the last words of a crashed run. Kept as plain text
// because only write() may be used from a signal handler.
char gCurrent[1024] = "";

void SayWhichInput() {
    const char head[] = "replay: the failing input: ";
    ssize_t ignored = ::write(2, head, sizeof(head) - 1);
    ignored = ::write(2, gCurrent, std::strlen(gCurrent));
    ignored = ::write(2, "\n", 1);
    (void)ignored;
}

void OnFatalSignal(int signal) {
    SayWhichInput();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void NoteInput(const std::filesystem::path& file, size_t size, size_t full) {
    std::snprintf(gCurrent, sizeof(gCurrent), "%s, first %zu of %zu bytes", file.string().c_str(), size, full);
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The prefix is copied into a buffer of its own size, so a reader that looks
// past the end of its input is caught by AddressSanitizer.
void Feed(const std::vector<uint8_t>& bytes, size_t size) {
    std::vector<uint8_t> exact(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    LLVMFuzzerTestOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
}

} // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
#ifdef QUORVANE_REPLAY_SANITIZED
    __sanitizer_set_death_callback(&SayWhichInput);
#endif
    for (int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        std::signal(signal, &OnFatalSignal);
    size_t nStride = 1;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--stride") == 0 && i + 1 < argc) {
            nStride = std::max<long>(1, std::strtol(argv[++i], nullptr, 10));
            continue;
        }
        const std::filesystem::path path(argv[i]);
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) {
            std::vector<std::filesystem::path> inFolder;
            for (const auto& entry : std::filesystem::directory_iterator(path, error))
                if (entry.is_regular_file(error))
                    inFolder.push_back(entry.path());
            // Directory order is hash order here: sort, so runs repeat exactly.
            std::sort(inFolder.begin(), inFolder.end());
            files.insert(files.end(), inFolder.begin(), inFolder.end());
        } else if (std::filesystem::is_regular_file(path, error)) {
            files.push_back(path);
        } else {
            std::fprintf(stderr, "replay: no such file or folder: %s\n", argv[i]);
            return 2;
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "replay: no inputs given\n");
        return 2;
    }
    size_t nRuns = 0;
    for (const std::filesystem::path& file : files) {
        const std::vector<uint8_t> bytes = ReadBytes(file);
        std::fprintf(stderr, "replay: %s (%zu bytes)\n", file.string().c_str(), bytes.size());
        std::fflush(stderr);
        const size_t nStep = bytes.size() > 512 ? nStride : 1;
        for (size_t nCut = 0; nCut < bytes.size(); nCut += nStep) {
            NoteInput(file, nCut, bytes.size());
            Feed(bytes, nCut);
            ++nRuns;
        }
        NoteInput(file, bytes.size(), bytes.size());
        Feed(bytes, bytes.size());
        ++nRuns;
    }
    std::fprintf(stderr, "replay: %zu files, %zu runs, no fault\n", files.size(), nRuns);
    return 0;
}
