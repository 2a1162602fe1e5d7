// One operating-system window, as the runtime's window manager drives it: shown,
// sized, centred, switched between full screen and windowed. Created by
// Platform::CreateWindow and owned by the caller; sizes are client pixels.
// The graphics subsystem makes its one GL context through the GL half below.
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
    // the fake one; the window keeps ownership. Platform code and its tests only.
    virtual void* GetNativeHandle() const = 0;

    // ---- OpenGL: the window's one context --------------------------------------
    // Makes a context of that version on the window (core or compatibility
    // profile requested; the driver may grant another, which the caller checks) and
    // makes it current, replacing one made before. False, with no context, when the
    // driver refuses; GetGLError then says why. The fake back end has no GL.
    virtual bool CreateGLContext(int32_t major, int32_t minor, bool core) = 0;
    // Deletes the context (also done by the window's destructor).
    virtual void DestroyGLContext() = 0;
    // The back end's context handle; null without one.
    virtual void* GetGLContext() const = 0;
    virtual bool MakeGLCurrent() = 0;
    // Shows the back buffer.
    virtual void SwapGLBuffers() = 0;
    // 0 off, 1 vertical sync, -1 adaptive; false when the driver refuses it.
    virtual bool SetGLSwapInterval(int32_t interval) = 0;
    // The size of the drawable in pixels (may differ from the client size on
    // high-density displays).
    virtual void GetGLDrawableSize(int32_t& width, int32_t& height) const = 0;
    // What the last GL call of the window that failed reported.
    virtual std::string GetGLError() const = 0;
};

} // namespace Quorvane
