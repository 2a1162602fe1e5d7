// The engine's GL context on a hidden window under Xvfb (Mesa llvmpipe): the version
// and profile it settles on, what it checks, and the fixed state every draw relies on.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include "graphics/GraphicsAPI.h"
#include "platform/PlatformWindow.h"
#include "support/GLTestContext.h"

using namespace Quorvane;
using QuorvaneTest::GLTestContext;

TEST(GraphicsAPI, MakesTheHighestCoreContextTheDriverGrants) {
    GLTestContext gl;
    ASSERT_TRUE(gl.IsReady()) << gl.GetProblem();
    GraphicsAPI& api = gl.Api();
    // llvmpipe refuses 4.6 and grants 4.5.
    EXPECT_EQ(api.GetMajorVersion(), 4);
    EXPECT_EQ(api.GetMinorVersion(), 5);
    EXPECT_TRUE(api.IsCoreProfile());
    EXPECT_NE(api.GetContext(), nullptr);
    // The API must hold the very context the window made, not a second one.
    EXPECT_EQ(api.GetContext(), gl.Window().GetGLContext());
    EXPECT_EQ(GraphicsAPI::GetInstance(), &api);
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_NE(profile & GL_CONTEXT_CORE_PROFILE_BIT, 0);
    EXPECT_TRUE(api.GetFailureReason().empty());
    // Every other capability bit stays set.
    EXPECT_EQ(api.GetCapabilityFlags() | GraphicsAPI::kSwapControl, 0xFFFFFFFFu);
}

TEST(GraphicsAPI, SetsTheFixedStateBeforeTheFirstFrame) {
    GLTestContext gl;
    ASSERT_TRUE(gl.IsReady()) << gl.GetProblem();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    GLint value = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &value);
    EXPECT_EQ(value, GL_SRC_ALPHA);
    glGetIntegerv(GL_BLEND_DST_RGB, &value);
    EXPECT_EQ(value, GL_ONE_MINUS_SRC_ALPHA);
    glGetIntegerv(GL_DEPTH_FUNC, &value);
    EXPECT_EQ(value, GL_LESS);
    // Rows of 3- and 1-byte pixels are not padded.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &value);
    // Five 3-byte pixels make a row of 15 bytes. At GL's default alignment of 4 the next row would
    // be read from byte 16, and the picture would shear.
    EXPECT_EQ(value, 1);
    // GL keeps an error until it is read, so this also catches one left behind by start-up.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(GraphicsAPI, SwapIntervalFallsBackAndReportsWhatTook) {
    GLTestContext gl;
    ASSERT_TRUE(gl.IsReady()) << gl.GetProblem();
    GraphicsAPI& api = gl.Api();
    // Asks for adaptive sync. The answer is the interval that really took effect, which may be 1
    // or 0 where the driver has no adaptive sync, or -2 where none can be set.
    const int32_t adaptive = api.SetSwapInterval(-1);
    if (!api.HasSwapControl()) {
        // No interval can be set here (Xvfb): the probe cleared the bit.
        EXPECT_EQ(adaptive, -2);
        EXPECT_EQ(api.SetSwapInterval(1), -2);
        return;
    }
    EXPECT_TRUE(adaptive == -1 || adaptive == 1 || adaptive == 0) << adaptive;
    EXPECT_TRUE(api.SetSwapInterval(0) == 0);
}

TEST(GraphicsAPI, AWindowThatRefusesEveryVersionGivesFalseAndWhy) {
    GraphicsAPI api;
    // Implements the whole window interface with harmless answers. Only the refused context and
    // the error text matter, so the test needs no display.
    struct RefusingWindow : PlatformWindow {
        void Show() override {}
        void Hide() override {}
        void Maximise() override {}
        void Restore() override {}
        void SetTitle(const std::string&) override {}
        void SetClientSize(int32_t, int32_t) override {}
        void GetClientSize(int32_t& w, int32_t& h) const override { w = h = 1; }
        void SetPosition(int32_t, int32_t) override {}
        void GetPosition(int32_t& x, int32_t& y) const override { x = y = 0; }
        void Centre() override {}
        void GetFrameExtents(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const override { l = t = r = b = 0; }
        void SetFullscreen(bool) override {}
        bool IsFullscreen() const override { return false; }
        void SetBordered(bool) override {}
        void SetResizable(bool) override {}
        bool IsVisible() const override { return false; }
        bool IsMaximised() const override { return false; }
        void* GetNativeHandle() const override { return nullptr; }
        // Counts the requests, so the test can tell that the list of versions was walked to its
        // end.
        bool CreateGLContext(int32_t, int32_t, bool) override { ++mnAsked; return false; }
        void DestroyGLContext() override {}
        void* GetGLContext() const override { return nullptr; }
        bool MakeGLCurrent() override { return false; }
        void SwapGLBuffers() override {}
        bool SetGLSwapInterval(int32_t) override { return false; }
        void GetGLDrawableSize(int32_t& w, int32_t& h) const override { w = h = 1; }
        std::string GetGLError() const override { return "refused"; }
        int mnAsked = 0;
    } refusing;
    EXPECT_FALSE(api.CreateContext(refusing));
    // One request for each entry of kVersions: a refusal leads on to the next version, and none is
    // asked for twice.
    EXPECT_EQ(refusing.mnAsked, int(std::size(GraphicsAPI::kVersions)));
    EXPECT_EQ(api.GetContext(), nullptr);
    // The window's own error text has to reach the caller, not just the fact that it failed.
    EXPECT_NE(api.GetFailureReason().find("refused"), std::string::npos);
}
