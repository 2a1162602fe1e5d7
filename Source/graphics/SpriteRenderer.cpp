/*
 * Draws one cell of a sprite sheet and steps through its cells over time. The current sheet index,
 * column and row form the shared state: Update first settles the atlas and then advances them, and
 * Draw turns them into UV bounds for the shader. Cells are numbered row by row from 0, and a
 * sheet's start and end are such numbers, with an end of 0 meaning the grid's end. An atlas
 * section gives the size of one cell as a fraction of the texture. Serialise and Unserialise must
 * handle their fields in the same order.
 */
#include "graphics/SpriteRenderer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "graphics/GraphicsSystem.h"
#include "graphics/Mesh.h"
#include "graphics/Shader.h"
#include "graphics/Texture.h"
#include "graphics/TextureAtlas.h"
#include "graphics/TextureSystem.h"
#include "objects/ComponentDonor.h"
#include "objects/GameObject.h"
#include "runtime/EngineCore.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {
// Periods shorter than this freeze the animation.
constexpr float kMinPeriod = 1e-7f;
// Cells one Update may pass; what a huge dt leaves beyond it is dropped.
constexpr uint32_t kMaxStepsPerUpdate = 65536;

TextureSystem* Textures() { return EngineCore::GetInstance()->GetSubSystem<TextureSystem>(); }

// The atlas of a texture: the one of its file name, or a new one from its atlas file.
TextureAtlas* AtlasOf(Texture* texture) {
    TextureSystem* textures = Textures();
    if (!textures || !texture) return nullptr;
    TextureAtlas* atlas = textures->FindAtlas(TextureSystem::FileNameOf(texture->GetPath()));
    if (!atlas) return textures->GetAtlas(texture);
    return atlas;
}

// Gives an atlas without sections one that covers the whole texture, so that sheets using section
// 0 have something to show. The count test keeps repeated calls from adding more.
void EnsureWholeSection(TextureAtlas* atlas, const Texture* texture) {
    if (atlas && texture && atlas->GetSectionCount() == 0)
        atlas->AddSection(Math::Vector2(0.0f, 0.0f), texture->GetWidth(), texture->GetHeight());
}

// Guards the divisions by column count and the cell stepping.
bool HasGrid(const SpriteRenderer::SpriteSheet& sheet) { return sheet.mnColumns > 0 && sheet.mnRows > 0; }

// A stored sheet whose start lies past its grid, or whose end is negative, would put
// the current cell off the sheet: the start is clamped to the grid's last cell and a
// negative end becomes 0 (the grid's end), each with one line.
void KeepOnGrid(SpriteRenderer::SpriteSheet& sheet, const std::string& file) {
    if (!HasGrid(sheet)) return;
    const int64_t nCells = int64_t{sheet.mnColumns} * sheet.mnRows;
    const char* name = sheet.mStrName.length() ? sheet.mStrName.c_str() : "";
    if (sheet.mnStart < 0 || sheet.mnStart >= nCells) {
        const int32_t nClamped =
            sheet.mnStart < 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(nCells - 1, INT32_MAX));
        LoggerSystem::Log(eLogKind_Warning,
                          "SpriteRenderer: \"%s\": sprite sheet \"%s\" starts at cell %d of a %d x %d grid; it "
                          "starts at %d\n",
                          file.c_str(), name, sheet.mnStart, sheet.mnColumns, sheet.mnRows, nClamped);
        sheet.mnStart = nClamped;
    }
    if (sheet.mnEnd < 0) {
        LoggerSystem::Log(eLogKind_Warning,
                          "SpriteRenderer: \"%s\": sprite sheet \"%s\" ends at cell %d; it runs to the grid's end\n",
                          file.c_str(), name, sheet.mnEnd);
        sheet.mnEnd = 0;
    }
}
} // namespace

SpriteRenderer::SpriteRenderer() : mSheets(1) {}

