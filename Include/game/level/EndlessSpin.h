// Scenery that turns about z by `speed` degrees every fixed step, whatever the step's
// length, so it goes on while the game is paused (fixed steps still run then). No
// messages. The BehaviourSystem owns every instance; it is registered, stored in
// scene files and cloned under its class name "EndlessSpin".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class EndlessSpin : public GameBehaviour<EndlessSpin> {
public:
    static constexpr const char kBehaviourName[] = "EndlessSpin";

    static MetaData<EndlessSpin> ReflectedFields();

    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    // The rotation relative to the parent := the angle about z, then the angle grows
    // by speed. dt is not used.
    void FixedUpdate(float dt) override;

    float GetAngle() const { return mfAngle; }

    // Reflected: degrees added per fixed step.
    float speed = 0.0f;

private:
    // Degrees.
    float mfAngle = 0.0f;
};

} // namespace Quorvane

// Exported under its plain name: a default EndlessSpin made with new; the caller owns it.
extern "C" Quorvane::Behaviour* EndlessSpinClone();
