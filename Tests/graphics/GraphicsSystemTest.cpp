// The graphics system without a GL context (the test engine has no window): which
// components the frame gathers, the sprite animations it advances, the removal after
// the frame, the layer rule, vertical sync and the post-processing start-up.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graphics/GraphicsSystem.h"
#include "graphics/PostProcessSystem.h"
#include "graphics/SpriteRenderer.h"
#include "objects/ComponentDonor.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "support/ComponentText.h"
#include "support/ObjectsEngine.h"
#include "support/SceneBuilders.h"
#include "support/TempDir.h"

using Quorvane::GameObject;
using Quorvane::GraphicsSystem;
using Quorvane::Renderer;
using Quorvane::SpriteRenderer;
using QuorvaneTest::AttachNew;
using QuorvaneTest::ObjectsEngine;
using QuorvaneTest::TempDir;

namespace {

// Going by the frame tests, the 0.1 is the time one frame of the animation lasts: after 0.15 the
// sprite shows index 1, and after 0.25 in total index 2.
const char* const kLoopingSprite =
    "[START_Renderer]\n1,1,18446744073709551615,\"SENTRY\",\"Default Shader\",\n[END_RENDERER_BASE]\n"
    "[START_OVERRIDE]\n0,\n[END_Renderer]\n[START_Sprite Renderer]\n"
    "0.1,1,0,\"Run\",4,2,1,0,0,0,0,1,1,1,1,\n[END_Sprite Renderer]\n";

class GraphicsSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder must hold this file before the engine is built on it; the headless test later
        // asks for the same path as a texture.
        mDir.Write("Resource/Placeholder.txt", "");
        mpEngine = std::make_unique<ObjectsEngine>(mDir.Path().string(), (mDir.Path() / "User").string());
    }
    GraphicsSystem& Graphics() { return *mpEngine->Engine().GetSystem<GraphicsSystem>(); }
    // Passing 0 for the flags gives an object that is not active, which the tests use as a hidden
    // owner. Ids are chosen by the caller, so each test gives its objects different ones.
    GameObject& NewObject(uint64_t id, uint32_t flags = Quorvane::eObjFlag_Active) {
        GameObject& object = *mpEngine->Scenes().GetCurrentScene().CreateGameObject(id);
        object.SetFlag(flags);
        return object;
    }
    SpriteRenderer& PlayingSprite(GameObject& owner) {
        SpriteRenderer& sprite = *AttachNew<SpriteRenderer>(owner);
        // The flags the sprite got when it was attached are kept and put back after the read, so
        // nothing the text sets in them can change whether the sprite is gathered. Play comes
        // last, once the animation data is in.
        const uint32_t flags = sprite.GetFlags();
        QuorvaneTest::ReadComponentText(mDir, sprite, kLoopingSprite);
        sprite.SetFlags(flags);
        sprite.Play();
        return sprite;
    }

    // Declared before the engine so that it is destroyed after it: members go in reverse order,
    // and the engine was given paths inside this folder.
    TempDir mDir;
    std::unique_ptr<ObjectsEngine> mpEngine;
};

} // namespace

TEST_F(GraphicsSystemTest, RunsHeadlessWithoutRenderTargets) {
    // Everything below rests on this: with a context, LoadDefaults and LoadTexture could give real
    // objects.
    EXPECT_FALSE(GraphicsSystem::HasContext());
    Graphics().LoadDefaults();
    EXPECT_TRUE(Graphics().GetFramebuffers().IsEmpty());
    EXPECT_EQ(Graphics().GetFramebuffer(0), nullptr);
    EXPECT_EQ(Graphics().LoadTexture("Resource/Placeholder.txt"), nullptr);
    // With no framebuffers to blur, post-processing declines to start.
    Quorvane::PostProcessSystem post;
    EXPECT_FALSE(post.Init());
}