// Duplicate copies through this constructor, so a new member has to be added here as well or
// copies will lose it. Both objects then point at the same atlas.
SpriteRenderer::SpriteRenderer(const SpriteRenderer& other)
    : Renderer(other), mpAtlas(other.mpAtlas), mSheets(other.mSheets), mnCurrentSheet(other.mnCurrentSheet),
      mnColumn(other.mnColumn), mnRow(other.mnRow), mfSecondsPerFrame(other.mfSecondsPerFrame),
      mfFrameTimer(other.mfFrameTimer), mbPlayOnStart(other.mbPlayOnStart), mTint(other.mTint),
      mbPlaying(other.mbPlaying) {}

// The base constructor takes just the Renderer part of other, so the members read after it are
// still intact.
SpriteRenderer::SpriteRenderer(SpriteRenderer&& other) noexcept
    : Renderer(std::move(other)), mpAtlas(other.mpAtlas), mSheets(std::move(other.mSheets)),
      mnCurrentSheet(other.mnCurrentSheet), mnColumn(other.mnColumn), mnRow(other.mnRow),
      mfSecondsPerFrame(other.mfSecondsPerFrame), mfFrameTimer(other.mfFrameTimer),
      mbPlayOnStart(other.mbPlayOnStart), mTint(other.mTint), mbPlaying(other.mbPlaying) {
    other.mpAtlas = nullptr;
}

// Returns null when the index is outside mSheets, which can happen because Unserialise stores the
// index unchecked.
const SpriteRenderer::SpriteSheet* SpriteRenderer::CurrentSheet() const {
    if (mnCurrentSheet < 0 || static_cast<uint64_t>(mnCurrentSheet) >= mSheets.size()) return nullptr;
    return &mSheets[static_cast<uint64_t>(mnCurrentSheet)];
}

// Start 6 on a sheet with 4 columns gives column 2 here and row 1 in GetStartRow.
int32_t SpriteRenderer::GetStartCol() const {
    const SpriteSheet* sheet = CurrentSheet();
    return sheet && HasGrid(*sheet) ? sheet->mnStart % sheet->mnColumns : 0;
}

int32_t SpriteRenderer::GetStartRow() const {
    const SpriteSheet* sheet = CurrentSheet();
    return sheet && HasGrid(*sheet) ? sheet->mnStart / sheet->mnColumns : 0;
}

// Without a texture the present atlas is kept, whereas UpdateAtlas drops it.
void SpriteRenderer::AttachAtlas() {
    Texture* texture = GetTexture(0);
    if (!texture) return;
    mpAtlas = AtlasOf(texture);
    EnsureWholeSection(mpAtlas, texture);
}

void SpriteRenderer::Awake() {
    AttachAtlas();
    ResetFrames();
}

void SpriteRenderer::Init() {
    AttachAtlas();
    ResetFrames();
    mbPlaying = mbPlayOnStart;
}

// Puts the animation on the start cell of its sheet. An invalid sheet index falls back to sheet 0
// and cell 0.
void SpriteRenderer::ResetFrames() {
    if (CurrentSheet()) {
        mnColumn = GetStartCol();
        mnRow = GetStartRow();
    } else {
        mnCurrentSheet = 0;
        mnColumn = 0;
        mnRow = 0;
    }
    mfFrameTimer = 0.0f;
}

void SpriteRenderer::UpdateAtlas() {
    Texture* texture = GetTexture(0);
    if (!texture) {
        mpAtlas = nullptr;
        mnCurrentSheet = 0;
        mnColumn = 0;
        mnRow = 0;
        return;
    }
    // The atlas is looked up again when texture 0 has been exchanged, which shows in a differing
    // texture ID.
    if (!mpAtlas || !mpAtlas->GetTexture() || mpAtlas->GetTexture()->GetTextureID() != texture->GetTextureID()) {
        mpAtlas = AtlasOf(texture);
        if (!mpAtlas) return;
    }
    EnsureWholeSection(mpAtlas, texture);
}

