#include "graphics/FontSystem.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace Quorvane {

namespace {
// Every font face is made from this one library.
FT_Library gFreeTypeLibrary = nullptr;
} // namespace

FontSystem::FontSystem() {
    if (FT_Init_FreeType(&gFreeTypeLibrary) != 0) gFreeTypeLibrary = nullptr;
}

FontSystem::~FontSystem() {
    if (gFreeTypeLibrary) FT_Done_FreeType(gFreeTypeLibrary);
    gFreeTypeLibrary = nullptr;
}

bool FontSystem::HasLibrary() { return gFreeTypeLibrary != nullptr; }

} // namespace Quorvane