// Of the six components, one is opaque and visible, two are transparent and visible, and three
// fail one visibility condition each. Only the transparent pair can be checked by pointer after
// Update, because their list lives on until PostUpdate.
TEST_F(GraphicsSystemTest, FrameGathersOnlyVisibleComponentsAndTransparentOnesInPoolOrder) {
    GameObject& shown = NewObject(1);
    GameObject& hidden = NewObject(2, 0);
    Renderer& opaque = *AttachNew<Renderer>(shown);
    Renderer& glass = *AttachNew<Renderer>(shown);
    glass.SetTransparencyFlag(true);
    SpriteRenderer& ghost = *AttachNew<SpriteRenderer>(shown);
    ghost.SetTransparencyFlag(true);
    AttachNew<Renderer>(hidden);                   // owner inactive
    AttachNew<Renderer>(shown)->SetActive(false);  // component inactive
    // A component taken straight from the donor has no game object, so the visibility check must
    // cope with a missing owner even when the component itself is active.
    Quorvane::ComponentDonor<Renderer>::GetDonor()->CreateComponent()->SetActive(true); // no owner

    Graphics().Update(0.016f);
    // The opaque lists last only for the frame's opaque pass.
    EXPECT_TRUE(Graphics().GetOpaqueRenderers().IsEmpty());
    const auto& transparent = Graphics().GetTransparentList();
    ASSERT_EQ(transparent.size(), 2u);
    // Plain renderers come before sprites, and each entry carries the draw kind next to the
    // pointer.
    EXPECT_EQ(transparent[0].Get<0>(), &glass);
    EXPECT_EQ(transparent[0].Get<1>(), GraphicsSystem::eDrawKind_Renderer);
    EXPECT_EQ(transparent[1].Get<0>(), &ghost);
    EXPECT_EQ(transparent[1].Get<1>(), GraphicsSystem::eDrawKind_Sprite);
    Graphics().PostUpdate();
    EXPECT_TRUE(Graphics().GetTransparentList().IsEmpty());
    EXPECT_FALSE(opaque.HasTransparency());
}

TEST_F(GraphicsSystemTest, FrameAdvancesOnlyTheVisibleSprites) {
    GameObject& shown = NewObject(1);
    GameObject& hidden = NewObject(2, 0);
    SpriteRenderer& running = PlayingSprite(shown);
    SpriteRenderer& waiting = PlayingSprite(hidden);
    // The two steps add up to 0.25, which at 0.1 a frame is two whole frames. Both sprites are
    // playing, so only the inactive owner can hold the second one at index 0.
    Graphics().Update(0.15f);
    Graphics().PostUpdate();
    Graphics().Update(0.1f);
    Graphics().PostUpdate();
    EXPECT_EQ(running.GetCurrentIndex(), 2u);
    EXPECT_EQ(waiting.GetCurrentIndex(), 0u);
}

// A component marked for removal stays in its pool until PostUpdate. This lets the frame keep
// using pointers it gathered in Update, even if the component is marked in between.
TEST_F(GraphicsSystemTest, SpriteMarkedAfterTheFrameDrawIsFreedAtItsEndAndOneMarkedBeforeIsNotGathered) {
    GameObject& owner = NewObject(1);
    SpriteRenderer& late = PlayingSprite(owner);
    SpriteRenderer& early = PlayingSprite(owner);
    SpriteRenderer& glass = PlayingSprite(owner);
    glass.SetTransparencyFlag(true);
    early.DestroyComponent(); // the fixed step: only the removal bit is left
    Graphics().Update(0.15f);
    // The opaque lists are already empty by now, so the advanced index is the only sign that this
    // sprite was gathered.
    EXPECT_EQ(late.GetCurrentIndex(), 1u); // animated, so it took part in the frame
    // Only the glass sprite is listed here, and its entry outlives the DestroyComponent call
    // below; PostUpdate has to drop both the entry and the component.
    ASSERT_EQ(Graphics().GetTransparentList().size(), 1u);
    late.DestroyComponent(); // a behaviour's Update, after the graphics Update
    glass.DestroyComponent();
    Graphics().PostUpdate();
    // An empty pool means all three sprites are gone, including the one that was marked before the
    // frame and never gathered.
    EXPECT_EQ(Quorvane::ComponentDonor<SpriteRenderer>::GetDonor()->GetComponentPool().size(), 0u);
}

