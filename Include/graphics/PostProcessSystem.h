// Engine system 16: the blur of the scene. Each frame the graphics system's
// PostUpdate calls ApplyBlur, which blurs the scene target's third attachment at half
// size (18 passes) and merges it with the scene colour into target 5, the image the
// final composite shows. EngineCore owns it; it keeps pointers into the graphics
// system's framebuffer pool. Its settings block holds one setting word.
#pragma once

#include <cstdint>

#include "runtime/Systems.h"

namespace Quorvane {

class Framebuffer;

class PostProcessSystem : public Systems {
public:
    // Horizontal and vertical passes the blur repeats after its first pair.
    static constexpr uint32_t kBlurRepeats = 8;

    // Takes framebuffers 3, 4, 5 and 0 of the graphics system; false (the engine then
    // drops the system) when the pool does not hold them, as when running headless.
    bool Init() override;
    // The full-target matrices of "Blur Pass" and "Blur Merge".
    void PostInit() override;
    void Update(float) override {}
    void Shutdown() override {}
    // Setting word: all bits set.
    void LoadDefaults() override;
    void LoadSettings(TextSerialiser& serial) override;
    void SaveSettings(TextSerialiser& serial) override;

    // The blur and merge; leaves target 5 bound. Nothing without the shaders or the quad.
    void ApplyBlur();

    uint32_t GetSettingWord() const { return mnSetting; }
    // Quad draws the last ApplyBlur made.
    uint32_t GetPassCount() const { return mnPasses; }

private:
    uint32_t mnSetting = 0;
    Framebuffer* mpBlurA = nullptr;
    Framebuffer* mpBlurB = nullptr;
    Framebuffer* mpOutput = nullptr;
    Framebuffer* mpScene = nullptr;
    uint32_t mnPasses = 0;
};

} // namespace Quorvane
