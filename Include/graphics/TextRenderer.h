// A renderer that draws a line-broken text in a font: one textured quad per glyph
// in a mesh of its own, rebuilt whenever the text or the font changes (TextLayout),
// drawn with "Font Shader" and the colour "vColor". The text's size in the world is
// its owner's scale (SetFontSize). The GraphicsSystem owns every instance in its
// pool; the font belongs to the FontSystem and the mesh stays in the MeshSystem.
// The mesh holds the layout as it is, y up like the world: the text reads upright
// with its lines going down the screen.
//
// The mesh is made only while a GL context is current: a headless engine reads,
// lays out and writes texts but holds no mesh for them.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/OString.h"
#include "foundation/Vector4.h"
#include "graphics/Renderer.h"
#include "graphics/TextEditor.h"
#include "objects/ComponentTypes.h"

namespace Quorvane {

class Font;
class TextLayout;

class TextRenderer : public Renderer {
public:
    static constexpr uint32_t kFamily = TypeNumber(eComponentFamily::Renderer);
    static constexpr uint32_t kRealType = TypeNumber(eComponentType::TextRenderer);
    static constexpr bool kMatchRealType = true;
    static constexpr const char* kFontShader = "Font Shader";

    // The renderer's defaults, then a mesh of its own (with a context).
    TextRenderer();
    // Every field copied; the copy makes its own mesh and lays the text out in it,
    // so that the two can show different texts.
    TextRenderer(const TextRenderer& other);
    // Takes the text and the mesh; copies the rest.
    TextRenderer(TextRenderer&& other) noexcept;
    TextRenderer& operator=(const TextRenderer&) = delete;
    ~TextRenderer() override = default;

    static const char* GetCompileName() { return "Text Renderer"; }
    uint32_t GetComponentType() const override { return kFamily; }
    uint32_t GetRealComponentType() const override { return kRealType; }
    std::string GetEditorName() const override { return "Text Renderer"; }
    // "Font Shader"; the mesh is rebuilt when a font is set.
    void Awake() override;
    void Init() override {}
    // A copy in the GraphicsSystem's pool; null when that system does not exist.
    Component* Duplicate() const override;
    // The text renderer's values directly in the component record (no block of its
    // own): common values, font name, text, colour, alignments, states, state
    // colours, alpha percentage.
    void Serialise(TextSerialiser& serial) const override;
    // Reads the record; the colour becomes the state's colour for states 0..3; then
    // SetFont with the name read.
    void Unserialise(TextSerialiser& serial) override;

    // The text is replaced (null gives an empty text) and the mesh rebuilt. Without
    // a font the text is kept and the mesh left empty.
    void SetText(const char* text);
    void SetText(const std::string& text);
    const OString& GetText() const { return mStrText; }
    // The font of that file name found below the working folder; every unit-0
    // texture slot gets its atlas texture; the mesh is rebuilt. An empty name drops
    // the font and the texture without rebuilding.
    void SetFont(const std::string& name);
    void SetFont(const char* name) { SetFont(std::string(name ? name : "")); }
    Font* GetFont() const { return mpFont; }
    // The owner's global scale := (size, size, its global z, 0): world units per
    // mesh unit (70 font pixels).
    void SetFontSize(float size);

    // Alignments take effect at the next rebuild (SetText, SetFont, Awake).
    void SetHorizontalAlignment(int32_t alignment) { mnHorizontalAlignment = alignment; }
    void SetVerticalAlignment(int32_t alignment) { mnVerticalAlignment = alignment; }
    int32_t GetHorizontalAlignment() const { return mnHorizontalAlignment; }
    int32_t GetVerticalAlignment() const { return mnVerticalAlignment; }

    // Colour (r, g, b) with the current alpha kept.
    void SetColor(const Math::Vector4& color);
    void SetColor(float r, float g, float b);
    void SetColor(float r, float g, float b, float a) { mColor = Math::Vector4(r, g, b, a); }
    void SetColorA(const Math::Vector4& color) { mColor = color; }
    void SetAlpha(float alpha) { mColor[3] = alpha; }
    const Math::Vector4& GetColor() const { return mColor; }
    // Multiplies the whole colour when drawing; clamped to [0, 1].
    void SetAlphaPerc(float percentage);
    float GetAlphaPerc() const { return mfAlphaPerc; }
    // What "vColor" receives: the colour times the alpha percentage.
    Math::Vector4 GetDrawColor() const { return mColor * mfAlphaPerc; }

    // Moves to a state and remembers the one before; states 0..3 take their colour.
    void ChangeState(TextEditor::eTextState state);
    // Back to the previous state (the two swap).
    void RevertState();
    // Colour := the current state's colour (states 0..3).
    void ApplyChanges();
    TextEditor::eTextState GetTextState() const { return static_cast<TextEditor::eTextState>(mnTextState); }
    TextEditor::eTextState GetPreviousTextState() const {
        return static_cast<TextEditor::eTextState>(mnPreviousTextState);
    }
    const Math::Vector4& GetStateColor(uint32_t state) const { return mStateColors[state & 3u]; }

    // "vColor" on every stage program of the shader, then one indexed draw of the
    // mesh with the graphics system's draw mode. Nothing without a mesh or context.
    void Draw() const;
    // Lays the text out again and uploads it into the mesh (copy on write when the
    // mesh shares its raw mesh). Behaviours call it after changing the text directly.
    void RegenMesh();

private:
    // Makes this renderer's mesh (an empty raw mesh of its own) when there is a
    // context and no mesh yet.
    void MakeOwnMesh();
    static bool HasGL();

    int32_t mnTextState = 0;
    int32_t mnPreviousTextState = 0;
    Font* mpFont = nullptr;
    OString mStrText;
    int32_t mnHorizontalAlignment = 0;
    int32_t mnVerticalAlignment = 0;
    Math::Vector4 mColor{1.0f, 1.0f, 1.0f, 1.0f};
    float mfAlphaPerc = 1.0f;
    Math::Vector4 mStateColors[4] = {Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f), Math::Vector4(0.5f, 0.1f, 0.1f, 1.0f),
                                     Math::Vector4(0.7f, 0.2f, 0.2f, 1.0f), Math::Vector4(0.5f, 0.5f, 0.5f, 1.0f)};
    // The font name last set or read, written back when no font could be made of it.
    OString mStrFontName;
};

} // namespace Quorvane
