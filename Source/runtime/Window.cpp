/*
 * Holds a platform window together with its client and outer sizes, its style bits and a ring of
 * pending key codes. SetResolution takes a client size and adds the frame to get the outer one;
 * SetWindowSize takes an outer size and removes the frame for the platform. Without a platform
 * window this state still changes, but nothing is shown.
 */
#include "runtime/Window.h"

#include <utility>

#include "platform/Platform.h"

namespace Quorvane {

Window::Window(std::unique_ptr<PlatformWindow> platformWindow)
    : mpWindow(std::move(platformWindow)), mpKeyRing(new uint16_t[kKeyRingCapacity]()) {}

Window::Window(Window&& other) noexcept = default;
Window& Window::operator=(Window&& other) noexcept = default;
Window::~Window() = default;

void Window::SetResolution(int32_t width, int32_t height, bool resize) {
    mnClientWidth = width;
    mnClientHeight = height;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    if (mpWindow) mpWindow->GetFrameExtents(left, top, right, bottom);
    // A client width of 800 with 8 on each side gives 816, and SetWindowSize turns that back into
    // 800.
    mnWindowWidth = width + left + right;
    mnWindowHeight = height + top + bottom;
    if (resize) SetWindowSize(mnWindowWidth, mnWindowHeight);
}

void Window::SetWindowSize(int32_t width, int32_t height) {
    if (!mpWindow) return;
    // The platform sizes the client area; take the frame back off.
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    mpWindow->GetFrameExtents(left, top, right, bottom);
    mpWindow->SetClientSize(width - left - right, height - top - bottom);
}

// Works from the outer size that SetResolution stored. On a screen 1920 wide starting at 0, a
// width of 816 gives x 552, and a left frame of 8 puts the client area at 560.
void Window::CenterWindow() {
    if (!mpWindow) return;
    const PlatformRect screen = Platform::Get().GetScreenBounds();
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    mpWindow->GetFrameExtents(left, top, right, bottom);
    // The outer window is centred; the platform places the client area.
    const int32_t x = screen.mnX + ((screen.mnWidth - mnWindowWidth) >> 1);
    const int32_t y = screen.mnY + ((screen.mnHeight - mnWindowHeight) >> 1);
    mpWindow->SetPosition(x + left, y + top);
}

void Window::SetFullscreen(bool fullscreen) {
    if (mpWindow) {
        if (fullscreen) {
            // Kept for the way back to windowed.
            if (!mpWindow->IsFullscreen()) {
                // Skipped when already fullscreen, or a repeated call would save the screen size
                // as the windowed one.
                mnWindowedWidth = mnClientWidth;
                mnWindowedHeight = mnClientHeight;
            }
            mpWindow->SetFullscreen(true);
            mpWindow->Show();
            // The drawable area is now the whole screen.
            int32_t w = 0, h = 0;
            mpWindow->GetClientSize(w, h);
            if (w > 0 && h > 0) {
                mnClientWidth = w;
                mnClientHeight = h;
            }
        } else {
            const bool bWasFullscreen = mpWindow->IsFullscreen();
            mpWindow->SetFullscreen(false);
            // Comes before SetResolution, which adds the frame extents, and those depend on the
            // border.
            ApplyStyles();
            if (bWasFullscreen && mnWindowedWidth > 0) {
                mnClientWidth = mnWindowedWidth;
                mnClientHeight = mnWindowedHeight;
            }
            SetResolution(mnClientWidth, mnClientHeight, false);
            SetWindowSize(mnWindowWidth, mnWindowHeight);
            mpWindow->Show();
        }
    }
    mbFullscreen = fullscreen;
}

// Only stores the bits; they take effect at the next ApplyStyles, which leaving fullscreen calls.
void Window::SetStyles(uint32_t style, uint32_t exStyle) {
    mnStyle = style;
    mnExStyle = exStyle;
}

void Window::ApplyStyles() {
    if (!mpWindow) return;
    mpWindow->SetBordered((mnStyle & kStyleCaption) != 0);
    mpWindow->SetResizable((mnStyle & kStyleSizingBorder) != 0);
}

// The read and write positions are equal both when the ring is empty and when it is full, so
// mnKeyPending tells the two apart.
void Window::PushKey(uint16_t virtualKey) {
    // The pump stops at a full ring; should more arrive, the oldest give way.
    if (mnKeyPending == kKeyRingCapacity) {
        mnKeyRead = (mnKeyRead + 1) % kKeyRingCapacity;
        --mnKeyPending;
    }
    mpKeyRing[mnKeyWrite] = virtualKey;
    mnKeyWrite = (mnKeyWrite + 1) % kKeyRingCapacity;
    ++mnKeyPending;
}

void Window::DropKeys() {
    // Lands on mnKeyWrite, as the write position is always mnKeyPending places ahead.
    mnKeyRead = (mnKeyRead + mnKeyPending) % kKeyRingCapacity;
    mnKeyPending = 0;
}

} // namespace Quorvane
