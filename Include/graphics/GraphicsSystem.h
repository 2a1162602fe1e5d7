// Engine system 8: owns what the frame's drawing needs beyond one frame: the GL
// context (through GraphicsAPI), the pools of the three drawable components, the six
// render targets, the per-frame draw lists and the display settings. Update clears
// the targets and draws the opaque components through every camera; PostUpdate draws
// the transparent ones, blurs, composites with gamma, swaps and frees the marked
// components. EngineCore owns it.
//
// Without a GL-capable window (the fake platform back end, or a test engine without
// a WindowManager) it runs headless: it logs that once, reads and writes its blocks,
// gathers the visible components, advances sprite animations and frees marked
// components, and makes no GL call; there are no render targets then.
#pragma once

#include <cstdint>

#include "foundation/AutoArray.h"
#include "foundation/MagicArray.h"
#include "foundation/Matrix4.h"
#include "foundation/Tuple.h"
#include "graphics/DrawBindings.h"
#include "graphics/Framebuffer.h"
#include "graphics/Renderer.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "objects/ComponentDonor.h"
#include "platform/PlatformFramePacer.h"
#include "runtime/Systems.h"

namespace Quorvane {

class Camera;
class GameObject;
class GraphicsAPI;
class Mesh;
class Shader;
class Texture;
class Window;

class GraphicsSystem : public Systems,
                       public ComponentDonor<Renderer>,
                       public ComponentDonor<SpriteRenderer>,
                       public ComponentDonor<TextRenderer> {
public:
    struct Colour {
        float r, g, b, a;
    };
    // Kinds of the transparent list's entries.
    enum eDrawKind : uint32_t { eDrawKind_Renderer = 0, eDrawKind_Sprite = 1, eDrawKind_Text = 2 };
    using TransparentEntry = Tuple<Renderer*, uint32_t>;
    // One opaque component of the frame with what its draws need of its owner, taken
    // once in the gather walk: the owner's flags (the layer test of every camera), its
    // depth (the sort) and its world matrix (every camera's model matrix).
    struct DrawEntry {
        Renderer* mpComponent;
        uint32_t mnOwnerFlags;
        float mfDepth;
        Math::Matrix4 mWorld;
    };
    using FramebufferPool = MagicArray<Framebuffer, Ctor::MagicArrayBuilder<Framebuffer, 64, 1>>;
    // Called after the final composite, before the buffer swap (a screenshot).
    using PreSwapCallback = void (*)(void* user);

    // GL enums the settings and draws use.
    static constexpr int32_t kDrawPoints = 0;    // GL_POINTS
    static constexpr int32_t kDrawTriangles = 4; // GL_TRIANGLES
    static constexpr uint32_t kVsyncBit = 0x10;
    // The largest blur targets, pixels. The glow is soft: more texels than these
    // change nothing a player sees and cost each of the blur's 18 passes, which on
    // a machine without a GPU is most of the frame.
    static constexpr uint32_t kMaxBlurWidth = 160;
    static constexpr uint32_t kMaxBlurHeight = 90;

    GraphicsSystem();
    // Empties what is left of the framebuffer pool, frees the GraphicsAPI record,
    // destroys every pooled component.
    ~GraphicsSystem() override;

    // Makes the GL context on the game window, loads the default shader list and
    // meshes, shows the window. A window that should draw but gets no usable
    // context ends the program here (logged, non-zero exit).
    void PreInit() override;
    bool Init() override { return true; }
    // The game's shader list, then the composite's sampler units.
    void PostInit() override;
    // Clears the targets, gathers the visible components, advances the visible
    // sprites (dt in seconds) and draws the opaque ones through every camera.
    void Update(float dt) override;
    // Transparent pass, blur, collider overlay, composite with gamma, swap, then
    // frees the marked components.
    void PostUpdate() override;
    // Empties the mesh system and releases the render targets (the context is still
    // current here; the window goes before this system is destroyed).
    void Shutdown() override;
    // Render targets, draw mode GL_TRIANGLES, spare colour clear.
    void LoadDefaults() override;
    // The settings block, then vertical sync and the render targets. A value
    // missing from the block keeps its current value (logged once).
    void LoadSettings(TextSerialiser& serial) override;
    void SaveSettings(TextSerialiser& serial) override;

    // ---- the frame's parts ----
    // One camera's opaque pass into its bound surface.
    void DrawScene(Camera& camera);
    // The draw of one component with a bound shader: model matrix, textures,
    // overrides, then the component's own draw.
    void DrawRendererComponent(Renderer& renderer, Shader* shader);
    void DrawSpriteComponent(SpriteRenderer& sprite, Shader* shader);
    void DrawTextComponent(TextRenderer& text, Shader* shader);
    // "vColor" := the sprite's tint on every stage program of the shader.
    void ApplySpriteTint(SpriteRenderer& sprite, Shader* shader);
    // The collider overlay for one camera, its target and matrices set (ColliderOverlay).
    void DrawDebug(Camera& camera);
    // The game and interface images into the window with gamma; then the swap.
    void DrawFinalStage();
    // The six render targets from the resolution (none without a context).
    void CreateFramebuffers();
    // The size of the two blur targets for render targets of width x height
    // (pixels): half of it each way (rounding down), scaled down further, keeping
    // the shape, to fit kMaxBlurWidth x kMaxBlurHeight. So the glow spreads over the
    // same part of the picture at every render size of 320 x 180 and above.
    static void GetBlurTargetSize(uint32_t width, uint32_t height, uint32_t& blurWidth, uint32_t& blurHeight);

    // ---- rules of the drawing ----
    // Has an owner, and the component and its owner are active.
    static bool IsVisible(const Component& component);
    // The object and the camera's owner share render layer 0x20 or 0x40.
    static bool SharesLayer(uint32_t objectFlags, uint32_t cameraOwnerFlags) {
        return (objectFlags & cameraOwnerFlags & (eObjFlag_Layer1 | eObjFlag_Layer2)) != 0;
    }
    // The renderer's shader when its unit-0 slot holds a texture, else errorShader.
    static Shader* PickShader(const Renderer& renderer, Shader* errorShader);

    // ---- settings and services ----
    void SetGamma(float gamma) { mfGamma = gamma; }
    float GetGamma() const { return mfGamma; }
    // Stores the bit whatever the driver allows; sets the swap interval when it can.
    void ToggleVsync(bool on);
    bool GetVsync() const { return (mnFlags & kVsyncBit) != 0; }
    // The swap interval the driver took when vertical sync was last set: 1 (or -1,
    // adaptive) synchronised, 0 off, -2 none could be set (no swap control, or no
    // context).
    int32_t GetSwapInterval() const { return mnSwapInterval; }
    // Whether the frames are paced to 60 a second after the swap: vertical sync is
    // asked for but the driver gives none, and the frames follow the wall clock
    // (not in fixed-frame mode, where a frame's time is not the time it takes).
    bool IsPacingFrames() const;
    PlatformFramePacer& GetFramePacer() { return mPacer; }
    // Whether the window is the same whole multiple of the render targets in both
    // directions; the composite is then scaled to the window texel by texel
    // (nearest), which keeps the pixel art sharp, and filtered (linear) otherwise.
    static bool IsWholeScale(int32_t windowWidth, int32_t windowHeight, uint32_t targetWidth, uint32_t targetHeight);
    // The texture of that file (loaded on first use); null headless or when it cannot be read.
    Texture* LoadTexture(const char* path);
    // Every ".png" and ".dds" below "<resource folder>/Asset/".
    void LoadAllTexture();

    // The primitive type of every indexed draw of renderers and sprites.
    static int32_t GetDrawMode() { return snDrawMode; }
    float GetThreshold() const { return mfThreshold; }
    const Colour& GetColliderColour() const { return mColliderColour; }
    const Colour& GetSpareColour() const { return mSpareColour; }
    // Size of the full-size render targets, pixels.
    float GetResolutionWidth() const { return mfResolutionWidth; }
    float GetResolutionHeight() const { return mfResolutionHeight; }

    // Whether a GL context was made (false headless, and without a graphics system).
    static bool HasContext() { return sbHasContext; }
    FramebufferPool& GetFramebuffers() { return mFramebuffers; }
    // Framebuffer number id of the pool; null when the pool has none of that number.
    Framebuffer* GetFramebuffer(int id);

    // The per-frame lists (opaque ones are emptied at the end of Update).
    const AutoArray<DrawEntry>& GetOpaqueRenderers() const { return mOpaqueRenderers; }
    const AutoArray<DrawEntry>& GetOpaqueSprites() const { return mOpaqueSprites; }
    const AutoArray<DrawEntry>& GetOpaqueTexts() const { return mOpaqueTexts; }
    const AutoArray<TransparentEntry>& GetTransparentList() const { return mTransparent; }
    // glDrawElements calls of the frame so far (reset at the start of Update).
    uint32_t GetDrawCallCount() const { return mnDrawCalls; }

    void SetPreSwapCallback(PreSwapCallback callback, void* user) {
        mpPreSwap = callback;
        mpPreSwapUser = user;
    }

private:
    void ClearFramebuffers();
    void GatherVisible(float dt);
    // The visible transparent components into the transparent list, in pool order.
    void GatherTransparent();
    void SortOpaque();
    // Camera and its owner active, and a surface to draw into.
    static bool TakesPart(const Camera& camera);
    void SetCameraViewport(const Camera& camera);
    void DrawTransparentPass();
    void BindTextures(const Renderer& renderer);
    // One opaque entry or transparent component inside a pass, binding through
    // mBindings: tint or text bounds, textures, model matrix, overrides, the draw.
    void DrawInPass(Renderer& component, uint32_t kind, Shader* shader, const Math::Matrix4& world);
    static void AddOpaque(AutoArray<DrawEntry>& list, Renderer& component);
    void UploadModel(const Renderer& renderer, Shader* shader);
    void UploadOverrides(const Renderer& renderer, Shader* shader);
    void FreeMarkedComponents();
    void ApplySwapInterval();
    Window* GetGameWindow() const;

    static inline int32_t snDrawMode = kDrawTriangles;
    static inline bool sbHasContext = false;

    Colour mColliderColour{0.0f, 1.0f, 0.0f, 0.1f};
    Colour mSpareColour{0.0f, 0.0f, 0.0f, 0.0f};
    float mfResolutionWidth = 1920.0f;
    float mfResolutionHeight = 1080.0f;
    float mfGamma = 2.0f;
    float mfThreshold = 0.958f;
    uint32_t mnFlags = 0;
    FramebufferPool mFramebuffers;
    AutoArray<DrawEntry> mOpaqueRenderers;
    AutoArray<DrawEntry> mOpaqueSprites;
    AutoArray<DrawEntry> mOpaqueTexts;
    AutoArray<TransparentEntry> mTransparent;
    // What the pass being drawn has bound.
    DrawBindings mBindings;

    GraphicsAPI* mpAPI = nullptr;
    Mesh* mpFinalQuad = nullptr;
    bool mbFinalQuadLooked = false;
    uint32_t mnDrawCalls = 0;
    int32_t mnSwapInterval = -2;
    PlatformFramePacer mPacer;
    // Renderer::GetDestroyedCount when the lists were gathered.
    uint64_t mnDestroyedAtGather = 0;
    PreSwapCallback mpPreSwap = nullptr;
    void* mpPreSwapUser = nullptr;
};

} // namespace Quorvane
