// A background figure running back and forth along world x, between its start and a
// point `distance` units to the right, `speed` units per fixed step (50 steps a
// second, whatever the frame rate; also while the game is paused). At each end it
// turns by taking a fixed world scale, mirrored when it heads left. No messages. The
// BehaviourSystem owns every instance; it is registered, stored in scene files and
// cloned under its class name "Running".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class Running : public GameBehaviour<Running> {
public:
    static constexpr const char kBehaviourName[] = "Running";
    // The world scale at a turn (x mirrored when heading left).
    static constexpr float kScaleX = 144.0f;
    static constexpr float kScaleY = 155.2f;

    static MetaData<Running> ReflectedFields();

    // Both take the ends from the object's world x: oriX = x, finalX = x + distance.
    void Awake() override;
    void Init() override;
    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    // One speed step towards the current end, or the turn at it (no move on that
    // step). dt is not used.
    void FixedUpdate(float dt) override;

    bool IsMovingRight() const { return mbMovingRight; }

    // Reflected, in their stored order; files keep these plain names.
    // World units of the run to the right of the start.
    float distance = 0.0f;
    // World x of the right end and of the start; recomputed at load.
    float finalX = 0.0f;
    float oriX = 0.0f;
    // World units per fixed step.
    float speed = 0.0f;

private:
    void TakeEnds();

    bool mbMovingRight = true;
};

} // namespace Quorvane

// Exported under its plain name: a default Running made with new; the caller owns it.
extern "C" Quorvane::Behaviour* RunningClone();
