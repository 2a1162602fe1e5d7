// The camera follow on the object "CameraAI": in every fixed step it moves "Main
// Camera" after the hero ("CharacterController"), chasing the lead marker
// "HeroFollow" that it pushes ahead of the hero's facing, quickly while the hero
// runs out of the focus area ("FocusArea") and slowly otherwise, and following
// the hero's height with an offset, faster outside the panic zone ("PanicZone",
// with "CenterY" beside it). The right stick ("Camera X", "Camera Y") pans the
// view. Messages pin the camera to a point, release it, zoom it by scaling the
// camera object over time, and set its offsets. The BehaviourSystem owns every
// instance; it is registered, stored in scene files and cloned under its class
// name "CamAi".
#pragma once

#include "behaviours/GameBehaviour.h"
#include "foundation/Vector4.h"

namespace Quorvane {

class InputManager;

class CamAi : public GameBehaviour<CamAi, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "CamAi";

    // The defaults below and the four handlers.
    CamAi();

    // Finds the six objects, takes the hero point and target point from
    // "HeroFollow" and "CharacterController" (each when found) and the input.
    void Awake() override;
    // As Awake, and the zoom's elapsed time back to 0.
    void Init() override;
    // One step of dt seconds; nothing moves while any of the six objects or the
    // hero's rigid body is missing.
    void FixedUpdate(float dt) override;

    static MetaData<CamAi> ReflectedFields();

    // ---- message handlers ----
    // Pins both points to point.
    void SetNewTarget(const Math::Vector4& point);
    // Unpins; the points go back to "HeroFollow" and "CharacterController"
    // (each only when that object was found).
    void ResetTarget();
    // Scales "Main Camera" from its current X scale to scale over seconds; 0 or
    // fewer seconds set the scale at once. Nothing without "Main Camera".
    void SetZoom(float scale, float seconds);
    void SetOffsets(float x, float y);

    // ---- reflected fields (world units unless said) ----
    float X_Offset = 0.0f;
    float Y_Offset = 0.0f;
    float FocusAreaWidth = 300.0f;
    float FocusAreaXOffset = -5.0f;
    float PanicZoneHeight = 500.0f;
    float PanicZoneY_Offset = 30.0f;
    float FocusArea_xPos = 0.0f;     // stored only
    float MaxCameraSpeed = 600.0f;   // stored only
    float MaxCameraPanDist = 30.0f;  // pan of a full stick deflection
    float CamSmoothFactor = 4.0f;    // rate of every smoothing factor
    float mfMaxTimerCount = 3.0f;    // seconds the look-ahead timer restarts at
    float mfTimer = 0.0f;            // the look-ahead timer, seconds

    bool mbOverride = false;          // pinned by "SetNewTarget"
    Math::Vector4 mHeroPoint;         // the lead marker's position, or the pinned point
    Math::Vector4 mTargetPoint;       // the hero's position, or the pinned point

    GameObject* mpFocusArea = nullptr;
    GameObject* mpCenterY = nullptr;
    GameObject* mpPanicZone = nullptr;
    GameObject* mpHeroFollow = nullptr;
    GameObject* mpPlayer = nullptr;
    GameObject* mpMainCamera = nullptr;
    InputManager* mpInput = nullptr;

    bool mbZooming = false;
    float mfZoomStart = 1.0f;   // camera scale when the zoom began
    float mfZoomTarget = 1.0f;  // scale to reach
    float mfZoomDuration = 0.0f; // seconds
    float mfZoomElapsed = 0.0f;  // seconds since the zoom began

private:
    void FindObjects();
    // The X of "Main Camera"'s scale through its parent.
    Math::Vector4 CameraScale() const;
    void Zoom(float dt);
};

} // namespace Quorvane

// Exported under its plain name: a default CamAi made with new; the caller owns it.
extern "C" Quorvane::Behaviour* CamAiClone();
