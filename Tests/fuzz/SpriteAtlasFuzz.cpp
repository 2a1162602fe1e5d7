// Fuzz target of a sprite sheet's atlas file (".qmap") with the sprite record that
// uses it: the input holds an "ATLAS" block followed by a sprite renderer's record,
// both read from one file as the texture system and the scene reader read them.
// However damaged, the animation keeps its current cell on its grid through a
// run of updates, its index counts cells without overflow, and the rectangle it
// draws is finite whenever the section it names is.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextureAtlas.h"
#include "objects/ComponentDonor.h"
#include "runtime/TextSerialiser.h"
#include "support/ObjectsEngine.h"

using namespace Quorvane;

namespace {

QuorvaneTest::ObjectsEngine& Engine() {
    static std::unique_ptr<QuorvaneTest::ObjectsEngine> spEngine = [] {
        QuorvaneFuzz::WriteInput("Resource/Placeholder.txt", std::string());
        const std::string folder = QuorvaneFuzz::ScratchFolder().string();
        return std::make_unique<QuorvaneTest::ObjectsEngine>(folder, folder + "/User");
    }();
    return *spEngine;
}

bool IsFinite(const TextureAtlas::SubTexture& s) {
    return std::isfinite(s.u0) && std::isfinite(s.v0) && std::isfinite(s.width) && std::isfinite(s.height);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine();
    QuorvaneFuzz::SilenceLogger();
    const std::string path = QuorvaneFuzz::WriteInput("Sheet.png.qmap", data, size);
    TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Read);
    TextureAtlas atlas;
    const bool bWhole = atlas.Unserialise(serial);
    if (bWhole) {
        QUORVANE_FUZZ_CHECK(atlas.GetSectionCount() != 0);
        for (const TextureAtlas::SubTexture& section : atlas.GetSections()) QUORVANE_FUZZ_CHECK(IsFinite(section));
    }
    ComponentDonor<SpriteRenderer>* donor = ComponentDonor<SpriteRenderer>::GetDonor();
    SpriteRenderer* sprite = donor->CreateComponent();
    sprite->Unserialise(serial);
    sprite->Init();
    sprite->Play();
    for (int step = 0; step < 40; ++step) {
        sprite->Update(step % 7 == 0 ? 1.0f : 0.05f);
        const SpriteRenderer::SpriteSheet* sheet = nullptr;
        const int32_t current = sprite->GetCurrentSheet();
        if (current >= 0 && uint64_t(current) < sprite->GetSheets().size()) sheet = &sprite->GetSheets()[uint64_t(current)];
        if (!sheet || sheet->mnColumns <= 0 || sheet->mnRows <= 0) continue;
        QUORVANE_FUZZ_CHECK(sprite->GetColumn() >= 0 && sprite->GetColumn() < sheet->mnColumns);
        QUORVANE_FUZZ_CHECK(sprite->GetRow() >= 0 && sprite->GetRow() < sheet->mnRows);
        QUORVANE_FUZZ_CHECK(uint64_t{sprite->GetCurrentIndex()} < uint64_t(sheet->mnColumns) * uint64_t(sheet->mnRows));
        // The rectangle the cell would draw with this atlas.
        if (bWhole && sheet->mnSection < atlas.GetSectionCount()) {
            const TextureAtlas::SubTexture& s = atlas.GetSection(sheet->mnSection);
            const float c = float(sprite->GetColumn()), r = float(sprite->GetRow());
            QUORVANE_FUZZ_CHECK(std::isfinite(s.u0 + c * s.width) && std::isfinite(s.v0 + r * s.height));
        }
    }
    donor->GetComponentPool().Remove(sprite);
    return 0;
}
