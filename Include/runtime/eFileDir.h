// The folder kinds below which loaders find their files by name (FileSystem).
#pragma once

#include <cstdint>

namespace Quorvane {

enum eFileDir : uint32_t {
    eFileDir_Include = 0,
    eFileDir_Source = 1,
    eFileDir_Resource = 2,
    eFileDir_WorkingRelative = 3, // the working folder, walked with paths relative to it
    eFileDir_Working = 4,
    eFileDir_Root = 5,            // "C:/"
    eFileDir_AppData = 6,         // the per-user data folder
};

} // namespace Quorvane
