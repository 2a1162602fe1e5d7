// A view of the scene: the projection (orthographic box or perspective frustum),
// the rectangle it covers in its render surface (one of the graphics system's
// framebuffers), and the view matrix taken from its owner's transform at each draw.
// The CameraSystem owns every camera in its pool; the surface is not owned.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Angle.h"
#include "foundation/Matrix4.h"
#include "foundation/Vector2.h"
#include "foundation/Vector4.h"
#include "graphics/Viewport.h"
#include "objects/Component.h"
#include "objects/ComponentTypes.h"

namespace Quorvane {

class Framebuffer;

class Camera : public Component {
public:
    static constexpr uint32_t kFamily = TypeNumber(eComponentFamily::Camera);
    static constexpr uint32_t kRealType = TypeNumber(eComponentType::Camera);
    static constexpr bool kMatchRealType = false;

    // w, h: width and height of the viewport as fractions of the surface.
    Camera(float w, float h);
    Camera() : Camera(1.0f, 1.0f) {}
    // A new id and no owner; the projection mode (orthographic), spare value and
    // field of view are not copied, and the view matrices start as identity.
    Camera(const Camera& other);
    // Every field, the id and the owner included.
    Camera& operator=(const Camera& other);
    ~Camera() override = default;

    static const char* GetCompileName() { return "Camera"; }
    uint32_t GetComponentType() const override { return kFamily; }
    uint32_t GetRealComponentType() const override { return kRealType; }
    std::string GetEditorName() const override { return "Camera"; }
    // Looks the surface up from the surface id and rebuilds the projection.
    void Awake() override;
    // A camera marked initially active becomes active.
    void Init() override;
    // A copy in the CameraSystem's pool; null when that system does not exist.
    Component* Duplicate() const override;
    // The "Camera" block, beginning with the common values.
    void Serialise(TextSerialiser& serial) const override;
    // Reads the block; the surface and projection follow at the next Awake.
    void Unserialise(TextSerialiser& serial) override;

    // Flag 0x40000000 in the camera's own sense: Init adds the active bit.
    void InitiallyActive(bool active);
    bool DrawDebug() const { return mbDebugDraw; }
    void SetDebugDraw(bool draw) { mbDebugDraw = draw; }
    void SetMasterCamera();
    bool IsMasterCamera() const;

    // The surface pointer only; the id is left as it is.
    void SetSurface(Framebuffer* surface) { mpSurface = surface; }
    // The id and the framebuffer of that number (none for an id naming none).
    void SetSurface(int id);
    // The id only; the surface follows at the next Awake.
    void SetSurfaceID(int id) { mnSurfaceID = id; }
    Framebuffer* GetSurface() const { return mpSurface; }
    int GetSurfaceID() const { return mnSurfaceID; }

    // Fractions of the surface: x and width of its width, y and height of its height;
    // (x, y) is the lower-left corner.
    void SetViewport(float x, float y, float w, float h);
    Math::Vector4 GetNormalisedViewport() const { return mViewport; }
    // The viewport in pixels of the surface; all 0 without a surface.
    Gfx::Viewport GetViewport() const;
    // Whether p (x, y as fractions of the surface) lies in the viewport, edges included.
    bool IsWithinCameraBounds(Math::Vector4 p) const;

    // World units of the orthographic box at owner scale 1; used from the next
    // Awake or projection setter on.
    void SetViewAspect(Math::Vector2 size) { SetViewAspect(size.x, size.y); }
    void SetViewAspect(float w, float h);
    float GetAspectRatio() const { return mfViewWidth / mfViewHeight; }
    void SetOrthographic(float w, float h, float nearPlane, float farPlane);
    // aspect multiplies the x row (height over width).
    void SetPerspective(Math::Angle fov, float aspect, float nearPlane, float farPlane);
    void SetPerspective(float left, float right, float bottom, float top, float nearPlane, float farPlane);

    // Rebuilds the view and screen-to-world matrices from the owner's transform.
    void SetCamera();
    const Math::Matrix4& GetViewMatrix() const { return mViewMatrix; }
    const Math::Matrix4& GetProjectionMatrix() const { return mProjection; }
    // Normalised device coordinates (w = 1 for a point) to world, by the matrix of
    // the last SetCamera; zero when the transformed w is within 1e-7 of 0.
    Math::Vector4 ScreenToWorld(Math::Vector4 p) const;

    // The owner's global position (world units).
    void SetPosition(Math::Vector4 p);
    void SetPosition(float x, float y, float z) { SetPosition(Math::Vector4(x, y, z, 0.0f)); }
    Math::Vector4 GetPosition() const;
    // The owner's local scale: s times the view size is the region seen.
    void SetSize(float s);
    Math::Vector4 GetSize() const;

    int32_t GetProjectionMode() const { return mnProjectionMode; }
    void SetProjectionMode(int32_t mode) { mnProjectionMode = mode; }
    float GetNearPlane() const { return mfNear; }
    float GetFarPlane() const { return mfFar; }
    void SetPlanes(float nearPlane, float farPlane) {
        mfNear = nearPlane;
        mfFar = farPlane;
    }
    // Vertical opening of the perspective projection, degrees.
    int32_t GetFieldOfView() const { return mnFieldOfView; }
    void SetFieldOfView(int32_t degrees) { mnFieldOfView = degrees; }
    float GetSpareValue() const { return mfSpare; }

private:
    void RebuildProjection();

    bool mbDebugDraw = false;
    int32_t mnProjectionMode = 0; // 0 orthographic, otherwise perspective
    Math::Vector4 mViewport;      // x, y, width, height as fractions of the surface
    float mfNear = -500.0f;
    float mfFar = 500.0f;
    float mfViewWidth = 1920.0f;  // world units
    float mfViewHeight = 1080.0f; // world units
    Math::Matrix4 mViewMatrix;
    Math::Matrix4 mScreenToWorld;
    Math::Matrix4 mProjection;
    Framebuffer* mpSurface = nullptr;
    int32_t mnSurfaceID = 0;
    float mfSpare = 1.0f;
    int32_t mnFieldOfView = 50; // degrees
};

} // namespace Quorvane
