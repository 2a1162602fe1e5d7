/*
 * Supplies fonts as a list of glyph metrics plus an atlas of their pictures. LoadFont returns a
 * font it already holds, else reads the files stored beside the font file, else renders the
 * characters with FreeType and stores the result for the next run. PackGlyph places each character
 * in the square atlas by splitting free rectangles. SaveFontData and ReadFontData share one text
 * format and must change together. Throughout, glyph i and atlas section i belong to the same
 * character.
 */
#include "graphics/FontSystem.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <filesystem>
#include <system_error>

#include "foundation/DefaultAllocator.h"
#include "graphics/GraphicsAPI.h"
#include "graphics/GraphicsPaths.h"
#include "graphics/Image.h"
#include "graphics/ImageFiles.h"
#include "graphics/Texture.h"
#include "graphics/TextureAtlas.h"
#include "graphics/TextureSystem.h"
#include "runtime/EngineCore.h"
#include "runtime/FileSystem.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {

constexpr uint32_t kRed = 0x1903;       // GL_RED
constexpr uint32_t kRgba = 0x1908;      // GL_RGBA
constexpr uint32_t kRgba8 = 0x8058;     // GL_RGBA8
// Each extension is added to the whole file name: "a.ttf" is stored as "a.ttf.qmap" and
// "a.ttf.bmp", and the picture's settings go to "a.ttf.bmp.qmeta".
constexpr const char* kMetricsExt = ".qmap";
constexpr const char* kPictureExt = ".bmp";
constexpr const char* kSettingsExt = ".qmeta";

// Textures need a current context; a headless engine has none.
bool HasGL() {
    const GraphicsAPI* api = GraphicsAPI::GetInstance();
    return api && api->GetContext();
}

TextureSystem* Textures() { return EngineCore::GetInstance()->GetSubSystem<TextureSystem>(); }

bool IsFile(const std::string& path) {
    // The error_code form reports trouble as false instead of throwing.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// The font file for a name: below the resource folder, else the path as given.
std::string FindFontFile(const std::string& name, const std::string& path) {
    const FileSystem* files = EngineCore::GetInstance()->GetSystem<FileSystem>();
    // The resource search uses the bare file name; the folder in the given path matters only for
    // the fallback below.
    const std::string found = files ? files->GetFullPath(name, eFileDir_Resource) : std::string();
    if (!found.empty()) return ResolveWorkingPath(found);
    const std::string given = ResolveWorkingPath(path);
    return IsFile(given) ? given : std::string();
}

// The section AddSection gives for a pixel rectangle of a square atlas of `size`
// pixels, for atlases that have no texture to take the size from (headless).
TextureAtlas::SubTexture SectionOf(const CharSpace& glyph, uint32_t size) {
    // A glyph at x 10 with width 20 in a 512 pixel atlas gets u0 = 10 / 512 = 0.0195 and u1 = 30 /
    // 512 = 0.0586.
    const double r = 1.0 / double(size);
    TextureAtlas::SubTexture section{};
    section.u0 = float(glyph.x * r);
    section.v0 = float(glyph.y * r);
    section.u1 = float(section.u0 + glyph.width * r);
    section.v1 = float(section.v0 + glyph.height * r);
    section.width = section.u1 - section.u0;
    section.height = section.v1 - section.v0;
    return section;
}

// The settings file that makes the stored picture load in linear RGBA, as the
// generated texture is linear: text then looks the same on every run.
bool WriteLinearSettings(const std::string& picture) {
    TextSerialiser serial((picture + kSettingsExt).c_str(), TextSerialiser::eMode_Write);
    if (!serial.IsOpen()) return false;
    serial.InsertStartBlock("TEXTURE");
    serial << TextureSystem::FileNameOf(OString(picture.c_str())) << 0 << 1 << kRgba8 << kRgba;
    serial.InsertEndBlock("TEXTURE");
    return serial.Close();
}

} // namespace

// A failed start leaves mpLibrary null. Stored fonts still load, because only GenerateFont needs
// FreeType.
FontSystem::FontSystem() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        LoggerSystem::Log(eLogKind_Error, "FontSystem: FreeType did not start; fonts have no glyphs\n");
        library = nullptr;
    }
    mpLibrary = library;
}

