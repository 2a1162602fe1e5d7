// What one drawing pass has bound: the program pipeline, the active texture unit,
// the texture of each unit and the vertex array. The pass binds through it, so a
// bind of what is already bound is left out; the GL state after every bind is the
// one the plain call would have left. It knows only what was bound through it:
// Forget at the start of a pass, and after any draw that binds on its own.
#pragma once

#include <cstdint>

namespace Quorvane {

class DrawBindings {
public:
    static constexpr uint32_t kUnits = 16;

    // Nothing is known to be bound.
    void Forget();
    void BindPipeline(uint32_t pipeline);
    // glActiveTexture(GL_TEXTURE0 + unit), then the texture on it; units from kUnits
    // on are bound every time.
    void BindTexture(uint32_t unit, uint32_t target, uint32_t texture);
    void BindVertexArray(uint32_t vertexArray);

private:
    static constexpr uint32_t kUnknown = 0xFFFFFFFFu;
    uint32_t mnPipeline = kUnknown;
    uint32_t mnActiveUnit = kUnknown;
    uint32_t mnVertexArray = kUnknown;
    uint32_t mnTarget[kUnits] = {};
    uint32_t mnTexture[kUnits] = {};
    bool mbTextureKnown[kUnits] = {};
};

} // namespace Quorvane
