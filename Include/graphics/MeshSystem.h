// Engine sub-system 0: will own every mesh and the raw vertex data they share.
// EngineCore builds it in the memory pool at construction and tears it down after
// all systems have shut down. It holds nothing yet.
#pragma once

namespace Quorvane {

class MeshSystem {
public:
    MeshSystem() = default;
    ~MeshSystem() = default;
    MeshSystem(const MeshSystem&) = delete;
    MeshSystem& operator=(const MeshSystem&) = delete;
};

} // namespace Quorvane
