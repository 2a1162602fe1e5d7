/*
 * Keeps a list of named sheets plus one separate sheet for per-user data. LoadSettings only
 * collects sheet names as pending; Init then turns them into sheets through NewData, which finds
 * or creates the file and opens it. After that, sheets are looked up, opened, closed and unloaded
 * by name, and lookups add the extension, so a caller may leave it out. Shutdown saves changed
 * sheets before dropping them, and the destructor runs it too.
 */
#include "objects/DatabaseSystem.h"

#include <algorithm>
#include <filesystem>

#include "foundation/DefaultAllocator.h"
#include "platform/PlatformPaths.h"
#include "runtime/EngineCore.h"
#include "runtime/FileSystem.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {

constexpr const char* kExtension = ".qdata";

const char* Text(const OString& s) { return s.length() ? s.c_str() : ""; }

// Gives both spellings one key: "level" and "level.qdata" become level.qdata.
OString WithExtension(const OString& name) {
    OString result(name);
    if (result.find(kExtension) == OString::nPos) {
        result += ".";
        result += "qdata";
    }
    return result;
}

// An empty sheet file, written and closed at once.
void CreateEmptyFile(const std::string& path) {
    // Opening for writing is enough to make the file, as DataSheet accepts an empty one.
    TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Write);
    serial.Close();
}

const FileSystem* Files() { return EngineCore::GetInstance()->GetSystem<FileSystem>(); }

} // namespace

DatabaseSystem::~DatabaseSystem() { Shutdown(); }

// Names are joined to a folder path, so separators, colons and ".." are refused. The test is a
// plain text search, so "a..b" fails as well.
bool DatabaseSystem::IsSafeSheetName(const std::string& name) {
    if (name.empty()) return false;
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
    if (name.find("..") != std::string::npos) return false;
    return name.find(':') == std::string::npos;
}

bool DatabaseSystem::Init() {
    for (const std::string& strName : mPendingNames) NewData(OString(strName.c_str()));
    mPendingNames.clear();

    // Created once; a second Init keeps the existing sheet.
    if (!mpAppData) {
        std::string strPath;
        if (const FileSystem* files = Files()) {
            const std::string strName(FileSystem::kAppDataSheetName);
            strPath = FileSystem::NormalizePath(files->GetFullPath(strName, eFileDir_AppData));
            // An existing file wins; only when none is found is the folder ensured and an empty
            // file put there.
            if (strPath.empty()) {
                const std::string strFolder = files->GetFolderEntry(eFileDir_AppData);
                if (!strFolder.empty() && PlatformPaths::EnsureFolder(strFolder)) {
                    strPath = files->GetAppDataSheetPath();
                    CreateEmptyFile(strPath);
                } else {
                    LoggerSystem::Log(eLogKind_Error, "DatabaseSystem: no per-user data folder; \"%s\" cannot be "
                                                      "kept\n",
                                      FileSystem::kAppDataSheetName);
                }
            }
        }
        // The sheet object is made even when no usable path was found; its path is then empty.
        mpAppData = DefaultAllocator<void>::New<DataSheet>(OString(strPath.c_str()));
    }
    return true;
}

void DatabaseSystem::Shutdown() {
    if (mpAppData) {
        mpAppData->SaveIfChanged();
        mpAppData->CloseSheet(false);
        DefaultAllocator<void>::Delete(mpAppData);
        mpAppData = nullptr;
    }
    for (auto& [name, sheet] : mSheets) {
        // Changed sheets are written here, so the close needs no save; CloseSheet(true) would also
        // rewrite unchanged ones.
        sheet.SaveIfChanged();
        sheet.CloseSheet(false);
    }
    while (!mSheets.IsEmpty()) mSheets.Remove();
    mSheetNames.clear();
}

void DatabaseSystem::LoadSettings(TextSerialiser& serial) {
    uint64_t nCount = 0;
    serial >> nCount;
    // A count larger than the names present (or a damaged one) ends with the block.
    for (uint64_t i = 0; i < nCount && !serial.IsEndOfValues(); ++i) {
        // A string read where no quote stands takes nothing from the line: without
        // this, a damaged count would spin on the same character up to 2^64 times.
        if (serial.Peek() != '"') {
            LoggerSystem::Log(eLogKind_Warning, "DatabaseSystem: sheet name %llu of %llu is not quoted; the rest "
                                                "of the list is skipped\n",
                              static_cast<unsigned long long>(i + 1), static_cast<unsigned long long>(nCount));
            break;
        }
        std::string strName;
        serial >> strName;
        // An empty name is skipped but still uses up one of nCount.
        if (strName.empty()) continue;
        // Tested with the extension on, as it is stored and saved: a name ending in
        // "." would otherwise be kept here and refused when the saved list is read.
        if (strName.find(kExtension) == std::string::npos) strName += kExtension;
        if (!IsSafeSheetName(strName)) {
            LoggerSystem::Log(eLogKind_Warning, "DatabaseSystem: sheet name \"%s\" is not a plain file name; "
                                                "refused\n",
                              strName.c_str());
            continue;
        }
        // Compared with the extension added, so "level" and "level.qdata" in one list leave a
        // single pending name.
        if (std::find(mPendingNames.begin(), mPendingNames.end(), strName) == mPendingNames.end())
            mPendingNames.push_back(strName);
    }
}

