/*
 * Owns the textures and atlases and hands out plain pointers to them. LoadTexture reuses a texture
 * already made from the same file; otherwise it reads an optional settings file, picks an image
 * reader by extension and turns the image into a GL texture. GetAtlas pairs a texture with its
 * sections, read from an atlas file or, failing that, one section covering it whole. Images exist
 * just for the duration of a load, and their pixels move into the texture.
 */
#include "graphics/TextureSystem.h"

#include <cctype>
#include <filesystem>
#include <system_error>
#include <string>

#include "graphics/GraphicsPaths.h"
#include "graphics/Image.h"
#include "graphics/ImageFiles.h"
#include "runtime/EngineCore.h"
#include "runtime/FileSystem.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {

const FileSystem* Files() { return EngineCore::GetInstance()->GetSystem<FileSystem>(); }

// The reader for a path, by the first letter after its last "." (any case).
using Reader = Image* (*)(const std::string&, Image*);
Reader ReaderFor(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    // Without a dot the path's own first letter decides; with a dot at the very end there is no
    // letter and so no reader.
    const size_t at = dot == std::string::npos ? 0 : dot + 1;
    // The cast matters: toupper is undefined for negative values, which a plain char can hold for
    // non-ASCII bytes.
    const char letter = at < path.size() ? char(std::toupper(static_cast<unsigned char>(path[at]))) : '\0';
    switch (letter) {
    case 'P': return &LoadPNG;
    case 'B': return &LoadBMP;
    case 'D': return &LoadDDS;
    default: return nullptr;
    }
}

} // namespace

TextureSystem::~TextureSystem() {
    // Atlases point at textures, so they go first and none is left with a dangling pointer.
    mAtlases.clear();
    mTextures.clear();
}

// Accepts both slash styles: "ui\\icons/a.png" gives "a.png", and a path without a slash is
// returned whole.
OString TextureSystem::FileNameOf(const OString& path) {
    const uint64_t cut = path.find_last_of("/\\");
    return cut == OString::nPos ? path : path.substr(cut + 1);
}

Texture* TextureSystem::FindTexture(const OString& path) const {
    if (path.size() == 0) return nullptr;
    // Both sides are resolved and compared as files, so two spellings of one path find the same
    // texture.
    const std::string target = ResolveWorkingPath(path.c_str());
    for (Texture& texture : mTextures) {
        // Textures made in memory (render targets, video frames) have no file to match.
        if (texture.GetPath().size() == 0) continue;
        if (FileSystem::IsSameFile(ResolveWorkingPath(texture.GetPath().c_str()), target)) return &texture;
    }
    return nullptr;
}

// Returns a new image holding just the settings, which the caller must release or pass on, or null
// when there is no readable settings file.
Image* TextureSystem::LoadMetaData(const OString& path) const {
    const std::string name = std::string(path.c_str()) + ".qmeta";
    // The existence test searches the resource folder; the file is opened where the
    // search found it, or beside the texture when the search found none there.
    const FileSystem* files = Files();
    std::string found = files ? files->GetFullPath(name, eFileDir_Resource) : std::string();
    std::string open = found.empty() ? ResolveWorkingPath(name) : ResolveWorkingPath(found);
    std::error_code error;
    if (!std::filesystem::is_regular_file(open, error)) return nullptr;
    TextSerialiser serial(open.c_str(), TextSerialiser::eMode_Read);
    if (!serial.IsOpen()) return nullptr;
    Image* image = Image::Create();
    serial.ConsumeStartBlock();
    int compressed = 0;
    int linear = 0;
    // The order is that of the file. Size and pixels are not part of it and are left to the image
    // reader.
    serial >> image->mName >> compressed >> linear >> image->mnInternalFormat >> image->mnPixelFormat;
    image->mbCompressed = compressed != 0;
    image->mbLinear = linear != 0;
    return image;
}

