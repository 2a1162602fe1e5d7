// The graphics system with a GL context (the game's engine under Xvfb): the render
// targets, the shader rule, renderer slots and blocks with real shaders and textures,
// sprite cells from an atlas, overrides, the depth sort, camera surfaces, the blur's
// passes and the frame's draw calls.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "graphics/Camera.h"
#include "graphics/CameraSystem.h"
#include "graphics/Framebuffer.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/Mesh.h"
#include "graphics/PostProcessSystem.h"
#include "graphics/Shader.h"
#include "graphics/ShaderSystem.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/Texture.h"
#include "graphics/TextureAtlas.h"
#include "graphics/TextureSystem.h"
#include "objects/ComponentDonor.h"
#include "objects/GameObject.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TimeSystem.h"
#include "support/ComponentText.h"
#include "support/DrawScenes.h"
#include "support/DrawingEngine.h"

using Quorvane::Camera;
using Quorvane::ComponentDonor;
using Quorvane::GameObject;
using Quorvane::GraphicsSystem;
using Quorvane::Renderer;
using Quorvane::Shader;
using Quorvane::SpriteRenderer;
using Quorvane::Texture;
using namespace QuorvaneTest;

namespace {

// The unnamed namespace keeps this list and CaptureLog apart from the same names in other test
// files.
std::vector<std::string> gLog;
void CaptureLog(const std::string& text) { gLog.push_back(text); }

class GraphicsSystemGL : public ::testing::Test {
protected:
    // SetUp calls this without a resolution. A test that wants another one resets mpEngine and
    // calls it again with text such as "321,181,".
    void Start(const std::string& resolution = std::string()) {
        gLog.clear();
        mpEngine = std::make_unique<DrawingEngine>(QUORVANE_SOURCE_DIR, QUORVANE_TEST_DATA, 320, 180, resolution);
        // GTEST_SKIP returns from this function only. Called from SetUp it also keeps the test
        // body from running, so a second Start inside a test is reached only where the first one
        // found a context.
        if (!mpEngine->IsDrawing()) GTEST_SKIP() << "no GL context";
        // Installed after the engine is up, so gLog holds nothing of the start-up lines.
        Quorvane::LoggerSystem::GetInstance()->SetOutput(&CaptureLog);
    }
    void SetUp() override { Start(); }

    GraphicsSystem& Graphics() { return mpEngine->Graphics(); }
    Quorvane::Scene& Scene() { return mpEngine->Scenes().GetCurrentScene(); }
    Shader* GetShader(const char* name) {
        return mpEngine->Engine().GetSubSystem<Quorvane::ShaderSystem>()->GetShader(name);
    }
    Texture* Picture(const char* name) { return Graphics().LoadTexture((std::string("Resource/Textures/") + name).c_str()); }
    Renderer& NewRenderer() { return *ComponentDonor<Renderer>::GetDonor()->CreateComponent(); }
    // The colour of the window at a pixel (column, row from the top) of the last frame.
    std::vector<int> Pixel(int column, int row) const {
        // The frame is stored bottom row first, four bytes per pixel, so the row is turned over:
        // (160, 90) is stored row 89 and byte (89 * 320 + 160) * 4 = 114560.
        const uint8_t* p = &mFrame[(size_t(179 - row) * 320 + size_t(column)) * 4];
        return {p[0], p[1], p[2]};
    }

