/*
 * Runs the drawing of a frame, from gathering visible components to swapping the window's buffers.
 * Update clears the targets, gathers the components, sorts the opaque ones by depth and draws them
 * for each camera. PostUpdate then adds the transparent ones, the blur and the collider overlay,
 * composites the picture and frees marked components. The two must run in that order, as they
 * share the transparent list and the draw-call count. mBindings remembers what is bound, so after
 * direct GL binds it has to Forget before its next use. Without a context, gathering still runs
 * but nothing is drawn.
 */
#include "graphics/GraphicsSystem.h"

#include <GL/glew.h>
#include <algorithm>
#include <cstdlib>

#include "foundation/DefaultAllocator.h"
#include "graphics/Camera.h"
#include "graphics/CameraSystem.h"
#include "graphics/ColliderOverlay.h"
#include "graphics/GraphicsAPI.h"
#include "graphics/Mesh.h"
#include "graphics/MeshSystem.h"
#include "graphics/PostProcessSystem.h"
#include "graphics/Shader.h"
#include "graphics/ShaderSystem.h"
#include "graphics/Texture.h"
#include "graphics/TextureSystem.h"
#include "objects/GameObject.h"
#include "platform/PlatformWindow.h"
#include "runtime/EngineCore.h"
#include "runtime/FileSystem.h"
#include "runtime/LoggerSystem.h"
#include "runtime/ScopedTimer.h"
#include "runtime/TextSerialiser.h"
#include "runtime/TimeSystem.h"
#include "runtime/Window.h"
#include "runtime/WindowManager.h"