// With a graphics context, an atlas is required before anything moves. Without one the atlas step
// is skipped, and the animation still advances.
void SpriteRenderer::Update(float dt) {
    if (GraphicsSystem::HasContext()) {
        UpdateAtlas();
        if (!mpAtlas) return;
    }
    // Advance dereferences the current sheet without a test, so this check has to come first.
    if (!CurrentSheet() || !mbPlaying) return;
    if (mpAtlas) mpAtlas->SetTexture(GetTexture(0));
    Advance(dt);
}

// Moves on by as many cells as the elapsed time covers. With 0.5 seconds per frame and a timer of
// 1.25, two steps are taken and 0.25 stays for the next call. The caller must make sure that a
// current sheet exists.
void SpriteRenderer::Advance(float dt) {
    const SpriteSheet& sheet = *CurrentSheet();
    // A sheet without cells has nothing to step through (and would divide by 0).
    if (!HasGrid(sheet)) return;
    // A grid may hold 2^31 cells or more (65 536 x 65 536): counts and frame
    // numbers are 64-bit.
    const int64_t nCells = int64_t{sheet.mnColumns} * sheet.mnRows;
    const int64_t nEnd = sheet.mnEnd != 0 ? sheet.mnEnd : nCells;
    const int32_t nStartCol = GetStartCol();
    const int32_t nStartRow = GetStartRow();
    const float p = mfSecondsPerFrame;
    mfFrameTimer += dt;
    // A negative period would never use the timer up.
    if (!(p >= kMinPeriod)) return;
    for (uint32_t nSteps = 0; mfFrameTimer > p; ++nSteps) {
        // The cap also ends a loop that subtraction could not: taking 0.01 from a float near 1e9
        // leaves it unchanged.
        if (nSteps == kMaxStepsPerUpdate) {
            mfFrameTimer = 0.0f;
            return;
        }
        bool bWrapped = false;
        // On a 4 x 2 grid, cell 3 steps to column 0 of row 1, and cell 7 wraps to cell 0.
        if (++mnColumn >= sheet.mnColumns) {
            mnColumn = 0;
            if (++mnRow >= sheet.mnRows) {
                mnRow = 0;
                bWrapped = true;
            }
        }
        const int64_t f = int64_t{mnRow} * sheet.mnColumns + mnColumn;
        if (sheet.mbLoop) {
            // A step lands on cell 0 only by wrapping. An end is exclusive here: start 2 and end 6
            // show cells 2, 3, 4 and 5, and the step to 6 returns to 2. Equal start and end hold
            // the start cell.
            if (f == 0 || (sheet.mnEnd != 0 && sheet.mnEnd == sheet.mnStart) || f > nEnd - 1) {
                mnColumn = nStartCol;
                mnRow = nStartRow;
            }
            mfFrameTimer -= p;
            continue;
        }
        // Played once: a sheet with an end stops on that frame; one without stops on
        // the grid's last cell, as does any run that wraps past it.
        const int64_t nLast = sheet.mnEnd != 0 ? nEnd : nCells - 1;
        if (bWrapped || f >= nLast) {
            // With start and end both 3, the step has already moved to cell 4, so the start cell
            // is restored.
            if (sheet.mnEnd != 0 && sheet.mnEnd == sheet.mnStart) {
                mnColumn = nStartCol;
                mnRow = nStartRow;
            } else if (bWrapped || nLast >= nCells) {
                mnColumn = sheet.mnColumns - 1;
                mnRow = sheet.mnRows - 1;
            } else {
                // Set from nLast and not left at f, because f can be beyond it: start 6 with end 3
                // steps to 7 and then settles on column 3, row 0.
                mnColumn = static_cast<int32_t>(nLast % sheet.mnColumns);
                mnRow = static_cast<int32_t>(nLast / sheet.mnColumns);
            }
            mbPlaying = false;
            // Play does not clear the timer, so leftover time would otherwise shorten the first
            // frame of the next run.
            mfFrameTimer = 0.0f;
            return;
        }
        mfFrameTimer -= p;
    }
}

