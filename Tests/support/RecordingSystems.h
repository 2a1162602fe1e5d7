// A fake system set for engine tests: nineteen systems that write every call they
// get into one shared journal ("Init 3", "Update 0 0.016667", ...). Entry 0 is a
// real TimeSystem that also records, so fixed steps run on the fake clock. Install
// it with EngineCore(RecordingSystems::Make).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/AutoArray.h"
#include "runtime/Systems.h"
#include "runtime/TimeSystem.h"

namespace QuorvaneTest {

struct JournalEntry {
    std::string mStrPhase; // "PreInit", "Init", "FixedUpdate", "Destroy", ...
    size_t mnIndex = 0;    // the system's index
    float mfDt = 0.0f;     // seconds, for the phases that take a dt
    size_t mnParameter = 0; // the message number and parameter for "Message"
    uint32_t mnMessage = 0;
};

class RecordingSystems {
public:
    // A SystemFactory for EngineCore: the nineteen recording systems.
    static void Make(AutoArray<Quorvane::Systems*>& systems, void* user);

    // Systems whose index has its bit set report failure from Init (next Make on).
    static void SetInitFailures(uint32_t mask);
    // Empties the journal and clears the failure mask.
    static void Reset();

    static std::vector<JournalEntry>& Journal();
    // "Phase index" for every entry, in order (dt left out).
    static std::vector<std::string> Lines();
    // The indices, in order, that received a phase.
    static std::vector<size_t> IndicesOf(const std::string& phase);
    static size_t Count(const std::string& phase, size_t index);
    static void Record(const std::string& phase, size_t index, float dt = 0.0f);
};

// One recording system. Its settings block is a list of integers read until the
// end of its value line; it writes them back the same way.
class RecordingSystem : public Quorvane::Systems {
public:
    RecordingSystem(size_t index, bool initSucceeds);
    ~RecordingSystem() override;

    void PreInit() override;
    bool Init() override;
    void PostInit() override;
    void PreFixedUpdate(float dt) override;
    void FixedUpdate(float dt) override;
    void Update(float dt) override;
    void PostUpdate() override;
    void Shutdown() override;
    void LoadDefaults() override;
    void LoadSettings(Quorvane::TextSerialiser& serial) override;
    void SaveSettings(Quorvane::TextSerialiser& serial) override;
    void ReceiveMessage(const Quorvane::eSysMessage& message, size_t parameter) override;

    const std::vector<int>& GetSettings() const { return mSettings; }

    // Runs in PostUpdate once, then clears itself: lets a test act in mid-frame.
    void (*mpOnPostUpdate)() = nullptr;

private:
    size_t mnIndex;
    bool mbInitSucceeds;
    std::vector<int> mSettings;
};

// Entry 0: the real clock logic, recorded like the others.
class RecordingTimeSystem : public Quorvane::TimeSystem {
public:
    explicit RecordingTimeSystem(bool initSucceeds) : mbInitSucceeds(initSucceeds) {}
    ~RecordingTimeSystem() override;

    void PreInit() override;
    bool Init() override;
    void PostInit() override;
    void PreFixedUpdate(float dt) override;
    void FixedUpdate(float dt) override;
    void Update(float dt) override;
    void PostUpdate() override;
    void Shutdown() override;
    void LoadDefaults() override;
    void LoadSettings(Quorvane::TextSerialiser& serial) override;
    void ReceiveMessage(const Quorvane::eSysMessage& message, size_t parameter) override;

private:
    bool mbInitSucceeds;
};

} // namespace QuorvaneTest
