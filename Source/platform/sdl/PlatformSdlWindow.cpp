/*
 * Wraps one SDL window and at most one OpenGL context belonging to it. Most calls pass straight to
 * SDL and leave the state there, so visibility, fullscreen and size are read back from the window
 * instead of being cached. What is kept here is the context, the last GL error text and the
 * windowed size to return to after fullscreen. CreateGLContext comes before the other GL calls,
 * and the context is released before its window.
 */
#include "platform/sdl/PlatformSdlWindow.h"

#include <SDL.h>

#include <algorithm>

namespace Quorvane {

// Takes ownership: the destructor destroys this window.
PlatformSdlWindow::PlatformSdlWindow(SDL_Window* window) : mpWindow(window) {}

PlatformSdlWindow::~PlatformSdlWindow() {
    DestroyGLContext();
    if (mpWindow) {
        SDL_DestroyWindow(mpWindow);
    }
}

void PlatformSdlWindow::Show() {
    SDL_ShowWindow(mpWindow);
}

void PlatformSdlWindow::Hide() {
    SDL_HideWindow(mpWindow);
}

void PlatformSdlWindow::Maximise() {
    SDL_MaximizeWindow(mpWindow);
}

void PlatformSdlWindow::Restore() {
    SDL_RestoreWindow(mpWindow);
}

void PlatformSdlWindow::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(mpWindow, title.c_str());
}

// Each side is raised to at least 1, so a request for 0 x 600 becomes 1 x 600.
void PlatformSdlWindow::SetClientSize(int32_t width, int32_t height) {
    SDL_SetWindowSize(mpWindow, std::max(1, width), std::max(1, height));
}

void PlatformSdlWindow::GetClientSize(int32_t& width, int32_t& height) const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(mpWindow, &w, &h);
    width = w;
    height = h;
}

void PlatformSdlWindow::SetPosition(int32_t x, int32_t y) {
    SDL_SetWindowPosition(mpWindow, x, y);
}

void PlatformSdlWindow::GetPosition(int32_t& x, int32_t& y) const {
    int px = 0;
    int py = 0;
    SDL_GetWindowPosition(mpWindow, &px, &py);
    x = px;
    y = py;
}

void PlatformSdlWindow::Centre() {
    // SDL reports a negative index on failure; the first display is used then.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(mpWindow));
    SDL_SetWindowPosition(mpWindow, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

void PlatformSdlWindow::GetFrameExtents(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const {
    int t = 0;
    int l = 0;
    int b = 0;
    int r = 0;
    // SDL fills these in the order top, left, bottom, right, unlike this method's own parameters.
    if (SDL_GetWindowBordersSize(mpWindow, &t, &l, &b, &r) != 0) {
        t = l = b = r = 0; // no window manager, or not decorated yet
    }
    left = l;
    top = t;
    right = r;
    bottom = b;
}

// The early return also protects the remembered size: a second request for fullscreen would
// otherwise overwrite, say, 1280 x 720 with the desktop's size.
void PlatformSdlWindow::SetFullscreen(bool fullscreen) {
    if (fullscreen == IsFullscreen()) {
        return;
    }
    if (fullscreen) {
        GetClientSize(mnWindowedWidth, mnWindowedHeight);
        SDL_SetWindowFullscreen(mpWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(mpWindow, 0);
    // Skipped when no windowed size has been remembered.
    if (mnWindowedWidth > 0 && mnWindowedHeight > 0) {
        SDL_SetWindowSize(mpWindow, mnWindowedWidth, mnWindowedHeight);
    }
}

bool PlatformSdlWindow::IsFullscreen() const {
    // The desktop fullscreen flag contains this bit, so the test covers the mode SetFullscreen
    // uses.
    return (SDL_GetWindowFlags(mpWindow) & SDL_WINDOW_FULLSCREEN) != 0;
}

void PlatformSdlWindow::SetBordered(bool bordered) {
    SDL_SetWindowBordered(mpWindow, bordered ? SDL_TRUE : SDL_FALSE);
}

void PlatformSdlWindow::SetResizable(bool resizable) {
    SDL_SetWindowResizable(mpWindow, resizable ? SDL_TRUE : SDL_FALSE);
}

bool PlatformSdlWindow::IsVisible() const {
    return (SDL_GetWindowFlags(mpWindow) & SDL_WINDOW_SHOWN) != 0;
}

bool PlatformSdlWindow::IsMaximised() const {
    return (SDL_GetWindowFlags(mpWindow) & SDL_WINDOW_MAXIMIZED) != 0;
}

// This is the SDL_Window pointer, not the operating system's own window handle.
void* PlatformSdlWindow::GetNativeHandle() const {
    return mpWindow;
}

// Replaces any earlier context, which is gone even if creation then fails. If only making the new
// one current fails, the result is false but the context stays owned here.
bool PlatformSdlWindow::CreateGLContext(int32_t major, int32_t minor, bool core) {
    DestroyGLContext();
    // SDL reads these attributes when it creates the context, so they must be set first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        core ? SDL_GL_CONTEXT_PROFILE_CORE : SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
    SDL_GLContext context = SDL_GL_CreateContext(mpWindow);
    if (!context) {
        mStrGLError = SDL_GetError();
        return false;
    }
    mpContext = context;
    return MakeGLCurrent();
}

// Harmless to repeat, since the pointer is cleared; both CreateGLContext and the destructor rely
// on that.
void PlatformSdlWindow::DestroyGLContext() {
    if (!mpContext) {
        return;
    }
    if (SDL_GL_GetCurrentContext() == mpContext) {
        SDL_GL_MakeCurrent(mpWindow, nullptr);
    }
    SDL_GL_DeleteContext(mpContext);
    mpContext = nullptr;
}

bool PlatformSdlWindow::MakeGLCurrent() {
    if (!mpContext || SDL_GL_MakeCurrent(mpWindow, mpContext) != 0) {
        // Without a context SDL was never called, so its error text would be unrelated.
        mStrGLError = mpContext ? SDL_GetError() : "no GL context";
        return false;
    }
    return true;
}

void PlatformSdlWindow::SwapGLBuffers() {
    SDL_GL_SwapWindow(mpWindow);
}

// Applies to the current GL context, so one must be current first.
bool PlatformSdlWindow::SetGLSwapInterval(int32_t interval) {
    if (SDL_GL_SetSwapInterval(interval) != 0) {
        mStrGLError = SDL_GetError();
        return false;
    }
    return true;
}

// Size in pixels, which can exceed GetClientSize on a high-DPI display: an 800 x 600 window at
// scale 2 may draw 1600 x 1200.
void PlatformSdlWindow::GetGLDrawableSize(int32_t& width, int32_t& height) const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(mpWindow, &w, &h);
    width = w;
    height = h;
}

} // namespace Quorvane
