// Engine system 16: will blur and merge the graphics system's frame buffers each
// frame. EngineCore owns it. Its settings block holds one setting word.
#pragma once

#include <cstdint>

#include "runtime/Systems.h"

namespace Quorvane {

class PostProcessSystem : public Systems {
public:
    // The frame buffers it works on do not exist yet, so there is nothing to check:
    // it succeeds, and the game runs with all nineteen systems.
    bool Init() override { return true; }
    void Update(float) override {}
    void Shutdown() override {}
    // Setting word: all bits set.
    void LoadDefaults() override;
    void LoadSettings(TextSerialiser& serial) override;
    void SaveSettings(TextSerialiser& serial) override;

    uint32_t GetSettingWord() const { return mnSetting; }

private:
    uint32_t mnSetting = 0;
};

} // namespace Quorvane