Texture* TextureSystem::LoadTexture(const OString& path) {
    if (Texture* loaded = FindTexture(path)) return loaded;
    Image* settings = LoadMetaData(path);
    // Must be noted before the reader runs, because the settings image is given away to it.
    const bool noSettings = settings == nullptr;
    const Reader reader = ReaderFor(path.c_str());
    if (!reader) {
        LoggerSystem::Log(eLogKind_Error, "TextureSystem: no image reader for \"%s\"\n", path.c_str());
        // No reader has taken over the settings on this path, so they are released here.
        DestroyImage(settings);
        return nullptr;
    }
    Image* image = reader(ResolveWorkingPath(path.c_str()), settings);
    if (!image) return nullptr; // the reader logged it and released the settings
    image->mbNoSettings = noSettings;
    Texture* texture = CreateTexture(path, *image);
    // CreateTexture has already moved the pixels out, so this does not take them from the texture.
    DestroyImage(image);
    return texture;
}

// Makes a new texture without looking for an existing one. It needs a GL context and leaves the
// image without its name and pixels; an empty path marks a texture made in memory.
Texture* TextureSystem::CreateTexture(const OString& path, Image& image) {
    Texture* texture = mTextures.Emplace(path, image);
    texture->Create();
    return texture;
}

void TextureSystem::RemoveTexture(Texture* texture) {
    if (texture) mTextures.Remove(texture);
}

Texture* TextureSystem::FindTextureByFileName(const OString& fileName) const {
    for (Texture& texture : mTextures) {
        // Folders are ignored: of two textures with the same file name, the first in the pool is
        // returned.
        if (FileNameOf(texture.GetPath()) == fileName) return &texture;
    }
    return nullptr;
}

// Atlases have no name of their own and are found through the file name of their texture.
TextureAtlas* TextureSystem::FindAtlas(const OString& fileName) const {
    for (TextureAtlas& atlas : mAtlases) {
        if (atlas.GetTexture() && FileNameOf(atlas.GetTexture()->GetPath()) == fileName) return &atlas;
    }
    return nullptr;
}

// Never returns a reused atlas for a null texture: each such call makes a new one without
// sections.
TextureAtlas* TextureSystem::GetAtlas(Texture* texture) {
    if (texture) {
        if (TextureAtlas* found = FindAtlas(FileNameOf(texture->GetPath()))) return found;
    }
    TextureAtlas* atlas = mAtlases.Emplace(texture);
    if (!texture) return atlas;
    // A texture made in memory has no atlas file: it gets the one whole-texture section.
    const OString fileName = FileNameOf(texture->GetPath());
    // Leaving the file system null for a nameless texture skips the search, which would otherwise
    // look for a file called just ".qmap".
    const FileSystem* files = fileName.size() ? Files() : nullptr;
    const std::string found =
        files ? files->GetFullPath(std::string(fileName.c_str()) + ".qmap", eFileDir_WorkingRelative) : std::string();
    // A sprite sheet without its atlas file draws as the whole sheet: said once, as
    // the atlas is kept for every later user of the texture.
    if (found.empty()) {
        LoggerSystem::Log(eLogKind_Warning,
                          "TextureSystem: no atlas file \"%s.qmap\" for \"%s\"; it is drawn as one section\n",
                          fileName.c_str(), texture->GetPath().c_str());
    } else {
        TextSerialiser serial(ResolveWorkingPath(found).c_str(), TextSerialiser::eMode_Read);
        if (serial.IsOpen() && atlas->Unserialise(serial)) return atlas;
        LoggerSystem::Log(eLogKind_Warning,
                          "TextureSystem: atlas file \"%s\" is %s; \"%s\" is drawn as one section\n", found.c_str(),
                          serial.IsOpen() ? "damaged (no sections, fewer than its count, or a value that is no number)"
                                          : "unreadable",
                          texture->GetPath().c_str());
        // A damaged file may have left some sections behind. They are dropped so that the
        // whole-texture section gets index 0.
        atlas->GetSections().clear();
    }
    // Spans 0 to 1 in both directions, provided the texture has a size.
    atlas->AddSection(Math::Vector2(0.0f, 0.0f), texture->GetWidth(), texture->GetHeight());
    return atlas;
}

} // namespace Quorvane
