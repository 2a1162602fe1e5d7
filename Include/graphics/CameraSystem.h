// Engine system 7: owns the Camera component pool and frees marked cameras at the
// end of each frame. EngineCore owns it; it has no settings block values.
#pragma once

#include "graphics/Camera.h"
#include "objects/ComponentDonor.h"
#include "runtime/Systems.h"

namespace Quorvane {

class CameraSystem : public Systems, public ComponentDonor<Camera> {
public:
    bool Init() override { return true; }
    void Update(float) override {}
    // Destroys and frees every camera marked for removal.
    void PostUpdate() override { FreeMarked(); }
    void Shutdown() override {}
};

} // namespace Quorvane