FontSystem::~FontSystem() {
    // No face is open at this point: GenerateFont closes the one it opens before it returns.
    if (mpLibrary) FT_Done_FreeType(mpLibrary);
    mpLibrary = nullptr;
    mFonts.clear();
}

Font* FontSystem::FindFont(const OString& fileName) const {
    for (Font& font : mFonts) {
        if (font.GetName() == fileName) return &font;
    }
    return nullptr;
}

// Fonts are known by file name alone, so "a/x.ttf" and "b/x.ttf" give the same Font. A path that
// ends in a separator has no name and gives null; a font that cannot be loaded is still returned,
// without glyphs.
Font* FontSystem::LoadFont(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    if (name.empty()) return nullptr;
    const OString fileName(name.c_str());
    if (Font* found = FindFont(fileName)) return found;
    // Added before the file is looked for, so a failed font is remembered: the next request finds
    // the empty entry and does not search or log again.
    Font* font = mFonts.Emplace(fileName);

    const std::string fullPath = FindFontFile(name, path);
    if (fullPath.empty()) {
        LoggerSystem::Log(eLogKind_Error, "FontSystem: font \"%s\" not found; its texts draw nothing\n", name.c_str());
        return font;
    }
    const OString full(fullPath.c_str());
    // The stored files are read where generation writes them: beside the font.
    if (IsFile(fullPath + kMetricsExt)) {
        if (LoadFontData(full, font)) return font;
        LoggerSystem::Log(eLogKind_Warning, "FontSystem: stored glyphs of \"%s\" unusable; rendering them again\n",
                          fullPath.c_str());
    }
    return GenerateFont(full, font);
}

// Everything is read into locals and the font is changed only once both the metrics and the
// picture have been accepted. On null the font is therefore untouched and LoadFont can render it
// from scratch.
Font* FontSystem::LoadFontData(const OString& fullPath, Font* font) {
    if (!font) return nullptr;
    const std::string base(fullPath.c_str());
    AutoArray<CharSpace> glyphs;
    TextureAtlas sections;
    if (!ReadFontData(base + kMetricsExt, mnAtlasSize, glyphs, sections)) return nullptr;

    const std::string picture = base + kPictureExt;
    TextureSystem* textures = Textures();
    // Stays null in a headless run, where the picture only has to exist; the sections still carry
    // usable coordinates.
    Texture* texture = nullptr;
    if (HasGL() && textures) {
        texture = textures->LoadTexture(OString(picture.c_str()));
        if (!texture) return nullptr; // the reader logged why
    } else if (!IsFile(picture)) {
        LoggerSystem::Log(eLogKind_Error, "FontSystem: \"%s\" is missing\n", picture.c_str());
        return nullptr;
    }
    if (textures) {
        TextureAtlas* atlas = textures->GetAtlas(nullptr);
        atlas->SetTexture(texture);
        atlas->GetSections() = sections.GetSections();
        font->SetAtlas(atlas);
    }
    font->GetGlyphs() = std::move(glyphs);
    return font;
}