void SpriteRenderer::Draw() const {
    if (!GraphicsSystem::HasContext()) return;
    // The bounds are a uniform of the shader, so they are sent right before drawing; otherwise
    // sprites sharing a shader would show each other's cells.
    if (mpShader && mpAtlas) mpShader->UploadUniform("vUVBounds", GetUVBounds());
    Renderer::Draw();
}

void SpriteRenderer::Draw(DrawBindings& bindings) const {
    if (!GraphicsSystem::HasContext()) return;
    if (mpShader && mpAtlas) mpShader->UploadUniform("vUVBounds", GetUVBounds());
    Renderer::Draw(bindings);
}

// Picks the first sheet whose name hash matches. An unknown name changes nothing.
void SpriteRenderer::SetAnimation(const char* name) {
    const uint64_t hash = StringHasher(name);
    for (uint64_t i = 0; i < mSheets.size(); ++i) {
        if (mSheets[i].mStrName.id() != hash) continue;
        SetAnimation(static_cast<unsigned int>(i));
        return;
    }
}

// Jumps to the start cell of the new sheet but leaves mbPlaying alone, so a stopped sprite stays
// stopped. An index past the end is ignored.
void SpriteRenderer::SetAnimation(unsigned int index) {
    if (index >= mSheets.size()) return;
    mnCurrentSheet = static_cast<int32_t>(index);
    mfFrameTimer = 0.0f;
    mnColumn = GetStartCol();
    mnRow = GetStartRow();
}

// Restarts from the start cell; it does not resume where Stop left off.
void SpriteRenderer::Play() {
    if (mSheets.IsEmpty()) return;
    mbPlaying = true;
    mnColumn = GetStartCol();
    mnRow = GetStartRow();
}

// The current cell stays on show.
void SpriteRenderer::Stop() {
    mfFrameTimer = 0.0f;
    mbPlaying = false;
}

// With an end, both the start and end cells are counted: 2 to 5 gives 4. Without one, start 2 on a
// 4 x 2 grid gives 6. Negative results become 0.
unsigned int SpriteRenderer::GetFrameSize(unsigned int i) const {
    if (i >= mSheets.size()) return 0;
    const SpriteSheet& sheet = mSheets[i];
    const int64_t nFrames = sheet.mnEnd != 0 ? int64_t{sheet.mnEnd} - sheet.mnStart + 1
                                             : int64_t{sheet.mnColumns} * sheet.mnRows - sheet.mnStart;
    return nFrames > 0 ? static_cast<unsigned int>(nFrames) : 0u;
}

unsigned int SpriteRenderer::GetCurrentIndex() const {
    const SpriteSheet* sheet = CurrentSheet();
    if (!sheet) return 0;
    // Up to 65 535 x 65 536 + 65 535 on the largest grid: past a signed 32-bit count.
    return static_cast<unsigned int>(int64_t{sheet->mnColumns} * mnRow + mnColumn);
}

OString SpriteRenderer::GetCurrentAnimation() const {
    const SpriteSheet* sheet = CurrentSheet();
    return sheet ? sheet->mStrName : OString();
}

// Returns left, top, right and bottom as u0, v0, u1, v1. With the section at 0, 0 and cells of
// 0.25 x 0.5, column 2 of row 1 gives 0.5, 0.5, 0.75, 1.0. If the atlas, sheet, section or grid is
// missing, the whole texture is used.
Math::Vector4 SpriteRenderer::GetUVBounds() const {
    const SpriteSheet* sheet = CurrentSheet();
    if (!mpAtlas || !sheet || sheet->mnSection >= mpAtlas->GetSectionCount() || !HasGrid(*sheet))
        return Math::Vector4(0.0f, 0.0f, 1.0f, 1.0f);
    const TextureAtlas::SubTexture& s = mpAtlas->GetSection(sheet->mnSection);
    const float c = static_cast<float>(mnColumn), r = static_cast<float>(mnRow);
    return Math::Vector4(s.u0 + c * s.width, s.v0 + r * s.height, s.u0 + (c + 1.0f) * s.width,
                         s.v0 + (r + 1.0f) * s.height);
}

