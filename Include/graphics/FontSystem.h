// Engine sub-system 1: turns a FreeType-readable font file into a Font, a 1024 x 1024
// glyph atlas with one section and one CharSpace per character 32..126. The first
// use of a font renders its glyphs at 140 pixels and stores the atlas picture and
// the metrics beside the font file ("<font>.bmp", "<font>.qmap", and "<font>.bmp.qmeta"
// so that the picture reloads in linear colour); later runs read those instead.
// Owns the program's one FreeType library handle and the font pool; EngineCore
// builds it in the memory pool and destroys it after all systems.
//
// Textures are made only while a GL context is current: a headless engine still
// gets every font's metrics and atlas sections, with no atlas texture.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/AutoArray.h"
#include "foundation/MagicArray.h"
#include "foundation/OString.h"
#include "graphics/CharSpace.h"
#include "graphics/Font.h"

struct FT_LibraryRec_;

namespace Quorvane {

class TextureAtlas;

class FontSystem {
public:
    // One free rectangle of the atlas, pixels.
    struct FreeRect {
        uint32_t x;
        uint32_t y;
        uint32_t width;
        uint32_t height;
    };

    static constexpr uint32_t kFirstChar = 32;  // space
    static constexpr uint32_t kLastChar = 126;  // "~"
    static constexpr uint32_t kGlyphCount = kLastChar - kFirstChar + 1;
    // Glyphs are rendered this many pixels high.
    static constexpr uint32_t kPixelHeight = 140;

    // Starts the FreeType library (logged when it cannot).
    FontSystem();
    // Releases the library, then the fonts.
    ~FontSystem();
    FontSystem(const FontSystem&) = delete;
    FontSystem& operator=(const FontSystem&) = delete;

    bool HasLibrary() const { return mpLibrary != nullptr; }

    // The font of the file name in the path (folders ignored), loaded or generated
    // on first use. The file is searched by name below the resource folder, then
    // taken at the path as given. A file that cannot be found or opened gives a font
    // without glyphs or atlas (logged) and writes nothing.
    Font* LoadFont(const std::string& path);
    // The pooled font of that file name (no folder); null when none was loaded.
    Font* FindFont(const OString& fileName) const;
    // Reads "<fullPath>.qmap" and the atlas picture "<fullPath>.bmp" into the font.
    // Null, with the font untouched, when either is missing or damaged.
    Font* LoadFontData(const OString& fullPath, Font* font);
    // Renders, packs and stores the glyphs of the font file. Returns the font; it
    // has no glyphs when the file cannot be opened.
    Font* GenerateFont(const OString& fullPath, Font* font);
    // Places a glyph bitmap (rows `pitch` bytes apart, bottom-up when negative) in
    // the atlas pixels with the guillotine packer and copies it there. Returns the
    // placed rectangle in the first four values (all zero when nothing fits; the
    // atlas and the free list are then unchanged).
    CharSpace PackGlyph(AutoArray<FreeRect>& freeList, uint8_t* atlasPixels, const uint8_t* bitmap, uint32_t width,
                        uint32_t rows, int32_t pitch) const;
    // Writes "<fullPath>.qmap": the glyph count, the glyphs, the atlas block. False
    // when the file cannot be stored.
    bool SaveFontData(const TextureAtlas& atlas, const Font& font, const OString& fullPath) const;
    // Reads a metrics file into glyphs and atlas sections, no GL call. False (one log
    // line) unless it holds exactly 95 glyphs inside the atlas and 95 sections.
    static bool ReadFontData(const std::string& path, uint32_t atlasSize, AutoArray<CharSpace>& glyphs,
                             TextureAtlas& atlas);

    uint32_t GetAtlasSize() const { return mnAtlasSize; } // pixels, width and height
    uint32_t GetSpacingX() const { return mnSpacingX; }   // margin around each glyph, pixels
    uint32_t GetSpacingY() const { return mnSpacingY; }
    MagicArray<Font>& GetFonts() { return mFonts; }

private:
    FT_LibraryRec_* mpLibrary = nullptr;
    MagicArray<Font> mFonts;
    uint32_t mnAtlasSize = 1024;
    uint32_t mnSpacingX = 8;
    uint32_t mnSpacingY = 8;
};

} // namespace Quorvane