// Renders the characters into one grey image, stores it, and builds the atlas from it. Failures
// return the font without glyphs, not null; null comes back only for a null font.
Font* FontSystem::GenerateFont(const OString& fullPath, Font* font) {
    if (!font) return nullptr;
    if (!mpLibrary) {
        LoggerSystem::Log(eLogKind_Error, "FontSystem: no FreeType library for \"%s\"\n", fullPath.c_str());
        return font;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(mpLibrary, fullPath.c_str(), 0, &face) != 0) {
        LoggerSystem::Log(eLogKind_Error, "FontSystem: \"%s\" cannot be opened as a font\n", fullPath.c_str());
        return font;
    }
    // A width of 0 tells FreeType to use the height for both.
    if (FT_Set_Pixel_Sizes(face, 0, kPixelHeight) != 0) {
        LoggerSystem::Log(eLogKind_Error, "FontSystem: \"%s\" has no %u pixel size\n", fullPath.c_str(), kPixelHeight);
        FT_Done_Face(face);
        return font;
    }

    // Widened before multiplying, since the square of a large atlas size can exceed 32 bits.
    const uint64_t atlasBytes = uint64_t(mnAtlasSize) * mnAtlasSize;
    Image* image = Image::Create();
    image->mName = font->GetName();
    image->mbLinear = true;
    image->mnInternalFormat = kRed;
    image->mnPixelFormat = kRed;
    image->mnWidth = mnAtlasSize;
    image->mnHeight = mnAtlasSize;
    // PackGlyph depends on this: it addresses the pixels as rows of mnAtlasSize single bytes.
    image->mnBytesPerPixel = 1;
    image->mnLevels = 1;
    image->mnPixelBytes = atlasBytes;
    image->mpPixels = static_cast<uint8_t*>(DefaultAllocator<void>::Alloc(atlasBytes));
    // Pixels no glyph covers must be zero, or the gaps around the characters would show as specks.
    std::memset(image->mpPixels, 0, atlasBytes);

    AutoArray<FreeRect> freeList;
    // Packing starts with the whole atlas as a single free rectangle.
    freeList.push_back(FreeRect{0, 0, mnAtlasSize, mnAtlasSize});
    AutoArray<CharSpace>& glyphs = font->GetGlyphs();
    glyphs.clear();
    glyphs.reserve(kGlyphCount);
    for (uint32_t c = kFirstChar; c <= kLastChar; ++c) {
        // A character that cannot be loaded keeps its entry (all zero), so that
        // entry i stays character 32 + i.
        CharSpace& glyph = glyphs.EmplaceBack(CharSpace{});
        if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) {
            LoggerSystem::Log(eLogKind_Warning, "FontSystem: \"%s\" cannot render character %u\n", fullPath.c_str(), c);
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // Local copies, because an unusable bitmap is treated as an empty one below. A space is
        // legitimately 0 x 0.
        uint32_t width = bitmap.width;
        uint32_t rows = bitmap.rows;
        // PackGlyph copies one byte per pixel, which would misread a bitmap in another format,
        // such as one bit per pixel.
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && width != 0 && rows != 0) {
            LoggerSystem::Log(eLogKind_Warning, "FontSystem: \"%s\" gives character %u as no 8-bit grey bitmap\n",
                              fullPath.c_str(), c);
            width = rows = 0;
        }
        // This assignment replaces the whole entry, so the bearings and advance have to be set
        // after it.
        glyph = PackGlyph(freeList, image->mpPixels, bitmap.buffer, width, rows, bitmap.pitch);
        // PackGlyph returns all zeros when nothing fits. The metrics below are filled in all the
        // same, so the character keeps its space in a line of text.
        if (glyph.x == 0 && glyph.y == 0 && glyph.width == 0 && glyph.height == 0)
            LoggerSystem::Log(eLogKind_Warning, "FontSystem: no room in the atlas of \"%s\" for character %u\n",
                              fullPath.c_str(), c);
        glyph.bearingX = slot->bitmap_left;
        glyph.bearingY = slot->bitmap_top;
        // FreeType gives the advance in 64ths of a pixel: 704 >> 6 = 11 pixels. A negative advance
        // becomes 0 because the field is unsigned.
        glyph.advance = slot->advance.x > 0 ? static_cast<uint32_t>(slot->advance.x >> 6) : 0u;
    }
    // The glyph slot and its bitmap belong to the face, so it can be closed only after the last
    // character has been copied.
    FT_Done_Face(face);

    // A font file cut short still opens, but every glyph comes out blank: it is
    // treated as a font that cannot be opened, and nothing is stored, so that the
    // next run renders the mended file again.
    uint32_t nDrawn = 0;
    for (const CharSpace& glyph : glyphs) nDrawn += glyph.width != 0 && glyph.height != 0;
    if (nDrawn == 0) {
        LoggerSystem::Log(eLogKind_Error,
                          "FontSystem: \"%s\" gives no character a picture (the file is damaged or cut short); its "
                          "texts draw nothing\n",
                          fullPath.c_str());
        DestroyImage(image);
        glyphs.clear();
        return font;
    }

    const std::string picture = std::string(fullPath.c_str()) + kPictureExt;
    // The settings are written only if the picture was, and both must succeed before the metrics
    // are saved. This and the texture creation need the pixels, so they come before DestroyImage.
    const bool bStored = WriteBMP(picture, *image) && WriteLinearSettings(picture);
    TextureSystem* textures = Textures();
    Texture* texture = HasGL() && textures ? textures->CreateTexture(fullPath, *image) : nullptr;
    DestroyImage(image);

    TextureAtlas local(texture);
    // Blank and failed characters get a section too; this keeps the indices aligned and gives
    // ReadFontData the section count it insists on.
    for (const CharSpace& glyph : glyphs) {
        if (texture)
            local.AddSection(Math::Vector2(float(glyph.x), float(glyph.y)), glyph.width, glyph.height);
        else
            local.GetSections().push_back(SectionOf(glyph, mnAtlasSize));
    }
    if (textures) {
        TextureAtlas* atlas = textures->GetAtlas(nullptr);
        atlas->SetTexture(texture);
        atlas->GetSections() = local.GetSections();
        font->SetAtlas(atlas);
    }
    // Without its picture the metrics would only send the next run back here.
    if (bStored) SaveFontData(local, *font, fullPath);
    return font;
}

