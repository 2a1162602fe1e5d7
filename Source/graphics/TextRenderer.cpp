/*
 * Draws a text as a mesh of glyph quads, tinted with one colour. Changing the text or font runs
 * TextLayout over the current string, font and alignments and uploads the result, so Draw has no
 * layout work and just sends the colour and issues the call. The colour follows the text state,
 * which selects one of four stored colours. Without a GL context the mesh steps are skipped, while
 * the text, font name and colours are still kept.
 */
#include "graphics/TextRenderer.h"

#include <GL/glew.h>

#include "graphics/Font.h"
#include "graphics/FontSystem.h"
#include "graphics/GraphicsAPI.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/Mesh.h"
#include "graphics/MeshSystem.h"
#include "graphics/RawMesh.h"
#include "graphics/Shader.h"
#include "graphics/ShaderProgram.h"
#include "graphics/ShaderSystem.h"
#include "graphics/TextLayout.h"
#include "graphics/TextureAtlas.h"
#include "objects/ComponentDonor.h"
#include "objects/GameObject.h"
#include "runtime/EngineCore.h"
#include "runtime/FileSystem.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {
MeshSystem* Meshes() { return EngineCore::GetInstance()->GetSubSystem<MeshSystem>(); }
FontSystem* Fonts() { return EngineCore::GetInstance()->GetSubSystem<FontSystem>(); }

std::string FileNameOf(const std::string& path) {
    const size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? path : path.substr(at + 1);
}

// The four valid states double as indices into mStateColors; another state leaves the current
// colour alone.
bool IsStateWithColor(int32_t state) { return state >= 0 && state <= 3; }
} // namespace

// False in headless runs, where no GL function may be called.
bool TextRenderer::HasGL() {
    const GraphicsAPI* api = GraphicsAPI::GetInstance();
    return api && api->GetContext();
}

TextRenderer::TextRenderer() {
    // The base's "Quad" is not for texts.
    mpMesh = nullptr;
    MakeOwnMesh();
}

TextRenderer::TextRenderer(const TextRenderer& other)
    : Renderer(other), mnTextState(other.mnTextState), mnPreviousTextState(other.mnPreviousTextState),
      mpFont(other.mpFont), mStrText(other.mStrText), mnHorizontalAlignment(other.mnHorizontalAlignment),
      mnVerticalAlignment(other.mnVerticalAlignment), mColor(other.mColor), mfAlphaPerc(other.mfAlphaPerc),
      mStrFontName(other.mStrFontName) {
    for (uint32_t i = 0; i < 4; ++i) mStateColors[i] = other.mStateColors[i];
    // Sharing the source's mesh would show whichever text was set last in both.
    mpMesh = nullptr;
    // With the pointer cleared, MakeOwnMesh creates a fresh mesh, which is empty until RegenMesh
    // fills it from the copied text and font.
    MakeOwnMesh();
    if (mpMesh) RegenMesh();
}

// No mesh is made or filled here, unlike in the copy: mpMesh stays as the base's move leaves it.
TextRenderer::TextRenderer(TextRenderer&& other) noexcept
    : Renderer(std::move(other)), mnTextState(other.mnTextState), mnPreviousTextState(other.mnPreviousTextState),
      mpFont(other.mpFont), mStrText(std::move(other.mStrText)), mnHorizontalAlignment(other.mnHorizontalAlignment),
      mnVerticalAlignment(other.mnVerticalAlignment), mColor(other.mColor), mfAlphaPerc(other.mfAlphaPerc),
      mStrFontName(other.mStrFontName) {
    for (uint32_t i = 0; i < 4; ++i) mStateColors[i] = other.mStateColors[i];
}

