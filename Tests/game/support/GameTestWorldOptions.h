// How a GameTestWorld is set up: its frame, its working folder and the files put
// there, its settings, the systems it runs, what it logs and registers, the user's
// application data. The defaults give the game's behaviour tests' world: frames of
// 1/64 s, a fresh temporary folder, every system's defaults, the full game set,
// every log kind kept, the behaviour tests' classes and the recorder, a gamepad.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace QuorvaneTest {

struct GameTestWorldOptions {
    // The test-only behaviours registered after the game's table.
    enum eTestBehaviours {
        eTestBehaviours_None,     // the game's table only (what a saved scene may name)
        eTestBehaviours_Recorder, // the message recorder
        eTestBehaviours_All,      // the behaviour tests' classes and the recorder
    };

    // Seconds of one frame in fixed-frame mode; the fixed step stays 20 ms. 0: the
    // time block is left as the settings (or the time system's defaults) have it.
    float mfFrameSeconds = 1.0f / 64.0f;
    // The engine's working folder; empty: the world's own temporary folder (with a
    // "Resource/" folder). An existing folder (the repository) is only read.
    std::string mStrWorkingFolder;
    // Files written below the world's temporary folder before start (relative
    // path, contents); with an existing working folder they do not reach it.
    std::vector<std::pair<std::string, std::string>> maFiles;
    // The text of the settings file loaded at start, its time block replaced by the
    // frame above; empty: no file, every system takes its defaults.
    std::string mStrSettings;
    // Systems of the game set not made (GameSystemBit<T>() bits, GameSystems.h).
    uint64_t mnLeftOutSystems = 0;
    // The logger's enabled kinds (eLogKind bits), and whether its lines are kept
    // (Logs()) or dropped.
    uint32_t mnLogKinds = 15;
    bool mbKeepLog = true;
    // The text of the user's "AppdataSheet.qdata" before start; empty: none (the
    // engine makes an empty one).
    std::string mStrAppData;
    eTestBehaviours meTestBehaviours = eTestBehaviours_All;
    // A connected fake gamepad behind the input manager.
    bool mbGamepad = true;
    // Saves the empty scene at start for WriteEmptyScenes (which names the
    // current scene "Empty" and gives it a path).
    bool mbEmptySceneFile = true;

    // ---- helpers for the files above ----
    // A file's bytes ("" when missing).
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The settings text with one block's values replaced ("[START_<block>]" up to
    // "[END_<block>]", either line ending); unchanged when the block is missing.
    static std::string ReplaceBlock(std::string text, const std::string& block, const std::string& values) {
        for (const char* end : {"\r\n", "\n"}) {
            const std::string start = "[START_" + block + "]" + end;
            const size_t from = text.find(start);
            const size_t to = text.find(std::string(end) + "[END_" + block + "]", from);
            if (from == std::string::npos || to == std::string::npos) continue;
            text.replace(from + start.size(), to - from - start.size(), values);
            break;
        }
        return text;
    }
};

} // namespace QuorvaneTest
