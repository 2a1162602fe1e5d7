// Engine system 7: owns the Camera pool, frees the cameras marked for removal at
// the end of each frame and remembers one master camera. EngineCore owns it; it has
// no settings block values. Its donor makes every pooled camera as Camera(1, 1).
#pragma once

#include "graphics/Camera.h"
#include "objects/ComponentDonor.h"
#include "runtime/Systems.h"

namespace Quorvane {

class CameraSystem : public Systems, public ComponentDonor<Camera> {
public:
    ~CameraSystem() override;

    bool Init() override { return true; }
    void Update(float) override {}
    // Destroys and frees every camera marked for removal.
    void PostUpdate() override;
    // Destroys every pooled camera.
    void Shutdown() override;

    // Null when none was set or the master camera has been freed.
    Camera* GetMasterCamera() const { return mpMasterCamera; }
    void SetMasterCamera(Camera* camera) { mpMasterCamera = camera; }

private:
    Camera* mpMasterCamera = nullptr;
};

} // namespace Quorvane
