/*
 * Models a window as a position, a size and a few flags, with no real window behind it. Maximise,
 * Restore and SetFullscreen change these and queue the matching events on the owning platform,
 * whereas plain moves and resizes queue nothing. The platform pointer can become null when the
 * platform goes first, so it is tested before use.
 */
#include "platform/fake/PlatformFakeWindow.h"

#include <algorithm>

#include "platform/PlatformEvent.h"
#include "platform/fake/PlatformFake.h"

namespace Quorvane {

namespace {

// Where a window of nSize starts to sit centred in the span nStart .. nStart + nSpan.
int32_t CentredIn(int32_t nStart, int32_t nSpan, int32_t nSize) { return nStart + ((nSpan - nSize) >> 1); }

} // namespace

PlatformFakeWindow::PlatformFakeWindow(PlatformFake& platform, const PlatformWindowDesc& desc)
    : mpPlatform(&platform), mStrTitle(desc.mStrTitle), mnWidth(std::max(1, desc.mnWidth)),
      mnHeight(std::max(1, desc.mnHeight)), mbVisible(!desc.mbHidden), mbBordered(desc.mbBordered),
      mbResizable(desc.mbResizable), mbOpenGL(desc.mbOpenGL) {
    // Centring uses the width and height already raised to at least 1: an 800 wide window on a
    // 1920 wide screen starting at 0 gets x = 560. A window larger than the screen gets a start
    // before the screen's edge.
    const PlatformRect screen = platform.GetScreenBounds();
    mnX = desc.mnX == PlatformWindowDesc::kPositionCentred  ? CentredIn(screen.mnX, screen.mnWidth, mnWidth)
          : desc.mnX == PlatformWindowDesc::kPositionDefault ? screen.mnX
                                                             : desc.mnX;
    mnY = desc.mnY == PlatformWindowDesc::kPositionCentred  ? CentredIn(screen.mnY, screen.mnHeight, mnHeight)
          : desc.mnY == PlatformWindowDesc::kPositionDefault ? screen.mnY
                                                             : desc.mnY;
}

PlatformFakeWindow::~PlatformFakeWindow() {
    // Null once detached, when there is no list left to be removed from.
    if (mpPlatform) {
        mpPlatform->ForgetWindow(this);
    }
}

void PlatformFakeWindow::Cover(const PlatformRect& area) {
    // Only the windowed size is kept: going between maximised and full screen
    // keeps the one saved on leaving the window.
    if (!mbMaximised && !mbFullscreen) {
        mnSavedWidth = mnWidth;
        mnSavedHeight = mnHeight;
    }
    mnX = area.mnX;
    mnY = area.mnY;
    mnWidth = area.mnWidth;
    mnHeight = area.mnHeight;
}

void PlatformFakeWindow::QueueResized() {
    if (mpPlatform) {
        mpPlatform->InjectResized(mnWidth, mnHeight);
    }
}

void PlatformFakeWindow::Show() {
    mbVisible = true;
}

void PlatformFakeWindow::Hide() {
    mbVisible = false;
}

void PlatformFakeWindow::Maximise() {
    // Shown even when the window is already maximised or has no platform.
    mbVisible = true;
    if (mbMaximised || !mpPlatform) {
        return;
    }
    // Must run before the flag is set, because Cover saves the windowed size only while both flags
    // are clear.
    Cover(mpPlatform->GetWorkArea());
    mbMaximised = true;
    mpPlatform->InjectMaximised();
    QueueResized();
}

void PlatformFakeWindow::Restore() {
    if (!mbMaximised) {
        return;
    }
    mbMaximised = false;
    mnWidth = mnSavedWidth;
    mnHeight = mnSavedHeight;
    // A detached window still gets its size back, only without events.
    if (mpPlatform) {
        mpPlatform->InjectRestored();
    }
    QueueResized();
}

// Clamped to at least 1 by 1, as at creation.
void PlatformFakeWindow::SetClientSize(int32_t width, int32_t height) {
    mnWidth = std::max(1, width);
    mnHeight = std::max(1, height);
}

void PlatformFakeWindow::GetClientSize(int32_t& width, int32_t& height) const {
    width = mnWidth;
    height = mnHeight;
}

void PlatformFakeWindow::SetPosition(int32_t x, int32_t y) {
    mnX = x;
    mnY = y;
}

void PlatformFakeWindow::GetPosition(int32_t& x, int32_t& y) const {
    x = mnX;
    y = mnY;
}

void PlatformFakeWindow::Centre() {
    if (!mpPlatform) {
        return;
    }
    const PlatformRect screen = mpPlatform->GetScreenBounds();
    mnX = CentredIn(screen.mnX, screen.mnWidth, mnWidth);
    mnY = CentredIn(screen.mnY, screen.mnHeight, mnHeight);
}

void PlatformFakeWindow::GetFrameExtents(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const {
    // Full screen hides the frame without changing mbBordered, so it returns on leaving.
    const bool framed = mbBordered && !mbFullscreen;
    left = right = bottom = framed ? kFrameSide : 0;
    top = framed ? kFrameCaption : 0;
}

void PlatformFakeWindow::SetFullscreen(bool fullscreen) {
    if (fullscreen == mbFullscreen || !mpPlatform) {
        return;
    }
    if (fullscreen) {
        Cover(mpPlatform->GetScreenBounds());
        // Cleared only after Cover, which would otherwise save the maximised size as the windowed
        // one. An 800 by 600 window that is maximised and then made full screen thus returns to
        // 800 by 600.
        mbMaximised = false;
    } else {
        mnWidth = mnSavedWidth;
        mnHeight = mnSavedHeight;
    }
    mbFullscreen = fullscreen;
    QueueResized();
}

} // namespace Quorvane
