// A window of the fake back end: no operating-system window, just the state a
// real one would have, so the window manager's logic can be tested. Maximise,
// Restore and full screen queue the events a real window system would send.
#pragma once

#include <cstdint>
#include <string>

#include "platform/PlatformRect.h"
#include "platform/PlatformWindow.h"
#include "platform/PlatformWindowDesc.h"

namespace Quorvane {

class PlatformFake;

class PlatformFakeWindow : public PlatformWindow {
public:
    PlatformFakeWindow(PlatformFake& platform, const PlatformWindowDesc& desc);
    ~PlatformFakeWindow() override;

    void Show() override;
    void Hide() override;
    // Takes the work area's size and queues Maximised and Resized.
    void Maximise() override;
    // From maximised: back to the size before, queues Restored and Resized.
    void Restore() override;
    void SetTitle(const std::string& title) override { mStrTitle = title; }
    void SetClientSize(int32_t width, int32_t height) override;
    void GetClientSize(int32_t& width, int32_t& height) const override;
    void SetPosition(int32_t x, int32_t y) override;
    void GetPosition(int32_t& x, int32_t& y) const override;
    void Centre() override;
    // Bordered fake windows have a frame of kFrameSide on each side and
    // kFrameCaption above.
    void GetFrameExtents(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const override;
    // Takes the screen's size and queues Resized; back: the windowed size and Resized.
    void SetFullscreen(bool fullscreen) override;
    bool IsFullscreen() const override { return mbFullscreen; }
    void SetBordered(bool bordered) override { mbBordered = bordered; }
    void SetResizable(bool resizable) override { mbResizable = resizable; }
    bool IsVisible() const override { return mbVisible; }
    bool IsMaximised() const override { return mbMaximised; }
    void* GetNativeHandle() const override { return nullptr; }
    // No GL: context creation always fails.
    bool CreateGLContext(int32_t, int32_t, bool) override { return false; }
    void DestroyGLContext() override {}
    void* GetGLContext() const override { return nullptr; }
    bool MakeGLCurrent() override { return false; }
    void SwapGLBuffers() override {}
    bool SetGLSwapInterval(int32_t) override { return false; }
    void GetGLDrawableSize(int32_t& width, int32_t& height) const override { GetClientSize(width, height); }
    std::string GetGLError() const override { return "the fake platform has no OpenGL"; }

    static constexpr int32_t kFrameSide = 4;
    static constexpr int32_t kFrameCaption = 24;

    const std::string& GetTitle() const { return mStrTitle; }
    bool IsBordered() const { return mbBordered; }
    bool IsResizable() const { return mbResizable; }
    bool IsOpenGL() const { return mbOpenGL; }
    // The fake forgets a window when it is destroyed.
    void Detach() { mpPlatform = nullptr; }

private:
    // Takes the area's place and size, keeping the windowed size to go back to.
    void Cover(const PlatformRect& area);
    void QueueResized();

    PlatformFake* mpPlatform;
    std::string mStrTitle;
    int32_t mnX = 0;
    int32_t mnY = 0;
    int32_t mnWidth = 0;
    int32_t mnHeight = 0;
    int32_t mnSavedWidth = 0;  // windowed size kept over a maximise or full screen
    int32_t mnSavedHeight = 0;
    bool mbVisible = false;
    bool mbMaximised = false;
    bool mbFullscreen = false;
    bool mbBordered = true;
    bool mbResizable = false;
    bool mbOpenGL = true;
};

} // namespace Quorvane