    std::unique_ptr<DrawingEngine> mpEngine;
    // Filled by DrawFrame. Pixel reads it unchecked, so a frame must have been drawn into it
    // first.
    std::vector<uint8_t> mFrame;
};

// Looks for the text anywhere in a line, so the wording around it may change without breaking a
// test.
bool Logged(const char* text) {
    for (const std::string& line : gLog)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

} // namespace

TEST_F(GraphicsSystemGL, SixTargetsOfTheResolutionWithTheirAttachments) {
    struct Target {
        uint32_t mnWidth, mnHeight;
        uint64_t mnTextures;
        bool mbDepth, mbAlpha;
        uint32_t mnClearAlpha;
    };
    // Listed by framebuffer index. Targets 3 and 4, the blur's, have half the resolution in each
    // direction, and target 0 alone carries three colour textures.
    const Target expected[6] = {{320, 180, 3, true, true, 255}, {320, 180, 1, true, true, 0},
                                {320, 180, 1, false, false, 0}, {160, 90, 1, false, true, 0},
                                {160, 90, 1, false, true, 0},   {320, 180, 1, false, true, 0}};
    ASSERT_EQ(Graphics().GetFramebuffers().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const Quorvane::Framebuffer& target = *Graphics().GetFramebuffer(i);
        EXPECT_EQ(target.GetWidth(), expected[i].mnWidth) << i;
        EXPECT_EQ(target.GetHeight(), expected[i].mnHeight) << i;
        EXPECT_EQ(target.GetColourTextures().size(), expected[i].mnTextures) << i;
        EXPECT_EQ(target.GetRenderbufferID() != 0, expected[i].mbDepth) << i;
        EXPECT_EQ(target.HasAlpha(), expected[i].mbAlpha) << i;
        EXPECT_EQ(target.GetClearAlpha(), expected[i].mnClearAlpha) << i;
        // The status call judges whichever framebuffer is bound, so each target has to be bound
        // before it is asked about.
        target.Bind();
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE)) << i;
    }
    // Binds the window's own framebuffer again, so that the last target checked does not stay
    // bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // One past the end and one before the start: an index out of range gives null instead of
    // reading outside the list.
    EXPECT_EQ(Graphics().GetFramebuffer(6), nullptr);
    EXPECT_EQ(Graphics().GetFramebuffer(-1), nullptr);
    // Post-processing found its four targets.
    EXPECT_NE(mpEngine->Engine().GetSystem<Quorvane::PostProcessSystem>(), nullptr);
}

TEST_F(GraphicsSystemGL, OddResolutionHalvesDownForTheBlurTargets) {
    // The engine from SetUp has to go first. Start would otherwise build the second one while the
    // first, with its window and context, was still alive.
    mpEngine.reset();
    Start("321,181,");
    EXPECT_EQ(Graphics().GetFramebuffer(0)->GetWidth(), 321u);
    // Whole-number halving drops the remainder: 321 / 2 = 160 and 181 / 2 = 90.
    EXPECT_EQ(Graphics().GetFramebuffer(3)->GetWidth(), 160u);
    EXPECT_EQ(Graphics().GetFramebuffer(3)->GetHeight(), 90u);
    EXPECT_EQ(Graphics().GetFramebuffer(4)->GetHeight(), 90u);
    EXPECT_EQ(Graphics().GetFramebuffer(5)->GetHeight(), 181u);
}

TEST_F(GraphicsSystemGL, LargeResolutionsKeepTheBlurTargetsAt160By90) {
    mpEngine.reset();
    Start("1921,1081,");
    EXPECT_EQ(Graphics().GetFramebuffer(0)->GetWidth(), 1921u);
    // Plain halving would give 960 x 540 here. The blur targets stop at 160 x 90, while target 5
    // keeps the full resolution.
    for (int i : {3, 4}) {
        EXPECT_EQ(Graphics().GetFramebuffer(i)->GetWidth(), 160u) << i;
        EXPECT_EQ(Graphics().GetFramebuffer(i)->GetHeight(), 90u) << i;
    }
    EXPECT_EQ(Graphics().GetFramebuffer(5)->GetHeight(), 1081u);
}

