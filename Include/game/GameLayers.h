// The game's layer vocabulary, said once: the collision layer bits its colliders
// sit on and its rays test, the render-layer flags its cameras and objects share,
// and the graphics surfaces its cameras draw into. The values are the ones the
// committed scenes, prefabs and the settings' layer matrix store, so none may change.
#pragma once

#include <cstdint>

#include "objects/eObjFlag.h"
#include "physics/eColLayer.h"

namespace Quorvane {

// Collision layers, by the bit they set (the engine's name of that bit in quotes).
// Bit 0, "Default": the level's own colliders, ground, walls and static props
// (its trigger zones have a layer of their own, below).
inline constexpr eColLayer kGroundLayer = 0x1u;
// Bit 1, "Player": the hero's body and feet.
inline constexpr eColLayer kPlayerLayer = 0x2u;
// Bit 2, "Enemy": the enemies' bodies and attack areas; the enemies' rays pass
// through it, so that a ray never starts on the enemy that casts it.
inline constexpr eColLayer kEnemyLayer = 0x4u;
// Bit 3, "Flying": kept in the layer matrix as the enemies' own (the enemies'
// rays and the ground rays pass through it); no builder puts a collider on it.
inline constexpr eColLayer kFlyingLayer = 0x8u;
// Bit 4, "Passable": one-way platforms the hero jumps up through and drops through.
inline constexpr eColLayer kPassableLayer = 0x10u;
// Bit 7: the hero's attack hit boxes and the slam rock's hit box. The enemies'
// rays pass through it: a hit box is no wall, and the hero's body is what they
// look for.
inline constexpr eColLayer kHitBoxLayer = 0x80u;
// Bit 10, "Form": the Form slam's rock, which flies past the hero and its own hit box.
inline constexpr eColLayer kFormSkillLayer = 0x400u;
// Bit 11, "Force": the force skills' trigger areas.
inline constexpr eColLayer kForceSkillLayer = 0x800u;
// Bit 13: the enemies' sight, wall and strike rays; the hero's body leaves it
// while the hero is invulnerable, so that no enemy sees or strikes it then.
inline constexpr eColLayer kEnemyRayLayer = 0x2000u;
// Bit 14: the level's trigger zones (exits, stage relays, checkpoints, speech
// bubbles, camera zones, the boss's introduction, grass that sways). It meets
// everything the ground layer meets except the enemies' rays, which look
// through a zone at the walls and the hero behind it.
inline constexpr eColLayer kTriggerZoneLayer = 0x4000u;
// Bit 15: the trigger of a foreground passer (scenery that fades while someone
// is behind it). It meets the hero's and the enemies' bodies only, so that the
// ground it stands on and the zones beside it are never counted as passing.
inline constexpr eColLayer kForegroundPasserLayer = 0x8000u;
// Bit 24: the downward rays under the hero's feet and the small enemies'; the
// hero's own colliders and hit boxes ignore it.
inline constexpr eColLayer kGroundRayLayer = 0x1000000u;
// Bit 27: a camera zone's barriers while the hero is inside the zone.
inline constexpr eColLayer kCameraBarrierLayer = 0x8000000u;
// Bit 30: the enemies' ground, which the enemies' and the director's ground rays
// test and a dying enemy's colliders move to; it drops through the one-way
// platforms together with the hero.
inline constexpr eColLayer kEnemyGroundLayer = 0x40000000u;

// The layer names by bit (bits 0 to 31), then the name of every layer at once,
// for the start-up description of the collision system.
inline constexpr const char* kGameLayerNames[33] = {
    "Default",  "Player",   "Enemy",    "Flying",   "Passable", "Foreground", "Midground",
    "Background", "Terrain", "Particle", "Form",    "Force",    "Projectile", "Layer 14",
    "Layer 15", "Layer 16", "Layer 17", "Layer 18", "Layer 19", "Layer 20",   "Layer 21",
    "Layer 22", "Layer 23", "Layer 24", "Layer 25", "Layer 26", "Layer 27",   "Layer 28",
    "Layer 29", "Layer 30", "Layer 31", "Layer 32", "Layer_Global"};

// Render layers: a camera draws an object when their flag words share one. The
// game camera draws the game layer, the interface camera the interface layer.
inline constexpr uint32_t kGameRenderLayer = eObjFlag_Layer1;
inline constexpr uint32_t kUiRenderLayer = eObjFlag_Layer2;

// The graphics system's surfaces a camera draws into: the game scene, and the
// interface composed over it.
inline constexpr int kGameSurface = 0;
inline constexpr int kUiSurface = 1;

} // namespace Quorvane
