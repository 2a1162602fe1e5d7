/*
 * Finds files under a table of base folders, converts paths, and reports changes to watched files.
 * Each lookup and listing goes through Walk, which turns the root into a real folder and visits
 * its tree depth first until the visitor returns true. The constructor fills the folder table from
 * the working folder before anything reads it. Watches work in two stages: PollWatch reduces the
 * raw changes to a few names, then Update compares these with the watched file and calls its
 * callbacks. The object owns its watches and their callbacks.
 */
#include "runtime/FileSystem.h"

#include <algorithm>
#include <cassert>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/PlatformPaths.h"
#include "runtime/EventParams.h"
#include "runtime/LoggerSystem.h"

namespace Quorvane {

namespace fs = std::filesystem;

namespace {

struct FolderEntry {
    std::string mStrName;
    bool mbFolder;
};

// One folder's entries sorted by name: the platform lists them in hash order,
// and the first match of a lookup must not depend on that. False on an error of
// the file system; a folder whose permission is denied reads as empty.
bool ReadFolder(const fs::path& folder, std::vector<FolderEntry>& entries) {
    entries.clear();
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    if (ec)
        return false;
    // On an error increment() makes the iterator equal to end, so the loop just finishes and ec is
    // looked at after it.
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        // A separate code keeps one entry whose status cannot be read from failing the whole
        // listing; it is listed as a non-folder.
        std::error_code statusError;
        // Directory links are listed but never entered.
        const bool isFolder = it->is_directory(statusError) && !it->is_symlink(statusError);
        entries.push_back({it->path().filename().string(), isFolder});
    }
    if (ec)
        return false;
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.mStrName < b.mStrName; });
    return true;
}

// Stopped means that the visitor asked to end the walk, Failed that a folder could not be read;
// either one ends the walk at every level above.
enum class eFolderWalk { Completed, Stopped, Failed };

// physical: where the folder is; logical: how its paths are handed out.
eFolderWalk WalkFolder(const fs::path& physical, const fs::path& logical,
                       const std::function<bool(const std::string& path, const std::string& name)>& visit) {
    std::vector<FolderEntry> entries;
    if (!ReadFolder(physical, entries))
        return eFolderWalk::Failed;
    // An entry is visited before its content: folder "a" comes first, then "a/x", then its sibling
    // "b". Entries visited before a failure have already reached the visitor.
    for (const FolderEntry& entry : entries) {
        const fs::path path = logical / entry.mStrName;
        if (visit(path.string(), entry.mStrName))
            return eFolderWalk::Stopped;
        if (entry.mbFolder) {
            const eFolderWalk result = WalkFolder(physical / entry.mStrName, path, visit);
            if (result != eFolderWalk::Completed)
                return result;
        }
    }
    return eFolderWalk::Completed;
}

// An empty entry counts as relative, which makes it stand for the working folder itself. Both
// slash kinds are tested by hand, as std::filesystem treats a backslash as a plain character on
// POSIX.
bool IsRelativeEntry(const std::string& entry) {
    if (entry.empty())
        return true;
    if (entry[0] == '/' || entry[0] == '\\')
        return false;
    // A drive name such as "C:" is a root name on the platform it comes from.
    if (entry.size() >= 2 && entry[1] == ':')
        return false;
    return !fs::path(entry).has_root_name();
}

std::string WorkingFolderOfProcess() {
    std::error_code ec;
    const fs::path current = fs::current_path(ec);
    return ec ? std::string() : current.string();
}

} // namespace

FileSystem::FileSystem() : FileSystem(WorkingFolderOfProcess()) {}

FileSystem::FileSystem(std::string workingFolder) : mStrWorkingFolder(std::move(workingFolder)) {
    // The size check leaves a lone "/" in place, since stripping it would turn the root folder
    // into an empty name.
    while (mStrWorkingFolder.size() > 1 && (mStrWorkingFolder.back() == '/' || mStrWorkingFolder.back() == '\\'))
        mStrWorkingFolder.pop_back();
    mFolders = {
        {eFileDir_Include, "Include"}, {eFileDir_Source, "Source"}, {eFileDir_Resource, "Resource"},
        {eFileDir_WorkingRelative, ""}, {eFileDir_Working, ""},     {eFileDir_Root, "C:/"},
        {eFileDir_AppData, ""},
    };
    CompleteTable();
}

