// Engine sub-system 6: will own the shaders and shader programs.
// EngineCore builds it in the memory pool and tears it down last of the sub-systems.
// It holds nothing yet.
#pragma once

namespace Quorvane {

class ShaderSystem {
public:
    ShaderSystem() = default;
    ~ShaderSystem() = default;
    ShaderSystem(const ShaderSystem&) = delete;
    ShaderSystem& operator=(const ShaderSystem&) = delete;
};

} // namespace Quorvane
