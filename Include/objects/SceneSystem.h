// Engine system 5: will own the one Scene, perform scene changes at the end of the
// frame, find objects and place prefabs. EngineCore owns it. For now it only
// records which scene file was asked for; nothing is read yet.
#pragma once

#include <string>

#include "runtime/Systems.h"

namespace Quorvane {

class SceneSystem : public Systems {
public:
    bool Init() override { return true; }
    void Update(float) override {}
    void Shutdown() override {}

    // Requests a change to the named scene; ".qscene" is appended when the name has
    // none. The change happens in PostUpdate, not here.
    void LoadScene(const char* name);
    void LoadScene(const std::string& path);

    // The last scene asked for (with its extension); empty before any request.
    const std::string& GetRequestedScene() const { return mStrRequested; }
    // How many requests were made; lets callers see a repeated request.
    unsigned GetRequestCount() const { return mnRequests; }

private:
    std::string mStrRequested;
    unsigned mnRequests = 0;
};

} // namespace Quorvane
