// The wall that the rune switch opens, on the object "SwitchWall". After "Activate"
// it holds the hero ("DisableControls"(true) to "CharacterController") and points the
// camera ("SetNewTarget" to "CameraAI") at mCameraTarget every frame; mfDelay seconds
// later it sinks 10 units a frame, whatever the frame time (also while the game is
// paused); once below y = -500 it hands controls and camera back, once, and its
// sequence is over. The BehaviourSystem owns every instance; it is registered, stored
// in scene files and cloned under its class name "RuneWall".
#pragma once

#include "behaviours/GameBehaviour.h"
#include "foundation/Vector4.h"

namespace Quorvane {

class RuneWall : public GameBehaviour<RuneWall, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "RuneWall";
    // World units sunk per frame.
    static constexpr float kSinkPerFrame = 10.0f;
    // World y below which the wall is out of the way.
    static constexpr float kBottom = -500.0f;

    enum class eState { Idle, Waiting, Sinking, Down };

    // The defaults below and the handler.
    RuneWall();

    static MetaData<RuneWall> ReflectedFields();

    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    // dt: seconds of frame time times the time scale (counts the delay only).
    void Update(float dt) override;

    // ---- handler ----
    void Activate();

    eState GetState() const;

    // Reflected, in their stored order. Stored and copied; the sinking does not use it.
    float mfTravelSpeed = 0.0f;
    bool mbActivated = false;
    // Seconds from the activation to the start of the sinking.
    float mfDelay = 3.0f;
    // Seconds since the activation.
    float mfCount = 0.0f;
    // World position the camera is held on while the wall moves (a spot of the level
    // that holds the wall).
    Math::Vector4 mCameraTarget{15130.0f, 1200.0f, 0.0f, 0.0f};

private:
    // Controls and camera handed back: nothing more to do.
    bool mbReleased = false;
};

} // namespace Quorvane

// Exported under its plain name: a default RuneWall made with new; the caller owns it.
extern "C" Quorvane::Behaviour* RuneWallClone();
