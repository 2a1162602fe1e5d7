#include "graphics/GraphicsPaths.h"

#include "runtime/EngineCore.h"
#include "runtime/FileSystem.h"

namespace Quorvane {

std::string ResolveWorkingPath(const std::string& path) {
    std::string normalised = FileSystem::NormalizePath(path);
    if (normalised.empty() || normalised[0] == '/') return normalised;
    const FileSystem* files = EngineCore::GetInstance()->GetSystem<FileSystem>();
    if (!files) return normalised;
    const std::string working = files->GetFolderPath(eFileDir_Working);
    return working.empty() ? normalised : working + "/" + normalised;
}

} // namespace Quorvane
