// Engine system 8: owns the pools of the three renderer kinds and will own the GL
// context, the frame buffers and the display settings. EngineCore owns it. For now it keeps its
// settings block (draw mode, collider overlay colour and threshold, vertical sync,
// spare colour, render-target resolution) and draws nothing.
#pragma once

#include <cstdint>

#include "graphics/Renderer.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "objects/ComponentDonor.h"
#include "runtime/Systems.h"

namespace Quorvane {

class GraphicsSystem : public Systems,
                       public ComponentDonor<Renderer>,
                       public ComponentDonor<SpriteRenderer>,
                       public ComponentDonor<TextRenderer> {
public:
    struct Colour {
        float r, g, b, a;
    };

    bool Init() override { return true; }
    void Update(float) override {}
    // Destroys and frees every renderer of the three kinds marked for removal.
    void PostUpdate() override;
    void Shutdown() override {}
    // Draw mode GL_TRIANGLES, spare colour clear.
    void LoadDefaults() override;
    void LoadSettings(TextSerialiser& serial) override;
    void SaveSettings(TextSerialiser& serial) override;

    // OpenGL primitive type of every indexed draw (4 = GL_TRIANGLES).
    int32_t GetDrawMode() const { return mnDrawMode; }
    bool GetVsync() const { return (mnFlags & kVsyncBit) != 0; }
    float GetThreshold() const { return mfThreshold; }
    float GetGamma() const { return mfGamma; }
    void SetGamma(float gamma) { mfGamma = gamma; }
    const Colour& GetColliderColour() const { return mColliderColour; }
    const Colour& GetSpareColour() const { return mSpareColour; }
    // Size of the full-size render targets, pixels.
    float GetResolutionWidth() const { return mfResolutionWidth; }
    float GetResolutionHeight() const { return mfResolutionHeight; }

private:
    static constexpr uint32_t kVsyncBit = 0x10;

    Colour mColliderColour{0.0f, 1.0f, 0.0f, 0.1f};
    Colour mSpareColour{0.0f, 0.0f, 0.0f, 0.0f};
    float mfResolutionWidth = 1920.0f;
    float mfResolutionHeight = 1080.0f;
    float mfGamma = 2.0f;
    float mfThreshold = 0.958f;
    uint32_t mnFlags = 0;
    int32_t mnDrawMode = 4;
};

} // namespace Quorvane
