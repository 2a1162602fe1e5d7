// A non-blocking watch on one folder (inotify): "what has changed in here since I
// last looked?". Reports changes with the action numbers of Windows directory
// notifications, so the file system's poll keeps its shape. Owned by whoever opens
// it; closes its descriptor on destruction. Not copyable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvane {

class PlatformDirectoryWatch {
public:
    enum eAction : uint32_t {
        eAction_Overflow = 0,       // changes were lost (queue overflow): rescan; mStrName empty
        eAction_Added = 1,
        eAction_Removed = 2,
        eAction_Modified = 3,       // contents or last-write time
        eAction_RenamedOldName = 4,
        eAction_RenamedNewName = 5,
    };
    struct Change {
        eAction meAction = eAction_Overflow;
        std::string mStrName; // relative to the watched folder, "/"-separated
    };

    PlatformDirectoryWatch() = default;
    ~PlatformDirectoryWatch();
    PlatformDirectoryWatch(const PlatformDirectoryWatch&) = delete;
    PlatformDirectoryWatch& operator=(const PlatformDirectoryWatch&) = delete;
    PlatformDirectoryWatch(PlatformDirectoryWatch&& other) noexcept;
    PlatformDirectoryWatch& operator=(PlatformDirectoryWatch&& other) noexcept;

    // Starts watching folder (its own entries; with recursive also every folder below
    // it, including ones made later). Closes any previous watch first. False when the
    // folder is missing or cannot be watched.
    bool Open(const std::string& folder, bool recursive = false);
    void Close();
    bool IsOpen() const { return mnFd >= 0; }
    const std::string& GetFolder() const { return mStrFolder; }

    // Appends the changes seen since the last call, in order; never blocks. Returns
    // false when the watch is not open. When the watched folder itself is removed or
    // moved, the last change is eAction_Removed with an empty name and the watch closes.
    bool Poll(std::vector<Change>& changes);

    // True when anything changed since the last call (or the last Poll); drains.
    bool HasChanged();

private:
    struct WatchedFolder {
        int mnDescriptor;
        std::string mStrRelative; // "" for the root, else "sub/dir"
    };
    void AddFolder(const std::string& relative);
    const WatchedFolder* FindFolder(int descriptor) const;

    int mnFd = -1;
    bool mbRecursive = false;
    std::string mStrFolder;
    std::vector<WatchedFolder> mFolders;
};

} // namespace Quorvane
