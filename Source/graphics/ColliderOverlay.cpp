/*
 * Draws the outlines of colliders over the images of the cameras that ask for it. One registered
 * callback supplies the outlines, so this code needs no knowledge of where they come from.
 * DrawCameras binds the shader and, per camera, sets the target, viewport, view and projection
 * before handing the camera to the graphics system. DrawDebug uploads only the model matrix and
 * colour, so it relies on that shader and those matrices being set already.
 */
#include "graphics/ColliderOverlay.h"

#include <GL/glew.h>

#include <cmath>
#include <cstdint>

#include "graphics/Camera.h"
#include "graphics/CameraSystem.h"
#include "graphics/Framebuffer.h"
#include "graphics/Mesh.h"
#include "graphics/Shader.h"
#include "graphics/ShaderSystem.h"
#include "objects/GameObject.h"
#include "objects/eObjFlag.h"
#include "runtime/EngineCore.h"
#include "runtime/ScopedTimer.h"

namespace Quorvane {

namespace {

constexpr uint32_t kShownBits = eObjFlag_Active | eObjFlag_Layer1 | eObjFlag_Layer2;
// The framebuffer that the blur merge writes the game image into.
constexpr int kMergedGameImage = 5;

// The callback and its user pointer are set and cleared together. The user pointer is not owned;
// it also tells ClearSource whose registration this is.
ColliderOverlay::Source gpSource = nullptr;
void* gpSourceUser = nullptr;

// Matrices are given row by row and multiply column vectors, so the offset sits in the fourth
// value of each row.
Math::Matrix4 Translation(float x, float y, float z) {
    return Math::Matrix4(1.0f, 0.0f, 0.0f, x, 0.0f, 1.0f, 0.0f, y, 0.0f, 0.0f, 1.0f, z, 0.0f, 0.0f, 0.0f, 1.0f);
}

Math::Matrix4 Scaling(float x, float y, float z) {
    return Math::Matrix4(x, 0.0f, 0.0f, 0.0f, 0.0f, y, 0.0f, 0.0f, 0.0f, 0.0f, z, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

Shader* ColliderShader() {
    const ShaderSystem* shaders = EngineCore::GetInstance()->GetSubSystem<ShaderSystem>();
    return shaders ? shaders->GetShader(ColliderOverlay::kShaderName) : nullptr;
}

} // namespace

// There is one source at a time; a second call replaces the first.
void ColliderOverlay::SetSource(Source source, void* user) {
    gpSource = source;
    gpSourceUser = user;
}

void ColliderOverlay::ClearSource(void* user) {
    // A user that has already been replaced cannot remove its successor's registration.
    if (gpSourceUser != user) return;
    gpSource = nullptr;
    gpSourceUser = nullptr;
}

// The camera must share a bit with the collider's owner and also with the outline itself, though
// not necessarily the same bit. A camera on Layer1 only does not show an owner that has only
// Active and Layer2.
bool ColliderOverlay::IsShown(const Outline& outline, uint32_t cameraOwnerFlags) {
    if (!outline.mpOwner) return false;
    const uint32_t c = cameraOwnerFlags & kShownBits;
    return (outline.mpOwner->GetFlags() & c) != 0 && (outline.mnFlags & c) != 0;
}

// The outline must have an owner; DrawDebug ensures this by asking IsShown first.
Math::Matrix4 ColliderOverlay::ModelMatrix(const Outline& outline) {
    const Transform& owner = outline.mpOwner->GetTransform();
    const Math::Vector4& o = outline.mOffset;
    if (!outline.mbCircle) return owner.GetTransformMatrix() * Translation(o[0], o[1], o[2]) * outline.mShape;
    const Math::Vector4 p = owner.GetGlobalPosition();
    const Math::Vector4 s = owner.GetGlobalScale();
    // A circle must stay round under uneven scale, so the larger of the x and y scales is used for
    // both. With scale (2, 3) the circle grows by 3, while an offset of (1, 1) still moves to (2,
    // 3).
    const float m = std::fmax(std::fabs(s[0]), std::fabs(s[1]));
    const float n = std::fmax(std::fabs(s[2]), std::fabs(s[3]));
    // Applied from right to left: shape, uniform scale, scaled offset, rotation, position. The
    // owner's z position is left out.
    return Translation(p[0], p[1], 0.0f) * owner.GetGlobalRotation().Matrix() *
           Translation(s[0] * o[0], s[1] * o[1], s[2] * o[2]) * Scaling(m, m, n) * outline.mShape;
}

Math::Vector4 ColliderOverlay::Colour(eState state, const GraphicsSystem::Colour& plain) {
    switch (state) {
    case eState_Sleeping: return Math::Vector4(1.0f, 1.0f, 0.0f, 0.1f);
    case eState_Colliding: return Math::Vector4(1.0f, 0.0f, 0.0f, 0.1f);
    case eState_Trigger: return Math::Vector4(0.8f, 0.8f, 0.8f, 0.1f);
    default: return Math::Vector4(plain.r, plain.g, plain.b, plain.a);
    }
}

void ColliderOverlay::DrawCameras(GraphicsSystem& graphics) {
    Shader* shader = ColliderShader();
    CameraSystem* cameras = EngineCore::GetInstance()->GetSystem<CameraSystem>();
    if (!shader || !cameras) return;
    shader->Bind();
    // One upload serves all cameras, as they share the shader.
    shader->UploadUniform("threshold", graphics.GetThreshold());
    const Framebuffer* gameSurface = graphics.GetFramebuffer(0);
    for (Camera& camera : cameras->GetComponentPool()) {
        if (!camera.DrawDebug() || !GraphicsSystem::IsVisible(camera) || !camera.GetSurface()) continue;
        const Framebuffer& surface = *camera.GetSurface();
        const bool bGameImage = &surface == gameSurface;
        // Cameras on framebuffer 0 draw into the merged image instead, since that is where the
        // blur merge has put the game picture. Other cameras draw straight onto their own surface.
        const Framebuffer* target = bGameImage ? graphics.GetFramebuffer(kMergedGameImage) : &surface;
        if (!target) continue;
        // The opaque pass's viewport on the camera's surface.
        const float w = static_cast<float>(surface.GetWidth()), h = static_cast<float>(surface.GetHeight());
        const Math::Vector4 v = camera.GetNormalisedViewport();
        const GLint y = static_cast<GLint>(h * v[1]);
        // The casts drop fractions: half of a 1365 pixel width becomes 682.
        const GLsizei width = static_cast<GLsizei>(w * v[2]), height = static_cast<GLsizei>(h * v[3]);
        // The merged game image keeps the scene surface's rows, so the camera's own
        // projection and viewport fit it as they are.
        const Math::Matrix4 projection = camera.GetProjectionMatrix();
        target->Bind();
        glViewport(static_cast<GLint>(w * v[0]), y, width, height);
        shader->UploadUniform("ViewMat", camera.GetViewMatrix());
        shader->UploadUniform("ProjectMat", projection);
        graphics.DrawDebug(camera);
    }
    // Leaves the default framebuffer bound, whichever target the last camera used.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ColliderOverlay::DrawDebug(GraphicsSystem& graphics, const Camera& camera) {
    ScopedTimer timer("Graphics System", "Debug Draw");
    Shader* shader = ColliderShader();
    if (!shader || !gpSource) return;
    Outlines outlines;
    // The source is asked again on each call, so every camera gets outlines from the current
    // state.
    gpSource(outlines, gpSourceUser);
    // A camera without an owner has no flags, and IsShown then hides everything from it.
    const uint32_t c = camera.GetOwner() ? camera.GetOwner()->GetFlags() : 0;
    // With depth writes and the depth test off, outlines show through whatever is in front and
    // leave the depth buffer alone. Both are switched on again at the end, not restored to an
    // earlier state; the early return above comes before either is changed.
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    for (const Outline& outline : outlines) {
        if (!IsShown(outline, c)) continue;
        shader->UploadUniform("ModelMat", ModelMatrix(outline));
        if (!outline.mpMesh) continue;
        shader->UploadUniform("vColor", Colour(outline.meState, graphics.GetColliderColour()));
        glBindVertexArray(outline.mpMesh->GetVertexArray());
        // Indices are 16 bits wide. The last argument is a byte offset into the index buffer of
        // the bound vertex array, passed as a pointer because OpenGL declares it so.
        glDrawElements(static_cast<GLenum>(GraphicsSystem::GetDrawMode()),
                       static_cast<GLsizei>(outline.mpMesh->GetIndexCount()), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(static_cast<uintptr_t>(outline.mpMesh->GetIndexOffset())));
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

} // namespace Quorvane