TEST_F(GraphicsSystemGL, TargetsSmallerThanTheWindowAreScaledUpTexelByTexel) {
    // A 320 x 180 window over 160 x 90 targets: each target pixel becomes a 2 x 2 block.
    mpEngine.reset();
    Start("160,90,");
    BuildScreenshotScene(Scene(), mpEngine->Folder());
    mpEngine->DrawFrame(0.0f, &mFrame);
    ASSERT_EQ(mpEngine->GetWidth(), 320);
    ASSERT_EQ(mpEngine->GetHeight(), 180);
    // Compares the right, lower and diagonal neighbour with the top left pixel of each block.
    // Smooth scaling would mix neighbouring texels and make some of them differ.
    size_t nDiffering = 0;
    for (int row = 0; row < 180; row += 2)
        for (int column = 0; column < 320; column += 2)
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}})
                nDiffering += Pixel(column + dx, row + dy) != Pixel(column, row) ? 1 : 0;
    EXPECT_EQ(nDiffering, 0u);
    // The picture is there: the tinted sprite (orange) right of the middle, below it.
    EXPECT_NE(Pixel(40, 130), Pixel(220, 130));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GraphicsSystemGL, VerticalSyncTheDriverDoesNotGiveIsMadeUpByPacingOutsideFixedFrames) {
    Graphics().ToggleVsync(true);
    const int32_t interval = Graphics().GetSwapInterval();
    // Both plain and adaptive sync make the driver wait for the display. Any other interval means
    // that the driver does not pace the frames.
    const bool bSynced = interval == 1 || interval == -1;
    // The test engine runs fixed frames: nothing to pace to.
    EXPECT_FALSE(Graphics().IsPacingFrames());
    mpEngine->Engine().GetSystem<Quorvane::TimeSystem>()->SetFixedFrame(false);
    // Written against the interval the driver gave, so the test holds on either kind of driver:
    // exactly one of the two, driver or engine, does the waiting.
    EXPECT_EQ(Graphics().IsPacingFrames(), !bSynced) << "swap interval " << interval;
    Graphics().ToggleVsync(false);
    EXPECT_FALSE(Graphics().IsPacingFrames());
}

TEST_F(GraphicsSystemGL, NewRendererHasTheQuadTheDefaultShaderAndOneEmptySlot) {
    const Renderer& renderer = NewRenderer();
    ASSERT_NE(renderer.GetMesh(), nullptr);
    EXPECT_EQ(renderer.GetMesh()->GetName(), "Quad");
    EXPECT_EQ(renderer.GetShader(), GetShader("Default Shader"));
    ASSERT_EQ(renderer.GetTextureSlots().size(), 1u);
    // The first part of a slot is its texture unit, the second its texture.
    EXPECT_EQ(renderer.GetTextureSlots()[0].Get<0>(), 0u);
    EXPECT_EQ(renderer.GetTextureSlots()[0].Get<1>(), nullptr);
    EXPECT_TRUE(renderer.GetOverrides().IsEmpty());
    // Its block: the shader, then unit 1 (unit 0 plus one) with no file, no overrides.
    TempDir dir;
    EXPECT_NE(WriteComponentText(dir, renderer).find("\"SENTRY\",\"Default Shader\",1,\"\",\n[END_RENDERER_BASE]\n"
                                                     "[START_OVERRIDE]\n0,\n"),
              std::string::npos);
}

TEST_F(GraphicsSystemGL, ShaderChangeKeepsOnlyTheUnitZeroTexture) {
    Renderer& renderer = NewRenderer();
    Texture* picture = Picture("Quadrants.png");
    ASSERT_NE(picture, nullptr);
    renderer.SetTexture(picture, 0);
    // Setting the shader it already has must not cost the renderer its texture.
    renderer.SetShader(renderer.GetShader());
    EXPECT_EQ(renderer.GetTexture(0), picture);
    // "Blur Merge" has two samplers, listed highest unit first.
    renderer.SetShader(GetShader("Blur Merge"));
    ASSERT_EQ(renderer.GetTextureSlots().size(), 2u);
    EXPECT_EQ(renderer.GetTexture(0), picture);
    EXPECT_EQ(renderer.GetTexture(1), nullptr);
    // Fills unit 1 as well, so that the next shader change has a texture to drop.
    renderer.SetTexture(Picture("White.png"), 1);
    // An unknown name ends at the default shader. Its single sampler leaves one slot, so White.png
    // on unit 1 is gone while unit 0 keeps its picture.
    renderer.SetShader("No Such Shader");
    EXPECT_EQ(renderer.GetShader(), GetShader("Default Shader"));
    ASSERT_EQ(renderer.GetTextureSlots().size(), 1u);
    EXPECT_EQ(renderer.GetTexture(0), picture);
}

