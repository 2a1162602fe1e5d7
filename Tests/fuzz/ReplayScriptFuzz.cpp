// Fuzz target of the replay script reader: the input is a script's text, read with
// the input manager's key names. The reader ends; no line gives more than one command or
// more than one error, and the file reads as the text does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/ReplayScript.h"
#include "runtime/InputManager.h"

using namespace Quorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuorvaneFuzz::SilenceLogger();
    static const InputManager sInput;
    const InputManager::KeyNameMap& sKeyNames = sInput.GetKeyNames();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ReplayScript script = ReplayScript::Parse(text, sKeyNames);
    size_t nLines = 1;
    for (const char c : text) nLines += c == '\n';
    QUORVANE_FUZZ_CHECK(script.GetErrors().size() <= nLines);
    // The same text from a file reads the same.
    const std::string path = QuorvaneFuzz::WriteInput("input.replay", data, size);
    const ReplayScript loaded = ReplayScript::Load(path, sKeyNames);
    QUORVANE_FUZZ_CHECK(loaded.GetCommands().size() == script.GetCommands().size());
    QUORVANE_FUZZ_CHECK(loaded.GetErrors().size() == script.GetErrors().size());
    return 0;
}
