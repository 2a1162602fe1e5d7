/*
 * Creates the game window, fits and centres it on the display, and carries its mode, styles and
 * size between the settings and the platform. PreInit makes the window hidden from whatever the
 * members hold at that point; PostInit runs after the settings are read, applies them, and then
 * overwrites the size members with the screen's. Update empties the key rings and pumps platform
 * events with this object as their receiver. The event methods act on window 0 and, apart from the
 * broadcast of system messages, do nothing when there is none.
 */
#include "runtime/WindowManager.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/Platform.h"
#include "platform/PlatformWindowDesc.h"
#include "runtime/EngineCore.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

WindowManager::WindowManager() : mWindows(1) {}

WindowManager::~WindowManager() {
    // The windows close with the list.
    mWindows.clear();
}

// Shrinks the size in place, keeps its proportions and does not enlarge it. If a size or area is
// zero or negative, nothing changes. For example, 1920 x 1080 in an area of 1600 x 1000 gives 1920
// * 1000 > 1080 * 1600, so the width is the tighter side and the result is 1600 x 900.
void WindowManager::FitClientSize(int32_t& width, int32_t& height, int32_t areaWidth, int32_t areaHeight) {
    if (width <= 0 || height <= 0 || areaWidth <= 0 || areaHeight <= 0) return;
    if (width <= areaWidth && height <= areaHeight) return;
    // Scaled by the tighter of the two ratios; 64-bit, so that no product overflows.
    const int64_t w = width, h = height;
    // Cross-multiplying compares w / areaWidth with h / areaHeight without the rounding of a
    // division.
    if (w * areaHeight > h * areaWidth) {
        // The lower bound of 1 matters for extreme shapes: 4000 x 1 in 1000 x 1000 would give 1 *
        // 1000 / 4000 = 0.
        height = static_cast<int32_t>(std::max<int64_t>(1, h * areaWidth / w));
        width = areaWidth;
    } else {
        width = static_cast<int32_t>(std::max<int64_t>(1, w * areaHeight / h));
        height = areaHeight;
    }
}

void WindowManager::FitToWorkArea(int32_t frameWidth, int32_t frameHeight) {
    if (mbFullscreen) return;
    const PlatformRect area = Platform::Get().GetWorkArea();
    // FitClientSize works on the members by reference, so the old values are kept to detect a
    // change and to log it.
    const int32_t nWidth = mnWidth, nHeight = mnHeight;
    // The borders come off the area first, because the members hold a client size while the whole
    // outer window has to fit.
    FitClientSize(mnWidth, mnHeight, area.mnWidth - frameWidth, area.mnHeight - frameHeight);
    if (mnWidth != nWidth || mnHeight != nHeight)
        LoggerSystem::Log(eLogKind_System, "WindowManager: a %d x %d window does not fit the display; %d x %d\n",
                          nWidth, nHeight, mnWidth, mnHeight);
}

void WindowManager::PreInit() {
    PlatformWindowDesc desc;
    desc.mStrTitle = mStrTitle;
    desc.mnWidth = mnWidth;
    desc.mnHeight = mnHeight;
    // The settings are read later, and the window may be shown before PostInit
    // sizes it: it is made no larger than the display's work area from the start.
    const PlatformRect workArea = Platform::Get().GetWorkArea();
    FitClientSize(desc.mnWidth, desc.mnHeight, workArea.mnWidth, workArea.mnHeight);
    // Centred by the requested client size; PostInit centres the outer window.
    const PlatformRect screen = Platform::Get().GetScreenBounds();
    // The screen's own origin is added because it need not be 0. With a 1920 wide screen at 0 and
    // a 1280 wide window, x is 640 >> 1 = 320.
    desc.mnX = screen.mnX + ((screen.mnWidth - desc.mnWidth) >> 1);
    desc.mnY = screen.mnY + ((screen.mnHeight - desc.mnHeight) >> 1);
    desc.mbHidden = true;
    desc.mbBordered = (mnStyle & Window::kStyleCaption) != 0;
    desc.mbResizable = (mnStyle & Window::kStyleSizingBorder) != 0;

    std::unique_ptr<PlatformWindow> platformWindow = Platform::Get().CreateWindow(desc);
    if (!platformWindow) {
        LoggerSystem::Log(eLogKind_Error, "WindowManager: the game window could not be created\n");
        std::exit(EXIT_FAILURE);
    }
    mWindows.EmplaceBack(std::move(platformWindow));
    Platform::Get().SetCursorVisible(false);
}