// Does nothing once a mesh exists, or while there is no mesh system or context. RegenMesh can
// therefore call it each time, which gives a mesh to a text that was created before the context.
void TextRenderer::MakeOwnMesh() {
    MeshSystem* meshes = Meshes();
    if (mpMesh || !meshes || !HasGL()) return;
    const uint32_t index = meshes->CreateRawMesh();
    // This is a copy of the entry, good for reading the GL names; the reference count below has to
    // be set on the stored entry, found again by its vertex array.
    const RawMesh raw = meshes->GetRawMeshes()[index];
    glBindVertexArray(raw.mnVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, raw.mnBuffers[RawMesh::eBuffer_Positions]);
    glBufferData(GL_ARRAY_BUFFER, 0, nullptr, GL_STATIC_DRAW);
    // The attribute remembers whichever buffer is bound to GL_ARRAY_BUFFER at this call, so
    // positions must be bound before it and UVs before the next one.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, raw.mnBuffers[RawMesh::eBuffer_UVs]);
    glBufferData(GL_ARRAY_BUFFER, 0, nullptr, GL_STATIC_DRAW);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(2);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, raw.mnBuffers[RawMesh::eBuffer_Indices]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, 0, nullptr, GL_STATIC_DRAW);
    // The vertex array goes first: it records the index buffer binding, so unbinding that buffer
    // while the array is bound would detach it.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Attribute 1 (normals) stays off: glyph quads have none.
    meshes->FindRawMesh(raw.mnVertexArray)->mnRefCount = 1;
    mpMesh = meshes->GetMeshes().Emplace(meshes, raw.mnVertexArray, 0u, uint64_t{0}, std::string());
}

// If the font shader is not available, the shader set before stays in use.
void TextRenderer::Awake() {
    const ShaderSystem* shaders = EngineCore::GetInstance()->GetSubSystem<ShaderSystem>();
    if (Shader* font = shaders ? shaders->GetShader(kFontShader) : nullptr) SetShader(font);
    if (mpFont) RegenMesh();
}

Component* TextRenderer::Duplicate() const {
    ComponentDonor<TextRenderer>* donor = ComponentDonor<TextRenderer>::GetDonor();
    return donor ? donor->GetComponentPool().Emplace(*this) : nullptr;
}

void TextRenderer::SetText(const char* text) {
    mStrText = text ? OString(text) : OString();
    RegenMesh();
}

void TextRenderer::SetText(const std::string& text) {
    // Going through c_str() ends the text at its first zero byte.
    mStrText = OString(text.c_str());
    RegenMesh();
}

// Looks for a loaded font by bare file name, then searches the working folder, and at last tries
// the name as given. The requested name is kept even if loading fails, so that Serialise can write
// it back. An empty name removes both font and texture.
void TextRenderer::SetFont(const std::string& name) {
    if (name.empty()) {
        mpFont = nullptr;
        mStrFontName = OString();
        SetTexture(nullptr, 0);
        return;
    }
    mStrFontName = OString(name.c_str());
    FontSystem* fonts = Fonts();
    mpFont = nullptr;
    if (fonts) {
        // A font already made needs no walk of the working folder.
        mpFont = fonts->FindFont(OString(FileNameOf(name).c_str()));
        if (!mpFont) {
            const FileSystem* files = EngineCore::GetInstance()->GetSystem<FileSystem>();
            const std::string found = files ? files->GetFullPath(name, eFileDir_WorkingRelative) : std::string();
            mpFont = fonts->LoadFont(found.empty() ? name : found);
        }
    }
    const TextureAtlas* atlas = mpFont ? mpFont->GetAtlas() : nullptr;
    // Glyph UVs refer to the font's atlas, so texture and font have to change together.
    SetTexture(atlas ? atlas->GetTexture() : nullptr, 0);
    RegenMesh();
}

// The size is the owner's global x and y scale, so the mesh needs no rebuild. Depth scale is kept,
// and without an owner the call has no effect.
void TextRenderer::SetFontSize(float size) {
    GameObject* owner = GetOwner();
    if (!owner) return;
    Transform& transform = owner->GetTransform();
    transform.SetGlobalScale(Math::Vector4(size, size, transform.GetGlobalScale()[2], 0.0f));
}

void TextRenderer::SetColor(const Math::Vector4& color) {
    // The fourth component is carried over: setting a colour does not alter its alpha.
    mColor = Math::Vector4(color[0], color[1], color[2], mColor[3]);
}

void TextRenderer::SetColor(float r, float g, float b) { mColor = Math::Vector4(r, g, b, mColor[3]); }

void TextRenderer::SetAlphaPerc(float percentage) {
    // A NaN fails both tests and would reach the shader: it counts as nothing.
    if (percentage > 1.0f)
        mfAlphaPerc = 1.0f;
    else if (percentage > 0.0f)
        mfAlphaPerc = percentage;
    else
        mfAlphaPerc = 0.0f;
}