namespace Quorvane {

namespace {
constexpr const char* kSystemName = "Graphics System";
constexpr const char* kErrorShader = "Error Shader";
constexpr const char* kFontShader = "Font Shader";
constexpr const char* kFinalStage = "FinalStage";
// The values LoadSettings counts: draw mode, description count, reserved flag, threshold, collider
// colour, vertical sync, spare colour and render size. A colour or the size counts as one, so a
// value added to the block must raise this number.
constexpr uint32_t kValueCount = 8;

ShaderSystem* Shaders() { return EngineCore::GetInstance()->GetSubSystem<ShaderSystem>(); }

Shader* FindShader(const char* name) {
    const ShaderSystem* shaders = Shaders();
    return shaders ? shaders->GetShader(name) : nullptr;
}

// Ascending depth. The entries come in pool order and are compared on the depths
// their owners had, so the order is the one a sort comparing owners' positions makes.
void SortByDepth(AutoArray<GraphicsSystem::DrawEntry>& list) {
    // std::sort is not stable, so entries of equal depth may come out in either order.
    std::sort(list.begin(), list.end(), [](const GraphicsSystem::DrawEntry& a, const GraphicsSystem::DrawEntry& b) {
        return a.mfDepth < b.mfDepth;
    });
}

// Reads one value of the settings block unless the block's value line has ended;
// counts what was there.
template <typename V>
void ReadKept(TextSerialiser& serial, V& value, uint32_t& nRead) {
    // An empty value line has ended before its first value.
    if (serial.IsEndOfValues() || serial.Peek() == '\n' || serial.Peek() == EOF) return;
    V read{};
    serial >> read;
    value = read;
    ++nRead;
}

// A colour counts as one value, and only when all four parts were there. If the line ends after
// two, r and g are replaced, b and a keep their old values, and nRead stays as it was.
void ReadColour(TextSerialiser& serial, GraphicsSystem::Colour& colour, uint32_t& nRead) {
    const uint32_t nBefore = nRead;
    uint32_t nParts = 0;
    ReadKept(serial, colour.r, nParts);
    ReadKept(serial, colour.g, nParts);
    ReadKept(serial, colour.b, nParts);
    ReadKept(serial, colour.a, nParts);
    nRead = nBefore + (nParts == 4 ? 1 : 0);
}

void WriteColour(TextSerialiser& serial, const GraphicsSystem::Colour& colour) {
    serial << colour.r << colour.g << colour.b << colour.a;
}

// Each stage of a pipeline is a program with uniforms of its own, so the matrix goes to all of
// them. A stage without that name yields location -1, which the upload skips. The last argument
// asks GL to transpose.
void UploadMatrix(Shader* shader, const char* name, const Math::Matrix4& matrix) {
    for (const ShaderProgram* program : shader->GetStagePrograms()) {
        const uint32_t id = program->GetProgramID();
        GraphicsAPI::UploadUniform(id, GraphicsAPI::GetUniformLocation(id, name), 1, &matrix, true);
    }
}

// The five override uploads, by the value's alternative (int, bool, float, vec2, vec4).
using OverrideUpload = void (*)(const Shader&, const char*, const Renderer::OverrideValue&);
const OverrideUpload kOverrideUploads[] = {
    [](const Shader& s, const char* n, const Renderer::OverrideValue& v) { s.UploadUniform(n, v.Get<0>()); },
    [](const Shader& s, const char* n, const Renderer::OverrideValue& v) {
        // A bool travels as a float, true as 1.0 and false as 0.0. GL takes a float for both bool
        // and float uniforms, but would reject an int for a float uniform.
        s.UploadUniform(n, v.Get<1>() ? 1.0f : 0.0f);
    },
    [](const Shader& s, const char* n, const Renderer::OverrideValue& v) { s.UploadUniform(n, v.Get<2>()); },
    [](const Shader& s, const char* n, const Renderer::OverrideValue& v) { s.UploadUniform(n, v.Get<3>()); },
    [](const Shader& s, const char* n, const Renderer::OverrideValue& v) { s.UploadUniform(n, v.Get<4>()); },
};
} // namespace

// The draw mode is process-wide; each graphics system starts from triangles.
GraphicsSystem::GraphicsSystem() { snDrawMode = kDrawTriangles; }

GraphicsSystem::~GraphicsSystem() {
    mFramebuffers.clear();
    if (mpAPI) {
        // The registration is withdrawn only if it is still this system's, so that an instance set
        // later by someone else survives.
        if (GraphicsAPI::GetInstance() == mpAPI) GraphicsAPI::SetInstance(nullptr);
        DefaultAllocator<void>::Delete(mpAPI);
        mpAPI = nullptr;
    }
    sbHasContext = false;
}

Window* GraphicsSystem::GetGameWindow() const {
    WindowManager* windows = EngineCore::GetInstance()->GetSystem<WindowManager>();
    return windows ? windows->GetWindow(0) : nullptr;
}

void GraphicsSystem::PreInit() {
    Window* window = GetGameWindow();
    PlatformWindow* platformWindow = window ? window->GetPlatformWindow() : nullptr;
    // The fake back end's window has no native window, hence no GL.
    if (!platformWindow || !platformWindow->GetNativeHandle()) {
        // Test engines come and go by the hundred: say it once per run.
        static bool sbSaid = false;
        if (!sbSaid) LoggerSystem::Log(eLogKind_Warning, "GraphicsSystem: no window with OpenGL; running without drawing\n");
        sbSaid = true;
        return;
    }
    mpAPI = DefaultAllocator<void>::New<GraphicsAPI>();
    GraphicsAPI::SetInstance(mpAPI);
    if (!mpAPI->CreateContext(*platformWindow)) {
        LoggerSystem::Log(eLogKind_Error, "GraphicsSystem: no usable OpenGL context (%s); the game cannot draw\n",
                          mpAPI->GetFailureReason().c_str());
        std::exit(EXIT_FAILURE);
    }
    // Set only once CreateContext has succeeded. From here on the methods that test it issue GL
    // calls.
    sbHasContext = true;
    // Without its own shaders and quad the game would run on a black screen: the
    // loaders have said what is wrong on one line, and the game ends as it does
    // without a context.
    ShaderSystem* shaders = Shaders();
    MeshSystem* meshes = EngineCore::GetInstance()->GetSubSystem<MeshSystem>();
    if ((shaders && !shaders->LoadEngineShaders()) || (meshes && !meshes->LoadEngineMeshes())) std::exit(EXIT_FAILURE);
    platformWindow->Show();
}

void GraphicsSystem::PostInit() {
    if (!sbHasContext) return;
    const FileSystem* files = EngineCore::GetInstance()->GetSystem<FileSystem>();
    ShaderSystem* shaders = Shaders();
    if (files && shaders && files->CheckFileExist(ShaderSystem::kShaderList, eFileDir_Resource))
        shaders->LoadShaderList(ShaderSystem::kShaderList, true);
    // Looked up after the shader list, which may be what supplies it. The units must match
    // DrawFinalStage, which binds the game image to unit 0 and the UI image to unit 1; they are
    // set by name because automatic numbering follows the driver's listing order.
    if (Shader* finalStage = FindShader(kFinalStage)) {
        finalStage->UploadUniform("texGame", 0);
        finalStage->UploadUniform("texUI", 1);
    }
}

void GraphicsSystem::Shutdown() {
    // Deleting GL objects needs the context; headless there are none.
    if (!sbHasContext) return;
    if (MeshSystem* meshes = EngineCore::GetInstance()->GetSubSystem<MeshSystem>()) meshes->Clear();
    // The window, and with it the context, goes before this system is destroyed:
    // the render targets are released now, while the context is still current.
    mFramebuffers.clear();
    // The quad came from the mesh system emptied above, so the pointer is dropped and the look-up
    // is allowed to run again.
    mpFinalQuad = nullptr;
    mbFinalQuadLooked = false;
}

// ---- settings ------------------------------------------------------------------

void GraphicsSystem::LoadDefaults() {
    // The targets take the resolution held at this moment.
    CreateFramebuffers();
    mSpareColour = {0.0f, 0.0f, 0.0f, 0.0f};
    snDrawMode = kDrawTriangles;
}

// Reads the values in the order SaveSettings writes them, so the two must change together. A block
// that ends early is accepted: what is absent keeps its present value.
void GraphicsSystem::LoadSettings(TextSerialiser& serial) {
    uint32_t nRead = 0;
    ReadKept(serial, snDrawMode, nRead);
    // The framebuffer layout is fixed in code; a file's descriptions are skipped.
    int32_t nDescriptions = 0;
    ReadKept(serial, nDescriptions, nRead);
    // A damaged count must not outlast the block.
    for (int32_t i = 0; i < nDescriptions && !serial.IsEndOfValues(); ++i) {
        uint32_t a = 0, b = 0;
        int32_t c = 0, d = 0, e = 0;
        // One description is five numbers, read only to step past them. The -1 that SaveSettings
        // writes as the count makes the loop end before its first pass.
        serial >> a >> b >> c >> d >> e;
    }
    int32_t nReserved = 0;
    ReadKept(serial, nReserved, nRead);
    ReadKept(serial, mfThreshold, nRead);
    ReadColour(serial, mColliderColour, nRead);
    // Starts from the current setting, so that a missing value leaves vertical sync as it was.
    uint32_t nVsync = mnFlags & kVsyncBit;
    ReadKept(serial, nVsync, nRead);
    ReadColour(serial, mSpareColour, nRead);
    // The size is read into locals because it is judged as a pair: 0.5 by 720 is refused whole and
    // the old width and height both stay. NaN fails the comparison below and is refused as well.
    float fWidth = mfResolutionWidth, fHeight = mfResolutionHeight;
    uint32_t nSize = 0;
    ReadKept(serial, fWidth, nSize);
    ReadKept(serial, fHeight, nSize);
    nRead += nSize == 2 ? 1 : 0;
    // A block that ends after the threshold has given 4 values, so the message reads 4 of its 8.
    if (nRead < kValueCount)
        LoggerSystem::Log(eLogKind_Warning,
                          "%s: the graphics block holds %u of its %u values; the rest keep their defaults\n",
                          serial.GetPath().c_str(), nRead, kValueCount);
    // Targets of no size draw nothing and divide the blur steps by zero.
    if (fWidth >= 1.0f && fHeight >= 1.0f) {
        mfResolutionWidth = fWidth;
        mfResolutionHeight = fHeight;
    } else if (nSize) {
        LoggerSystem::Log(eLogKind_Warning, "%s: render size %g x %g is unusable, keeping %g x %g\n",
                          serial.GetPath().c_str(), static_cast<double>(fWidth), static_cast<double>(fHeight),
                          static_cast<double>(mfResolutionWidth), static_cast<double>(mfResolutionHeight));
    }
    mnFlags = nVsync ? (mnFlags | kVsyncBit) : (mnFlags & ~kVsyncBit);
    ApplySwapInterval();
    // Comes after the resolution is settled, since new targets are made at that size.
    CreateFramebuffers();
}

void GraphicsSystem::SaveSettings(TextSerialiser& serial) {
    serial << snDrawMode;
    serial << int32_t(-1); // no framebuffer descriptions follow
    serial << int32_t(0);  // reserved flag
    serial << mfThreshold;
    WriteColour(serial, mColliderColour);
    // Writes the masked bit, not necessarily 1; LoadSettings takes any value other than zero as
    // on.
    serial << uint32_t(mnFlags & kVsyncBit);
    WriteColour(serial, mSpareColour);
    serial << mfResolutionWidth << mfResolutionHeight;
}

void GraphicsSystem::ToggleVsync(bool on) {
    mnFlags = on ? (mnFlags | kVsyncBit) : (mnFlags & ~kVsyncBit);
    ApplySwapInterval();
}

void GraphicsSystem::ApplySwapInterval() {
    if (!mpAPI || !sbHasContext) return;
    const int32_t nBefore = mnSwapInterval;
    // Adaptive sync is asked for first, and SetSwapInterval falls back by itself. The result is
    // kept, with -2 for no control, because IsPacingFrames decides by what the driver granted and
    // not by what was wanted.
    mnSwapInterval = mpAPI->HasSwapControl() ? mpAPI->SetSwapInterval(GetVsync() ? -1 : 0) : -2;
    mPacer.Reset();
    // Logged only when the outcome differs from the previous one, so repeated calls with the same
    // result do not repeat the message.
    if (GetVsync() && mnSwapInterval != 1 && mnSwapInterval != -1 && nBefore != mnSwapInterval)
        LoggerSystem::Log(eLogKind_System, "GraphicsSystem: the driver gives no vertical sync; frames are paced to "
                                           "60 a second\n");
}

// Pacing stands in for vertical sync that is wanted but not granted. It stays off for fixed-frame
// time, where frames need not be held to the clock.
bool GraphicsSystem::IsPacingFrames() const {
    if (!sbHasContext || !GetVsync() || mnSwapInterval == 1 || mnSwapInterval == -1) return false;
    const TimeSystem* time = EngineCore::GetInstance()->GetSystem<TimeSystem>();
    return !(time && time->IsFixedFrame());
}

// True when both sides divide evenly by the same factor. A 1920x1080 window over a 640x360 target
// gives 3 and 3, hence true. Over 1280x720 the width leaves a remainder of 640, and 1280x1080 over
// 640x360 gives 2 and 3, so both are false. A window smaller than the target is false too.
bool GraphicsSystem::IsWholeScale(int32_t windowWidth, int32_t windowHeight, uint32_t targetWidth,
                                  uint32_t targetHeight) {
    if (windowWidth <= 0 || windowHeight <= 0 || targetWidth == 0 || targetHeight == 0) return false;
    const uint32_t w = static_cast<uint32_t>(windowWidth), h = static_cast<uint32_t>(windowHeight);
    return w % targetWidth == 0 && h % targetHeight == 0 && w / targetWidth == h / targetHeight;
}

Texture* GraphicsSystem::LoadTexture(const char* path) {
    TextureSystem* textures = EngineCore::GetInstance()->GetSubSystem<TextureSystem>();
    if (!sbHasContext || !textures || !path) return nullptr;
    return textures->LoadTexture(OString(path));
}

void GraphicsSystem::LoadAllTexture() {
    const FileSystem* files = EngineCore::GetInstance()->GetSystem<FileSystem>();
    if (!files) return;
    const std::string folder = files->GetFolderPath(eFileDir_Resource) + "/Asset/";
    for (const OString& path : files->ListFilePaths(OString(folder.c_str()))) {
        // The search covers the whole path, not just its ending, so "a.png.qmeta" contains ".png"
        // and has to be ruled out first.
        if (path.find(".qmap") != OString::nPos || path.find(".qmeta") != OString::nPos) continue;
        if (path.find(".png") != OString::nPos || path.find(".dds") != OString::nPos) LoadTexture(path.c_str());
    }
}

// ---- framebuffers ---------------------------------------------------------------

void GraphicsSystem::CreateFramebuffers() {
    // Headless there is nothing to draw into; a second settings read keeps the first targets.
    if (!sbHasContext || !mFramebuffers.IsEmpty()) return;
    const uint32_t w = static_cast<uint32_t>(mfResolutionWidth);
    const uint32_t h = static_cast<uint32_t>(mfResolutionHeight);
    uint32_t halfW = 0, halfH = 0;
    GetBlurTargetSize(w, h, halfW, halfH);

    // The order of creation fixes the numbers GetFramebuffer takes: 0 scene, 1 UI, 2 spare, 3 and
    // 4 blur size, 5 full size. DrawFinalStage relies on 1, 2 and 5, so a new target belongs at
    // the end.
    Framebuffer* scene = mFramebuffers.Emplace(w, h, true);
    scene->AddTexture(true, 0, GL_UNSIGNED_BYTE, GL_RGBA);
    scene->AddTexture(false, 1, GL_UNSIGNED_BYTE, GL_RGB);
    scene->AddTexture(false, 2, GL_FLOAT, GL_RGB16F);
    scene->SetClearAlpha(255);
    // Comes after the three AddTexture calls because it also enables the draw buffers; a texture
    // added later would not be drawn to.
    scene->AttachDepthStencil();

    Framebuffer* ui = mFramebuffers.Emplace(w, h, true);
    ui->AddTexture(true, 0, GL_UNSIGNED_BYTE, GL_RGBA);
    ui->AttachDepthStencil();

    Framebuffer* spare = mFramebuffers.Emplace(w, h, false);
    spare->AddTexture(false, 0, GL_UNSIGNED_BYTE, 0);
    spare->SetDrawBuffers();

    const uint32_t sizes[3][2] = {{halfW, halfH}, {halfW, halfH}, {w, h}};
    for (const auto& size : sizes) {
        Framebuffer* target = mFramebuffers.Emplace(size[0], size[1], true);
        // Half floats are not clamped to 1, so these targets can hold colours brighter than white.
        target->AddTexture(true, 0, GL_FLOAT, GL_RGB16F);
        target->SetDrawBuffers();
    }
}

// Halves the size, then fits it within the blur limits. A 1280x720 source gives 640x360, which is
// returned as it is if the limits allow it.
void GraphicsSystem::GetBlurTargetSize(uint32_t width, uint32_t height, uint32_t& blurWidth, uint32_t& blurHeight) {
    blurWidth = width >> 1;
    blurHeight = height >> 1;
    if (blurWidth <= kMaxBlurWidth && blurHeight <= kMaxBlurHeight) return;
    // Scaled down by the tighter of the two limits, keeping the shape.
    const uint64_t bw = blurWidth, bh = blurHeight;
    // Compares the two ratios by cross-multiplying, in 64 bits so the products cannot overflow.
    // Were the limits 480 by 270 and the half size 960 by 400, then 960*270 = 259200 is at least
    // 400*480 = 192000, so the width decides: the height becomes 400*480/960 = 200 and the width
    // 480. The max keeps a very thin shape at least 1 pixel wide or high.
    if (bw * kMaxBlurHeight >= bh * kMaxBlurWidth) {
        blurHeight = static_cast<uint32_t>(std::max<uint64_t>(1, bh * kMaxBlurWidth / bw));
        blurWidth = kMaxBlurWidth;
    } else {
        blurWidth = static_cast<uint32_t>(std::max<uint64_t>(1, bw * kMaxBlurHeight / bh));
        blurHeight = kMaxBlurHeight;
    }
}

Framebuffer* GraphicsSystem::GetFramebuffer(int id) {
    // The pool is filled once without removals, so number n is the n-th made.
    if (id < 0 || static_cast<uint64_t>(id) >= mFramebuffers.size()) return nullptr;
    return &mFramebuffers[static_cast<uint64_t>(id)];
}

// ---- the frame --------------------------------------------------------------------

bool GraphicsSystem::IsVisible(const Component& component) {
    // A component without an owner is not visible. The gathering and drawing code relies on this
    // when it dereferences the owner without a test of its own.
    const GameObject* owner = component.GetOwner();
    return owner && (component.GetFlags() & eObjFlag_Active) && owner->IsActive();
}

// Besides visibility this guarantees a surface, which SetCameraViewport and the camera loops use
// without checking.
bool GraphicsSystem::TakesPart(const Camera& camera) { return IsVisible(camera) && camera.GetSurface(); }

Shader* GraphicsSystem::PickShader(const Renderer& renderer, Shader* errorShader) {
    // A component with no texture in slot 0 gets the error shader even if it has a shader of its
    // own. The result is null when the error shader is missing too, so callers skip the component.
    Shader* own = renderer.GetTexture(0) ? renderer.GetShader() : nullptr;
    return own ? own : errorShader;
}

void GraphicsSystem::ClearFramebuffers() {
    for (const Framebuffer& target : mFramebuffers) {
        target.Bind();
        glClearColor(0.0f, 0.0f, 0.0f, static_cast<float>(target.GetClearAlpha()) / 255.0f);
        // Clears all colour attachments enabled as draw buffers, so the scene target's three
        // images get the same colour. The alpha byte becomes a fraction: 255 gives 1.0.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

void GraphicsSystem::GatherVisible(float dt) {
    // Remembered so that PostUpdate can tell whether renderers were destroyed in between, which
    // would leave dangling pointers in mTransparent.
    mnDestroyedAtGather = Renderer::GetDestroyedCount();
    for (Renderer& renderer : ComponentDonor<Renderer>::mComponents)
        if (IsVisible(renderer) && !renderer.HasTransparency()) AddOpaque(mOpaqueRenderers, renderer);
    for (SpriteRenderer& sprite : ComponentDonor<SpriteRenderer>::mComponents) {
        if (!IsVisible(sprite)) continue;
        // Only visible sprites advance, once a frame. GatherTransparent does not call Update, so
        // PostUpdate can gather again without moving a sprite on twice.
        sprite.Update(dt);
        if (!sprite.HasTransparency()) AddOpaque(mOpaqueSprites, sprite);
    }
    for (TextRenderer& text : ComponentDonor<TextRenderer>::mComponents)
        if (IsVisible(text) && !text.HasTransparency()) AddOpaque(mOpaqueTexts, text);
    GatherTransparent();
}

// Stores the owner's flags, depth and matrix once, so that sorting and each camera's pass need not
// fetch them again. The owner must exist, which the callers ensure through IsVisible.
void GraphicsSystem::AddOpaque(AutoArray<DrawEntry>& list, Renderer& component) {
    // Nothing between the gather and the last camera's draw moves an owner or changes
    // its flags.
    const GameObject& owner = *component.GetOwner();
    const Transform& transform = owner.GetTransform();
    list.push_back(DrawEntry{&component, owner.GetFlags(), transform.GetGlobalPosition()[2],
                             transform.GetTransformMatrix()});
}

void GraphicsSystem::GatherTransparent() {
    // Emptied first because a second gather in one frame has to replace the list, not extend it.
    // Renderers, sprites and texts are added in pool order, which is also the order
    // DrawTransparentPass draws them in.
    mTransparent.clear();
    for (Renderer& renderer : ComponentDonor<Renderer>::mComponents)
        if (IsVisible(renderer) && renderer.HasTransparency())
            mTransparent.push_back(TransparentEntry{{{&renderer}, {eDrawKind_Renderer}}});
    for (SpriteRenderer& sprite : ComponentDonor<SpriteRenderer>::mComponents)
        if (IsVisible(sprite) && sprite.HasTransparency())
            mTransparent.push_back(TransparentEntry{{{&sprite}, {eDrawKind_Sprite}}});
    for (TextRenderer& text : ComponentDonor<TextRenderer>::mComponents)
        if (IsVisible(text) && text.HasTransparency())
            mTransparent.push_back(TransparentEntry{{{&text}, {eDrawKind_Text}}});
}

void GraphicsSystem::SortOpaque() {
    SortByDepth(mOpaqueRenderers);
    SortByDepth(mOpaqueSprites);
    SortByDepth(mOpaqueTexts);
}

// The viewport is given as fractions of the surface. On a 1280x720 surface, (0.5, 0, 0.5, 1)
// becomes x 640, y 0, width 640 and height 720, with fractions of a pixel cut off.
void GraphicsSystem::SetCameraViewport(const Camera& camera) {
    const Framebuffer& surface = *camera.GetSurface();
    const float w = static_cast<float>(surface.GetWidth()), h = static_cast<float>(surface.GetHeight());
    const Math::Vector4 v = camera.GetNormalisedViewport();
    glViewport(static_cast<GLint>(w * v[0]), static_cast<GLint>(h * v[1]), static_cast<GLsizei>(w * v[2]),
               static_cast<GLsizei>(h * v[3]));
}

void GraphicsSystem::Update(float dt) {
    ScopedTimer timer(kSystemName, "Update");
    // PostUpdate goes on adding to this count, so the total for the frame is complete only after
    // it.
    mnDrawCalls = 0;
    if (sbHasContext) ClearFramebuffers();
    // Runs without a context too, so sprites advance even when nothing is drawn.
    GatherVisible(dt);
    SortOpaque();
    if (sbHasContext) {
        CameraSystem* cameras = EngineCore::GetInstance()->GetSystem<CameraSystem>();
        ShaderSystem* shaders = Shaders();
        if (cameras && shaders) {
            const Math::Vector4 white(1.0f, 1.0f, 1.0f, 1.0f), wholeTexture(0.0f, 0.0f, 1.0f, 1.0f);
            for (Camera& camera : cameras->GetComponentPool()) {
                if (!TakesPart(camera)) continue;
                camera.SetCamera();
                SetCameraViewport(camera);
                mBindings.Forget();
                for (Shader& shader : shaders->GetShaders()) {
                    mBindings.BindPipeline(shader.GetPipelineID());
                    shader.UploadUniform("ViewMat", camera.GetViewMatrix());
                    shader.UploadUniform("ProjectMat", camera.GetProjectionMatrix());
                    // Uniforms keep their values between draws, so the tint and the sheet cell
                    // left by earlier sprites are undone here. DrawScene draws the opaque
                    // renderers before the sprites, so these see plain white and the whole
                    // texture.
                    shader.UploadUniform("vColor", white);
                    shader.UploadUniform("vUVBounds", wholeTexture);
                }
                camera.GetSurface()->Bind();
                DrawScene(camera);
            }
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // The entries point into the component pools and are good for this frame only. The transparent
    // list stays, as PostUpdate still has to draw it.
    mOpaqueRenderers.clear();
    mOpaqueSprites.clear();
    mOpaqueTexts.clear();
}

void GraphicsSystem::DrawScene(Camera& camera) {
    ScopedTimer timer(kSystemName, "Scene Draw");
    const uint32_t c = camera.GetOwner() ? camera.GetOwner()->GetFlags() : 0;
    Shader* error = FindShader(kErrorShader);
    // Called on its own, the pass cannot know what was bound before it.
    mBindings.Forget();
    for (const DrawEntry& entry : mOpaqueRenderers) {
        if (!SharesLayer(entry.mnOwnerFlags, c)) continue;
        Shader* shader = PickShader(*entry.mpComponent, error);
        if (!shader) continue;
        mBindings.BindPipeline(shader->GetPipelineID());
        DrawInPass(*entry.mpComponent, eDrawKind_Renderer, shader, entry.mWorld);
    }
    for (const DrawEntry& entry : mOpaqueSprites) {
        if (!SharesLayer(entry.mnOwnerFlags, c)) continue;
        Shader* shader = PickShader(*entry.mpComponent, error);
        if (!shader) continue;
        mBindings.BindPipeline(shader->GetPipelineID());
        DrawInPass(*entry.mpComponent, eDrawKind_Sprite, shader, entry.mWorld);
    }
    // Opaque texts are drawn last and all with this one shader, so without it they are left out
    // while the rest of the scene still appears.
    Shader* font = FindShader(kFontShader);
    if (!font) return;
    mBindings.BindPipeline(font->GetPipelineID());
    for (const DrawEntry& entry : mOpaqueTexts) {
        if (!SharesLayer(entry.mnOwnerFlags, c)) continue;
        DrawInPass(*entry.mpComponent, eDrawKind_Text, font, entry.mWorld);
    }
}

// The kind must match the real type of the component, because the casts below are unchecked.
void GraphicsSystem::DrawInPass(Renderer& component, uint32_t kind, Shader* shader, const Math::Matrix4& world) {
    // The same steps, in the same order, as ApplySpriteTint and the three Draw*Component.
    if (kind == eDrawKind_Sprite) ApplySpriteTint(static_cast<SpriteRenderer&>(component), shader);
    if (kind == eDrawKind_Text) shader->UploadUniform("vUVBounds", Math::Vector4(0.0f, 0.0f, 1.0f, 1.0f));
    for (const Renderer::TextureSlot& slot : component.GetTextureSlots()) {
        const Texture* texture = slot.Get<1>();
        // Goes through mBindings so that it can keep track of what each unit holds. An empty slot
        // leaves its unit as it was.
        if (texture) mBindings.BindTexture(slot.Get<0>(), texture->GetTarget(), texture->GetTextureID());
    }
    UploadMatrix(shader, "ModelMat", world);
    // Overrides follow the tint, so one named "vColor" replaces the sprite's own colour for this
    // draw.
    UploadOverrides(component, shader);
    switch (kind) {
    case eDrawKind_Renderer: component.Draw(mBindings); break;
    case eDrawKind_Sprite: static_cast<SpriteRenderer&>(component).Draw(mBindings); break;
    default:
        static_cast<TextRenderer&>(component).Draw();
        // The text binds its own glyph buffers.
        mBindings.Forget();
        break;
    }
    if (component.GetMesh()) ++mnDrawCalls;
}

// Binds by direct GL calls that mBindings does not see, unlike the loop in DrawInPass. DrawScene
// and DrawTransparentPass therefore start by forgetting what they knew.
void GraphicsSystem::BindTextures(const Renderer& renderer) {
    for (const Renderer::TextureSlot& slot : renderer.GetTextureSlots()) {
        const Texture* texture = slot.Get<1>();
        if (!texture) continue;
        glActiveTexture(GL_TEXTURE0 + slot.Get<0>());
        glBindTexture(texture->GetTarget(), texture->GetTextureID());
    }
}

void GraphicsSystem::UploadModel(const Renderer& renderer, Shader* shader) {
    UploadMatrix(shader, "ModelMat", renderer.GetOwner()->GetTransform().GetTransformMatrix());
}

void GraphicsSystem::UploadOverrides(const Renderer& renderer, Shader* shader) {
    for (const Renderer::Override& entry : renderer.GetOverrides()) {
        const uint16_t index = entry.Get<2>().Index();
        // The position of the value's type picks the upload, for example 3 for a vec2. The table
        // must keep the order of the alternatives, and an index past its end is ignored.
        if (index < std::size(kOverrideUploads)) kOverrideUploads[index](*shader, entry.Get<0>().c_str(), entry.Get<2>());
    }
}

// Takes the owner's matrix at the time of the call and selects no pipeline, so the caller has to
// bind the shader's pipeline beforehand.
void GraphicsSystem::DrawRendererComponent(Renderer& renderer, Shader* shader) {
    BindTextures(renderer);
    UploadModel(renderer, shader);
    UploadOverrides(renderer, shader);
    renderer.Draw();
    if (renderer.GetMesh()) ++mnDrawCalls;
}

// The tint is not applied here; ApplySpriteTint has to run first, as it does in DrawInPass.
void GraphicsSystem::DrawSpriteComponent(SpriteRenderer& sprite, Shader* shader) {
    BindTextures(sprite);
    UploadModel(sprite, shader);
    UploadOverrides(sprite, shader);
    sprite.Draw();
    if (sprite.GetMesh()) ++mnDrawCalls;
}

void GraphicsSystem::DrawTextComponent(TextRenderer& text, Shader* shader) {
    // The font shader shares its vertex stage with the sprites' shader, whose last
    // sprite left its sheet cell in "vUVBounds": a glyph's coordinates are into
    // the whole atlas.
    shader->UploadUniform("vUVBounds", Math::Vector4(0.0f, 0.0f, 1.0f, 1.0f));
    BindTextures(text);
    UploadModel(text, shader);
    UploadOverrides(text, shader);
    text.Draw();
    if (text.GetMesh()) ++mnDrawCalls;
}

void GraphicsSystem::ApplySpriteTint(SpriteRenderer& sprite, Shader* shader) {
    const Math::Vector4 tint = sprite.GetTint();
    for (const ShaderProgram* program : shader->GetStagePrograms()) {
        const uint32_t id = program->GetProgramID();
        GraphicsAPI::UploadUniform(id, GraphicsAPI::GetUniformLocation(id, "vColor"), 1, &tint);
    }
}

void GraphicsSystem::DrawTransparentPass() {
    CameraSystem* cameras = EngineCore::GetInstance()->GetSystem<CameraSystem>();
    if (!cameras) return;
    Shader* error = FindShader(kErrorShader);
    for (Camera& camera : cameras->GetComponentPool()) {
        if (!TakesPart(camera)) continue;
        SetCameraViewport(camera);
        camera.GetSurface()->Bind();
        mBindings.Forget();
        // The owner needs no check here, since TakesPart has already refused cameras without one.
        const uint32_t c = camera.GetOwner()->GetFlags();
        for (const TransparentEntry& entry : mTransparent) {
            Renderer* component = entry.Get<0>();
            const uint32_t kind = entry.Get<1>();
            if (!SharesLayer(component->GetOwner()->GetFlags(), c)) continue;
            Shader* shader = PickShader(*component, error);
            if (!shader) continue;
            mBindings.BindPipeline(shader->GetPipelineID());
            // Update left the matrices of the last camera it drew in the programs, so each camera
            // sets its own again. For further entries with the same shader the value cache drops
            // the repeats.
            shader->UploadUniform("ProjectMat", camera.GetProjectionMatrix());
            shader->UploadUniform("ViewMat", camera.GetViewMatrix());
            // DrawInPass treats any kind it does not know as a text, so unknown ones must be
            // stopped before it.
            if (kind > eDrawKind_Text) continue;
            // Behaviours ran since the gather: the owner's matrix is taken now.
            DrawInPass(*component, kind, shader, component->GetOwner()->GetTransform().GetTransformMatrix());
        }
    }
}

void GraphicsSystem::PostUpdate() {
    ScopedTimer timer(kSystemName, "Post Update");
    // A scene change between Update and here (the scene system's PostUpdate runs
    // first) has freed the old scene's renderers: gather again from the pools.
    if (Renderer::GetDestroyedCount() != mnDestroyedAtGather) GatherTransparent();
    if (sbHasContext) DrawTransparentPass();
    // Emptied before the components are freed below, so that no entry outlives what it points to.
    mTransparent.clear();
    if (sbHasContext) {
        if (PostProcessSystem* post = EngineCore::GetInstance()->GetSystem<PostProcessSystem>()) post->ApplyBlur();
        ColliderOverlay::DrawCameras(*this);
        DrawFinalStage();
    }
    // Comes last because the passes above still read the components. Freed any earlier, they could
    // vanish between gathering and drawing.
    FreeMarkedComponents();
}

void GraphicsSystem::DrawDebug(Camera& camera) { ColliderOverlay::DrawDebug(*this, camera); }

void GraphicsSystem::DrawFinalStage() {
    // The look-up is made once even if it finds no quad, so a missing mesh does not cost a search
    // each frame. Shutdown resets the flag.
    if (!mbFinalQuadLooked) {
        if (const MeshSystem* meshes = EngineCore::GetInstance()->GetSubSystem<MeshSystem>())
            mpFinalQuad = meshes->GetMesh("Quad");
        mbFinalQuadLooked = true;
    }
    Window* window = GetGameWindow();
    const int32_t nWindowWidth = window ? window->GetClientWidth() : 0;
    const int32_t nWindowHeight = window ? window->GetClientHeight() : 0;
    Shader* finalStage = FindShader(kFinalStage);
    Framebuffer* game = GetFramebuffer(5);
    Framebuffer* ui = GetFramebuffer(1);
    // The render targets keep their own size whatever the window's. When the two
    // differ, the composite is made at the targets' size into the spare target and
    // that is scaled to the window in one copy: the composite's work (two images,
    // gamma) is done once per target pixel, not once per window pixel.
    Framebuffer* scaled = GetFramebuffer(2);
    // With 1280x720 targets and a 1920x1080 window the composite is made at 1280x720 and then
    // enlarged. When the sizes agree, or the spare target does not match the game image, it is
    // drawn straight to the window.
    const bool bScale = window && game && scaled && scaled->GetWidth() == game->GetWidth() &&
                        scaled->GetHeight() == game->GetHeight() &&
                        (static_cast<uint32_t>(nWindowWidth) != game->GetWidth() ||
                         static_cast<uint32_t>(nWindowHeight) != game->GetHeight());
    if (bScale) {
        scaled->Bind();
        glViewport(0, 0, static_cast<GLsizei>(scaled->GetWidth()), static_cast<GLsizei>(scaled->GetHeight()));
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (window) glViewport(0, 0, nWindowWidth, nWindowHeight);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Set again because the passes before this one may have left another blend function.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (finalStage && mpFinalQuad && game && ui) {
        finalStage->Bind();
        finalStage->UploadUniform("ModelMat", Math::Matrix4(2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f, //
                                                            0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f));
        finalStage->UploadUniform("Gamma", mfGamma);
        const Texture* gameImage = game->GetColourTexture(0);
        const Texture* uiImage = ui->GetColourTexture(0);
        if (gameImage) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, gameImage->GetTextureID());
        }
        if (uiImage) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, uiImage->GetTextureID());
        }
        glBindVertexArray(mpFinalQuad->GetVertexArray());
        // The indices are 16 bits wide. With an index buffer attached to the vertex array, the
        // last argument is a byte offset into it and not an address, hence the cast.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mpFinalQuad->GetIndexCount()), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(static_cast<uintptr_t>(mpFinalQuad->GetIndexOffset())));
        ++mnDrawCalls;
    }
    if (bScale) {
        // Texel by texel at a whole scale, so the pixel art stays sharp; filtered
        // otherwise, so an uneven scale shows no uneven pixels.
        const bool bWhole = IsWholeScale(nWindowWidth, nWindowHeight, game->GetWidth(), game->GetHeight());
        // Read and draw bindings are split for the copy; the later bind to GL_FRAMEBUFFER joins
        // them again on the window.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scaled->GetFramebufferID());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, static_cast<GLint>(scaled->GetWidth()), static_cast<GLint>(scaled->GetHeight()), 0, 0,
                          nWindowWidth, nWindowHeight, GL_COLOR_BUFFER_BIT, bWhole ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // The blit does not depend on the viewport, but FrameCapture::ReadWindowFrame takes the
        // window's size from it, so it must match the window before the hook runs.
        glViewport(0, 0, nWindowWidth, nWindowHeight);
    }
    // Called before the swap because the back buffer's contents are undefined afterwards; here it
    // still holds the finished picture.
    if (mpPreSwap) mpPreSwap(mpPreSwapUser);
    if (window && window->GetPlatformWindow()) window->GetPlatformWindow()->SwapGLBuffers();
    // Without vertical sync from the driver nothing else holds the loop back: an
    // idle menu would draw as fast as the processor allows.
    if (IsPacingFrames())
        mPacer.EndFrame();
    else
        mPacer.Reset();
}

void GraphicsSystem::FreeMarkedComponents() {
    ComponentDonor<Renderer>::FreeMarked();
    ComponentDonor<SpriteRenderer>::FreeMarked();
    ComponentDonor<TextRenderer>::FreeMarked();
}

} // namespace Quorvane
