// Tag bits of a game object's 32-bit tag mask: tag i of the tag table is 1 << i.
// A mask is the OR of Tags values; 0 means no tag at all (not "Untagged").
#pragma once

#include <cstdint>

namespace Quorvane {

enum Tags : uint32_t {
    eTag_None = 0,
    eTag_Untagged = 0x1,
    eTag_Respawn = 0x2,
    eTag_Finish = 0x4,
    eTag_Player = 0x8,
    eTag_Enemy = 0x10,
    eTag_Skill = 0x20,
    eTag_Form_Slam_Rock = 0x40,
    eTag_Interactable = 0x80,
    eTag_BlastInteractable = 0x100,
    eTag_FlameInteractable = 0x200,
    eTag_PillarStopper = 0x400,
    eTag_CaveProjectile = 0x800,
    eTag_WormChargeInteractable = 0x1000,
    eTag_WormBoss = 0x2000,
    // Tags 14 to 31 are named "Tag_14" to "Tag_31".
    eTag_Last = 0x80000000u,
};

} // namespace Quorvane
