/*
 * Reports changes in a folder, and optionally in its subfolders, through one non-blocking inotify
 * instance. Open adds the root and AddFolder descends from it, filling mFolders, which links each
 * kernel watch number to a path relative to the root. Poll drains the waiting events, looks up
 * their folder there and appends changes with relative names, adding folders that appear along the
 * way. An empty relative path stands for the root itself, and mnFd is -1 while nothing is open.
 */
#include "platform/PlatformDirectoryWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace Quorvane {

namespace {

// Creation, removal, renames and writes, as a Windows watch filters file-name,
// last-write and creation changes; IN_ATTRIB catches a touched time stamp.
constexpr uint32_t kEventMask = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_MOVED_FROM |
                                IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// Names directly under the root get no leading slash: "" and "a.txt" give "a.txt", "sub" and
// "a.txt" give "sub/a.txt".
std::string Join(const std::string& relative, const char* name) {
    return relative.empty() ? std::string(name) : relative + "/" + name;
}

} // namespace

PlatformDirectoryWatch::~PlatformDirectoryWatch() {
    Close();
}

PlatformDirectoryWatch::PlatformDirectoryWatch(PlatformDirectoryWatch&& other) noexcept
    : mnFd(other.mnFd), mbRecursive(other.mbRecursive), mStrFolder(std::move(other.mStrFolder)),
      mFolders(std::move(other.mFolders)) {
    // The descriptor has one owner; left in place here, it would be closed by both destructors.
    other.mnFd = -1;
    other.mFolders.clear();
}

PlatformDirectoryWatch& PlatformDirectoryWatch::operator=(PlatformDirectoryWatch&& other) noexcept {
    if (this != &other) {
        Close();
        mnFd = other.mnFd;
        mbRecursive = other.mbRecursive;
        mStrFolder = std::move(other.mStrFolder);
        mFolders = std::move(other.mFolders);
        other.mnFd = -1;
        other.mFolders.clear();
    }
    return *this;
}

bool PlatformDirectoryWatch::Open(const std::string& folder, bool recursive) {
    Close();
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
        return false;
    }
    // Without IN_NONBLOCK the last read in Poll would wait for the next event instead of ending
    // the loop.
    mnFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (mnFd < 0) {
        return false;
    }
    mStrFolder = folder;
    // "/data//" becomes "/data", while "/" alone is kept, so the root path never turns empty.
    while (mStrFolder.size() > 1 && mStrFolder.back() == '/') {
        mStrFolder.pop_back();
    }
    mbRecursive = recursive;
    AddFolder("");
    // AddFolder returns nothing, so an empty list is the sign that the root could not be watched.
    // A subfolder that fails is just left out.
    if (mFolders.empty()) {
        Close();
        return false;
    }
    return true;
}

void PlatformDirectoryWatch::AddFolder(const std::string& relative) {
    const std::string path = relative.empty() ? mStrFolder : mStrFolder + "/" + relative;
    const int descriptor = inotify_add_watch(mnFd, path.c_str(), kEventMask);
    if (descriptor < 0) {
        return;
    }
    if (!FindFolder(descriptor)) {
        mFolders.push_back({descriptor, relative});
    }
    if (!mbRecursive) {
        return;
    }
    // Folders below are watched too; a folder made later is added when its creation
    // is seen (what was put into it before that moment is not reported).
    std::error_code error;
    for (std::filesystem::directory_iterator it(path, std::filesystem::directory_options::skip_permission_denied,
                                                error),
         end;
         !error && it != end; it.increment(error)) {
        std::error_code typeError;
        // Links to folders are not followed, since one pointing back up the tree could make the
        // recursion run in circles.
        if (it->is_directory(typeError) && !it->is_symlink(typeError)) {
            AddFolder(Join(relative, it->path().filename().c_str()));
        }
    }
}

const PlatformDirectoryWatch::WatchedFolder* PlatformDirectoryWatch::FindFolder(int descriptor) const {
    for (const WatchedFolder& folder : mFolders) {
        if (folder.mnDescriptor == descriptor) {
            return &folder;
        }
    }
    return nullptr;
}

void PlatformDirectoryWatch::Close() {
    if (mnFd >= 0) {
        close(mnFd); // also drops every watch of the instance
    }
    mnFd = -1;
    mFolders.clear();
}

// Appends to changes without clearing it. False means no watch is open; true with nothing added
// means nothing was waiting.
bool PlatformDirectoryWatch::Poll(std::vector<Change>& changes) {
    if (mnFd < 0) {
        return false;
    }
    alignas(inotify_event) char buffer[16384];
    bool rootGone = false;
    for (;;) {
        const ssize_t length = read(mnFd, buffer, sizeof(buffer));
        if (length < 0 && errno == EINTR) {
            continue;
        }
        if (length <= 0) {
            break; // EAGAIN: nothing more waiting
        }
        for (ssize_t offset = 0; offset + static_cast<ssize_t>(sizeof(inotify_event)) <= length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            // Advanced before any of the continues below, so a skipped event cannot be read again.
            // The record's size varies, as len counts the name with its padding.
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                changes.push_back({eAction_Overflow, {}});
                continue;
            }
            const WatchedFolder* folder = FindFolder(event->wd);
            // Covers watch numbers that are no longer in the list.
            if (!folder) {
                continue;
            }
            const std::string relative = folder->mStrRelative; // the list may grow below
            if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                if (relative.empty()) {
                    rootGone = true;
                }
                if (event->mask & IN_IGNORED) {
                    // The kernel may hand the number out again for a later folder.
                    std::erase_if(mFolders, [&](const WatchedFolder& entry) { return entry.mnDescriptor == event->wd; });
                }
                continue;
            }
            if (event->len == 0 || event->name[0] == '\0') {
                continue;
            }
            const std::string name = Join(relative, event->name);
            if (event->mask & IN_CREATE) {
                changes.push_back({eAction_Added, name});
                if (mbRecursive && (event->mask & IN_ISDIR)) {
                    AddFolder(name);
                }
            } else if (event->mask & IN_DELETE) {
                changes.push_back({eAction_Removed, name});
            } else if (event->mask & IN_MOVED_FROM) {
                changes.push_back({eAction_RenamedOldName, name});
            } else if (event->mask & IN_MOVED_TO) {
                changes.push_back({eAction_RenamedNewName, name});
                if (mbRecursive && (event->mask & IN_ISDIR)) {
                    AddFolder(name);
                }
            } else if (event->mask & (IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB)) {
                // One write gives several kernel events; report it once.
                if (changes.empty() || changes.back().meAction != eAction_Modified || changes.back().mStrName != name) {
                    changes.push_back({eAction_Modified, name});
                }
            }
        }
    }
    // Handled after the drain, so changes queued before the root went are still reported. The
    // empty name marks the root, and later polls return false.
    if (rootGone) {
        changes.push_back({eAction_Removed, {}});
        Close();
    }
    return true;
}

// Uses up the events it finds: a Poll afterwards does not report them again. An overflow counts as
// a change too.
bool PlatformDirectoryWatch::HasChanged() {
    std::vector<Change> changes;
    return Poll(changes) && !changes.empty();
}

} // namespace Quorvane