// The alpha of the argument is ignored and the current one kept.
void SpriteRenderer::SetColor(const Math::Vector4& colour) {
    mTint = Math::Vector4(colour[0], colour[1], colour[2], mTint[3]);
}

// Size of one cell in texture pixels, scaled by a and b. A texture 256 wide with cells of 0.25 and
// a = 1 gives 64. Without a texture the result is 1 x 1.
Math::Vector2 SpriteRenderer::Resized(float a, float b) const {
    const Texture* texture = GetTexture(0);
    if (!texture) return Math::Vector2(1.0f, 1.0f);
    float x = static_cast<float>(texture->GetWidth()) * a;
    float y = static_cast<float>(texture->GetHeight()) * b;
    const SpriteSheet* sheet = CurrentSheet();
    if (mpAtlas && sheet && sheet->mnSection < mpAtlas->GetSectionCount()) {
        const TextureAtlas::SubTexture& s = mpAtlas->GetSection(sheet->mnSection);
        x *= s.width;
        y *= s.height;
    }
    return Math::Vector2(x, y);
}

// Changes the owner's global scale although the method is const; the third and fourth components
// are kept.
void SpriteRenderer::ResizeToFit(float a, float b) const {
    if (!mpOwner) return;
    const Math::Vector2 size = Resized(a, b);
    Transform& transform = mpOwner->GetTransform();
    const Math::Vector4 scale = transform.GetGlobalScale();
    transform.SetGlobalScale(Math::Vector4(size.x, size.y, scale[2], scale[3]));
}

// The copy is placed in the donor's component pool, not allocated for the caller. Null means that
// there is no donor.
Component* SpriteRenderer::Duplicate() const {
    ComponentDonor<SpriteRenderer>* donor = ComponentDonor<SpriteRenderer>::GetDonor();
    return donor ? donor->GetComponentPool().Emplace(*this) : nullptr;
}

void SpriteRenderer::Serialise(TextSerialiser& serial) const {
    Renderer::Serialise(serial);
    serial.InsertStartBlock("Sprite Renderer");
    // The sheet count goes before the sheets because Unserialise needs it to know where the
    // closing values begin.
    serial << mfSecondsPerFrame << static_cast<uint64_t>(mSheets.size());
    for (const SpriteSheet& sheet : mSheets)
        serial << sheet.mnSection << sheet.mStrName << sheet.mnColumns << sheet.mnRows << sheet.mbLoop << sheet.mnStart
               << sheet.mnEnd;
    serial << mnCurrentSheet << mbPlayOnStart << mTint[0] << mTint[1] << mTint[2] << mTint[3];
    serial.InsertEndBlock("Sprite Renderer");
}

void SpriteRenderer::Unserialise(TextSerialiser& serial) {
    Renderer::Unserialise(serial);
    serial.ConsumeStartBlock();
    uint64_t nSheets = 0;
    serial >> mfSecondsPerFrame >> nSheets;
    // The count is outside input: the sheets present on the line bound it.
    for (uint64_t i = 0; i < nSheets && !serial.IsEndOfValues(); ++i) {
        SpriteSheet sheet;
        std::string strName;
        serial >> sheet.mnSection >> strName >> sheet.mnColumns >> sheet.mnRows >> sheet.mbLoop >> sheet.mnStart >>
            sheet.mnEnd;
        sheet.mStrName = OString(strName.c_str());
        // Checked before the sheet is stored, so GetStartCol and GetStartRow never work from a
        // start outside a loaded grid.
        KeepOnGrid(sheet, serial.GetPath());
        mSheets.push_back(sheet);
    }
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    // The sheet index is not checked here; CurrentSheet returns null for a bad one, and
    // ResetFrames sets it to 0.
    serial >> mnCurrentSheet >> mbPlayOnStart >> r >> g >> b >> a;
    mTint = Math::Vector4(r, g, b, a);
    serial.ConsumeEndBlock();
}

} // namespace Quorvane