void TextRenderer::ChangeState(TextEditor::eTextState state) {
    // The old state must be saved before it is overwritten, as RevertState depends on it.
    mnPreviousTextState = mnTextState;
    mnTextState = state;
    if (IsStateWithColor(state)) mColor = mStateColors[state];
}

// ChangeState stores the state being left as the previous one, so two reverts in a row end up
// where they began.
void TextRenderer::RevertState() {
    ChangeState(static_cast<TextEditor::eTextState>(mnPreviousTextState));
    ApplyChanges();
}

void TextRenderer::ApplyChanges() {
    // Reloads the stored colour of the current state, replacing a colour given through SetColor.
    if (IsStateWithColor(mnTextState)) mColor = mStateColors[mnTextState];
}

// Must run after a change to the text, font or alignment, since the uploaded quads do not follow
// those fields by themselves. An empty text or a missing font gives empty arrays, and uploading
// them clears what was shown.
void TextRenderer::RegenMesh() {
    TextLayout layout;
    // Layout needs no GL, so the truncation warning also appears in headless runs.
    layout.Build(mpFont, mStrText.c_str(), mStrText.length(), mnHorizontalAlignment, mnVerticalAlignment);
    if (layout.IsTruncated())
        LoggerSystem::Log(eLogKind_Warning, "TextRenderer: a text of %llu bytes is cut at %llu glyphs\n",
                          static_cast<unsigned long long>(mStrText.length()),
                          static_cast<unsigned long long>(TextLayout::kMaxGlyphs));
    MakeOwnMesh();
    if (!mpMesh || !HasGL()) return;
    mpMesh->UploadVertices(layout.GetPositions());
    mpMesh->UploadUVs(layout.GetUVs());
    mpMesh->UploadIndices(layout.GetIndices());
}

// Neither a shader program nor a texture is bound here; both must be current before the call.
void TextRenderer::Draw() const {
    if (!mpMesh || !HasGL()) return;
    if (mpShader) {
        const Math::Vector4 color = GetDrawColor();
        // Uniforms belong to a single program, so each stage program gets its own copy of the
        // colour.
        for (const ShaderProgram* program : mpShader->GetStagePrograms()) {
            const uint32_t id = program->GetProgramID();
            GraphicsAPI::UploadUniform(id, GraphicsAPI::GetUniformLocation(id, "vColor"), 1, &color);
        }
    }
    glBindVertexArray(mpMesh->GetVertexArray());
    glDrawElements(static_cast<GLenum>(GraphicsSystem::GetDrawMode()), static_cast<GLsizei>(mpMesh->GetIndexCount()),
                   GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(static_cast<uintptr_t>(mpMesh->GetIndexOffset())));
    glBindVertexArray(0);
}

void TextRenderer::Serialise(TextSerialiser& serial) const {
    Component::Serialise(serial);
    // A loaded font is written by its own name, otherwise by the name last asked for. Unserialise
    // reads the values back in exactly this order, so the two must change together.
    serial << (mpFont ? mpFont->GetName() : mStrFontName) << mStrText;
    serial << mColor[0] << mColor[1] << mColor[2] << mColor[3];
    serial << mnHorizontalAlignment << mnVerticalAlignment << mnTextState << mnPreviousTextState;
    for (const Math::Vector4& color : mStateColors) serial << color[0] << color[1] << color[2] << color[3];
    serial << mfAlphaPerc;
}

void TextRenderer::Unserialise(TextSerialiser& serial) {
    Component::Unserialise(serial);
    std::string strFont;
    serial >> strFont >> mStrText;
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    serial >> r >> g >> b >> a;
    mColor = Math::Vector4(r, g, b, a);
    serial >> mnHorizontalAlignment >> mnVerticalAlignment >> mnTextState >> mnPreviousTextState;
    for (Math::Vector4& color : mStateColors) {
        float cr = 0.0f, cg = 0.0f, cb = 0.0f, ca = 0.0f;
        serial >> cr >> cg >> cb >> ca;
        color = Math::Vector4(cr, cg, cb, ca);
    }
    float fAlpha = 0.0f;
    serial >> fAlpha;
    mfAlphaPerc = fAlpha;
    // For states 0 to 3 this replaces the colour just read with the state's own.
    ApplyChanges();
    // Comes last because it lays out the mesh from the text and alignments read above.
    SetFont(strFont);
}

} // namespace Quorvane
