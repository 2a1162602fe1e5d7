#include "graphics/CameraSystem.h"

namespace Quorvane {

CameraSystem::~CameraSystem() { mpMasterCamera = nullptr; }

void CameraSystem::PostUpdate() {
    // A freed master would leave a pointer that a later camera in the same slot matches.
    if (mpMasterCamera && (mpMasterCamera->GetFlags() & eObjFlag_Remove)) mpMasterCamera = nullptr;
    FreeMarked();
}

void CameraSystem::Shutdown() {
    mpMasterCamera = nullptr;
    mComponents.clear();
}

} // namespace Quorvane
