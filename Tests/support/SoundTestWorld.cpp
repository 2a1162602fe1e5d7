/*
 * Builds a small engine around one sound back end and drives it by hand. The constructor passes a
 * request on its own stack to MakeSystems through the engine's user pointer, and the fake device's
 * address comes back the same way. A test then calls Start, adds sources and calls Frame for each
 * step, and Stop or the destructor ends the run. Log lines go to one static list shared by the
 * whole process, so each new world empties it.
 */
#include "support/SoundTestWorld.h"

#include <algorithm>

#include "runtime/FileSystem.h"
#include "runtime/LoggerSystem.h"
#include "platform/sdl/PlatformSdlAudio.h"

namespace QuorvaneTest {

using namespace Quorvane;

namespace {

// What the system factory (a plain function) builds from.
// What the world asks of its systems, handed to MakeSystems as the engine's user pointer.
struct SystemsRequest {
    std::string mStrWorking;
    SoundTestWorld::eSound meKind = SoundTestWorld::eSound::Fake;
    PlatformFakeAudio* mpFake = nullptr; // set when the fake device is made
};

std::vector<std::string>& LogLines() {
    static std::vector<std::string> lines;
    return lines;
}

void CollectLog(const std::string& text) { LogLines().push_back(text); }

void MakeSystems(AutoArray<Systems*>& systems, void* user) {
    SystemsRequest& request = *static_cast<SystemsRequest*>(user);
    // Slots are assigned by index below, so they must all exist first; one left null means that
    // system is absent.
    for (uint32_t i = 0; i < EngineCore::kSystemCount; ++i)
        systems.push_back(nullptr);
    systems[SystemIndex<FileSystem>::value] = new FileSystem(request.mStrWorking);
    switch (request.meKind) {
    case SoundTestWorld::eSound::Fake: {
        auto pFake = std::make_unique<PlatformFakeAudio>(SoundTestWorld::kRate);
        // The raw pointer has to be taken before the move on the next line, which hands ownership
        // to the SoundSystem.
        request.mpFake = pFake.get();
        systems[SystemIndex<SoundSystem>::value] = new SoundSystem(std::move(pFake));
        break;
    }
    case SoundTestWorld::eSound::Silent:
        systems[SystemIndex<SoundSystem>::value] = new SoundSystem(std::make_unique<PlatformSdlAudio>(false));
        break;
    case SoundTestWorld::eSound::Device:
        systems[SystemIndex<SoundSystem>::value] = new SoundSystem(std::make_unique<PlatformSdlAudio>(true));
        break;
    case SoundTestWorld::eSound::None:
        break;
    }
}

} // namespace

TestSoundSource& TestSoundPool::Add() {
    maSources.push_back(std::make_unique<TestSoundSource>());
    return *maSources.back();
}

void TestSoundPool::VisitSources(Visitor visit, void* pContext) {
    for (const auto& pSource : maSources)
        visit(pContext, *pSource, pSource->mnFlags);
}

void TestSoundPool::FreeMarkedSources() {
    // Only sources marked with kFlagRemove go. Each source is held by its own pointer, so
    // references from Add to the remaining ones stay valid.
    std::erase_if(maSources, [](const auto& pSource) { return (pSource->mnFlags & kFlagRemove) != 0; });
}

SoundTestWorld::SoundTestWorld(eSound eKind) {
    SystemsRequest request{mDir.Path().string(), eKind, nullptr};
    mpEngine = std::make_unique<EngineCore>(&MakeSystems, &request);
    // Read only after the engine is built, as MakeSystems fills it in; it stays null for every
    // kind but Fake.
    mpFake = request.mpFake;
    LogLines().clear();
    // The test engine's own logger: it goes with the engine, and the output with it.
    LoggerSystem::GetInstance()->SetOutput(&CollectLog);
}

SoundTestWorld::~SoundTestWorld() {
    Stop();
    mpEngine.reset();
}

std::string SoundTestWorld::WriteAudio(const std::string& relative, const std::string& bytes) const {
    return mDir.Write("Resource/Audio/" + relative, bytes).string();
}

void SoundTestWorld::Start() {
    mpEngine->PreInit();
    mpEngine->Init();
    mpEngine->PostInit();
    mbStarted = true;
}

void SoundTestWorld::Stop() {
    // Does nothing before Start or on a second call, so the destructor can call it in any state.
    if (!mbStarted || mbStopped)
        return;
    mbStopped = true;
    mpEngine->Shutdown();
    // The fake belongs to the sound system, so the borrowed pointer is dropped at shutdown and
    // Frame returns silence from then on.
    mpFake = nullptr;
}

std::vector<float> SoundTestWorld::Frame(size_t nFrames) {
    if (SoundSystem* pSound = Sound())
        pSound->Update(0.0f);
    // Without a fake device the result is still nFrames * 2 zeros, so callers can rely on its
    // length.
    return mpFake ? mpFake->Render(nFrames) : std::vector<float>(nFrames * 2, 0.0f);
}

const std::vector<std::string>& SoundTestWorld::Logs() const { return LogLines(); }

bool SoundTestWorld::Logged(const std::string& text) const {
    return std::any_of(LogLines().begin(), LogLines().end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

size_t CountSounding(const std::vector<float>& mix) {
    size_t nCount = 0;
    // Steps by left and right pairs: {0, 0, 0.5, 0} counts 1. An odd last sample is ignored.
    for (size_t i = 0; i + 1 < mix.size(); i += 2)
        nCount += (mix[i] != 0.0f || mix[i + 1] != 0.0f) ? 1 : 0;
    return nCount;
}

} // namespace QuorvaneTest
