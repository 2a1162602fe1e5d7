// The worm rising upright from below, spitting at the hero and sinking again
// (WormFinalShowdown::SpitState): a quarter turn about z makes it stand, the sign
// of its y scale picks the side it faces; on frame 26 of "Spit" it launches one
// "WormSpit" prefab per cycle toward the hero. Held by value by the showdown.
#pragma once

#include "game/bosses/WormFinalShowdownInternalState.h"

namespace Quorvane {

struct WormFinalShowdownSpitState : WormFinalShowdownInternalState {
    static constexpr unsigned int kLaunchFrame = 26;

    void Begin() override;
    bool Enter(float dt) override;
    bool Update(float dt) override;
    bool Exit(float dt) override;
    void End() override;

    // Activates the spit object and gives its body the launch velocity toward the
    // hero, placed at the worm's mouth; nothing for a null object.
    void Launch(GameObject* spit) const;

    float mfLaunchValue = 1000.0f; // upward launch speed, world units per second
    float mfFlightTime = 2.0f;     // seconds the spit takes to the hero's x
    bool mbSpitDone = false;       // launched in this cycle
    bool mbFacing = true;          // true: y scale positive
};

} // namespace Quorvane
