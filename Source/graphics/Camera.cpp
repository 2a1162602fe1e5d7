/*
 * Turns an owner object's transform and a set of projection settings into the matrices a scene is
 * drawn with, and maps screen points back into the world. Unserialise and the setters fill plain
 * fields; Awake then looks up the framebuffer and builds the projection from them. SetCamera
 * derives the view and screen-to-world matrices from the owner's current transform, so it has to
 * run again after the owner moves or the projection changes. GetViewport and ScreenToWorld read
 * these stored results and refresh nothing.
 */
#include "graphics/Camera.h"

#include <cmath>
#include <xmmintrin.h>

#include "foundation/Radians.h"
#include "graphics/CameraSystem.h"
#include "graphics/Framebuffer.h"
#include "graphics/GraphicsSystem.h"
#include "objects/ComponentDonor.h"
#include "objects/GameObject.h"
#include "runtime/EngineCore.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {
constexpr float kDegToRad = 0.017453292f;
// Default render-target resolution, for the perspective aspect without a graphics system.
constexpr float kDefaultWidth = 1920.0f;
constexpr float kDefaultHeight = 1080.0f;

GraphicsSystem* Graphics() { return EngineCore::GetInstance()->GetSystem<GraphicsSystem>(); }
} // namespace

Camera::Camera(float w, float h) : mViewport(0.0f, 0.0f, w, h) {}

Camera::Camera(const Camera& other)
    : Component(other), mbDebugDraw(other.mbDebugDraw), mViewport(other.mViewport), mfNear(other.mfNear),
      mfFar(other.mfFar), mfViewWidth(other.mfViewWidth), mfViewHeight(other.mfViewHeight),
      mProjection(other.mProjection), mpSurface(other.mpSurface), mnSurfaceID(other.mnSurfaceID) {}

// Takes over the built matrices and the framebuffer pointer as they stand; nothing is looked up or
// rebuilt here. The framebuffer is shared by both cameras.
Camera& Camera::operator=(const Camera& other) {
    Component::operator=(other);
    mbDebugDraw = other.mbDebugDraw;
    mnProjectionMode = other.mnProjectionMode;
    mViewport = other.mViewport;
    mfNear = other.mfNear;
    mfFar = other.mfFar;
    mfViewWidth = other.mfViewWidth;
    mfViewHeight = other.mfViewHeight;
    mViewMatrix = other.mViewMatrix;
    mScreenToWorld = other.mScreenToWorld;
    mProjection = other.mProjection;
    mpSurface = other.mpSurface;
    mnSurfaceID = other.mnSurfaceID;
    mfSpare = other.mfSpare;
    mnFieldOfView = other.mnFieldOfView;
    return *this;
}

// Unserialise only fills fields, so the surface id becomes a pointer and the settings become a
// matrix here.
void Camera::Awake() {
    SetSurface(mnSurfaceID);
    RebuildProjection();
}

// The Transparent bit carries the wish stored by InitiallyActive. Init only ever sets Active; a
// camera without the bit keeps whatever Active state it has.
void Camera::Init() {
    if (mnFlags & eObjFlag_Transparent) mnFlags |= eObjFlag_Active;
}

// Mode 0 is orthographic and needs a nonzero view width and height, because SetOrthographic
// divides by both. Any other mode is perspective and ignores the view size.
void Camera::RebuildProjection() {
    if (mnProjectionMode == 0) {
        SetOrthographic(mfViewWidth, mfViewHeight, mfNear, mfFar);
        return;
    }
    const GraphicsSystem* graphics = Graphics();
    const float width = graphics ? graphics->GetResolutionWidth() : kDefaultWidth;
    const float height = graphics ? graphics->GetResolutionHeight() : kDefaultHeight;
    // The aspect is height over width because SetPerspective multiplies the x scale by it: 1080 /
    // 1920 = 0.5625 narrows x on a wide screen.
    SetPerspective(Math::Radians(static_cast<float>(mnFieldOfView) * kDegToRad), height / width, mfNear, mfFar);
}

