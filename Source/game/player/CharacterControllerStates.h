// The eleven states of the hero's machine. Internal to the controller: each state
// holds its controller and works on the controller's fields.
#pragma once

#include "game/player/CharacterController.h"

namespace Quorvane {

#define QUORVANE_HERO_STATE(Name)                                                                  \
    class CharacterController::Name : public CharacterController::IFiniteState {                  \
    public:                                                                                        \
        using IFiniteState::IFiniteState;                                                          \
        void Update(float dt) override;                                                            \
        bool Enter() override;                                                                     \
        bool Exit() override;                                                                      \
    };
QUORVANE_HERO_STATE(Idling)
QUORVANE_HERO_STATE(Running)
QUORVANE_HERO_STATE(Jumping)
QUORVANE_HERO_STATE(Attacking)
QUORVANE_HERO_STATE(Casting)
QUORVANE_HERO_STATE(Rolling)
QUORVANE_HERO_STATE(Flinching)
QUORVANE_HERO_STATE(Falling)
QUORVANE_HERO_STATE(Landing)
QUORVANE_HERO_STATE(Death)
QUORVANE_HERO_STATE(Duck)
#undef QUORVANE_HERO_STATE

} // namespace Quorvane
