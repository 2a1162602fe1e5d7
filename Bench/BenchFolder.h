// One working folder per benchmark program for the engines it starts: a fresh folder
// under the system's temporary directory with an empty "Resource" inside, removed at exit.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace QuorvaneBench {

struct BenchFolder {
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-bench-XXXXXX").string();
        mPath = mkdtemp(pattern.data()) ? pattern : std::string();
        std::filesystem::create_directories(mPath + "/Resource");
    }
    ~BenchFolder() {
        std::error_code error;
        std::filesystem::remove_all(mPath, error);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    std::string mPath;
};

inline BenchFolder& Folder() {
    static BenchFolder sFolder;
    return sFolder;
}

} // namespace QuorvaneBench