TEST_F(GraphicsSystemGL, ShaderRuleNeedsAUnitZeroTexture) {
    Shader* error = GetShader("Error Shader");
    Renderer& textured = NewRenderer();
    textured.SetTexture(Picture("White.png"), 0);
    EXPECT_EQ(GraphicsSystem::PickShader(textured, error), GetShader("Default Shader"));
    // A new renderer does have a unit-0 slot, but without a texture in it, and that already
    // selects the second argument, the error shader.
    EXPECT_EQ(GraphicsSystem::PickShader(NewRenderer(), error), error);
    // A shader without samplers has no unit-0 slot at all.
    Renderer& plain = NewRenderer();
    plain.SetShader(GetShader("Collider Shader"));
    EXPECT_TRUE(plain.GetTextureSlots().IsEmpty());
    EXPECT_EQ(GraphicsSystem::PickShader(plain, error), error);
}

TEST_F(GraphicsSystemGL, BlocksWithTexturesReadAndWriteBackAndTheOlderFormGivesTheDefaultShader) {
    TempDir dir;
    Renderer& renderer = NewRenderer();
    // Units are stored plus one, so the 1 before "Quadrants.png" means unit 0. The block names no
    // texture for the shader's other sampler.
    const std::string block = "[START_Renderer]\n5,1,18446744073709551615,\"SENTRY\",\"Blur Merge\",1,\"Quadrants.png\",\n"
                              "[END_RENDERER_BASE]\n[START_OVERRIDE]\n1,\"Intensity\",1,2,0.5,\n[END_Renderer]\n";
    ReadComponentText(dir, renderer, block);
    EXPECT_EQ(renderer.GetShader(), GetShader("Blur Merge"));
    ASSERT_NE(renderer.GetTexture(0), nullptr);
    EXPECT_EQ(renderer.GetTexture(1), nullptr);
    // The slots come out in the shader's order: unit 1 (empty) first.
    const std::string written = WriteComponentText(dir, renderer);
    EXPECT_NE(written.find("\"Blur Merge\",2,\"\",1,\"Quadrants.png\",\n"), std::string::npos) << written;
    Renderer& again = NewRenderer();
    ReadComponentText(dir, again, written);
    // Reading back what was written and writing it again must give the same text, so the order of
    // the slots settles after the first write.
    EXPECT_EQ(WriteComponentText(dir, again), written);

    Renderer& older = NewRenderer();
    // The older form has a picture path where the newer one has "SENTRY", and it names no shader
    // at all.
    ReadComponentText(dir, older, "[START_Renderer]\n6,1,18446744073709551615,\"Textures/Strip.png\",\n[END_Renderer]\n");
    EXPECT_EQ(older.GetShader(), GetShader("Default Shader"));
    ASSERT_NE(older.GetTexture(0), nullptr);
    // The same texture object, not a second copy: the path in the block leads to the picture below
    // Resource/Textures.
    EXPECT_EQ(older.GetTexture(0), Picture("Strip.png"));
}

TEST_F(GraphicsSystemGL, MissingTextureIsNamedInTheLogAndLeavesTheSlotEmpty) {
    TempDir dir;
    Renderer& renderer = NewRenderer();
    ReadComponentText(dir, renderer, "[START_Renderer]\n5,1,18446744073709551615,\"SENTRY\",\"Default Shader\",1,"
                                     "\"Nowhere.png\",\n[END_RENDERER_BASE]\n[START_OVERRIDE]\n0,\n[END_Renderer]\n");
    EXPECT_EQ(renderer.GetTexture(0), nullptr);
    EXPECT_TRUE(Logged("Nowhere.png"));
}

