// One operating-system window, as the runtime's window manager drives it: shown,
// sized, centred, switched between full screen and windowed. Created by
// Platform::CreateWindow and owned by the caller; sizes are client pixels.
// The graphics subsystem makes its GL context on GetNativeHandle().
#pragma once

#include <cstdint>
#include <string>

#include "platform/PlatformRect.h"

namespace Quorvane {

class PlatformWindow {
public:
    virtual ~PlatformWindow() = default;

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Maximise() = 0;
    virtual void Restore() = 0;

    virtual void SetTitle(const std::string& title) = 0; // UTF-8
    virtual void SetClientSize(int32_t width, int32_t height) = 0;
    virtual void GetClientSize(int32_t& width, int32_t& height) const = 0;
    // Screen pixels of the client area's top-left corner.
    virtual void SetPosition(int32_t x, int32_t y) = 0;
    virtual void GetPosition(int32_t& x, int32_t& y) const = 0;
    // Centres the client area on the window's display.
    virtual void Centre() = 0;
    // The frame the window system adds around the client area, pixels per side
    // (all 0 without a frame or before the window manager has decorated it).
    virtual void GetFrameExtents(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const = 0;

    // Full screen is a borderless window covering the whole display (no mode
    // change); leaving it gives back the windowed size and frame.
    virtual void SetFullscreen(bool fullscreen) = 0;
    virtual bool IsFullscreen() const = 0;
    virtual void SetBordered(bool bordered) = 0;
    virtual void SetResizable(bool resizable) = 0;

    virtual bool IsVisible() const = 0;
    virtual bool IsMaximised() const = 0;

    // The back end's own window object: an SDL_Window* for the SDL back end, null for
    // the fake one. Only the graphics GL call layer may cast and use it (to make and
    // swap its GL context); the window keeps ownership.
    virtual void* GetNativeHandle() const = 0;
};

} // namespace Quorvane
