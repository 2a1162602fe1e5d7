/*
 * Steers the main camera after the hero on each fixed step. It reads last step's marker objects,
 * picks a blending speed for x and for y, moves the camera, and only then places the markers for
 * the next step. HeroFollow is the look-ahead point the camera chases in x, while FocusArea and
 * PanicZone decide how hard it chases. SetNewTarget holds both aim points at a fixed place until
 * ResetTarget, and a zoom runs at the end of the same step.
 */
#include "game/player/CamAi.h"

#include <cmath>

#include "behaviours/BehaviourSystem.h"
#include "game/GameAccess.h"
#include "game/GameBehaviourTable.h"
#include "objects/GameObject.h"
#include "physics/RigidBody.h"
#include "runtime/EngineCore.h"
#include "runtime/InputManager.h"

void Quorvane::RegisterCamAi() { BehaviourSystem::RegisterPrototype(new CamAi()); }

Quorvane::Behaviour* CamAiClone() { return new Quorvane::CamAi(); }

namespace Quorvane {

namespace {

// A zoom ends once this share of its time has passed (float sums of dt fall
// just short of 1).
constexpr float kZoomDone = 0.999999f;

float Lerp(float from, float to, float f) { return from + (to - from) * f; }

// Without an input manager the axes read 0 and the buttons read as up, so the camera still
// follows.
float Axis(const InputManager* input, const char* name) { return input ? input->GetAxis(name) : 0.0f; }
bool Held(const InputManager* input, const char* name) { return input && input->GetButton(name); }
bool Pressed(const InputManager* input, const char* name) { return input && input->GetButtonDown(name); }

} // namespace

CamAi::CamAi() {
    mHandlers.insert({"SetNewTarget", &CamAi::SetNewTarget});
    mHandlers.insert({"ResetTarget", &CamAi::ResetTarget});
    mHandlers.insert({"SetZoom", &CamAi::SetZoom});
    mHandlers.insert({"SetOffsets", &CamAi::SetOffsets});
}

MetaData<CamAi> CamAi::ReflectedFields() {
    return {MakeReflectedField<CamAi>("X_Offset", &CamAi::X_Offset),
            MakeReflectedField<CamAi>("Y_Offset", &CamAi::Y_Offset),
            MakeReflectedField<CamAi>("FocusAreaWidth", &CamAi::FocusAreaWidth),
            MakeReflectedField<CamAi>("FocusAreaXOffset", &CamAi::FocusAreaXOffset),
            MakeReflectedField<CamAi>("PanicZoneHeight", &CamAi::PanicZoneHeight),
            MakeReflectedField<CamAi>("PanicZoneY_Offset", &CamAi::PanicZoneY_Offset),
            MakeReflectedField<CamAi>("FocusArea_xPos", &CamAi::FocusArea_xPos),
            MakeReflectedField<CamAi>("MaxCameraSpeed", &CamAi::MaxCameraSpeed),
            MakeReflectedField<CamAi>("MaxCameraPanDist", &CamAi::MaxCameraPanDist),
            MakeReflectedField<CamAi>("CamSmoothFactor", &CamAi::CamSmoothFactor),
            MakeReflectedField<CamAi>("mfMaxTimerCount", &CamAi::mfMaxTimerCount),
            MakeReflectedField<CamAi>("mfTimer", &CamAi::mfTimer)};
}

// Called from Awake and again from Init, so objects that were not there the first time get a
// second chance. FixedUpdate does nothing unless all six are found.
void CamAi::FindObjects() {
    mpHeroFollow = GameAccess::Find("HeroFollow");
    mpPlayer = GameAccess::Find("CharacterController");
    mpMainCamera = GameAccess::Find("Main Camera");
    mpFocusArea = GameAccess::Find("FocusArea");
    mpCenterY = GameAccess::Find("CenterY");
    mpPanicZone = GameAccess::Find("PanicZone");
    if (mpHeroFollow) mHeroPoint = mpHeroFollow->GetTransform().GetGlobalPosition();
    if (mpPlayer) mTargetPoint = mpPlayer->GetTransform().GetGlobalPosition();
    mpInput = GameAccess::Input();
}

void CamAi::Awake() { FindObjects(); }

void CamAi::Init() {
    FindObjects();
    mfZoomElapsed = 0.0f;
}

// Dereferences mpMainCamera, so callers must have checked it.
Math::Vector4 CamAi::CameraScale() const {
    const Transform& transform = mpMainCamera->GetTransform();
    return GameAccess::ThroughParent(transform, transform.GetScale());
}

void CamAi::FixedUpdate(float dt) {
    // Counts down even when an object is missing and the rest of the step is skipped.
    mfTimer -= dt;
    if (!mpHeroFollow || !mpPlayer || !mpMainCamera || !mpFocusArea || !mpCenterY || !mpPanicZone) return;
    const RigidBody* body = mpPlayer->GetComponent<RigidBody>();
    if (!body) return;

    const float k = CamSmoothFactor;
    // The share of the remaining gap to close in this step. A power of dt makes two half steps
    // close as much as one whole step when the target stands still. With k 2 and dt 0.5, a is 0.6,
    // m is 0.84 and o is about 0.2.
    const float a = 1.0f - std::pow(0.4f, dt * k);
    const float m = 1.0f - std::pow(0.4f, 2.0f * dt * k);
    const float o = 1.0f - std::pow(0.4f, dt * k / 4.0f);
    const float W = FocusAreaWidth;
    const float H = PanicZoneHeight;
    const float D = PanicZoneY_Offset;
    const float P = MaxCameraPanDist;

    const Math::Vector4 c = mpMainCamera->GetTransform().GetGlobalPosition();
    // Blending starts from the camera's place plus the offsets, and the markers are centred there
    // too.
    const Math::Vector4 b = c + Math::Vector4(X_Offset, Y_Offset, 0.0f, 0.0f);
    const Math::Vector4 fa = mpFocusArea->GetTransform().GetGlobalPosition();
    // Under an override the two points keep what SetNewTarget gave them.
    if (!mbOverride) {
        mHeroPoint = mpHeroFollow->GetTransform().GetGlobalPosition();
        mTargetPoint = mpPlayer->GetTransform().GetGlobalPosition();
    }
    // This is the band's place from the last step, as it is moved further down. The same holds for
    // fa above.
    const float pz = mpPanicZone->GetTransform().GetGlobalPosition()[1];
    const Math::Vector4 s = mpPlayer->GetTransform().GetGlobalScale();
    const Math::Vector4 v = body->GetLinearVelocity();

    // Look-ahead timer: restarted while the hero runs, cleared by an attack or skill.
    const InputManager* input = mpInput;
    const bool moving = Axis(input, "Horizontal") != 0.0f || Axis(input, "L Stick Horizontal") != 0.0f ||
                        Held(input, "Roll") || Axis(input, "C_Roll") != 0.0f;
    // Input alone is not enough: a hero pushing against a wall has no speed and does not restart
    // the timer.
    if (moving && std::fabs(v[0]) > 50.0f) mfTimer = mfMaxTimerCount;
    if (Pressed(input, "Attack") || Pressed(input, "Skill B") || Pressed(input, "Skill Y") || mfTimer <= 0.0f)
        mfTimer = 0.0f;

    // An axis at full tilt shifts the aim by MaxCameraPanDist, and letting go brings it back to 0.
    const float px = Axis(input, "Camera X") * P;
    const float py = Axis(input, "Camera Y") * P;

    mpFocusArea->GetTransform().SetGlobalScale(Math::Vector4(W, 1500.0f, 0.0f, 0.0f));
    mpPanicZone->GetTransform().SetGlobalScale(Math::Vector4(2500.0f, H, 0.0f, 0.0f));

    const Math::Vector4& h = mHeroPoint;
    const Math::Vector4& t = mTargetPoint;
    float x;
    // While the timer runs, the camera follows fast only if the target has left the focus area and
    // is moving; inside it, it hardly moves. With the timer out it settles at a middle pace. For k
    // 2 and dt 0.5 the shares are 0.6, about 0.0007 and 0.28. An area at 100 with W 60 has its
    // edges at 70 and 130.
    if (mfTimer > 0.0f && (t[0] > fa[0] + W / 2.0f || t[0] < fa[0] - W / 2.0f) && std::fabs(v[0]) > 10.0f)
        x = Lerp(b[0], h[0] + px, a);
    else if (mfTimer > 0.0f)
        x = Lerp(b[0], h[0] + px, o / 300.0f);
    else
        x = Lerp(b[0], h[0] + px, m / 3.0f);

    float y;
    // Near rest, or above the band, the camera settles above the target by D. Below the band it
    // hurries after it and aims D lower, to show what lies beneath. In between it drifts slowly.
    // With pz 0, H 130 and a player scale of 40, the upper case begins above 55 and the lower one
    // below -90.
    if ((v[1] >= -5.0f && v[1] <= 5.0f) || t[1] + s[1] / 4.0f > pz + H / 2.0f)
        y = Lerp(b[1], t[1] + D + py, 0.75f * m);
    else if (pz - H / 1.3f > t[1] - s[1] / 4.0f)
        y = Lerp(b[1], t[1] - D + py, a);
    else
        y = Lerp(b[1], t[1] + D + py, o);

    mpCenterY->GetTransform().SetGlobalPosition(b);
    mpPanicZone->GetTransform().SetGlobalPosition(b);
    // Positions are points (w 1), so a parented marker lands where it is sent.
    mpMainCamera->GetTransform().SetGlobalPosition(Math::Vector4(x, y, b[2], 1.0f));

    const bool facingRight = s[0] > 0.0f;
    // The look-ahead lies a third of the focus width in front of the hero, plus a share of his
    // speed. With W 90 and a speed of 40 to the right that is 30 + 30, so 60 ahead.
    const float side = facingRight ? W / 3.0f : -W / 3.0f;
    const Math::Vector4 ahead(t[0] + side + 0.75f * v[0], t[1] + D, 0.0f, 0.0f);
    // Moved after the camera, so the camera chases this new place from the next step on.
    mpHeroFollow->GetTransform().SetGlobalPosition(
        Math::Vector4(Lerp(h[0], ahead[0], m), Lerp(h[1], ahead[1], m), Lerp(h[2], ahead[2], m), 1.0f));

    // Centres the area behind the hero's facing side. With t 200, W 90 and an offset of 10 it lies
    // at 165 when he faces right and at 235 when he faces left.
    const float e = facingRight ? t[0] - W / 2.0f + FocusAreaXOffset : t[0] + W / 2.0f - FocusAreaXOffset;
    // Running shifts the area further back against the motion, so the hero leaves it sooner and
    // the fast follow sets in.
    mpFocusArea->GetTransform().SetGlobalPosition(Math::Vector4(e - 0.75f * v[0] / k, b[1], 0.0f, 1.0f));

    Zoom(dt);
}

void CamAi::Zoom(float dt) {
    if (!mbZooming) return;
    mfZoomElapsed += dt;
    // The duration is above zero here, because SetZoom raises mbZooming only for such a time.
    const float r = mfZoomElapsed / mfZoomDuration;
    if (r >= kZoomDone) {
        mbZooming = false;
        return;
    }
    // From 1 to 3 over 2 seconds, r is 0.25 after half a second and the scale 1.5.
    const float sc = mfZoomStart + (mfZoomTarget - mfZoomStart) * r;
    const Math::Vector4 g = CameraScale();
    mpMainCamera->GetTransform().SetGlobalScale(Math::Vector4(sc, sc, g[2], g[3]));
}

void CamAi::SetNewTarget(const Math::Vector4& point) {
    mbOverride = true;
    mHeroPoint = point;
    // Both points are set, so x and y aim at the same place.
    mTargetPoint = point;
}

void CamAi::ResetTarget() {
    mbOverride = false;
    // Read again at once, so the aim does not wait for the next fixed step; with a marker missing,
    // its point stays.
    if (mpHeroFollow) mHeroPoint = mpHeroFollow->GetTransform().GetGlobalPosition();
    if (mpPlayer) mTargetPoint = mpPlayer->GetTransform().GetGlobalPosition();
}

void CamAi::SetZoom(float scale, float seconds) {
    if (!mpMainCamera) return;
    mfZoomTarget = scale;
    mfZoomDuration = seconds;
    mfZoomElapsed = 0.0f;
    // Taken from the scale as it is now, so a zoom that interrupts another goes on from there
    // without a jump.
    mfZoomStart = CameraScale()[0];
    if (seconds > 0.0f) {
        mbZooming = true;
        return;
    }
    // No time to spread the change over (0 / 0 would give a NaN scale): at once.
    mbZooming = false;
    const Math::Vector4 g = CameraScale();
    mpMainCamera->GetTransform().SetGlobalScale(Math::Vector4(scale, scale, g[2], g[3]));
}

// The offsets enter the blend on the next fixed step, so the camera is not moved here.
void CamAi::SetOffsets(float x, float y) {
    X_Offset = x;
    Y_Offset = y;
}

} // namespace Quorvane
