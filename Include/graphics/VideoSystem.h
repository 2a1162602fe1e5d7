// Engine system 18, the last of the frame: owns the VideoRenderer pool and
// advances one playing video per frame, pacing its frames by the stream's rate
// and converting each decoded YUV 4:2:0 frame to RGB against a deadline of one
// frame period, so that a large frame spreads over several game frames.
// EngineCore owns it; it has no settings block values.
#pragma once

#include <vpx/vpx_image.h>

#include <cstdint>

#include "graphics/VideoRenderer.h"
#include "objects/ComponentDonor.h"
#include "runtime/Systems.h"

namespace Quorvane {

class VideoSystem : public Systems, public ComponentDonor<VideoRenderer> {
public:
    // Time that must remain before the deadline to go on converting, seconds.
    static constexpr double kMinimumSlack = 1e-7;

    // The deadline starts at the current time.
    VideoSystem();
    ~VideoSystem() override;

    bool Init() override { return true; }
    // Advances the last renderer in pool order that is playing, active and not
    // editor-only; dt in seconds.
    void Update(float dt) override;
    // Destroys and frees every video renderer marked for removal.
    void PostUpdate() override { FreeMarked(); }
    void Shutdown() override {}

    // Converts the image's pixels to RGB into the buffer, from the buffer's
    // converted count on. Limited: stops at a row start once less than
    // kMinimumSlack remains before the deadline.
    void ConvertFrame(VideoRenderer::RgbBuffer& buffer, const vpx_image_t& image, bool limited) const;

    // Steady-clock nanoseconds by which the frame under way should be converted.
    int64_t GetDeadline() const { return mnDeadline; }

    // One pixel of the conversion (BT.601 limited range, rounded), bytes R, G, B.
    static void YuvToRgb(int y, int u, int v, uint8_t rgb[3]);

private:
    double SecondsLeft() const;

    int64_t mnDeadline;
};

} // namespace Quorvane