TEST_F(GraphicsSystemGL, SpriteCellsComeFromTheSheetsAtlasSection) {
    // The sheet has four columns and one row, and each cell lasts 0.1 seconds.
    SpriteDesc d{"Sheet", 0x20, 0, 0, 0, 60, 60, "Strip.png", {1, 1, 1, 1}, false, "0,\"Cycle\",4,1,1,0,0,", "0.1", 1};
    SpriteRenderer& sprite = AddSprite(Scene(), mpEngine->Folder(), 1, d);
    ASSERT_NE(sprite.GetAtlas(), nullptr);
    ASSERT_EQ(sprite.GetAtlas()->GetSectionCount(), 1u);
    // Five rounds over four cells: the last one checks that the cycle returns to cell 0. Cell 3
    // runs from 0.75 to 1.0 across the picture.
    for (int cell = 0; cell < 5; ++cell) {
        const Math::Vector4 uv = sprite.GetUVBounds();
        EXPECT_FLOAT_EQ(uv[0], 0.25f * float(cell % 4)) << cell;
        EXPECT_FLOAT_EQ(uv[2], 0.25f * float(cell % 4 + 1)) << cell;
        EXPECT_FLOAT_EQ(uv[1], 0.0f);
        EXPECT_FLOAT_EQ(uv[3], 1.0f);
        // The first step is half a cell time longer, so the elapsed time reads 0.15, 0.25, 0.35
        // and so on. It stays midway between two changes, where rounding cannot tip it into the
        // wrong cell.
        sprite.Update(cell == 0 ? 0.15f : 0.1f);
    }
    // One cell is 2 x 2 pixels of the 8 x 2 picture.
    const Math::Vector2 size = sprite.Resized(10.0f, 10.0f);
    // Two pixels of the cell times 10. Taking the width of the whole picture would give 80.
    EXPECT_FLOAT_EQ(size.x, 20.0f);
    EXPECT_FLOAT_EQ(size.y, 20.0f);
    sprite.ResizeToFit(10.0f, 10.0f);
    EXPECT_FLOAT_EQ(sprite.GetOwner()->GetTransform().GetGlobalScale()[0], 20.0f);

    // A sheet without columns shows the whole picture.
    SpriteDesc flat = d;
    flat.mpSheets = "0,\"Flat\",0,1,1,0,0,";
    SpriteRenderer& still = AddSprite(Scene(), mpEngine->Folder(), 2, flat);
    still.Update(0.5f);
    EXPECT_EQ(still.GetUVBounds()[2], 1.0f);
    // Half a second is five cell times, yet the index stays at 0, as there are no columns to step
    // through.
    EXPECT_EQ(still.GetCurrentIndex(), 0u);
}

TEST_F(GraphicsSystemGL, SpriteWithoutATextureLosesItsAtlasAndGoesBackToCellZero) {
    SpriteDesc d{"Sheet", 0x20, 0, 0, 0, 60, 60, "Strip.png", {1, 1, 1, 1}, false, "0,\"Cycle\",4,1,1,0,0,", "0.1", 1};
    SpriteRenderer& sprite = AddSprite(Scene(), mpEngine->Folder(), 1, d);
    sprite.Update(0.15f);
    ASSERT_EQ(sprite.GetCurrentIndex(), 1u);
    // Takes the picture away while the sprite stands on cell 1, so that both the atlas and the
    // index have something to lose.
    sprite.SetTexture(nullptr, 0);
    sprite.Update(0.15f);
    EXPECT_EQ(sprite.GetAtlas(), nullptr);
    EXPECT_EQ(sprite.GetCurrentIndex(), 0u);
}

