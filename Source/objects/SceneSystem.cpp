#include "objects/SceneSystem.h"

namespace Quorvane {

void SceneSystem::LoadScene(const char* name) {
    std::string strName = name ? name : "";
    if (strName.find(".qscene") == std::string::npos) strName += ".qscene";
    LoadScene(strName);
}

void SceneSystem::LoadScene(const std::string& path) {
    mStrRequested = path;
    ++mnRequests;
}

} // namespace Quorvane
