// The start-up description the engine's own test engines hand over: tag names for
// the first fourteen bits (the fixtures' objects are tagged "Player", "Enemy" and
// so on), no behaviour table (each fixture registers the test classes it uses after
// Init) and no first scene. Header-only.
#pragma once

#include <cstddef>

#include "runtime/EngineStartup.h"

namespace QuorvaneTest {

inline const Quorvane::EngineStartup& EngineTestStartup() {
    static constexpr const char* kTagNames[] = {
        "Untagged", "Respawn", "Finish", "Player", "Enemy", "Skill", "Form_Slam_Rock", "Interactable",
        "BlastInteractable", "FlameInteractable", "PillarStopper", "CaveProjectile", "WormChargeInteractable",
        "WormBoss",
    };
    static const Quorvane::EngineStartup sStartup = [] {
        Quorvane::EngineStartup startup;
        startup.mpTagNames = kTagNames;
        startup.mnTagNameCount = sizeof(kTagNames) / sizeof(kTagNames[0]);
        return startup;
    }();
    return sStartup;
}

} // namespace QuorvaneTest
