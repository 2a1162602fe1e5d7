// Numbered rectangular sections of one texture, in texture coordinates: the frames
// of a sprite sheet or the glyphs of a font. Held in the texture system's pool; one
// atlas serves every user of its texture. Stored in a ".qmap" file as an "ATLAS" block.
#pragma once

#include <cstdint>

#include "foundation/AutoArray.h"
#include "foundation/Vector2.h"

namespace Quorvane {

class Texture;
class TextSerialiser;

class TextureAtlas {
public:
    // One section: the corner at its pixel origin (u0, v0), the opposite corner
    // (u1, v1), and its size u1 - u0, v1 - v0; all in texture coordinates.
    struct SubTexture {
        float u0;
        float v0;
        float u1;
        float v1;
        float width;
        float height;
    };

    explicit TextureAtlas(Texture* texture = nullptr) : mpTexture(texture) {}

    // Appends the section with its pixel origin and size in pixels of the texture;
    // returns its index (the count before). Without a texture, or one of no size,
    // the section is all zeros (logged).
    uint32_t AddSection(const Math::Vector2& origin, uint32_t width, uint32_t height);

    // The "ATLAS" block: the count, then u0, v0, u1, v1, height, width per section.
    void Serialise(TextSerialiser& serial) const;
    // Replaces the sections with the block's; reading stops where its value line ends.
    // False when the block is damaged: no sections, fewer than its count announces,
    // or a value that is not a finite number (what was read is kept).
    bool Unserialise(TextSerialiser& serial);

    Texture* GetTexture() const { return mpTexture; }
    void SetTexture(Texture* texture) { mpTexture = texture; }
    uint64_t GetSectionCount() const { return mSections.size(); }
    // No range check.
    const SubTexture& GetSection(uint64_t index) const { return mSections[index]; }
    AutoArray<SubTexture>& GetSections() { return mSections; }
    const AutoArray<SubTexture>& GetSections() const { return mSections; }

private:
    Texture* mpTexture;
    AutoArray<SubTexture> mSections;
};

} // namespace Quorvane
