/*
 * Models a window purely as stored fields. Size changes caused by maximising, restoring and
 * fullscreen are reported to the platform through its Inject calls, while the plain setters just
 * store values. One saved size serves both the maximised and the fullscreen state, so it has to
 * hold the size from before the first of them. Methods that need the platform check mpPlatform for
 * null first.
 */
#include "platform/PlatformFakeWindow.h"

#include <algorithm>

#include "platform/PlatformEvent.h"
#include "platform/PlatformFake.h"

namespace Quorvane {

PlatformFakeWindow::PlatformFakeWindow(PlatformFake& platform, const PlatformWindowDesc& desc)
    : mpPlatform(&platform), mStrTitle(desc.mStrTitle), mnWidth(std::max(1, desc.mnWidth)),
      mnHeight(std::max(1, desc.mnHeight)), mbVisible(!desc.mbHidden), mbBordered(desc.mbBordered),
      mbResizable(desc.mbResizable), mbOpenGL(desc.mbOpenGL) {
    const PlatformRect screen = platform.GetScreenBounds();
    // Centring halves the leftover space: a 1920-wide screen starting at 0 and an 800-wide window
    // give 560. A window wider than the screen gets a negative offset and overhangs both sides.
    mnX = desc.mnX == PlatformWindowDesc::kPositionCentred  ? screen.mnX + ((screen.mnWidth - mnWidth) >> 1)
          : desc.mnX == PlatformWindowDesc::kPositionDefault ? screen.mnX
                                                             : desc.mnX;
    mnY = desc.mnY == PlatformWindowDesc::kPositionCentred  ? screen.mnY + ((screen.mnHeight - mnHeight) >> 1)
          : desc.mnY == PlatformWindowDesc::kPositionDefault ? screen.mnY
                                                             : desc.mnY;
}

PlatformFakeWindow::~PlatformFakeWindow() {
    if (mpPlatform) {
        mpPlatform->ForgetWindow(this);
    }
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
    mbVisible = true;
    if (mbMaximised || !mpPlatform) {
        return;
    }
    // Coming from fullscreen, mnWidth and mnHeight are the screen's, so the size saved when
    // fullscreen began is kept.
    if (!mbFullscreen) {
        mnSavedWidth = mnWidth;
        mnSavedHeight = mnHeight;
    }
    const PlatformRect area = mpPlatform->GetWorkArea();
    mnX = area.mnX;
    mnY = area.mnY;
    mnWidth = area.mnWidth;
    mnHeight = area.mnHeight;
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
    // Without a platform the size still goes back; just the reports drop out.
    if (mpPlatform) {
        mpPlatform->InjectRestored();
    }
    QueueResized();
}

void PlatformFakeWindow::SetClientSize(int32_t width, int32_t height) {
    // Sizes below 1 become 1, as in the constructor, and no resize is reported.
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
    mnX = screen.mnX + ((screen.mnWidth - mnWidth) >> 1);
    mnY = screen.mnY + ((screen.mnHeight - mnHeight) >> 1);
}

void PlatformFakeWindow::GetFrameExtents(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const {
    // Fullscreen removes the frame even from a bordered window, so all four extents are 0.
    const bool framed = mbBordered && !mbFullscreen;
    left = right = bottom = framed ? kFrameSide : 0;
    top = framed ? kFrameCaption : 0;
}

void PlatformFakeWindow::SetFullscreen(bool fullscreen) {
    if (fullscreen == mbFullscreen || !mpPlatform) {
        return;
    }
    if (fullscreen) {
        // Going straight from maximised to fullscreen keeps the size Maximise saved: an 800 by 600
        // window that is maximised and then made fullscreen returns to 800 by 600 on leaving.
        if (!mbMaximised) {
            mnSavedWidth = mnWidth;
            mnSavedHeight = mnHeight;
        }
        const PlatformRect screen = mpPlatform->GetScreenBounds();
        mnX = screen.mnX;
        mnY = screen.mnY;
        mnWidth = screen.mnWidth;
        mnHeight = screen.mnHeight;
        mbMaximised = false;
    } else {
        mnWidth = mnSavedWidth;
        mnHeight = mnSavedHeight;
    }
    mbFullscreen = fullscreen;
    QueueResized();
}

} // namespace Quorvane