// Replaces the short names in the table by full paths: with working folder "/game", "Resource"
// becomes "/game/Resource/". The table and the working folder must be set before the call, because
// GetFolderPath reads both.
void FileSystem::CompleteTable() {
    // Created when missing; empty when there is no home to put it in.
    mFolders[eFileDir_AppData] = PlatformPaths::GetUserDataFolder();
    if (mFolders[eFileDir_AppData].empty())
        LoggerSystem::Log(eLogKind_Warning, "FileSystem: no per-user data folder; saves of user data will fail\n");
    mFolders[eFileDir_Working] = GetFolderPath(eFileDir_Working);
    mFolders[eFileDir_Include] = GetFolderPath(eFileDir_Include);
    mFolders[eFileDir_Source] = GetFolderPath(eFileDir_Source);
    mFolders[eFileDir_Resource] = GetFolderPath(eFileDir_Resource);
}

FileSystem::~FileSystem() {
    for (DetectionInfo* watch : mWatches)
        delete watch;
    mWatches.clear();
    for (auto& [watch, callback] : mCallbacks)
        delete callback;
    mCallbacks.clear();
}

// ---- folders --------------------------------------------------------------

const std::string& FileSystem::GetFolderEntry(eFileDir kind) const {
    // Static, so that the reference returned for a kind missing from the table stays valid after
    // the call.
    static const std::string empty;
    const auto found = mFolders.find(kind);
    return found == mFolders.end() ? empty : found->second;
}

std::string FileSystem::GetFolderPath(eFileDir kind) const {
    if (kind == eFileDir_Working)
        return mStrWorkingFolder;
    const std::string& entry = GetFolderEntry(kind);
    // The comparison relies on the order of the enumerators: kinds after eFileDir_WorkingRelative
    // are returned as stored. Entries that CompleteTable has made absolute also pass through
    // unchanged, so the working folder is not put in front twice.
    if (kind <= eFileDir_WorkingRelative && IsRelativeEntry(entry))
        return mStrWorkingFolder + "/" + entry + "/";
    return entry;
}

std::string FileSystem::GetAppDataSheetPath() const {
    const std::string& folder = GetFolderEntry(eFileDir_AppData);
    if (folder.empty())
        return std::string();
    return folder + "/" + kAppDataSheetName;
}

// ---- walks ----------------------------------------------------------------

FileSystem::eWalk FileSystem::Walk(
    const std::string& root, const std::function<bool(const std::string& path, const std::string& name)>& visit) const {
    // Where to read and what to hand out are kept apart. With working folder "/game", root "Data"
    // is read from "/game/Data" while the visitor gets "Data/x.txt"; an empty root gives paths
    // such as "x.txt".
    fs::path physicalRoot;
    if (root.empty())
        physicalRoot = mStrWorkingFolder.empty() ? fs::path(".") : fs::path(mStrWorkingFolder);
    else if (fs::path(root).is_absolute() || mStrWorkingFolder.empty())
        physicalRoot = root;
    else
        physicalRoot = fs::path(mStrWorkingFolder) / root;
    switch (WalkFolder(physicalRoot, fs::path(root), visit)) {
    case eFolderWalk::Completed: return eWalk::Completed;
    case eFolderWalk::Stopped: return eWalk::Stopped;
    case eFolderWalk::Failed: break;
    }
    return eWalk::Failed;
}

// Accepts a bare name, a path below the folder, or a path as the walk hands it out. The first
// match in walk order wins, so a bare "a.png" finds the copy met first, even deep in the tree. For
// "tex/a.png" the bare file name cannot match, and the joined path "/game/Resource/tex/a.png"
// decides. The result is empty when nothing matches.
std::string FileSystem::GetFullPath(const std::string& name, eFileDir kind) const {
    const std::string& root = GetFolderEntry(kind);
    const std::string underRoot = NormalizePath(root + "/" + name);
    const std::string asGiven = NormalizePath(name);
    std::string found;
    Walk(root, [&](const std::string& path, const std::string& fileName) {
        if (fileName == name) {
            found = path;
            return true;
        }
        const std::string normalised = NormalizePath(path);
        if (normalised == underRoot || normalised == asGiven) {
            found = path;
            return true;
        }
        return false;
    });
    return found;
}

bool FileSystem::CheckFileExist(const std::string& name, eFileDir kind) const {
    return !GetFullPath(name, kind).empty();
}

// Unlike the std::string overload, this one matches by bare file name only and turns backslashes
// into forward slashes.
OString FileSystem::GetFullPath(const OString& name, eFileDir kind) const {
    std::string found;
    Walk(GetFolderEntry(kind), [&](const std::string& path, const std::string& fileName) {
        if (name == fileName.c_str()) {
            found = path;
            return true;
        }
        return false;
    });
    if (found.empty())
        return OString();
    std::replace(found.begin(), found.end(), '\\', '/');
    return OString(found.c_str());
}

