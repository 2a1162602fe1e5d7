// Engine sub-system 3: owns every texture made from a file (and the framebuffer and
// video textures their owners make here) and every texture atlas. Textures are found
// again by path or by bare file name; both pools live until engine shutdown.
// Creating textures needs the GL context current; finding them does not.
#pragma once

#include <cstdint>

#include "foundation/MagicArray.h"
#include "foundation/OString.h"
#include "graphics/Texture.h"
#include "graphics/TextureAtlas.h"

namespace Quorvane {

struct Image;

class TextureSystem {
public:
    TextureSystem() = default;
    // Atlases first, then textures.
    ~TextureSystem();
    TextureSystem(const TextureSystem&) = delete;
    TextureSystem& operator=(const TextureSystem&) = delete;

    // The texture of that file, loaded on first use (settings file, reader by the
    // extension's first letter, upload); null when the file cannot be decoded.
    // Paths with "\" name the same file as with "/"; relative paths start at the
    // working folder.
    Texture* LoadTexture(const OString& path);
    // The first texture whose path names the same file on disk; null when none.
    Texture* FindTexture(const OString& path) const;
    // The settings of "<path>.qmeta" in a new image (name, compressed, linear,
    // internal format, pixel format); null when there is no such file.
    Image* LoadMetaData(const OString& path) const;
    // A texture in the pool from the image, which keeps its other fields but loses
    // its name and pixels. Uploads at once (with the context current).
    Texture* CreateTexture(const OString& path, Image& image);
    // Frees one texture (framebuffers and videos remove their own).
    void RemoveTexture(Texture* texture);
    // The first texture whose path, cut after its last "/" or "\", equals the name.
    Texture* FindTextureByFileName(const OString& fileName) const;

    // The atlas of the texture, found or made (from "<file name>.qmap" below the
    // working folder, else one section over the whole texture). Null makes a new
    // empty atlas without texture.
    TextureAtlas* GetAtlas(Texture* texture);
    // The first atlas whose texture's file name equals the name; null when none.
    TextureAtlas* FindAtlas(const OString& fileName) const;

    MagicArray<Texture>& GetTextures() { return mTextures; }
    MagicArray<TextureAtlas>& GetAtlases() { return mAtlases; }

    // The part of a path after its last "/" or "\" (the whole path without either).
    static OString FileNameOf(const OString& path);

private:
    MagicArray<Texture> mTextures;
    MagicArray<TextureAtlas> mAtlases;
};

} // namespace Quorvane
