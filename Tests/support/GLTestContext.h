// A hidden window with the engine's GL context, made through the platform layer, for
// tests and benchmarks that draw or upload (run under Xvfb with SDL_VIDEODRIVER=x11).
// Also pins the loaded libraries, so that LeakSanitizer can still name the GL
// driver's allocations after SDL unloads it at exit. Header-only: benchmarks use it.
#pragma once

#include <dlfcn.h>
#include <link.h>

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/GraphicsAPI.h"
#include "platform/Platform.h"
#include "platform/PlatformWindow.h"
#include "platform/PlatformWindowDesc.h"

namespace QuorvaneTest {

// Marks every loaded library never-unload. Call after the GL driver is loaded.
inline void KeepLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0]) {
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

class GLTestContext {
public:
    // A hidden window of the given client size (pixels) with the context current and
    // the GraphicsAPI record installed. IsReady() says whether it worked.
    explicit GLTestContext(int32_t width = 64, int32_t height = 64) {
        Quorvane::PlatformWindowDesc desc;
        desc.mStrTitle = "Quorvane GL test";
        desc.mnWidth = width;
        desc.mnHeight = height;
        desc.mbHidden = true;
        desc.mbOpenGL = true;
        mWindow = Quorvane::Platform::Get().CreateWindow(desc);
        if (!mWindow) {
            mStrProblem = "no window (no display?)";
            return;
        }
        mbReady = mApi.CreateContext(*mWindow);
        KeepLoadedLibraries();
        if (!mbReady) {
            mStrProblem = mApi.GetFailureReason();
            return;
        }
        mpPrevious = Quorvane::GraphicsAPI::SetInstance(&mApi);
    }
    ~GLTestContext() {
        if (mbReady) Quorvane::GraphicsAPI::SetInstance(mpPrevious);
    }
    GLTestContext(const GLTestContext&) = delete;
    GLTestContext& operator=(const GLTestContext&) = delete;

    bool IsReady() const { return mbReady; }
    const std::string& GetProblem() const { return mStrProblem; }
    Quorvane::GraphicsAPI& Api() { return mApi; }
    Quorvane::PlatformWindow& Window() { return *mWindow; }

private:
    std::unique_ptr<Quorvane::PlatformWindow> mWindow;
    Quorvane::GraphicsAPI mApi;
    Quorvane::GraphicsAPI* mpPrevious = nullptr;
    std::string mStrProblem;
    bool mbReady = false;
};

} // namespace QuorvaneTest
