// Fuzz target of the settings file reader: the input is "Settings.quor", read by
// an engine with the game's own nineteen systems (on the fake platform, not
// started) through EngineCore::LoadSettings. Whatever was read is saved, read by
// a second engine and saved again: the two saves must be the same bytes, so
// every value a damaged file leaves behind is one the file format can carry.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/fake/PlatformFake.h"
#include "runtime/EngineCore.h"

using Quorvane::EngineCore;

namespace {

// Loads the file into a fresh engine and returns what that engine saves.
std::string LoadAndSave(const std::string& path, const std::string& savedPath) {
    EngineCore engine(nullptr);
    QuorvaneFuzz::SilenceLogger();
    engine.LoadSettings(path);
    QUORVANE_FUZZ_CHECK(engine.SaveSettingsFile(savedPath));
    engine.Shutdown();
    return QuorvaneFuzz::ReadFile(savedPath);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Installed for the whole run: the systems ask the platform for screens and clocks.
    static Quorvane::PlatformFake sPlatform;
    QuorvaneFuzz::SilenceLogger();
    const std::string path = QuorvaneFuzz::WriteInput("Settings.quor", data, size);
    const std::string firstPath = (QuorvaneFuzz::ScratchFolder() / "First.quor").string();
    const std::string secondPath = (QuorvaneFuzz::ScratchFolder() / "Second.quor").string();
    const std::string first = LoadAndSave(path, firstPath);
    const std::string second = LoadAndSave(firstPath, secondPath);
    QUORVANE_FUZZ_CHECK(!first.empty());
    QUORVANE_FUZZ_CHECK(second == first);
    return 0;
}
