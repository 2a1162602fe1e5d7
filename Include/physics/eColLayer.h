// The collision layer word every collider carries: bit i is layer i. 0 is "no
// layer" (collides with nothing, never hit by rays) and all bits set is every
// layer (never filtered by the ignore masks). Levels refer to layers by value;
// the game names them in its start-up description (EngineCore::GetLayerName).
#pragma once

#include <cstdint>

using eColLayer = uint32_t;

namespace Quorvane {

inline constexpr eColLayer kColLayerNone = 0u;
inline constexpr eColLayer kColLayerGlobal = 0xFFFFFFFFu;

} // namespace Quorvane
