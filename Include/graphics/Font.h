// One font as the text renderer sees it: its glyph atlas and one CharSpace per
// character from 32 (space) to 126 ("~"), so character c is entry c - 32. Made and
// owned by the FontSystem's pool until shutdown; the atlas and its texture belong
// to the TextureSystem.
#pragma once

#include <cstdint>

#include "foundation/AutoArray.h"
#include "foundation/OString.h"
#include "graphics/CharSpace.h"

namespace Quorvane {

class TextureAtlas;

class Font {
public:
    explicit Font(const OString& name) : mName(name) {}

    // The font file's name with its extension (no folder).
    const OString& GetName() const { return mName; }
    // Null for a font whose file could not be read.
    TextureAtlas* GetAtlas() const { return mpAtlas; }
    void SetAtlas(TextureAtlas* atlas) { mpAtlas = atlas; }
    // Empty for a font whose file could not be read; else 95 entries.
    const AutoArray<CharSpace>& GetGlyphs() const { return mGlyphs; }
    AutoArray<CharSpace>& GetGlyphs() { return mGlyphs; }

private:
    OString mName;
    TextureAtlas* mpAtlas = nullptr;
    AutoArray<CharSpace> mGlyphs;
};

} // namespace Quorvane
