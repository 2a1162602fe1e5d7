#include "graphics/DrawBindings.h"

#include <GL/glew.h>

namespace Quorvane {

void DrawBindings::Forget() {
    mnPipeline = kUnknown;
    mnActiveUnit = kUnknown;
    mnVertexArray = kUnknown;
    for (bool& known : mbTextureKnown) known = false;
}

void DrawBindings::BindPipeline(uint32_t pipeline) {
    if (pipeline == mnPipeline) return;
    glBindProgramPipeline(pipeline);
    mnPipeline = pipeline;
}

void DrawBindings::BindTexture(uint32_t unit, uint32_t target, uint32_t texture) {
    // The active unit is always set as the plain sequence sets it: later binds
    // outside the pass go to the unit it left active.
    if (unit != mnActiveUnit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        mnActiveUnit = unit;
    }
    if (unit >= kUnits) {
        glBindTexture(target, texture);
        return;
    }
    // A texture is bound to one target of a unit; another target there is another binding.
    if (mbTextureKnown[unit] && mnTarget[unit] == target && mnTexture[unit] == texture) return;
    glBindTexture(target, texture);
    mbTextureKnown[unit] = true;
    mnTarget[unit] = target;
    mnTexture[unit] = texture;
}

void DrawBindings::BindVertexArray(uint32_t vertexArray) {
    if (vertexArray == mnVertexArray) return;
    glBindVertexArray(vertexArray);
    mnVertexArray = vertexArray;
}

} // namespace Quorvane
