/*
 * Fills an engine with fake systems that log their calls in one process-wide journal. Make builds
 * them, the engine's calls then append entries, and Lines, IndicesOf and Count read those back.
 * The journal and the failure mask outlive an engine, so Reset belongs between runs, and
 * SetInitFailures must come before Make, which reads the mask as it constructs each system.
 */
#include "support/RecordingSystems.h"

#include <cstdio>

#include "runtime/EngineCore.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"

namespace QuorvaneTest {

namespace {
// Bit i stands for system i: a mask of 5 makes systems 0 and 2 fail.
uint32_t gnInitFailures = 0;

// Sub-systems must outlive every system: a system's last word checks it.
void RecordTeardown(const char* phase, size_t index) {
    Quorvane::EngineCore* engine = Quorvane::EngineCore::GetInstance();
    const bool bLoggerThere = engine->GetSubSystem<Quorvane::LoggerSystem>() != nullptr;
    // A system torn down after the logger is logged under another phase, such as
    // "DestroyWithoutSubSystems 3", so a search for "Destroy" no longer finds it.
    RecordingSystems::Record(bLoggerThere ? phase : std::string(phase) + "WithoutSubSystems", index);
}
} // namespace

void RecordingSystems::Make(AutoArray<Quorvane::Systems*>& systems, void*) {
    systems.push_back(new RecordingTimeSystem((gnInitFailures & 1u) == 0));
    // Starts at 1 because the time system takes index 0; pushing in rising order keeps the array
    // in index order. The shift needs indices below 32, the width of the mask.
    for (size_t i = 1; i < Quorvane::EngineCore::kSystemCount; ++i)
        systems.push_back(new RecordingSystem(i, (gnInitFailures & (1u << i)) == 0));
}

void RecordingSystems::SetInitFailures(uint32_t mask) { gnInitFailures = mask; }

// Systems already made keep their Init result, since each copied its flag when constructed.
void RecordingSystems::Reset() {
    Journal().clear();
    gnInitFailures = 0;
}

std::vector<JournalEntry>& RecordingSystems::Journal() {
    // Built on first use and handed out by reference. Hold no reference to an entry across a
    // recorded call, as push_back may move the entries.
    static std::vector<JournalEntry> journal;
    return journal;
}

// Messages appear only as "Message 3"; their number and parameter must be read from the Journal
// entries.
std::vector<std::string> RecordingSystems::Lines() {
    std::vector<std::string> lines;
    for (const JournalEntry& entry : Journal()) lines.push_back(entry.mStrPhase + " " + std::to_string(entry.mnIndex));
    return lines;
}

std::vector<size_t> RecordingSystems::IndicesOf(const std::string& phase) {
    std::vector<size_t> indices;
    for (const JournalEntry& entry : Journal())
        if (entry.mStrPhase == phase) indices.push_back(entry.mnIndex);
    return indices;
}

size_t RecordingSystems::Count(const std::string& phase, size_t index) {
    size_t n = 0;
    for (const JournalEntry& entry : Journal())
        if (entry.mStrPhase == phase && entry.mnIndex == index) ++n;
    return n;
}

void RecordingSystems::Record(const std::string& phase, size_t index, float dt) {
    JournalEntry entry;
    entry.mStrPhase = phase;
    entry.mnIndex = index;
    entry.mfDt = dt;
    Journal().push_back(entry);
}

// ---- RecordingSystem -------------------------------------------------------

RecordingSystem::RecordingSystem(size_t index, bool initSucceeds) : mnIndex(index), mbInitSucceeds(initSucceeds) {}

RecordingSystem::~RecordingSystem() { RecordTeardown("Destroy", mnIndex); }

void RecordingSystem::PreInit() { RecordingSystems::Record("PreInit", mnIndex); }

bool RecordingSystem::Init() {
    // Recorded before the result is returned, so a failing Init is in the journal too.
    RecordingSystems::Record("Init", mnIndex);
    return mbInitSucceeds;
}

void RecordingSystem::PostInit() { RecordingSystems::Record("PostInit", mnIndex); }
void RecordingSystem::PreFixedUpdate(float dt) { RecordingSystems::Record("PreFixedUpdate", mnIndex, dt); }
void RecordingSystem::FixedUpdate(float dt) { RecordingSystems::Record("FixedUpdate", mnIndex, dt); }
void RecordingSystem::Update(float dt) { RecordingSystems::Record("Update", mnIndex, dt); }

void RecordingSystem::PostUpdate() {
    RecordingSystems::Record("PostUpdate", mnIndex);
    if (mpOnPostUpdate) {
        // Copied and cleared before the call, so the action can install a new callback for the
        // next PostUpdate; clearing afterwards would wipe it.
        void (*action)() = mpOnPostUpdate;
        mpOnPostUpdate = nullptr;
        action();
    }
}

void RecordingSystem::Shutdown() { RecordTeardown("Shutdown", mnIndex); }
void RecordingSystem::LoadDefaults() { RecordingSystems::Record("LoadDefaults", mnIndex); }

void RecordingSystem::LoadSettings(Quorvane::TextSerialiser& serial) {
    RecordingSystems::Record("LoadSettings", mnIndex);
    // A second load replaces the earlier values instead of adding to them; an empty value line
    // leaves the list empty.
    mSettings.clear();
    while (!serial.IsEndOfValues()) {
        int value = 0;
        serial >> value;
        mSettings.push_back(value);
    }
}

// Leaves no journal entry, unlike LoadSettings.
void RecordingSystem::SaveSettings(Quorvane::TextSerialiser& serial) {
    for (int value : mSettings) serial << value;
}

namespace {
void RecordMessage(size_t index, const Quorvane::eSysMessage& message, size_t parameter) {
    JournalEntry entry;
    entry.mStrPhase = "Message";
    entry.mnIndex = index;
    entry.mnMessage = message;
    entry.mnParameter = parameter;
    RecordingSystems::Journal().push_back(entry);
}
} // namespace

void RecordingSystem::ReceiveMessage(const Quorvane::eSysMessage& message, size_t parameter) {
    RecordMessage(mnIndex, message, parameter);
}

// ---- RecordingTimeSystem ---------------------------------------------------

RecordingTimeSystem::~RecordingTimeSystem() { RecordTeardown("Destroy", 0); }

void RecordingTimeSystem::PreInit() {
    RecordingSystems::Record("PreInit", 0);
    TimeSystem::PreInit();
}

bool RecordingTimeSystem::Init() {
    RecordingSystems::Record("Init", 0);
    // The real Init stands first so that it runs even when failure is asked for; with the operands
    // swapped, && would skip it.
    return TimeSystem::Init() && mbInitSucceeds;
}

void RecordingTimeSystem::PostInit() {
    RecordingSystems::Record("PostInit", 0);
    TimeSystem::PostInit();
}

// The fixed-step calls, PostUpdate and ReceiveMessage are only recorded here, not passed on to
// TimeSystem.
void RecordingTimeSystem::PreFixedUpdate(float dt) { RecordingSystems::Record("PreFixedUpdate", 0, dt); }
void RecordingTimeSystem::FixedUpdate(float dt) { RecordingSystems::Record("FixedUpdate", 0, dt); }

void RecordingTimeSystem::Update(float dt) {
    RecordingSystems::Record("Update", 0, dt);
    TimeSystem::Update(dt);
}

void RecordingTimeSystem::PostUpdate() { RecordingSystems::Record("PostUpdate", 0); }

void RecordingTimeSystem::Shutdown() {
    // The logger check is made on entry, before the base class shuts down.
    RecordTeardown("Shutdown", 0);
    TimeSystem::Shutdown();
}

void RecordingTimeSystem::LoadDefaults() {
    RecordingSystems::Record("LoadDefaults", 0);
    TimeSystem::LoadDefaults();
}

void RecordingTimeSystem::ReceiveMessage(const Quorvane::eSysMessage& message, size_t parameter) {
    RecordMessage(0, message, parameter);
}

void RecordingTimeSystem::LoadSettings(Quorvane::TextSerialiser& serial) {
    RecordingSystems::Record("LoadSettings", 0);
    TimeSystem::LoadSettings(serial);
}

} // namespace QuorvaneTest
