#include "objects/DatabaseSystem.h"

#include <algorithm>

#include "runtime/TextSerialiser.h"

namespace Quorvane {

void DatabaseSystem::LoadSettings(TextSerialiser& serial) {
    uint64_t nCount = 0;
    serial >> nCount;
    // A count larger than the names present (or damaged) ends with the block.
    for (uint64_t i = 0; i < nCount && !serial.IsEndOfValues(); ++i) {
        std::string strName;
        serial >> strName;
        if (strName.empty()) continue;
        if (strName.find(".qdata") == std::string::npos) strName += ".qdata";
        if (std::find(mSheetNames.begin(), mSheetNames.end(), strName) == mSheetNames.end())
            mSheetNames.push_back(strName);
    }
}

void DatabaseSystem::SaveSettings(TextSerialiser& serial) {
    serial << uint64_t(mSheetNames.size());
    for (const std::string& strName : mSheetNames) serial << strName;
}

} // namespace Quorvane
