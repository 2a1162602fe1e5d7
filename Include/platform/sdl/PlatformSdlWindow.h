// A window of the SDL back end (made by PlatformSdl::CreateWindow): an SDL_Window
// with the OpenGL flag, so the graphics subsystem can make its context on it.
// Destroys the SDL window with itself.
#pragma once

#include <cstdint>
#include <string>

#include "platform/PlatformWindow.h"
#include "platform/PlatformWindowDesc.h"

struct SDL_Window;

namespace Quorvane {

class PlatformSdlWindow : public PlatformWindow {
public:
    // Takes ownership of window.
    explicit PlatformSdlWindow(SDL_Window* window);
    ~PlatformSdlWindow() override;
    PlatformSdlWindow(const PlatformSdlWindow&) = delete;
    PlatformSdlWindow& operator=(const PlatformSdlWindow&) = delete;

    void Show() override;
    void Hide() override;
    void Maximise() override;
    void Restore() override;
    void SetTitle(const std::string& title) override;
    void SetClientSize(int32_t width, int32_t height) override;
    void GetClientSize(int32_t& width, int32_t& height) const override;
    void SetPosition(int32_t x, int32_t y) override;
    void GetPosition(int32_t& x, int32_t& y) const override;
    void Centre() override;
    void GetFrameExtents(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const override;
    void SetFullscreen(bool fullscreen) override;
    bool IsFullscreen() const override;
    void SetBordered(bool bordered) override;
    void SetResizable(bool resizable) override;
    bool IsVisible() const override;
    bool IsMaximised() const override;
    // The SDL_Window*.
    void* GetNativeHandle() const override;

    bool CreateGLContext(int32_t major, int32_t minor, bool core) override;
    void DestroyGLContext() override;
    void* GetGLContext() const override { return mpContext; }
    bool MakeGLCurrent() override;
    void SwapGLBuffers() override;
    bool SetGLSwapInterval(int32_t interval) override;
    void GetGLDrawableSize(int32_t& width, int32_t& height) const override;
    std::string GetGLError() const override { return mStrGLError; }

private:
    SDL_Window* mpWindow;
    void* mpContext = nullptr; // SDL_GLContext
    std::string mStrGLError;
    // The client size before full screen: not every window manager (or none, under
    // Xvfb) gives it back on leaving, so the window puts it back itself.
    int32_t mnWindowedWidth = 0;
    int32_t mnWindowedHeight = 0;
};

} // namespace Quorvane
