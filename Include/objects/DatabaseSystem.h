// Engine system 13: owns the game's data sheets: the named sheets listed in its
// settings block, which live in the resource folder, and the application-data
// sheet "AppdataSheet.qdata" in the per-user data folder, which carries game state
// across scene changes and runs. EngineCore owns it; game behaviours ask it for
// sheets by name (with or without the ".qdata" extension).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/AutoArray.h"
#include "foundation/OString.h"
#include "objects/DataSheet.h"
#include "runtime/Systems.h"

namespace Quorvane {

class DatabaseSystem : public Systems {
public:
    DatabaseSystem() = default;
    ~DatabaseSystem() override;
    DatabaseSystem(const DatabaseSystem&) = delete;
    DatabaseSystem& operator=(const DatabaseSystem&) = delete;

    // Registers and opens the sheets named by the settings block, then sets up the
    // application-data sheet (created empty when missing; not opened). Always true.
    bool Init() override;
    void Update(float) override {}
    // Saves every sheet changed since it was loaded (never one whose file was
    // damaged), then closes and frees them all.
    void Shutdown() override;
    // The number of sheets, then each name in double quotes. The names are
    // registered when the system starts (Init), so reading settings touches no file.
    // Names holding a path separator or ".." are refused (logged).
    void LoadSettings(TextSerialiser& serial) override;
    void SaveSettings(TextSerialiser& serial) override;

    // Registers a sheet of the resource folder and opens it; the file is created
    // empty when no file of that name lies below the resource folder, and a file
    // found in a sub-folder is used where it lies. False for a name already
    // registered, a refused name, or no resource folder.
    bool NewData(const OString& name);
    // Opens a registered sheet; false when the name is not registered.
    bool OpenData(const OString& name);
    // Closes a registered sheet with saving; false when not registered.
    bool CloseData(const OString& name);
    // Closes with saving and unregisters (the last sheet takes its place).
    void UnloadData(const OString& name);
    // Null when not registered.
    DataSheet* GetDatabase(const OString& name);
    // Saves every changed sheet and leaves all registered sheets open.
    void SaveAllSheets();
    AutoArray<std::pair<OString, DataSheet>>& GetAllSheets() { return mSheets; }
    // Null before Init.
    DataSheet* GetAppDataSheet() const { return mpAppData; }
    // The names registered, then those waiting for Init, each with ".qdata".
    std::vector<std::string> GetSheetNames() const;

    // True for a name that may become a file name in the resource folder.
    static bool IsSafeSheetName(const std::string& name);

private:
    OString GetPathFormatted(const OString& name) const;
    int64_t Find(const OString& name) const;

    AutoArray<std::pair<OString, DataSheet>> mSheets;
    AutoArray<const char*> mSheetNames;
    DataSheet* mpAppData = nullptr;
    // Names from the settings block, registered by Init.
    std::vector<std::string> mPendingNames;
};

} // namespace Quorvane
