// A small engine for sound tests: a test EngineCore whose only systems are a
// FileSystem over a temporary working folder and a SoundSystem over the fake
// audio back end (rendered by hand, so every result is exact), plus a plain pool
// of sources standing in for the object model's. Log lines are collected.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/fake/PlatformFakeAudio.h"
#include "runtime/EngineCore.h"
#include "runtime/SoundSource.h"
#include "runtime/SoundSourcePool.h"
#include "runtime/SoundSystem.h"
#include "support/TempDir.h"

namespace QuorvaneTest {

// A source with the component flags the sound system reads (active by default).
class TestSoundSource : public Quorvane::SoundSource {
public:
    uint32_t mnFlags = Quorvane::SoundSourcePool::kFlagActive;
};

class TestSoundPool : public Quorvane::SoundSourcePool {
public:
    TestSoundSource& Add();
    size_t size() const { return maSources.size(); }
    TestSoundSource& operator[](size_t i) { return *maSources[i]; }

    void VisitSources(Visitor visit, void* pContext) override;
    void FreeMarkedSources() override;
    void FreeMarkedListeners() override { ++mnListenerFrees; }
    uint32_t GetListenerFrees() const { return mnListenerFrees; }

private:
    std::vector<std::unique_ptr<TestSoundSource>> maSources;
    uint32_t mnListenerFrees = 0;
};

class SoundTestWorld {
public:
    static constexpr int kRate = 48000; // the fake mixer's rate (Hz)

    enum class eSound { Fake, None, Silent, Device };
    // Fake: the fake back end; None: no SoundSystem at all (slot 6 empty);
    // Silent: the SDL back end kept off any device; Device: the SDL back end on
    // the device SDL's audio driver gives (set SDL_AUDIODRIVER first).
    explicit SoundTestWorld(eSound eKind = eSound::Fake);
    ~SoundTestWorld();
    SoundTestWorld(const SoundTestWorld&) = delete;
    SoundTestWorld& operator=(const SoundTestWorld&) = delete;

    // Writes a file below "Resource/Audio/" and returns its path.
    std::string WriteAudio(const std::string& relative, const std::string& bytes) const;
    const TempDir& Dir() const { return mDir; }

    // PreInit, Init and PostInit of the engine.
    void Start();
    // The engine's Shutdown (also done by the destructor when still needed).
    void Stop();

    Quorvane::EngineCore& Engine() { return *mpEngine; }
    Quorvane::SoundSystem* Sound() { return mpEngine->GetSystem<Quorvane::SoundSystem>(); }
    Quorvane::PlatformFakeAudio& Audio() { return *mpFake; }
    TestSoundPool& Pool() { return mPool; }

    // The sound system's Update, then nFrames frames of the mix (stereo, interleaved).
    std::vector<float> Frame(size_t nFrames);

    // Log lines since the world was made, and whether one contains text.
    const std::vector<std::string>& Logs() const;
    bool Logged(const std::string& text) const;

private:
    TempDir mDir;
    TestSoundPool mPool;
    Quorvane::PlatformFakeAudio* mpFake = nullptr; // owned by the sound system
    std::unique_ptr<Quorvane::EngineCore> mpEngine;
    bool mbStarted = false;
    bool mbStopped = false;
};

// Frames of a stereo render where either side is not silent.
size_t CountSounding(const std::vector<float>& mix);

} // namespace QuorvaneTest