// Takes the list sorted by area, largest first, and leaves it so. Copies the bitmap into the
// chosen rectangle, returns the glyph's place without its spacing, and gives the rest of the
// rectangle back to the list. When nothing fits, the list and the pixels stay unchanged and the
// result is all zeros.
CharSpace FontSystem::PackGlyph(AutoArray<FreeRect>& freeList, uint8_t* atlasPixels, const uint8_t* bitmap,
                                uint32_t width, uint32_t rows, int32_t pitch) const {
    // The spacing is kept on both sides: a 10 x 20 glyph with spacing 1 needs 12 x 22.
    const uint64_t needW = uint64_t(width) + 2ull * mnSpacingX;
    const uint64_t needH = uint64_t(rows) + 2ull * mnSpacingY;
    // The smallest rectangle that fits: the list is sorted largest first.
    uint64_t chosen = freeList.size();
    // Runs from the smallest rectangle upwards; testing before the decrement lets the unsigned
    // index stop cleanly at 0.
    for (uint64_t i = freeList.size(); i-- > 0;) {
        if (freeList[i].width >= needW && freeList[i].height >= needH) {
            chosen = i;
            break;
        }
    }
    if (chosen == freeList.size()) return CharSpace{};
    // With the chosen entry last, it can be overwritten or dropped without shifting the others.
    // The sort at the end repairs the order this disturbs.
    std::swap(freeList[chosen], freeList.back());
    FreeRect& rect = freeList.back();
    // A copy, because rect is overwritten below while the old bounds are still needed.
    const FreeRect cell = rect;
    const uint32_t w = static_cast<uint32_t>(needW);
    const uint32_t h = static_cast<uint32_t>(needH);

    const uint32_t left = cell.x + mnSpacingX;
    const uint32_t top = cell.y + mnSpacingY;
    if (bitmap && width != 0) {
        // Widened before the sign change, so that even the lowest 32-bit pitch can be negated.
        const uint64_t stride = pitch < 0 ? uint64_t(-int64_t(pitch)) : uint64_t(pitch);
        for (uint32_t r = 0; r < rows; ++r) {
            // FreeType's rows lie pitch bytes apart, which may exceed the width;
            // a negative pitch stores the bottom row first.
            const uint8_t* source = bitmap + (pitch < 0 ? uint64_t(rows - 1 - r) : uint64_t(r)) * stride;
            // Only width bytes are copied, leaving out the padding of FreeType's row; the target
            // advances by a full atlas row.
            std::memcpy(atlasPixels + (uint64_t(top) + r) * mnAtlasSize + left, source, width);
        }
    }

    const uint32_t dw = cell.width - w;
    const uint32_t dh = cell.height - h;
    if (dw > 0 && dh > 0) {
        // The side with more left over keeps its full length, which leaves one large rectangle
        // instead of two middling ones. A 12 x 22 cell cut from 100 x 100 leaves dw = 88 and dh =
        // 78, so the right part becomes 88 x 100 and the part below 12 x 78.
        if (dw > dh) {
            // rect is written before push_back, which may move the storage and leave the reference
            // dangling; it is not used afterwards.
            rect = FreeRect{cell.x + w, cell.y, dw, cell.height};
            freeList.push_back(FreeRect{cell.x, cell.y + h, w, dh});
        } else {
            rect = FreeRect{cell.x, cell.y + h, cell.width, dh};
            freeList.push_back(FreeRect{cell.x + w, cell.y, dw, h});
        }
    } else if (dw > 0) {
        rect = FreeRect{cell.x + w, cell.y, dw, cell.height};
    } else if (dh > 0) {
        rect = FreeRect{cell.x, cell.y + h, cell.width, dh};
    } else {
        // An exact fit leaves nothing over, so the entry goes.
        freeList.Remove();
    }
    // Stable insertion sort by area, largest first.
    for (uint64_t i = 1; i < freeList.size(); ++i) {
        const FreeRect moving = freeList[i];
        // Areas are compared in 64 bits, as the product of two large sides can exceed 32.
        const uint64_t area = uint64_t(moving.width) * moving.height;
        uint64_t j = i;
        for (; j > 0 && uint64_t(freeList[j - 1].width) * freeList[j - 1].height < area; --j)
            freeList[j] = freeList[j - 1];
        freeList[j] = moving;
    }
    CharSpace placed;
    placed.x = left;
    placed.y = top;
    placed.width = width;
    placed.height = rows;
    return placed;
}

