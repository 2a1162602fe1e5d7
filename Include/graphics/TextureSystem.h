// Engine sub-system 3: will own the textures, the atlases and the pending loads.
// EngineCore builds it in the memory pool and tears it down after all systems.
// It holds nothing yet.
#pragma once

namespace Quorvane {

class TextureSystem {
public:
    TextureSystem() = default;
    ~TextureSystem() = default;
    TextureSystem(const TextureSystem&) = delete;
    TextureSystem& operator=(const TextureSystem&) = delete;
};

} // namespace Quorvane
