/*
 * Gives a test a private folder, made by mkdtemp in the constructor and deleted in the destructor.
 * Write, Read and LinkTree take paths relative to that folder and join them to mPath. Setup
 * failures throw, while cleanup ignores errors, since a destructor must not throw.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace QuorvaneTest {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs a writable buffer, and pattern then holds
    // the real name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    mPath = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Restore permissions first so a test that denied access can still be cleaned up.
    for (auto it = std::filesystem::recursive_directory_iterator(
             mPath, std::filesystem::directory_options::skip_permission_denied, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // A link's target lies outside the folder: it is left as it is.
        if (it->is_symlink(ec)) continue;
        // This runs before the iterator advances, so a locked sub-folder is opened up before the
        // walk tries to enter it.
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(mPath, ec);
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& contents) const {
    std::filesystem::path full = mPath / relative;
    std::filesystem::create_directories(full.parent_path());
    // Binary mode keeps the bytes exact. The stream closes on return, so the file is complete when
    // the caller gets its path.
    std::ofstream out(full, std::ios::binary);
    out << contents;
    return full;
}

void TempDir::LinkTree(const std::filesystem::path& source, const std::string& relative) const {
    namespace fs = std::filesystem;
    const fs::path target = mPath / relative;
    fs::create_directories(target);
    // The walk reaches a folder before its contents, so the parent of each link already exists.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
        const fs::path here = target / fs::relative(entry.path(), source);
        if (entry.is_directory())
            fs::create_directories(here);
        else
            fs::create_symlink(entry.path(), here);
    }
}

// A missing file reads as an empty string, the same as an empty one.
std::string TempDir::Read(const std::string& relative) const {
    std::ifstream in(mPath / relative, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace QuorvaneTest
