// One game window as the WindowManager keeps it: the platform window, its client
// and outer sizes under the windowed styles, the full-screen state, and the ring of
// key codes pumped this frame. The WindowManager owns its windows; the graphics
// system draws into the first one (client size in pixels).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/PlatformWindow.h"

namespace Quorvane {

class Window {
public:
    static constexpr uint32_t kKeyRingCapacity = 60;

    // Win32 style bits the platform window honours.
    static constexpr uint32_t kStyleCaption = 0x00C00000;   // WS_CAPTION
    static constexpr uint32_t kStyleSizingBorder = 0x00040000; // WS_THICKFRAME

    explicit Window(std::unique_ptr<PlatformWindow> platformWindow);
    Window(Window&& other) noexcept;
    Window& operator=(Window&& other) noexcept;
    ~Window();

    // Client size := (w, h) pixels; the outer size follows from the styles; with
    // resize the platform window takes the new size.
    void SetResolution(int32_t width, int32_t height, bool resize);
    // Outer size, pixels; the position stays.
    void SetWindowSize(int32_t width, int32_t height);
    // Centres the outer window on the screen.
    void CenterWindow();
    // On: a borderless window over the whole screen. Off: the stored styles and
    // client size again. Either way the window is shown.
    void SetFullscreen(bool fullscreen);

    void SetStyles(uint32_t style, uint32_t exStyle);
    // Applies the stored styles to the platform window (caption, sizing border).
    void ApplyStyles();

    PlatformWindow* GetPlatformWindow() const { return mpWindow.get(); }
    int32_t GetClientWidth() const { return mnClientWidth; }
    int32_t GetClientHeight() const { return mnClientHeight; }
    int32_t GetWindowWidth() const { return mnWindowWidth; }
    int32_t GetWindowHeight() const { return mnWindowHeight; }
    uint32_t GetStyle() const { return mnStyle; }
    uint32_t GetExStyle() const { return mnExStyle; }
    bool IsFullscreen() const { return mbFullscreen; }

    // Key ring: virtual-key codes of this frame's key-downs (nothing reads them yet).
    void PushKey(uint16_t virtualKey);
    // Forgets the previous frame's codes.
    void DropKeys();
    uint32_t GetPendingKeys() const { return mnKeyPending; }
    // The i-th code of this frame, oldest first.
    uint16_t GetKey(uint32_t i) const { return mpKeyRing[(mnKeyRead + i) % kKeyRingCapacity]; }

private:
    std::unique_ptr<PlatformWindow> mpWindow;
    int32_t mnClientWidth = 0;
    int32_t mnClientHeight = 0;
    int32_t mnWindowWidth = 0;
    int32_t mnWindowHeight = 0;
    uint32_t mnStyle = 0;
    uint32_t mnExStyle = 0;
    bool mbFullscreen = true;
    // Client size to return to when full screen is left; 0 before the first switch.
    int32_t mnWindowedWidth = 0;
    int32_t mnWindowedHeight = 0;
    std::unique_ptr<uint16_t[]> mpKeyRing;
    uint32_t mnKeyRead = 0;
    uint32_t mnKeyWrite = 0;
    uint32_t mnKeyPending = 0;
};

} // namespace Quorvane