TEST_F(GraphicsSystemGL, OpaqueComponentsAreDrawnFarFirst) {
    AddCamera(Scene(), 1, "Camera", 0x20, 0);
    // Pool order near first; a half-transparent near sprite only blends over the far
    // one when the far one was drawn first (otherwise the depth test rejects it).
    SpriteDesc nearDesc{"Near", 0x20, 0, 0, 0, 600, 600, "White.png", {0, 1, 0, 0.5f}};
    SpriteDesc farDesc{"Far", 0x20, 0, 0, -3, 600, 600, "White.png", {1, 0, 0, 1}};
    // The near sprite is a child: its depth is 10 + (-5) after its parent's placement.
    GameObject& parent = AddObject(Scene(), 2, "Parent", 0x20, 0, 0, 10, 1, 1);
    SpriteRenderer& nearSprite = AddSprite(Scene(), mpEngine->Folder(), 3, nearDesc);
    nearSprite.GetOwner()->GetTransform().SetParent(&parent.GetTransform());
    // Set after the parent, so it is local: 10 - 5 = 5 in the world, in front of the far sprite at
    // -3. A sort by local depth would take -5 for the farther one, draw green first, and the depth
    // test would then reject the red.
    nearSprite.GetOwner()->GetTransform().SetPosition(0, 0, -5);
    AddSprite(Scene(), mpEngine->Folder(), 4, farDesc);
    mpEngine->DrawFrame(0.0f, &mFrame);
    const std::vector<int> mixed = Pixel(160, 90);
    // (0.5, 0.5, 0) through gamma 2.
    EXPECT_NEAR(mixed[0], 180, 3);
    // Half green over red gives 0.5 in both channels. The square root of 0.5 is 0.707, and 0.707 *
    // 255 is about 180.
    EXPECT_NEAR(mixed[1], 180, 3);
    EXPECT_NEAR(mixed[2], 0, 3);
}

TEST_F(GraphicsSystemGL, RendererOverrideReachesItsUniformAtItsDraw) {
    AddCamera(Scene(), 1, "Camera", 0x20, 0);
    GameObject& object = AddObject(Scene(), 2, "Plain", 0x20, 0, 0, 0, 600, 600);
    Renderer& renderer = NewRenderer();
    renderer.SetFlags(Quorvane::eObjFlag_Active);
    renderer.SetTexture(Picture("White.png"), 0);
    object.AddComponent(&renderer);
    renderer.SetOverride<Math::Vector4>("vColor", Math::Vector4(0.0f, 0.25f, 1.0f, 1.0f));
    mpEngine->DrawFrame(0.0f, &mFrame);
    const std::vector<int> pixel = Pixel(160, 90);
    EXPECT_NEAR(pixel[0], 0, 3);
    // 0.25 was set; its square root is 0.5, and half of 255 rounds to 128. The 0 and the 1 in the
    // other channels are unchanged by the gamma step.
    EXPECT_NEAR(pixel[1], 128, 3);
    EXPECT_NEAR(pixel[2], 255, 3);
}

TEST_F(GraphicsSystemGL, CameraTakesPartOnlyWhenActiveAndWithASurface) {
    Camera& idle = AddCamera(Scene(), 1, "Idle", 0x20, 0);
    idle.SetActive(false);
    Camera& lost = AddCamera(Scene(), 2, "Lost", 0x20, 0);
    // The framebuffers have indices 0 to 5, so 9 names none. The camera stays active but is left
    // without a surface.
    lost.SetSurface(9);
    EXPECT_EQ(lost.GetSurface(), nullptr);
    EXPECT_TRUE(Logged("surface 9 names no framebuffer"));
    AddSprite(Scene(), mpEngine->Folder(), 3, {"Box", 0x20, 0, 0, 0, 600, 600, "White.png", {1, 1, 1, 1}});
    mpEngine->DrawFrame(0.0f, &mFrame);
    EXPECT_EQ(Pixel(160, 90), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Graphics().GetDrawCallCount(), 1u); // the composite alone
    idle.SetActive(true);
    mpEngine->DrawFrame(0.0f, &mFrame);
    EXPECT_EQ(Pixel(160, 90), (std::vector<int>{255, 255, 255}));
    // The sprite and the composite. The camera without a surface still adds nothing, or the sprite
    // would be drawn a second time.
    EXPECT_EQ(Graphics().GetDrawCallCount(), 2u);
}

