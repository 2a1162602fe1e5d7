// The collision layer word every collider carries: bit i is layer i. 0 is "no
// layer" (collides with nothing, never hit by rays) and all bits set is every
// layer (never filtered by the ignore masks). Levels refer to layers by value.
#pragma once

#include <cstdint>

using eColLayer = uint32_t;

namespace Quorvane {

inline constexpr eColLayer kColLayerNone = 0u;
inline constexpr eColLayer kColLayerGlobal = 0xFFFFFFFFu;

// The layer names by bit (bits 0 to 31), then the name of every layer at once.
// Nothing looks them up at run time; they document what the bits mean.
inline constexpr const char* kColLayerNames[33] = {
    "Default",  "Player",   "Enemy",    "Flying",   "Passable", "Foreground", "Midground",
    "Background", "Terrain", "Particle", "Form",    "Force",    "Projectile", "Layer 14",
    "Layer 15", "Layer 16", "Layer 17", "Layer 18", "Layer 19", "Layer 20",   "Layer 21",
    "Layer 22", "Layer 23", "Layer 24", "Layer 25", "Layer 26", "Layer 27",   "Layer 28",
    "Layer 29", "Layer 30", "Layer 31", "Layer 32", "Layer_Global"};

} // namespace Quorvane
