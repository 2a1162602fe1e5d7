// One OpenGL 2D texture: made by TextureSystem::CreateTexture from an Image (a file,
// a framebuffer's colour target, a video frame), held in the texture system's pool
// until shutdown or until its owner removes it. Components keep plain pointers to it.
#pragma once

#include <cstdint>

#include "foundation/OString.h"

namespace Quorvane {

struct Image;

class Texture {
public:
    static constexpr uint32_t kTexture2D = 0x0DE1; // GL_TEXTURE_2D

    // Takes the image's name and pixels and copies its other fields; no GL call.
    Texture(const OString& path, Image& image);
    // Deletes the GL texture.
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Makes the GL texture (linear filtering, clamp to edge) and uploads it; called
    // once by the texture system right after construction.
    void Create();
    // Uploads every level of the pixels (or, without pixels, allocates each level's
    // storage) with unit 0 active and the texture bound, then frees the pixels.
    // Levels stop when a side reaches 0 or the pixels run out.
    void Upload();
    // Binds the texture on a texture unit (0, 1, ...).
    void Bind(uint32_t unit) const;

    uint32_t GetWidth() const { return mnWidth; }   // pixels
    uint32_t GetHeight() const { return mnHeight; } // pixels
    uint32_t GetTextureID() const { return mnTextureID; }
    uint32_t GetTarget() const { return mnTarget; }
    const OString& GetPath() const { return mPath; }
    const OString& GetName() const { return mName; }
    uint32_t GetInternalFormat() const { return mnInternalFormat; }
    uint32_t GetPixelFormat() const { return mnPixelFormat; }
    uint32_t GetBytesPerPixel() const { return mnBytesPerPixel; }
    uint32_t GetLevels() const { return mnLevels; }
    // Levels the last upload gave the texture.
    uint32_t GetUploadedLevels() const { return mnUploadedLevels; }
    bool IsCompressed() const { return mbCompressed; }
    bool IsLinear() const { return mbLinear; }
    bool HasNoSettings() const { return mbNoSettings; }

private:
    OString mPath;
    uint32_t mnTarget = kTexture2D;
    uint32_t mnTextureID = 0;
    OString mName;
    bool mbNoSettings = false;
    bool mbCompressed = false;
    bool mbLinear = false;
    uint32_t mnInternalFormat = 0;
    uint32_t mnPixelFormat = 0;
    uint32_t mnWidth = 0;
    uint32_t mnHeight = 0;
    uint32_t mnBytesPerPixel = 0;
    uint32_t mnLevels = 0;
    uint32_t mnDataType = 0;
    uint32_t mnUploadedLevels = 0;
    uint8_t* mpPixels = nullptr;
    uint64_t mnPixelBytes = 0;
};

} // namespace Quorvane
