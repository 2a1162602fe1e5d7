// Engine system 14: where the folders of each kind lie, where a file of a given
// name lies below one of them (a recursive search by name, so data files can move
// between sub-folders), which files a folder holds, and how a path below the
// resource folder is written relatively. Also keeps directory watches whose
// callbacks run from Update. Owned by EngineCore. Every lookup walks the folder
// again (nothing is cached): callers must not use lookups every frame.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "foundation/AutoArray.h"
#include "foundation/MagicArray.h"
#include "foundation/OString.h"
#include "platform/PlatformDirectoryWatch.h"
#include "runtime/EventCallback.h"
#include "runtime/Systems.h"
#include "runtime/eFileDir.h"

namespace Quorvane {

class FileSystem : public Systems {
public:
    // One directory watch: a folder, the file in it whose changes matter, and the
    // platform's notification channel.
    struct DetectionInfo {
        std::string mStrFolder;
        std::string mStrFile;
        PlatformDirectoryWatch mWatch;
        bool mbChangesLost = false; // the platform dropped changes since the last poll
    };

    static constexpr uint32_t kWatchSlots = 20;
    static constexpr const char* kAppDataSheetName = "AppdataSheet.qdata";

    // Completes the folder table from the process's working folder.
    FileSystem();
    // The same with a given working folder (no trailing separator); tests use it
    // to stand the engine in a temporary tree.
    explicit FileSystem(std::string workingFolder);
    ~FileSystem() override;
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

    bool Init() override { return true; }
    // Polls the watches and calls the callbacks of those whose file changed.
    void Update(float dt) override;
    void Shutdown() override {}

    // Folder of a kind. Kinds 0-2 end in "/"; kind 3 gives the working folder
    // followed by "//", kind 4 the working folder, kind 6 the per-user data folder.
    std::string GetFolderPath(eFileDir kind) const;
    // The kind's entry as stored (kind 3: "").
    const std::string& GetFolderEntry(eFileDir kind) const;
    const std::map<uint32_t, std::string>& GetFolderTable() const { return mFolders; }
    // Where the application-data sheet lives: the per-user data folder, "/", name.
    std::string GetAppDataSheetPath() const;

    // The path of the first entry below the kind's folder whose file name is name
    // (case-sensitive), or whose normalised path is that of folder + "/" + name or
    // of name itself (so "Scenes/Level1.qscene" works). "" when none.
    std::string GetFullPath(const std::string& name, eFileDir kind) const;
    // The first entry whose file name equals name (by hash), with "/" separators;
    // empty when none.
    OString GetFullPath(const OString& name, eFileDir kind) const;
    bool CheckFileExist(const std::string& name, eFileDir kind) const;
    // The first entry below the resource folder whose file name is name or which
    // is the same file as resource folder + name; empty when none.
    OString GetFromResource(const char* name) const;
    // Last path component / path of every entry below the folder, recursively, in
    // walk order.
    AutoArray<OString> ListFileNames(const OString& folder) const;
    AutoArray<OString> ListFilePaths(const OString& folder) const;
    // The part of path below the resource folder, each component preceded by "/"
    // (".../Resource/Textures/Rock.png" gives "/Textures/Rock.png"); "" for a path
    // outside it or one that cannot be examined.
    std::string ConvertToRelative(const std::string& path) const;

    // "//" and "\\\\" become "/", then every "\" becomes "/".
    static std::string NormalizePath(std::string path);
    // True when both paths name one existing file.
    static bool IsSameFile(const std::string& a, const std::string& b);

    // Watches folder for changes to file (a name in it, or folder + "/" + name);
    // callback is called with the file's text when it takes one argument. Takes
    // ownership of callback. Null (callback deleted) when the folder cannot be
    // watched.
    DetectionInfo* OpenWatch(const std::string& folder, const std::string& file, EventCallback* callback);
    // Adds a callback to an open watch (ownership taken).
    void AddWatchCallback(DetectionInfo* watch, EventCallback* callback);
    // Closes the watch and deletes it with its callbacks. Not from inside a callback.
    void CloseWatch(DetectionInfo* watch);
    uint64_t GetWatchCount() const { return mWatches.size(); }

private:
    enum class eWalk { Completed, Stopped, Failed };
    // Depth-first over the folder's tree, each folder's entries sorted by name, each
    // folder entered right after it is visited; folders whose permission is denied
    // and directory links are not entered. visit(path, fileName) returns true to
    // stop. A relative root is taken below the working folder, "" as the working
    // folder itself; the paths handed out keep the root as given.
    eWalk Walk(const std::string& root,
               const std::function<bool(const std::string& path, const std::string& name)>& visit) const;
    uint32_t PollWatch(DetectionInfo& watch, std::array<std::string, kWatchSlots>& slots);
    void InvokeCallbacks(const DetectionInfo* watch);
    void CompleteTable();

    MagicArray<DetectionInfo*> mWatches;
    std::multimap<const DetectionInfo*, EventCallback*> mCallbacks;
    std::map<uint32_t, std::string> mFolders;
    std::string mStrWorkingFolder;
    bool mbPolling = false;
};

} // namespace Quorvane
