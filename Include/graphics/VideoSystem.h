// Engine system 18: will own the VideoRenderer pool and advance the playing video.
// EngineCore owns it; it has no settings block values.
#pragma once

#include "runtime/Systems.h"

namespace Quorvane {

class VideoSystem : public Systems {
public:
    bool Init() override { return true; }
    void Update(float) override {}
    void Shutdown() override {}
};

} // namespace Quorvane
