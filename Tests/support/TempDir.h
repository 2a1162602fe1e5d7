// A fresh folder under the system's temporary directory for one test, removed
// with everything in it when the object goes out of scope.
#pragma once

#include <filesystem>
#include <string>

namespace QuorvaneTest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    // Writes a file below the folder (creating sub-folders) and returns its full path.
    std::filesystem::path Write(const std::string& relative, const std::string& contents) const;
    std::string Read(const std::string& relative) const;
    // The folders of source made again below relative, each file in them a link to
    // the source's (the engine's file search walks folders, not linked folders).
    void LinkTree(const std::filesystem::path& source, const std::string& relative) const;

private:
    std::filesystem::path mPath;
};

} // namespace QuorvaneTest
