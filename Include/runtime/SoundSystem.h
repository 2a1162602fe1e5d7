// Engine system 6: will own the audio back end, the channel groups, the sound cache
// and the audio component pools. EngineCore owns it. It has no settings block
// values; for now it plays nothing.
#pragma once

#include "runtime/Systems.h"

namespace Quorvane {

class SoundSystem : public Systems {
public:
    bool Init() override { return true; }
    void Update(float) override {}
    void Shutdown() override {}
};

} // namespace Quorvane