OString FileSystem::GetFromResource(const char* name) const {
    if (!name)
        return OString();
    const std::string resource = GetFolderPath(eFileDir_Resource);
    const std::string target = resource + name;
    std::error_code ec;
    // Without a file at resource + name only the name can match.
    const bool targetExists = fs::exists(target, ec);
    std::string found;
    // The name is compared first because that is cheap, while IsSameFile asks the file system
    // about each entry. The second test finds names that contain folders, such as "tex/a.png".
    Walk(resource, [&](const std::string& path, const std::string& fileName) {
        if (fileName == name || (targetExists && IsSameFile(target, path))) {
            found = path;
            return true;
        }
        return false;
    });
    return found.empty() ? OString() : OString(found.c_str());
}

AutoArray<OString> FileSystem::ListFileNames(const OString& folder) const {
    AutoArray<OString> names;
    // Returning false keeps the walk going to the end, so the list holds folders as well as files,
    // from all levels.
    Walk(folder.length() ? folder.c_str() : "", [&](const std::string&, const std::string& fileName) {
        names.push_back(OString(fileName.c_str()));
        return false;
    });
    return names;
}

AutoArray<OString> FileSystem::ListFilePaths(const OString& folder) const {
    AutoArray<OString> paths;
    Walk(folder.length() ? folder.c_str() : "", [&](const std::string& path, const std::string&) {
        paths.push_back(OString(path.c_str()));
        return false;
    });
    return paths;
}

// ---- paths ----------------------------------------------------------------

std::string FileSystem::ConvertToRelative(const std::string& path) const {
    const std::string resource = GetFolderPath(eFileDir_Resource);
    // ".." is resolved first, so "Resource/../x" is not taken for a path inside.
    fs::path given(path);
    if (given.is_relative() && !mStrWorkingFolder.empty())
        given = fs::path(mStrWorkingFolder) / given;
    const fs::path whole = given.lexically_normal();
    std::vector<std::string> components;
    for (const fs::path& component : whole.relative_path()) {
        if (!component.empty())
            components.push_back(component.string());
    }
    // The prefix grows from the root by one component at a time until it is the same folder on
    // disk as the resource folder, which also accepts other spellings of it. For
    // "/game/Resource/tex/a.png" the match comes at "/game/Resource" and the result is
    // "/tex/a.png", with its leading slash. An empty result can mean an error, a path outside, or
    // the resource folder itself.
    fs::path prefix = whole.root_path();
    size_t next = 0;
    for (;;) {
        std::error_code ec;
        const bool same = !prefix.empty() && fs::equivalent(prefix, resource, ec);
        if (ec)
            return std::string();
        if (same)
            break;
        if (next == components.size())
            return std::string();
        prefix /= components[next++];
    }
    std::string relative;
    for (; next < components.size(); ++next)
        relative += "/" + components[next];
    return relative;
}

// The search restarts at the beginning after each change, so longer runs shrink too: "a///b"
// becomes "a//b", then "a/b". Backslash pairs go before single ones, so that a doubled backslash
// yields one slash, not two.
std::string FileSystem::NormalizePath(std::string path) {
    auto replaceAll = [&path](const char* from, size_t fromLength) {
        for (;;) {
            if (path.size() < 2)
                return;
            const size_t at = path.find(from, 0, fromLength);
            if (at == std::string::npos)
                return;
            // Written as a store and an erase rather than replace(), which GCC's
            // Release build reports as a possible overlapping copy (it is not).
            path[at] = '/';
            path.erase(at + 1, fromLength - 1);
        }
    };
    replaceAll("//", 2);
    replaceAll("\\\\", 2);
    replaceAll("\\", 1);
    return path;
}

// A query that fails, for instance because neither path exists, counts as not the same.
bool FileSystem::IsSameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    const bool same = fs::equivalent(a, b, ec);
    return same && !ec;
}

// ---- watches --------------------------------------------------------------

FileSystem::DetectionInfo* FileSystem::OpenWatch(const std::string& folder, const std::string& file,
                                                 EventCallback* callback) {
    // Ownership of callback passes here in both outcomes: a failed open deletes it together with
    // the watch and returns null. A null callback is allowed, and AddWatchCallback can supply one
    // later.
    DetectionInfo* watch = new DetectionInfo;
    watch->mStrFolder = folder;
    watch->mStrFile = file;
    if (!watch->mWatch.Open(folder)) {
        LoggerSystem::Log(eLogKind_Warning, "FileSystem: cannot watch folder \"%s\"\n", folder.c_str());
        delete watch;
        delete callback;
        return nullptr;
    }
    mWatches.Insert(watch);
    if (callback)
        mCallbacks.emplace(watch, callback);
    return watch;
}

void FileSystem::AddWatchCallback(DetectionInfo* watch, EventCallback* callback) {
    if (!watch || !callback) {
        delete callback;
        return;
    }
    mCallbacks.emplace(watch, callback);
}

