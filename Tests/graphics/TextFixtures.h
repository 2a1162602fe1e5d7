// Fonts for the text tests and benchmarks: the game's font copied into a temporary
// folder (the first use of a font writes its atlas files beside it), and a made-up
// font whose every glyph is a 70 x 70 pixel square, so that one glyph is one unit
// of the text mesh. Header-only: benchmarks use it too.
#pragma once

#include <filesystem>
#include <string>

#include "graphics/Font.h"
#include "graphics/FontSystem.h"
#include "graphics/TextureAtlas.h"

namespace QuorvaneTest {

constexpr const char* kGameFontName = "NotoSansMono-Regular.ttf";

inline std::filesystem::path GameFontSource() {
    return std::filesystem::path(QUORVANE_SOURCE_DIR) / "Resource" / "Fonts" / kGameFontName;
}

// Copies the game font to <folder>/Resource/Fonts/ and returns the copy's path.
inline std::filesystem::path CopyGameFont(const std::filesystem::path& folder) {
    const std::filesystem::path target = folder / "Resource" / "Fonts" / kGameFontName;
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(GameFontSource(), target, std::filesystem::copy_options::overwrite_existing);
    return target;
}

// Every character 70 x 70 pixels, bearing (0, 70), advance 70, except the
// backslash, which is 35 wide with advance 35 so that it can be told apart.
// Section i spans u from i / 128 to (i + 1) / 128 and v from 0.5 to 0.75.
class SquareFont {
public:
    SquareFont() : mFont("Square.ttf") {
        for (uint32_t i = 0; i < Quorvane::FontSystem::kGlyphCount; ++i) {
            Quorvane::CharSpace glyph;
            const bool backslash = i + Quorvane::FontSystem::kFirstChar == '\\';
            glyph.width = backslash ? 35 : 70;
            glyph.height = 70;
            glyph.bearingX = 0;
            glyph.bearingY = 70;
            glyph.advance = backslash ? 35 : 70;
            mFont.GetGlyphs().push_back(glyph);
            const float u0 = float(i) / 128.0f;
            const float u1 = float(i + 1) / 128.0f;
            mAtlas.GetSections().push_back({u0, 0.5f, u1, 0.75f, u1 - u0, 0.25f});
        }
        mFont.SetAtlas(&mAtlas);
    }
    SquareFont(const SquareFont&) = delete;
    SquareFont& operator=(const SquareFont&) = delete;

    Quorvane::Font& Get() { return mFont; }

private:
    Quorvane::Font mFont;
    Quorvane::TextureAtlas mAtlas;
};

} // namespace QuorvaneTest
