// Engine system 7: will own the Camera component pool and free marked cameras at the
// end of each frame. EngineCore owns it; it has no settings block values.
#pragma once

#include "runtime/Systems.h"

namespace Quorvane {

class CameraSystem : public Systems {
public:
    bool Init() override { return true; }
    void Update(float) override {}
    void Shutdown() override {}
};

} // namespace Quorvane