TEST_F(GraphicsSystemTest, LayerRuleNeedsASharedRenderLayer) {
    struct Case {
        uint32_t mnObject, mnCamera;
        bool mbSeen;
    };
    // Bit 0 does not count as a layer. 0x21 and 0x41 have only that bit in common and do not
    // match, while 0x61 and 0x41 also share 0x40 and do. The last case shows that a high bit set
    // on one side does no harm.
    const Case cases[] = {
        {0x21, 0x21, true},  {0x21, 0x41, false}, {0x61, 0x41, true},
        {0x01, 0x61, false}, {0x41, 0x61, true},  {0x80000020, 0x20, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GraphicsSystem::SharesLayer(c.mnObject, c.mnCamera), c.mbSeen) << std::hex << c.mnObject << " " << c.mnCamera;
}

TEST_F(GraphicsSystemTest, RendererWithoutAMainTextureGetsTheErrorShader) {
    GameObject& owner = NewObject(1);
    const Renderer& renderer = *AttachNew<Renderer>(owner);
    int marker = 0;
    // The address of an int stands in for a shader. It is only compared, so PickShader must hand
    // the pointer back without reading through it.
    auto* error = reinterpret_cast<Quorvane::Shader*>(&marker);
    EXPECT_EQ(GraphicsSystem::PickShader(renderer, error), error);
}

TEST_F(GraphicsSystemTest, VsyncBitChangesWithoutSwapControl) {
    // The setting is stored even though there is no swap control to apply it to, so GetVsync
    // reports what was asked for, not what the display does.
    Graphics().ToggleVsync(true);
    EXPECT_TRUE(Graphics().GetVsync());
    Graphics().ToggleVsync(false);
    EXPECT_FALSE(Graphics().GetVsync());
}

TEST_F(GraphicsSystemTest, VisibilityNeedsAnActiveOwnerAndAnActiveComponent) {
    GameObject& active = NewObject(1);
    GameObject& inactive = NewObject(2, 0);
    Renderer& a = *AttachNew<Renderer>(active);
    Renderer& b = *AttachNew<Renderer>(inactive);
    EXPECT_TRUE(GraphicsSystem::IsVisible(a));
    EXPECT_FALSE(GraphicsSystem::IsVisible(b));
    // The owner stays active here, so the change in the result comes from the component's own flag
    // alone.
    a.SetActive(false);
    EXPECT_FALSE(GraphicsSystem::IsVisible(a));
}

TEST_F(GraphicsSystemTest, HeadlessItNeverPacesFrames) {
    Graphics().ToggleVsync(true);
    // The interval reads -2 although vsync was just asked for, so pacing cannot be judged from the
    // vsync setting by itself.
    EXPECT_EQ(Graphics().GetSwapInterval(), -2);
    EXPECT_FALSE(Graphics().IsPacingFrames());
}

TEST(GraphicsSystemSizes, BlurTargetsAreHalfTheRenderSizeUpTo160By90) {
    struct Case {
        uint32_t w, h, blurW, blurH;
    };
    // Both sides are halved, rounding down, then shrunk by one common factor if they exceed 160 x
    // 90. For 360 x 640 the half is 180 x 320; the height sets the factor 90/320, and 180 x 90 /
    // 320 = 50.6 becomes 50.
    const Case cases[] = {
        {320, 180, 160, 90},   // half
        {321, 181, 160, 90},   // half, rounding down
        {200, 100, 100, 50},   // half, under the limit
        {640, 360, 160, 90},   // the shipped targets: a quarter
        {1920, 1080, 160, 90}, // an eighth
        {1921, 1081, 160, 90}, // 960 x 540 brought down
        {1280, 360, 160, 45},  // wider: the width limits
        {360, 640, 50, 90},    // taller: the height limits
        {1, 1, 0, 0},          // nothing left to halve
    };
    for (const Case& c : cases) {
        uint32_t w = 0, h = 0;
        GraphicsSystem::GetBlurTargetSize(c.w, c.h, w, h);
        EXPECT_EQ(w, c.blurW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.blurH) << c.w << "x" << c.h;
    }
}

TEST(GraphicsSystemSizes, AWholeScaleIsTheSameWholeMultipleBothWays) {
    EXPECT_TRUE(GraphicsSystem::IsWholeScale(1280, 720, 640, 360));
    EXPECT_TRUE(GraphicsSystem::IsWholeScale(640, 360, 640, 360));
    // Three times in both directions; the multiple may be any whole number from 1 up.
    EXPECT_TRUE(GraphicsSystem::IsWholeScale(1920, 1080, 640, 360));
    EXPECT_FALSE(GraphicsSystem::IsWholeScale(1176, 662, 640, 360)); // a window fitted to a small screen
    EXPECT_FALSE(GraphicsSystem::IsWholeScale(1280, 360, 640, 360)); // 2 one way, 1 the other
    EXPECT_FALSE(GraphicsSystem::IsWholeScale(320, 180, 640, 360));  // smaller than the targets
    // Zero is not accepted as a multiple, and in the next check targets of size 0 must give false
    // without being divided by.
    EXPECT_FALSE(GraphicsSystem::IsWholeScale(0, 0, 640, 360));
    EXPECT_FALSE(GraphicsSystem::IsWholeScale(1280, 720, 0, 0));
}