// Writes the glyph count, then seven numbers and a block start per glyph, then the atlas.
// ReadFontData consumes the same sequence, including the block starts.
bool FontSystem::SaveFontData(const TextureAtlas& atlas, const Font& font, const OString& fullPath) const {
    const std::string path = std::string(fullPath.c_str()) + kMetricsExt;
    TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Write);
    if (!serial.IsOpen()) return false;
    serial << static_cast<unsigned long long>(font.GetGlyphs().size());
    serial.InsertStartBlock("FONT_DATA");
    for (const CharSpace& g : font.GetGlyphs()) {
        serial << g.x << g.y << g.width << g.height << g.bearingX << g.bearingY << g.advance;
        serial.InsertStartBlock("PARTITION");
    }
    atlas.Serialise(serial);
    return serial.Close();
}

// On false the glyph list is empty, whatever had been read by then. A true result means
// kGlyphCount glyphs inside the atlas and as many sections.
bool FontSystem::ReadFontData(const std::string& path, uint32_t atlasSize, AutoArray<CharSpace>& glyphs,
                              TextureAtlas& atlas) {
    glyphs.clear();
    TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Read);
    if (!serial.IsOpen()) return false;
    unsigned long long count = 0;
    serial >> count;
    // The count is checked before anything is reserved by it.
    if (count != kGlyphCount) {
        LoggerSystem::Log(eLogKind_Error, "FontSystem: \"%s\" holds %llu glyphs, not %u\n", path.c_str(), count,
                          kGlyphCount);
        return false;
    }
    serial.ConsumeStartBlock();
    glyphs.reserve(kGlyphCount);
    for (uint32_t i = 0; i < kGlyphCount; ++i) {
        // Checked before each glyph, so that a file cut short is reported with the number of
        // glyphs it held.
        if (serial.IsEndOfValues()) {
            LoggerSystem::Log(eLogKind_Error, "FontSystem: \"%s\" ends after %u glyphs\n", path.c_str(), i);
            glyphs.clear();
            return false;
        }
        CharSpace& g = glyphs.EmplaceBack(CharSpace{});
        serial >> g.x >> g.y >> g.width >> g.height >> g.bearingX >> g.bearingY >> g.advance;
        // Summed in 64 bits so that a huge x cannot wrap round and pass. This also rejects files
        // made for a larger atlas once a glyph lies beyond the present size.
        if (uint64_t(g.x) + g.width > atlasSize || uint64_t(g.y) + g.height > atlasSize) {
            LoggerSystem::Log(eLogKind_Error, "FontSystem: \"%s\" places glyph %u outside the atlas\n", path.c_str(),
                              i);
            glyphs.clear();
            return false;
        }
        serial.ConsumeStartBlock();
    }
    if (serial.IsEndOfValues()) {
        LoggerSystem::Log(eLogKind_Error, "FontSystem: \"%s\" has no atlas block\n", path.c_str());
        glyphs.clear();
        return false;
    }
    atlas.Unserialise(serial);
    // Sections are matched to glyphs by index, so a different count makes the whole file unusable,
    // and LoadFont then renders the font again.
    if (atlas.GetSectionCount() != kGlyphCount) {
        LoggerSystem::Log(eLogKind_Error, "FontSystem: \"%s\" holds %llu atlas sections, not %u\n", path.c_str(),
                          static_cast<unsigned long long>(atlas.GetSectionCount()), kGlyphCount);
        glyphs.clear();
        atlas.GetSections().clear();
        return false;
    }
    return true;
}

} // namespace Quorvane