// Takes effect when Init runs; a call after that leaves the Active bit as it was.
void Camera::InitiallyActive(bool active) {
    if (active)
        mnFlags |= eObjFlag_Transparent;
    else
        mnFlags &= ~static_cast<uint32_t>(eObjFlag_Transparent);
}

void Camera::SetMasterCamera() {
    if (CameraSystem* cameras = EngineCore::GetInstance()->GetSystem<CameraSystem>()) cameras->SetMasterCamera(this);
}

bool Camera::IsMasterCamera() const {
    const CameraSystem* cameras = EngineCore::GetInstance()->GetSystem<CameraSystem>();
    return cameras && cameras->GetMasterCamera() == this;
}

void Camera::SetSurface(int id) {
    // The id is kept even when the lookup fails, so Serialise still writes the value that was
    // asked for.
    mnSurfaceID = id;
    GraphicsSystem* graphics = Graphics();
    mpSurface = graphics ? graphics->GetFramebuffer(id) : nullptr;
    // Headless there are no framebuffers at all; otherwise the id is a data fault,
    // and the camera takes part in no pass.
    if (!mpSurface && graphics && !graphics->GetFramebuffers().IsEmpty())
        LoggerSystem::Log(eLogKind_Warning, "Camera %llu: surface %d names no framebuffer; it draws nothing\n",
                          static_cast<unsigned long long>(mnID), id);
}

// The values are fractions of the surface, not pixels; GetViewport scales them.
void Camera::SetViewport(float x, float y, float w, float h) { mViewport = Math::Vector4(x, y, w, h); }

// Pixels from fractions: (0.5, 0, 0.5, 1) on a 1920 x 1080 surface gives x 960, y 0, width 960,
// height 1080. Without a surface the caller gets a default-constructed viewport.
Gfx::Viewport Camera::GetViewport() const {
    Gfx::Viewport viewport;
    if (!mpSurface) return viewport;
    const float w = static_cast<float>(mpSurface->GetWidth());
    const float h = static_cast<float>(mpSurface->GetHeight());
    viewport.x = w * mViewport[0];
    viewport.y = h * mViewport[1];
    viewport.width = w * mViewport[2];
    viewport.height = h * mViewport[3];
    return viewport;
}

bool Camera::IsWithinCameraBounds(Math::Vector4 p) const {
    const float x = mViewport[0], y = mViewport[1];
    if (x > p[0] || y > p[1]) return false;
    if (p[0] > x + mViewport[2] || p[1] > y + mViewport[3]) return false;
    return true;
}

// Only stores the size; an orthographic projection changes at the next RebuildProjection.
void Camera::SetViewAspect(float w, float h) {
    mfViewWidth = w;
    mfViewHeight = h;
}

// Replaces the matrix but not the stored near, far, view size or mode, so a later
// RebuildProjection overwrites what was passed here. x from -w/2 to w/2 maps to -1 to 1, while y
// is flipped: h/2 maps to -1.
void Camera::SetOrthographic(float w, float h, float n, float f) {
    mProjection = Math::Matrix4(2.0f / w, 0.0f, 0.0f, 0.0f,          //
                                0.0f, -2.0f / h, 0.0f, 0.0f,         //
                                0.0f, 0.0f, -2.0f / (f - n), (n + f) / (f - n), //
                                0.0f, 0.0f, 0.0f, 1.0f);
}

// The fov is the vertical angle: 90 degrees gives t = 1, so y is scaled by -1 and x by the aspect.
// The last row puts -z into w, so after the divide z = -n lands at depth -1 and z = -f at 1.
void Camera::SetPerspective(Math::Angle fov, float aspect, float n, float f) {
    const float t = std::tan(fov.Radians() * 0.5f);
    mProjection = Math::Matrix4(aspect / t, 0.0f, 0.0f, 0.0f,                             //
                                0.0f, -1.0f / t, 0.0f, 0.0f,                              //
                                0.0f, 0.0f, -(n + f) / (f - n), -2.0f * f * n / (f - n), //
                                0.0f, 0.0f, -1.0f, 0.0f);
}