void FileSystem::CloseWatch(DetectionInfo* watch) {
    // InvokeCallbacks and Update iterate over the containers changed here, and closing from a
    // callback would delete that callback while it runs.
    assert(!mbPolling && "watches are closed outside their callbacks");
    if (!watch)
        return;
    const auto [first, last] = mCallbacks.equal_range(watch);
    for (auto it = first; it != last; ++it)
        delete it->second;
    mCallbacks.erase(first, last);
    for (auto it = mWatches.begin(); it != mWatches.end(); ++it) {
        if (*it == watch) {
            mWatches.Remove(&*it);
            break;
        }
    }
    delete watch;
}

void FileSystem::InvokeCallbacks(const DetectionInfo* watch) {
    const auto [first, last] = mCallbacks.equal_range(watch);
    for (auto it = first; it != last; ++it) {
        const EventCallback* callback = it->second;
        // The text is passed as a pointer into the watch, so a receiver that wants to keep it must
        // copy it.
        if (callback->GetArgumentCount() == 1)
            callback->Invoke(EventParams::Make<const char*>(watch->mStrFile.c_str()));
        else
            callback->Invoke(EventParams::Make<>());
    }
}

// Returns how many slots are in use; some of them may be empty. A rename is carried over in place:
// after an added "a.tmp" that is renamed to "a.txt", the slot is first cleared and then filled
// with "a.txt", so only the final name remains.
uint32_t FileSystem::PollWatch(DetectionInfo& watch, std::array<std::string, kWatchSlots>& slots) {
    if (!watch.mWatch.IsOpen())
        return 0;
    std::vector<PlatformDirectoryWatch::Change> changes;
    watch.mWatch.Poll(changes);
    uint32_t used = 0;
    auto store = [&](const std::string& name) {
        if (used < kWatchSlots)
            slots[used++] = name;
    };
    auto findSlot = [&](const std::string& name) -> uint32_t {
        for (uint32_t i = 0; i < used; ++i) {
            if (slots[i] == name)
                return i;
        }
        return kWatchSlots;
    };
    for (const PlatformDirectoryWatch::Change& change : changes) {
        switch (change.meAction) {
        case PlatformDirectoryWatch::eAction_Added:
            store(change.mStrName);
            break;
        case PlatformDirectoryWatch::eAction_Modified:
            if (findSlot(change.mStrName) == kWatchSlots)
                store(change.mStrName);
            break;
        case PlatformDirectoryWatch::eAction_RenamedOldName: {
            const uint32_t at = findSlot(change.mStrName);
            if (at != kWatchSlots)
                slots[at].clear();
            break;
        }
        case PlatformDirectoryWatch::eAction_RenamedNewName: {
            // Looking for the empty string finds a slot that the old name of a rename has cleared.
            const uint32_t at = findSlot(std::string());
            // A file moved in from elsewhere has no old name here: still a change.
            if (at != kWatchSlots)
                slots[at] = change.mStrName;
            else
                store(change.mStrName);
            break;
        }
        case PlatformDirectoryWatch::eAction_Overflow:
            // Changes were lost: the watched file may be among them.
            watch.mbChangesLost = true;
            break;
        case PlatformDirectoryWatch::eAction_Removed:
            break;
        }
    }
    return used;
}

void FileSystem::Update(float /*dt*/) {
    // Stays set during the callbacks, which lets CloseWatch assert that it is not called from one.
    mbPolling = true;
    std::array<std::string, kWatchSlots> slots;
    for (DetectionInfo* watch : mWatches) {
        for (std::string& slot : slots)
            slot.clear();
        const uint32_t count = PollWatch(*watch, slots);
        const std::string file = NormalizePath(watch->mStrFile);
        const std::string fileInFolder = NormalizePath(watch->mStrFolder + "/" + watch->mStrFile);
        // After an overflow the file is reported as changed without a matching name. The flag is
        // reset before the callbacks run, so one overflow is reported once.
        bool changed = watch->mbChangesLost;
        watch->mbChangesLost = false;
        for (uint32_t i = 0; i < count && !changed; ++i) {
            if (slots[i].empty())
                continue;
            // The watched file may be given with or without its folder. For folder "cfg" a change
            // of "a.ini" gives "cfg/a.ini", which matches a watch on "a.ini" through fileInFolder
            // and one on "cfg/a.ini" through file.
            const std::string changedPath = NormalizePath(watch->mStrFolder + "/" + slots[i]);
            changed = changedPath == file || changedPath == fileInFolder;
        }
        if (changed)
            InvokeCallbacks(watch);
    }
    mbPolling = false;
}

} // namespace Quorvane
