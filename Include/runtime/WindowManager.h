// Engine system 2: creates the one game window, styles, sizes and centres it, and
// pumps the platform's events once per frame. Window events become system messages
// in the EngineCore's ring (focus, activation, system key released, close); the
// wheel goes to the InputManager's slot. EngineCore owns it; it owns its windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/AutoArray.h"
#include "platform/PlatformEventSink.h"
#include "runtime/Systems.h"
#include "runtime/Window.h"

namespace Quorvane {

class WindowManager : public Systems, public PlatformEventSink {
public:
    static constexpr uint32_t kDefaultStyle = 0x06CB0000;   // caption, system menu, min/max boxes
    static constexpr uint32_t kDefaultExStyle = 0x00040100; // app window, window edge
    static constexpr int32_t kDefaultWidth = 1920;          // client pixels
    static constexpr int32_t kDefaultHeight = 1080;         // client pixels

    WindowManager();
    ~WindowManager() override;

    // Creates the window hidden, centred for the requested client size, and hides
    // the cursor. Without a window the game cannot run: it ends here.
    void PreInit() override;
    bool Init() override { return true; }
    // Styles, sizes, centres and shows the window (full screen or windowed); the
    // manager's width and height become the screen size. A windowed window larger
    // than the display's work area (frame included) is shrunk to fit it, keeping
    // the requested shape, so no part of the picture opens off the screen.
    void PostInit() override;
    // The message pump: at most 60 key-downs a frame; the rest wait.
    void Update(float dt) override;
    void Shutdown() override {}
    void LoadDefaults() override;
    // Full-screen flag, window style, extended style, width, height. A width or
    // height of 0 or less (a value missing from the block) keeps the default.
    void LoadSettings(TextSerialiser& serial) override;
    void SaveSettings(TextSerialiser& serial) override;

    // Stores the flag and applies it to the first window.
    void ToggleFullscreen(bool fullscreen);

    // The windows, the game window first; null past the end.
    Window* GetWindow(size_t index = 0) { return index < mWindows.size() ? &mWindows[index] : nullptr; }
    size_t GetWindowCount() const { return mWindows.size(); }
    const std::string& GetTitle() const { return mStrTitle; }
    // The requested client size until PostInit, the screen size after it (pixels).
    int32_t GetWidth() const { return mnWidth; }
    int32_t GetHeight() const { return mnHeight; }
    uint32_t GetStyle() const { return mnStyle; }
    uint32_t GetExStyle() const { return mnExStyle; }
    bool IsFullscreen() const { return mbFullscreen; }

    // The largest client size of the shape width x height that fits in
    // areaWidth x areaHeight (pixels): the size itself when it fits, never below
    // 1 x 1. Used to fit the window to the display.
    static void FitClientSize(int32_t& width, int32_t& height, int32_t areaWidth, int32_t areaHeight);

    // What the pump reports (PlatformEventSink); called inside Update.
    void OnSystemMessage(uint32_t message, size_t parameter) override;
    void OnKeyDown(uint16_t virtualKey) override;
    void OnWindowMaximised() override;
    void OnWindowRestored() override;

private:
    std::string mStrTitle;
    AutoArray<Window> mWindows;
    int32_t mnWidth = kDefaultWidth;
    int32_t mnHeight = kDefaultHeight;
    uint32_t mnStyle = kDefaultStyle;
    uint32_t mnExStyle = kDefaultExStyle;
    bool mbFullscreen = true;
    // The requested client size fitted to the work area, less the window's frame.
    void FitToWorkArea(int32_t frameWidth, int32_t frameHeight);

    // Client size before a maximise, given back on restore; 0 when none.
    int32_t mnRememberedWidth = 0;
    int32_t mnRememberedHeight = 0;
};

} // namespace Quorvane
