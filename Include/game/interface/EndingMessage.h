// The ending text shown before the game returns to the main menu.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "EndingMessage".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class EndingMessage : public GameBehaviour<EndingMessage> {
public:
    static constexpr const char kBehaviourName[] = "EndingMessage";

    void Awake() override {}
    void Init() override {}
    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    void Update(float) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default EndingMessage made with new; the caller owns it.
extern "C" Quorvane::Behaviour* EndingMessageClone();
