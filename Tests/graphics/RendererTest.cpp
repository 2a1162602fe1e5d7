// The renderer without GL (no shaders or textures exist headless): uniform
// overrides, the "Renderer" block written and read back byte for byte, its older
// form, and copies.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graphics/Renderer.h"
#include "objects/ComponentDonor.h"
#include "support/ComponentText.h"
#include "support/ObjectsEngine.h"
#include "support/TempDir.h"

using Quorvane::Renderer;
using QuorvaneTest::ObjectsEngine;
using QuorvaneTest::TempDir;

namespace {

// Each test gets a fixture object of its own, so the temporary folder and the engine are new for
// every test and no renderer is carried from one test to the next.
class RendererTest : public ::testing::Test {
protected:
    // The placeholder is written before the engine is made, so that a Resource folder already
    // exists under the path the engine is given.
    void SetUp() override {
        mDir.Write("Resource/Placeholder.txt", "");
        mpEngine = std::make_unique<ObjectsEngine>(mDir.Path().string(), (mDir.Path() / "User").string());
    }
    // The renderer comes from the component donor, not from a plain new, so the tests hold only a
    // reference and never delete it.
    Renderer& NewRenderer() { return *Quorvane::ComponentDonor<Renderer>::GetDonor()->CreateComponent(); }

    // Must stay declared above mpEngine: members are destroyed in reverse order, so the engine
    // goes while its folder object still exists.
    TempDir mDir;
    std::unique_ptr<ObjectsEngine> mpEngine;
};

// After the count of 5, each override is a name, a uniform tag, the index of the held alternative
// and then its values. "Offset",4,3,1.5,-2 has tag 4 and alternative 3, a two-part vector;
// "Count",2,0,-3 has tag 2 and alternative 0, an int. The round-trip test compares the written
// text with this string exactly, so spacing, order and number format all matter.
const char* const kFullBlock =
    "[START_Renderer]\n"
    "5,1,18446744073709551615,\"SENTRY\",\"Flash Shader\",2,\"Mask.png\",1,\"Rock.png\",\n"
    "[END_RENDERER_BASE]\n"
    "[START_OVERRIDE]\n"
    "5,\"Intensity\",1,2,0.5,\"mbFlash\",0,1,1,\"vOverrideUVBounds\",8,4,0,0.25,0.5,1,\"Count\",2,0,-3,"
    "\"Offset\",4,3,1.5,-2,\n"
    "[END_Renderer]\n";

} // namespace

// The second float replaces 0.2 with 0.5 in the same entry. The Vector4 under the same name is
// ignored, because the type of the first call stays with the name.
TEST_F(RendererTest, OverrideOfOneNameIsKeptOnceAndATypeClashChangesNothing) {
    Renderer& renderer = NewRenderer();
    renderer.SetOverride<float>("Intensity", 0.2f);
    renderer.SetOverride<float>("Intensity", 0.5f);
    renderer.SetOverride<Math::Vector4>("Intensity", Math::Vector4(1, 2, 3, 4));
    ASSERT_EQ(renderer.GetOverrides().size(), 1u);
    const Renderer::Override& entry = renderer.GetOverrides()[0];
    EXPECT_STREQ(entry.Get<0>().c_str(), "Intensity");
    EXPECT_EQ(entry.Get<1>(), Gfx::eUniform_Float);
    ASSERT_TRUE(entry.Get<2>().Holds<float>());
    EXPECT_EQ(entry.Get<2>().Get<float>(), 0.5f);
}

TEST_F(RendererTest, OverridesCarryTheTagOfTheirType) {
    Renderer& renderer = NewRenderer();
    renderer.SetOverride<bool>("mbFlash", true);
    renderer.SetOverride<Math::Vector4>("vOverrideUVBounds", Math::Vector4(0, 0, 1, 1));
    renderer.SetOverride<float>("fHealth", 1.0f);
    ASSERT_EQ(renderer.GetOverrides().size(), 3u);
    EXPECT_EQ(renderer.GetOverrides()[0].Get<1>(), Gfx::eUniform_Bool);
    EXPECT_EQ(renderer.GetOverrides()[1].Get<1>(), Gfx::eUniform_Vec4);
    EXPECT_EQ(renderer.GetOverrides()[2].Get<1>(), Gfx::eUniform_Float);
    // Setting a name again updates its entry in place, so mbFlash is still at index 0.
    renderer.SetOverride<bool>("mbFlash", false);
    EXPECT_FALSE(renderer.GetOverrides()[0].Get<2>().Get<bool>());
}

