// Engine system 18: owns the VideoRenderer pool and will advance the playing video.
// EngineCore owns it; it has no settings block values.
#pragma once

#include "graphics/VideoRenderer.h"
#include "objects/ComponentDonor.h"
#include "runtime/Systems.h"

namespace Quorvane {

class VideoSystem : public Systems, public ComponentDonor<VideoRenderer> {
public:
    bool Init() override { return true; }
    void Update(float) override {}
    // Destroys and frees every video renderer marked for removal.
    void PostUpdate() override { FreeMarked(); }
    void Shutdown() override {}
};

} // namespace Quorvane
