#include "graphics/GraphicsSystem.h"

#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {
constexpr int32_t kGlTriangles = 4;

void ReadColour(TextSerialiser& serial, GraphicsSystem::Colour& colour) {
    serial >> colour.r >> colour.g >> colour.b >> colour.a;
}

void WriteColour(TextSerialiser& serial, const GraphicsSystem::Colour& colour) {
    serial << colour.r << colour.g << colour.b << colour.a;
}
} // namespace

void GraphicsSystem::PostUpdate() {
    ComponentDonor<Renderer>::FreeMarked();
    ComponentDonor<SpriteRenderer>::FreeMarked();
    ComponentDonor<TextRenderer>::FreeMarked();
}

void GraphicsSystem::LoadDefaults() {
    mSpareColour = {0.0f, 0.0f, 0.0f, 0.0f};
    mnDrawMode = kGlTriangles;
}

void GraphicsSystem::LoadSettings(TextSerialiser& serial) {
    serial >> mnDrawMode;
    // The frame-buffer layout is fixed in code; a file's descriptions are skipped.
    int32_t nDescriptions = 0;
    serial >> nDescriptions;
    // A damaged count must not outlast the block.
    for (int32_t i = 0; i < nDescriptions && !serial.IsEndOfValues(); ++i) {
        uint32_t a = 0, b = 0;
        int32_t c = 0, d = 0, e = 0;
        serial >> a >> b >> c >> d >> e;
    }
    int32_t nReserved = 0;
    serial >> nReserved;
    serial >> mfThreshold;
    ReadColour(serial, mColliderColour);
    uint32_t nVsync = 0;
    serial >> nVsync;
    ReadColour(serial, mSpareColour);
    serial >> mfResolutionWidth >> mfResolutionHeight;
    mnFlags = nVsync ? (mnFlags | kVsyncBit) : (mnFlags & ~kVsyncBit);
}

void GraphicsSystem::SaveSettings(TextSerialiser& serial) {
    serial << mnDrawMode;
    serial << int32_t(-1); // no frame-buffer descriptions follow
    serial << int32_t(0);  // reserved flag
    serial << mfThreshold;
    WriteColour(serial, mColliderColour);
    serial << uint32_t(mnFlags & kVsyncBit);
    WriteColour(serial, mSpareColour);
    serial << mfResolutionWidth << mfResolutionHeight;
}

} // namespace Quorvane
