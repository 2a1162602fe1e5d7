// The game's own engine (every system, the SDL back end) drawing into a small
// window, for tests and benchmarks of the scene drawing under Xvfb. It works in a
// temporary folder that holds copies of the game's shaders and meshes, the test
// pictures under "Resource/Textures/", and a settings file with a windowed
// 320x180 (or given) window and render targets of the same size. The process's
// working folder is that folder while the engine lives. Header-only.
#pragma once

#include <GL/glew.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/GraphicsSystem.h"
#include "objects/SceneSystem.h"
#include "runtime/EngineCore.h"
#include "support/EngineTestStartup.h"
#include "support/GLTestContext.h"
#include "support/TempDir.h"

namespace QuorvaneTest {

class DrawingEngine {
public:
    // sourceDir: the repository (its Resource/ and Settings.quor); pictures: the
    // folder whose files go to "Resource/Textures/"; startup: what the engine is
    // handed (the game's tests pass the game's).
    DrawingEngine(const std::string& sourceDir, const std::string& pictures, int32_t width = 320,
                  int32_t height = 180, const std::string& resolution = std::string(),
                  const Quorvane::EngineStartup& startup = EngineTestStartup()) {
        namespace fs = std::filesystem;
        const fs::path root = mDir.Path();
        fs::create_directories(root / "Resource" / "Textures");
        fs::copy(fs::path(sourceDir) / "Resource" / "Shader", root / "Resource" / "Shader", fs::copy_options::recursive);
        fs::copy(fs::path(sourceDir) / "Resource" / "Meshes", root / "Resource" / "Meshes", fs::copy_options::recursive);
        for (const auto& entry : fs::directory_iterator(pictures))
            if (entry.is_regular_file()) fs::copy(entry.path(), root / "Resource" / "Textures" / entry.path().filename());
        std::string settings = ReadText(sourceDir + "/Settings.quor");
        const std::string size = std::to_string(width) + "," + std::to_string(height) + ",";
        // Fixed frames of 0.15 s: one sprite cell a frame at 0.1 s a cell.
        ReplaceBlock(settings, "TimeSystem", "1,1,20000000,150000000,0.15,");
        ReplaceBlock(settings, "WindowManager", "0,113967104,262400," + size);
        ReplaceBlock(settings, "GraphicsSystem",
                     "4,-1,0,0.958,0,1,0,0.1,0,0,0,0,0," + (resolution.empty() ? size : resolution));
        mDir.Write("Settings.quor", settings);
        mnWidth = width;
        mnHeight = height;

        mPrevious = fs::current_path();
        fs::current_path(root);
        mpEngine = std::make_unique<Quorvane::EngineCore>(nullptr);
        mpEngine->SetStartup(startup);
        mpEngine->PreInit();
        KeepLoadedLibraries();
        mpEngine->LoadSettings();
        mpEngine->Init();
        mpEngine->PostInit();
    }
    ~DrawingEngine() {
        if (mpEngine) mpEngine->Shutdown();
        mpEngine.reset();
        std::error_code ec;
        std::filesystem::current_path(mPrevious, ec);
    }
    DrawingEngine(const DrawingEngine&) = delete;
    DrawingEngine& operator=(const DrawingEngine&) = delete;

    Quorvane::EngineCore& Engine() { return *mpEngine; }
    Quorvane::GraphicsSystem& Graphics() { return *mpEngine->GetSystem<Quorvane::GraphicsSystem>(); }
    Quorvane::SceneSystem& Scenes() { return *mpEngine->GetSystem<Quorvane::SceneSystem>(); }
    const TempDir& Folder() const { return mDir; }
    bool IsDrawing() const { return Quorvane::GraphicsSystem::HasContext(); }

    // Reads the scene file (a path in the folder) as a scene change does.
    void LoadScene(const std::string& path) {
        Scenes().LoadScene(path);
        mpEngine->PostUpdate();
    }

    // One frame of the graphics system with a fixed dt (seconds); with a picture,
    // the window's pixels are read back after the composite, before the swap.
    void DrawFrame(float dt, std::vector<uint8_t>* picture = nullptr) {
        mpPicture = picture;
        Graphics().SetPreSwapCallback(picture ? &ReadBack : nullptr, this);
        Graphics().Update(dt);
        Graphics().PostUpdate();
        Graphics().SetPreSwapCallback(nullptr, nullptr);
    }
    // RGBA of a framebuffer's first colour texture, bottom row first.
    static std::vector<uint8_t> ReadTarget(const Quorvane::Framebuffer& target) {
        std::vector<uint8_t> pixels(size_t(target.GetWidth()) * target.GetHeight() * 4);
        target.Bind();
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, GLsizei(target.GetWidth()), GLsizei(target.GetHeight()), GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return pixels;
    }

    int32_t GetWidth() const { return mnWidth; }
    int32_t GetHeight() const { return mnHeight; }

private:
    static std::string ReadText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static void ReplaceBlock(std::string& text, const std::string& name, const std::string& values) {
        const std::string start = "[START_" + name + "]\n";
        const size_t at = text.find(start);
        const size_t end = text.find("\n[END_" + name + "]", at);
        if (at == std::string::npos || end == std::string::npos) return;
        text.replace(at + start.size(), end - at - start.size(), values);
    }
    static void ReadBack(void* user) {
        auto* self = static_cast<DrawingEngine*>(user);
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        self->mnWidth = viewport[2];
        self->mnHeight = viewport[3];
        self->mpPicture->assign(size_t(viewport[2]) * size_t(viewport[3]) * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, self->mpPicture->data());
    }

    TempDir mDir;
    std::filesystem::path mPrevious;
    std::unique_ptr<Quorvane::EngineCore> mpEngine;
    std::vector<uint8_t>* mpPicture = nullptr;
    int32_t mnWidth = 0;
    int32_t mnHeight = 0;
};

} // namespace QuorvaneTest
