// The game's tag bits and their names, in tag-table order: bit i is tag i. The
// names are the ones scene files store in an object's tag mask by name lookup
// ("Player", "Enemy", ...); the game hands them to the engine at start-up.
#pragma once

#include <cstddef>

#include "runtime/Tags.h"

namespace Quorvane {

inline constexpr Tags eTag_Untagged = static_cast<Tags>(0x1);
inline constexpr Tags eTag_Respawn = static_cast<Tags>(0x2);
inline constexpr Tags eTag_Finish = static_cast<Tags>(0x4);
inline constexpr Tags eTag_Player = static_cast<Tags>(0x8);
inline constexpr Tags eTag_Enemy = static_cast<Tags>(0x10);
inline constexpr Tags eTag_Skill = static_cast<Tags>(0x20);
inline constexpr Tags eTag_Form_Slam_Rock = static_cast<Tags>(0x40);
inline constexpr Tags eTag_Interactable = static_cast<Tags>(0x80);
inline constexpr Tags eTag_BlastInteractable = static_cast<Tags>(0x100);
inline constexpr Tags eTag_FlameInteractable = static_cast<Tags>(0x200);
inline constexpr Tags eTag_PillarStopper = static_cast<Tags>(0x400);
inline constexpr Tags eTag_CaveProjectile = static_cast<Tags>(0x800);
inline constexpr Tags eTag_WormChargeInteractable = static_cast<Tags>(0x1000);
inline constexpr Tags eTag_WormBoss = static_cast<Tags>(0x2000);

// Tags 14 to 31 keep the engine's "Tag_14" to "Tag_31".
inline constexpr const char* kGameTagNames[] = {
    "Untagged",          "Respawn",           "Finish",        "Player",
    "Enemy",             "Skill",             "Form_Slam_Rock", "Interactable",
    "BlastInteractable", "FlameInteractable", "PillarStopper", "CaveProjectile",
    "WormChargeInteractable", "WormBoss",
};
inline constexpr size_t kGameTagCount = sizeof(kGameTagNames) / sizeof(kGameTagNames[0]);

} // namespace Quorvane