void Camera::SetPerspective(float l, float r, float b, float t, float n, float f) {
    mProjection = Math::Matrix4(2.0f * n / (r - l), 0.0f, (l + r) / (r - l), 0.0f,       //
                                0.0f, 2.0f * n / (t - b), (b + t) / (b - t), 0.0f,       //
                                0.0f, 0.0f, -(n + f) / (f - n), -2.0f * f * n / (f - n), //
                                0.0f, 0.0f, -1.0f, 0.0f);
}

void Camera::SetCamera() {
    const Math::Matrix4 world = mpOwner ? mpOwner->GetTransform().GetTransformMatrix() : Math::Matrix4();
    // AffineInverse works in place, so the projection is copied first to keep mProjection intact
    // for drawing.
    Math::Matrix4 inverseProjection = mProjection;
    inverseProjection.AffineInverse();
    mScreenToWorld = world * inverseProjection;
    mViewMatrix = world;
    mViewMatrix.AffineInverse();
}

Math::Vector4 Camera::ScreenToWorld(Math::Vector4 p) const {
    const Math::Vector4 r = mScreenToWorld * p;
    const float w = r[3];
    // Written as a negated test so that a NaN w is rejected along with one near zero; both give a
    // default vector instead of a division.
    if (!(std::fabs(w) > 1e-7f)) return Math::Vector4();
    // Reciprocal estimate refined by one Newton step.
    const float e = _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(w)));
    // For w = 4 and an estimate of 0.24995 the step gives 0.4999 - 0.24990001 = 0.24999999.
    const float inverse = 2.0f * e - e * e * w;
    return r * Math::Vector4(inverse);
}

// The camera has no position of its own; it moves its owner, and without one the call does
// nothing. The view matrix follows at the next SetCamera.
void Camera::SetPosition(Math::Vector4 p) {
    if (mpOwner) mpOwner->GetTransform().SetGlobalPosition(p);
}

Math::Vector4 Camera::GetPosition() const {
    return mpOwner ? mpOwner->GetTransform().GetGlobalPosition() : Math::Vector4();
}

void Camera::SetSize(float s) {
    if (!mpOwner) return;
    Transform& transform = mpOwner->GetTransform();
    // Only x and y take the new size; the owner's z scale is kept.
    transform.SetScale(Math::Vector4(s, s, transform.GetScale()[2], 0.0f));
}

Math::Vector4 Camera::GetSize() const { return mpOwner ? mpOwner->GetTransform().GetScale() : Math::Vector4(); }

Component* Camera::Duplicate() const {
    ComponentDonor<Camera>* donor = ComponentDonor<Camera>::GetDonor();
    return donor ? donor->GetComponentPool().Emplace(*this) : nullptr;
}

void Camera::Serialise(TextSerialiser& serial) const {
    serial.InsertStartBlock("Camera");
    Component::Serialise(serial);
    // The order is the file format: far comes before near and height before width. Unserialise
    // must read in exactly this order.
    serial << mnSurfaceID << mbDebugDraw << mnProjectionMode << mfFar << mfNear << mViewport[3] << mViewport[2]
           << mViewport[0] << mViewport[1] << mfSpare << mnFieldOfView;
    serial.InsertEndBlock("Camera");
}

void Camera::Unserialise(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    Component::Unserialise(serial);
    // The flag and the viewport are read into locals because the flag is taken as a number, where
    // any nonzero value means true, and the viewport parts arrive as height, width, x, y.
    int32_t nDebug = 0;
    float fX = 0.0f, fY = 0.0f, fWidth = 0.0f, fHeight = 0.0f;
    serial >> mnSurfaceID >> nDebug >> mnProjectionMode >> mfFar >> mfNear >> fHeight >> fWidth >> fX >> fY >> mfSpare >>
        mnFieldOfView;
    mbDebugDraw = nDebug != 0;
    mViewport = Math::Vector4(fX, fY, fWidth, fHeight);
    serial.ConsumeEndBlock();
}

} // namespace Quorvane
