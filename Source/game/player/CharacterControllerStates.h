// The eleven states of the hero's machine and the send helpers the controller's
// files share. Internal to the controller: each state holds its controller and
// works on the controller's fields.
#pragma once

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "game/player/CharacterController.h"
#include "objects/GameObject.h"

namespace Quorvane::HeroDetail {

// A message to one object (nothing for null, or without a behaviour system).
template <typename... Args>
void Send(GameObject* target, const char* name, Args&&... args) {
    if (!target) return;
    if (BehaviourSystem* behaviours = BehaviourSystem::GetLinked())
        behaviours->SendMessage(target, name, std::forward<Args>(args)...);
}

// A message to every object of the scene.
template <typename... Args>
void SendToAll(const char* name, Args&&... args) {
    if (BehaviourSystem* behaviours = BehaviourSystem::GetLinked())
        behaviours->SendMessageToAll(name, std::forward<Args>(args)...);
}

// The collision system's switch of one layer pair.
void SetIgnore(uint32_t a, uint32_t b, bool ignore);

} // namespace Quorvane::HeroDetail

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
