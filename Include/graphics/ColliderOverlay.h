// The collider overlay: the outline mesh of every collider drawn over the picture
// of each camera whose debug-draw flag is set, coloured by the collider's state,
// after the blur and before the final composite. The colliders belong to the
// physics, which sits above graphics: the collision system installs a source here
// that lists them as Outline records for each pass. Stateless apart from that
// source; GraphicsSystem::PostUpdate calls DrawCameras.
#pragma once

#include <cstdint>

#include "foundation/AutoArray.h"
#include "foundation/Matrix4.h"
#include "foundation/Vector4.h"
#include "graphics/GraphicsSystem.h"

namespace Quorvane {

class Camera;
class GameObject;
class Mesh;

class ColliderOverlay {
public:
    // What colours an outline; the first that holds wins, in this order.
    enum eState : uint32_t {
        eState_Sleeping = 0, // yellow: the body is asleep (never for a static body)
        eState_Colliding,    // red
        eState_Trigger,      // grey
        eState_Plain,        // the graphics settings' collider colour
    };
    // One collider as the overlay sees it.
    struct Outline {
        const GameObject* mpOwner = nullptr;
        uint32_t mnFlags = 0; // the collider's component flags
        bool mbCircle = false;
        Math::Matrix4 mShape; // the collider's rotation x scale
        Math::Vector4 mOffset;
        eState meState = eState_Plain;
        Mesh* mpMesh = nullptr; // owned by the mesh system
    };
    using Outlines = AutoArray<Outline>;
    // Appends the outlines of every collider, in the order they are drawn.
    using Source = void (*)(Outlines& outlines, void* user);

    static constexpr const char* kShaderName = "Collider Shader";

    static void SetSource(Source source, void* user);
    // Removes the source only when it is still the one that user installed.
    static void ClearSource(void* user);

    // The overlay step of the frame: with "Collider Shader" bound and "threshold"
    // set, each camera of the pool that takes part and has its debug-draw flag
    // draws the outlines into its surface; nothing without the shader. The game
    // cameras' surface (framebuffer 0) has already been merged into framebuffer 5,
    // which is all the composite reads of the game image: their outlines go into
    // 5 instead, turned upside down as the merge stores the image there.
    static void DrawCameras(GraphicsSystem& graphics);
    // Every outline for that camera (its matrices and target already set), with
    // depth test and depth writes off and turned back on afterwards.
    static void DrawDebug(GraphicsSystem& graphics, const Camera& camera);

    // Owner and collider both share the active or a render-layer bit with the
    // camera's owner (0x61).
    static bool IsShown(const Outline& outline, uint32_t cameraOwnerFlags);
    // Circles stay round under uneven scale: T(p) R T(s o) S(m, m, n) x shape, with
    // the owner's global position p, rotation R and scale s, m = max(|s.x|, |s.y|),
    // n = max(|s.z|, |s.w|). Other shapes: the owner's world matrix x T(o) x shape.
    static Math::Matrix4 ModelMatrix(const Outline& outline);
    static Math::Vector4 Colour(eState state, const GraphicsSystem::Colour& plain);
};

} // namespace Quorvane