void DatabaseSystem::SaveSettings(TextSerialiser& serial) {
    // This includes the pending names, so saving between LoadSettings and Init loses none of them.
    const std::vector<std::string> names = GetSheetNames();
    serial << static_cast<uint64_t>(names.size());
    for (const std::string& strName : names) serial << strName;
}

std::vector<std::string> DatabaseSystem::GetSheetNames() const {
    std::vector<std::string> names;
    for (const auto& [name, sheet] : mSheets) names.emplace_back(Text(name));
    for (const std::string& strName : mPendingNames)
        if (std::find(names.begin(), names.end(), strName) == names.end()) names.push_back(strName);
    return names;
}

int64_t DatabaseSystem::Find(const OString& name) const {
    const OString key = WithExtension(name);
    for (uint64_t i = 0; i < mSheets.size(); ++i)
        if (mSheets[i].first == key) return static_cast<int64_t>(i);
    return -1;
}

OString DatabaseSystem::GetPathFormatted(const OString& name) const {
    const FileSystem* files = Files();
    const std::string strFolder = files ? files->GetFolderPath(eFileDir_Resource) : std::string();
    // The empty result tells NewData that there is no resource folder to work in.
    if (strFolder.empty()) return OString();
    std::string strPath = strFolder;
    if (strPath.back() != '/') strPath += '/';
    strPath += Text(name);
    if (strPath.find("qdata") == std::string::npos) strPath += kExtension;
    return OString(strPath.c_str());
}

// False for a refused name, a name already listed, a missing resource folder or a file that fails
// to open; in the last case the sheet stays listed.
bool DatabaseSystem::NewData(const OString& name) {
    const OString key = WithExtension(name);
    if (!IsSafeSheetName(Text(key))) {
        LoggerSystem::Log(eLogKind_Warning, "DatabaseSystem: sheet name \"%s\" is not a plain file name; refused\n",
                          Text(key));
        return false;
    }
    if (Find(key) >= 0) return false;
    OString path = GetPathFormatted(key);
    if (path.length() == 0) return false;
    // The sheet at the top of the resource folder comes first; one kept only in a
    // sub-folder is used where it lies (the search, in name order, could otherwise
    // find an old copy in a sub-folder before the top one).
    std::error_code error;
    // When neither place has the file, an empty one is made, since OpenSheet fails on a path that
    // does not exist.
    if (!std::filesystem::is_regular_file(Text(path), error)) {
        const FileSystem* files = Files();
        const std::string strFound = files ? files->GetFullPath(std::string(Text(key)), eFileDir_Resource) : "";
        if (!strFound.empty())
            path = OString(FileSystem::NormalizePath(strFound).c_str());
        else
            CreateEmptyFile(Text(path));
    }
    // The sheet is not open yet, so moving it into the list carries over no elements, only its
    // path.
    mSheets.EmplaceBack(key, DataSheet(path));
    // Names are rebuilt whole: a growing list may have moved every stored name.
    mSheetNames.clear();
    for (const auto& [sheetName, sheet] : mSheets) mSheetNames.push_back(Text(sheetName));
    return mSheets.back().second.OpenSheet();
}

// True says that the sheet is listed, whether or not opening it worked.
bool DatabaseSystem::OpenData(const OString& name) {
    const int64_t i = Find(name);
    if (i < 0) return false;
    DataSheet& sheet = mSheets[static_cast<uint64_t>(i)].second;
    if (!sheet.IsOpened()) sheet.OpenSheet();
    return true;
}

// The sheet stays listed after closing, so OpenData can load it again; UnloadData also takes it
// off the list.
bool DatabaseSystem::CloseData(const OString& name) {
    const int64_t i = Find(name);
    if (i < 0) return false;
    DataSheet& sheet = mSheets[static_cast<uint64_t>(i)].second;
    if (sheet.IsOpened()) sheet.CloseSheet(true);
    return true;
}

void DatabaseSystem::UnloadData(const OString& name) {
    const int64_t i = Find(name);
    if (i < 0) return;
    // Closed with saving before the entry goes, while its elements are still there to be written.
    mSheets[static_cast<uint64_t>(i)].second.CloseSheet(true);
    mSheets.FastRemove(static_cast<uint64_t>(i));
    mSheetNames.FastRemove(static_cast<uint64_t>(i));
}

// Null when the name is not listed. The pointer leads into mSheets, so do not keep it across
// NewData or UnloadData, which may move or remove sheets.
DataSheet* DatabaseSystem::GetDatabase(const OString& name) {
    const int64_t i = Find(name);
    return i < 0 ? nullptr : &mSheets[static_cast<uint64_t>(i)].second;
}

void DatabaseSystem::SaveAllSheets() {
    for (auto& [name, sheet] : mSheets) {
        if (sheet.IsOpened())
            sheet.SaveIfChanged();
        else
            sheet.OpenSheet();
    }
}

} // namespace Quorvane
