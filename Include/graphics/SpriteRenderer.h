// A renderer whose texture is a sprite sheet: a grid of equal cells described by
// the texture's atlas, with named animations (sheets) that each run over a range of
// cells. The graphics system advances the animation of every visible sprite once a
// frame (Update) and Draw passes the cell's rectangle as "vUVBounds". Behaviours
// switch animations by name, play, stop and tint. The GraphicsSystem owns every
// instance in its pool; the atlas belongs to the texture system.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/AutoArray.h"
#include "foundation/OString.h"
#include "foundation/Vector2.h"
#include "foundation/Vector4.h"
#include "graphics/Renderer.h"
#include "objects/ComponentTypes.h"

namespace Quorvane {

class TextureAtlas;

class SpriteRenderer : public Renderer {
public:
    static constexpr uint32_t kFamily = TypeNumber(eComponentFamily::Renderer);
    static constexpr uint32_t kRealType = TypeNumber(eComponentType::SpriteRenderer);
    static constexpr bool kMatchRealType = true;

    // One animation: cells start to end of a grid of columns x rows whose first
    // cell and cell size are the atlas section's.
    struct SpriteSheet {
        using BitwiseRelocatable = SpriteSheet;

        OString mStrName;
        uint32_t mnSection = 0;
        int32_t mnColumns = 0;
        int32_t mnRows = 0;
        int32_t mnStart = 0; // frame f is the cell (f mod columns, f / columns)
        int32_t mnEnd = 0;   // 0 means columns x rows
        bool mbLoop = false;
    };

    SpriteRenderer();
    SpriteRenderer(const SpriteRenderer& other);
    // Takes the sheets and the atlas; the source keeps neither.
    SpriteRenderer(SpriteRenderer&& other) noexcept;
    ~SpriteRenderer() override = default;

    static const char* GetCompileName() { return "Sprite Renderer"; }
    uint32_t GetComponentType() const override { return kFamily; }
    uint32_t GetRealComponentType() const override { return kRealType; }
    std::string GetEditorName() const override { return "Sprite Renderer"; }
    // Attaches the atlas of the unit-0 texture and goes to the current sheet's start.
    void Awake() override;
    // As Awake, then plays when play-on-start is set.
    void Init() override;
    // A copy in the GraphicsSystem's sprite pool; null when that system does not exist.
    Component* Duplicate() const override;
    // The "Renderer" block, then the "Sprite Renderer" block.
    void Serialise(TextSerialiser& serial) const override;
    void Unserialise(TextSerialiser& serial) override;

    // Advances the animation by dt seconds (several cells when dt spans them).
    // Headless (no GL context, so no textures) the atlas step is skipped and the
    // cells advance on the sheets alone.
    void Update(float dt);
    // "vUVBounds" := the cell's rectangle, then the mesh is drawn.
    void Draw() const;

    // The first sheet of that name (index) becomes current at its start cell, timer
    // 0; the playing state is kept. No such sheet: nothing changes.
    void SetAnimation(const char* name);
    void SetAnimation(unsigned int index);
    // Plays from the current sheet's start cell (the timer is kept).
    void Play();
    void Stop();
    // Seconds each cell is shown.
    void SetSpeed(float secondsPerFrame) { mfSecondsPerFrame = secondsPerFrame; }
    float GetSpeed() const { return mfSecondsPerFrame; }
    bool IsPlaying() const { return !mSheets.IsEmpty() && mbPlaying; }
    // Frames a non-looping run of sheet i shows: end - start + 1, or for end 0 the
    // grid from start (columns x rows - start); 0 for an index out of range.
    unsigned int GetFrameSize(unsigned int i) const;
    // columns x row + column of the current sheet; 0 without sheets.
    unsigned int GetCurrentIndex() const;
    OString GetCurrentAnimation() const;
    uint64_t GetAnimationsSize() const { return mSheets.size(); }
    const AutoArray<SpriteSheet>& GetSheets() const { return mSheets; }
    int32_t GetCurrentSheet() const { return mnCurrentSheet; }
    int32_t GetColumn() const { return mnColumn; }
    int32_t GetRow() const { return mnRow; }
    // Seconds gathered toward the next cell.
    float GetFrameTimer() const { return mfFrameTimer; }
    bool GetPlayOnStart() const { return mbPlayOnStart; }
    TextureAtlas* GetAtlas() const { return mpAtlas; }
    // The cell's rectangle (u_min, v_min, u_max, v_max); (0, 0, 1, 1) without one.
    Math::Vector4 GetUVBounds() const;

    Math::Vector4 GetTint() const { return mTint; }
    float GetTintPerc() const { return mTint[3]; }
    // r, g, b only.
    void SetColor(const Math::Vector4& colour);
    // All four.
    void SetColorA(const Math::Vector4& colour) { mTint = colour; }
    void SetAlpha(float alpha) { mTint[3] = alpha; }
    void SetAlphaPerc(float alpha) { mTint[3] = alpha; }
    // One cell's size in pixels scaled by (a, b); (1, 1) without a texture.
    Math::Vector2 Resized(float a, float b) const;
    // The owner's global scale := Resized(a, b) in x and y.
    void ResizeToFit(float a, float b) const;

private:
    int32_t GetStartCol() const;
    int32_t GetStartRow() const;
    void ResetFrames();
    void UpdateAtlas();
    void AttachAtlas();
    const SpriteSheet* CurrentSheet() const;
    // Steps the cells of the current sheet by the frame timer.
    void Advance(float dt);

    TextureAtlas* mpAtlas = nullptr;
    AutoArray<SpriteSheet> mSheets;
    int32_t mnCurrentSheet = 0;
    int32_t mnColumn = 0;
    int32_t mnRow = 0;
    float mfSecondsPerFrame = 0.016f;
    float mfFrameTimer = 0.0f;
    bool mbPlayOnStart = false;
    Math::Vector4 mTint{1.0f, 1.0f, 1.0f, 1.0f};
    bool mbPlaying = false;
};

} // namespace Quorvane