TEST_F(RendererTest, HeadlessBlockKeepsItsShaderSlotsAndOverridesByteForByte) {
    Renderer& renderer = NewRenderer();
    QuorvaneTest::ReadComponentText(mDir, renderer, kFullBlock);
    EXPECT_EQ(renderer.GetShader(), nullptr);
    // The shader pointer is null, but the name that was read is kept, which lets the block be
    // written back with "Flash Shader" in it.
    EXPECT_STREQ(renderer.GetUnresolvedShaderName().c_str(), "Flash Shader");
    ASSERT_EQ(renderer.GetOverrides().size(), 5u);
    EXPECT_EQ(renderer.GetOverrides()[3].Get<2>().Get<int>(), -3);
    EXPECT_EQ(renderer.GetOverrides()[4].Get<2>().Get<Math::Vector2>().y, -2.0f);
    EXPECT_EQ(QuorvaneTest::WriteComponentText(mDir, renderer), kFullBlock);
}

TEST_F(RendererTest, RendererWithoutShaderOrOverridesWritesTheErrorShaderAndACountOfZero) {
    const Renderer& renderer = NewRenderer();
    const std::string text = QuorvaneTest::WriteComponentText(mDir, renderer);
    // The id is given out at creation, so it is taken from the renderer; the 0 after it is the
    // flags of a new component.
    const std::string common = std::to_string(renderer.GetID()) + ",0,18446744073709551615,";
    EXPECT_EQ(text, "[START_Renderer]\n" + common +
                        "\"SENTRY\",\"Error Shader\",\n[END_RENDERER_BASE]\n[START_OVERRIDE]\n0,\n[END_Renderer]\n");
}

// With no "SENTRY" in fourth place, that field is taken as a texture path. It is written back in
// the newer form without its "Textures/" folder.
TEST_F(RendererTest, OlderFormReadsAsTheDefaultShaderWithItsTextureInUnitZero) {
    Renderer& renderer = NewRenderer();
    QuorvaneTest::ReadComponentText(mDir, renderer,
                                    "[START_Renderer]\n5,1,18446744073709551615,\"Textures/Hero.png\",\n[END_Renderer]\n");
    const std::string text = QuorvaneTest::WriteComponentText(mDir, renderer);
    EXPECT_NE(text.find("\"SENTRY\",\"Default Shader\",1,\"Hero.png\",\n"), std::string::npos) << text;
}

// Index 65535 and the out-of-range 9 both leave the value empty, and both are written as 65535.
// The reader must consume no value after such an index, or "B" would be taken as part of "A".
TEST_F(RendererTest, OverrideWithAnUnknownAlternativeIsReadEmptyAndWrittenWithoutAValue) {
    Renderer& renderer = NewRenderer();
    QuorvaneTest::ReadComponentText(mDir, renderer,
                                    "[START_Renderer]\n5,1,18446744073709551615,\"SENTRY\",\"Default Shader\",\n"
                                    "[END_RENDERER_BASE]\n[START_OVERRIDE]\n2,\"A\",1,65535,\"B\",1,9,\n[END_Renderer]\n");
    ASSERT_EQ(renderer.GetOverrides().size(), 2u);
    EXPECT_TRUE(renderer.GetOverrides()[0].Get<2>().IsEmpty());
    EXPECT_TRUE(renderer.GetOverrides()[1].Get<2>().IsEmpty());
    const std::string text = QuorvaneTest::WriteComponentText(mDir, renderer);
    EXPECT_NE(text.find("2,\"A\",1,65535,\"B\",1,65535,\n"), std::string::npos) << text;
}

TEST_F(RendererTest, TransparencyFlagIsTheComponentsBit) {
    Renderer& renderer = NewRenderer();
    renderer.SetTransparencyFlag(true);
    EXPECT_TRUE(renderer.HasTransparency());
    EXPECT_EQ(renderer.GetFlags() & Quorvane::eObjFlag_Transparent, Quorvane::eObjFlag_Transparent);
    renderer.SetTransparencyFlag(false);
    EXPECT_FALSE(renderer.HasTransparency());
}

TEST_F(RendererTest, CopyHasANewIdAndTheSameOverrides) {
    Renderer& renderer = NewRenderer();
    // A new renderer's flags are 0, so one is set here to make the later comparison show that
    // flags are really copied.
    renderer.SetFlags(Quorvane::eObjFlag_Active);
    renderer.SetOverride<float>("Time", 3.0f);
    auto* copy = static_cast<Renderer*>(renderer.Duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetID(), renderer.GetID());
    EXPECT_EQ(copy->GetFlags(), renderer.GetFlags());
    // The copy belongs to no object until it is added to one.
    EXPECT_EQ(copy->GetOwner(), nullptr);
    ASSERT_EQ(copy->GetOverrides().size(), 1u);
    EXPECT_EQ(copy->GetOverrides()[0].Get<2>().Get<float>(), 3.0f);
}