TEST_F(GraphicsSystemGL, BlurRunsEighteenPassesAndTheMerge) {
    AddCamera(Scene(), 1, "Camera", 0x20, 0);
    mpEngine->DrawFrame(0.0f, &mFrame);
    EXPECT_EQ(mpEngine->Engine().GetSystem<Quorvane::PostProcessSystem>()->GetPassCount(), 19u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GraphicsSystemGL, SceneChangeAfterTheOpaquePassDrawsNoFreedTransparentSprite) {
    // The next scene: a camera alone, which takes part in that frame's transparent pass.
    AddCamera(Scene(), 1, "Camera", 0x20, 0);
    const std::string next = (mpEngine->Folder().Path() / "Resource" / "Next.qscene").string();
    // Saved before the sprite below is added, so the stored scene holds the camera alone.
    ASSERT_TRUE(mpEngine->Scenes().SaveScene(next, "Next"));
    SpriteRenderer& glass = AddSprite(Scene(), mpEngine->Folder(), 2,
                                      {"Glass", 0x20, 0, 0, 0, 600, 600, "White.png", {0, 0, 1, 0.5f}, true});
    // Runs only the graphics system's Update, which collects the transparent sprites, and stops
    // before PostUpdate draws them. The scene change can then fall between the two.
    Graphics().Update(0.0f);
    ASSERT_EQ(Graphics().GetTransparentList().size(), 1u);
    // The list holds a bare pointer to the sprite. The scene change destroys the sprite, so an
    // entry that stayed in the list would be drawn from freed memory.
    ASSERT_EQ(Graphics().GetTransparentList()[0].Get<0>(), &glass);
    // The scene system's PostUpdate (the change) runs before the graphics system's.
    mpEngine->LoadScene(next);
    EXPECT_EQ(Graphics().GetDrawCallCount(), 1u); // the composite alone
}

// Without the GL version the renderer needs, start-up ends with a line and a failure
// status instead of a crash at the first GL call.
TEST(GraphicsStartUpGL, WindowWithoutAUsableContextEndsTheGame) {
    // Runs the child as a fresh start of the test program instead of a bare fork, which would copy
    // a process that may have driver threads in it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in the child process, so the version override does not reach other tests.
    // The exit with 0 gives an engine that did start the wrong status, and the test fails.
    EXPECT_EXIT(
        {
            setenv("MESA_GL_VERSION_OVERRIDE", "3.0", 1);
            DrawingEngine engine(QUORVANE_SOURCE_DIR, QUORVANE_TEST_DATA);
            std::exit(0);
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "no usable OpenGL context");
}

TEST_F(GraphicsSystemGL, LoadAllTextureLoadsThePicturesBelowTheAssetFolderAndSkipsTheirSideFiles) {
    // The bytes of a real picture, so that the files made from them can be decoded.
    const std::string white = mpEngine->Folder().Read("Resource/Textures/White.png");
    mpEngine->Folder().Write("Resource/Asset/One.png", white);
    mpEngine->Folder().Write("Resource/Asset/Deeper/Two.png", white);
    mpEngine->Folder().Write("Resource/Asset/One.png.qmap", "[START_ATLAS]\n1,0,0,1,1,1,1,\n[END_ATLAS]\n");
    mpEngine->Folder().Write("Resource/Asset/Notes.txt", "not a picture\n");
    // A reference to the live list, so its size is read anew after each load. The count before is
    // taken because the engine may have loaded textures of its own by then.
    auto& textures = mpEngine->Engine().GetSubSystem<Quorvane::TextureSystem>()->GetTextures();
    const uint64_t before = textures.size();
    Graphics().LoadAllTexture();
    // One.png and Two.png: the subfolder is searched too, while the atlas side file and the text
    // file add nothing.
    EXPECT_EQ(textures.size(), before + 2);
    // Loading again finds them loaded.
    Graphics().LoadAllTexture();
    EXPECT_EQ(textures.size(), before + 2);
}