void WindowManager::PostInit() {
    Window* window = GetWindow(0);
    if (!window) return;
    window->GetPlatformWindow()->Hide();
    window->SetStyles(mnStyle, mnExStyle);
    window->ApplyStyles();
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    if (PlatformWindow* platformWindow = window->GetPlatformWindow())
        platformWindow->GetFrameExtents(left, top, right, bottom);
    // The extents are read after ApplyStyles because the styles decide how thick the frame is.
    FitToWorkArea(left + right, top + bottom);
    window->SetResolution(mnWidth, mnHeight, true);
    // Centring depends on the final size, so it follows SetResolution.
    window->CenterWindow();
    window->SetFullscreen(mbFullscreen);
    const PlatformRect screen = Platform::Get().GetScreenBounds();
    // From here on the members describe the screen; the client size is asked of the window itself,
    // as OnWindowMaximised does.
    mnWidth = screen.mnWidth;
    mnHeight = screen.mnHeight;
}

void WindowManager::Update(float /*dt*/) {
    // The old keys go before the pump delivers new ones. In the other order, the keys pushed by
    // OnKeyDown would be lost at once.
    for (Window& window : mWindows) window.DropKeys();
    if (mWindows.IsEmpty()) return;
    Platform::Get().GetEvents().Pump(this, static_cast<int>(Window::kKeyRingCapacity));
}

void WindowManager::LoadDefaults() {
    mbFullscreen = true;
    mnStyle = kDefaultStyle;
    mnExStyle = kDefaultExStyle;
    mnWidth = kDefaultWidth;
    mnHeight = kDefaultHeight;
}

// Reads five values in the order SaveSettings writes them, so both methods must change together.
// One bad dimension discards both: 0 x 720 becomes the default width and height.
void WindowManager::LoadSettings(TextSerialiser& serial) {
    // The defaults stay where the settings reader keeps a value that does not parse.
    int32_t nFullscreen = 1;
    uint32_t nStyle = kDefaultStyle, nExStyle = kDefaultExStyle;
    int32_t nWidth = kDefaultWidth, nHeight = kDefaultHeight;
    serial >> nFullscreen >> nStyle >> nExStyle >> nWidth >> nHeight;
    mbFullscreen = nFullscreen != 0;
    mnStyle = nStyle;
    mnExStyle = nExStyle;
    // A window of no size cannot be drawn into or even seen.
    if (nWidth > 0 && nHeight > 0) {
        mnWidth = nWidth;
        mnHeight = nHeight;
    } else {
        LoggerSystem::Log(eLogKind_Warning,
                          "%s: window size %d x %d is unusable, using %d x %d\n", serial.GetPath().c_str(), nWidth,
                          nHeight, kDefaultWidth, kDefaultHeight);
        mnWidth = kDefaultWidth;
        mnHeight = kDefaultHeight;
    }
}

void WindowManager::SaveSettings(TextSerialiser& serial) {
    serial << int32_t(mbFullscreen ? 1 : 0) << mnStyle << mnExStyle << mnWidth << mnHeight;
}

void WindowManager::ToggleFullscreen(bool fullscreen) {
    mbFullscreen = fullscreen;
    if (Window* window = GetWindow(0)) window->SetFullscreen(fullscreen);
}

void WindowManager::OnSystemMessage(uint32_t message, size_t parameter) {
    const eSysMessage msg = static_cast<eSysMessage>(message);
    EngineCore::GetInstance()->BroadcastMessage(msg, parameter);
}

void WindowManager::OnKeyDown(uint16_t virtualKey) {
    if (Window* window = GetWindow(0)) window->PushKey(virtualKey);
}

void WindowManager::OnWindowMaximised() {
    Window* window = GetWindow(0);
    if (!window) return;
    // The client size is taken before SetResolution replaces it, so that OnWindowRestored can
    // bring it back.
    mnRememberedWidth = window->GetClientWidth();
    mnRememberedHeight = window->GetClientHeight();
    const PlatformRect workArea = Platform::Get().GetWorkArea();
    window->SetResolution(workArea.mnWidth, workArea.mnHeight, false);
}

void WindowManager::OnWindowRestored() {
    Window* window = GetWindow(0);
    // A remembered width of 0 means that no maximise came before, so a lone restore leaves the
    // size alone. Clearing the values below makes a second restore do nothing as well.
    if (!window || mnRememberedWidth == 0) return;
    window->SetResolution(mnRememberedWidth, mnRememberedHeight, false);
    mnRememberedWidth = 0;
    mnRememberedHeight = 0;
}

} // namespace Quorvane
