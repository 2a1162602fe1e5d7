// Fuzz target of the per-user folder's location: the input is split at its first
// zero byte into the values of XDG_DATA_HOME and HOME. The folder found is empty
// or an absolute path ending in "/Quorvane", under the absolute data home when
// there is one, else under the home's ".local/share"; the disk is not touched.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/PlatformPaths.h"

using Quorvane::PlatformPaths;

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\0');
    // Environment values are C strings: each ends at its first zero byte.
    const std::string xdg = input.substr(0, cut);
    const std::string home = cut == std::string::npos ? std::string() : std::string(input.c_str() + cut + 1);
    for (int variant = 0; variant < 4; ++variant) {
        const char* xdgValue = variant & 1 ? nullptr : xdg.c_str();
        const char* homeValue = variant & 2 ? nullptr : home.c_str();
        const std::string folder = PlatformPaths::ResolveUserDataFolder(xdgValue, homeValue);
        if (folder.empty()) continue;
        QUORVANE_FUZZ_CHECK(folder[0] == '/');
        QUORVANE_FUZZ_CHECK(EndsWith(folder, std::string("/") + PlatformPaths::kApplicationFolder));
        QUORVANE_FUZZ_CHECK(folder.find('\0') == std::string::npos);
    }
    return 0;
}
