// The hero's attack hit box: finds what the hero's swings and slams strike.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "CharacterHitBox".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class CharacterHitBox : public GameBehaviour<CharacterHitBox, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "CharacterHitBox";

    void Init() override {}
    void Update(float) override {}
    void OnTriggerEnter(GameObject*) override {}
    void OnTriggerExit(GameObject*) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default CharacterHitBox made with new; the caller owns it.
extern "C" Quorvane::Behaviour* CharacterHitBoxClone();
