// The whole game played by its replay script, as a player would play it: the real
// QuorvaneEngine on the test's X display with the dummy audio driver, in a
// temporary copy of the game's data whose settings ask for a small window and
// fixed frames, with a fresh per-user data folder, and Tests/e2e/data/
// Playthrough.replay as QUORVANE_REPLAY. The script walks the scene flow, checks
// the spawn hand-overs, the worm's points and the fights on the way, and keeps a
// screenshot of every level. It is played in parts side by side (one game each,
// from the splash and from seven levels on), which keeps the wall time to the
// longest part's. Each part must end with status 0, with no error-kind line and no
// line about a missing file in its log, and each of its screenshots must be kept
// in the part's output folder and not be blank. The run's standard output (the
// script's progress) and standard error are kept there too. A run that does not
// end in time is killed.
#include <gtest/gtest.h>
#include <lodepng.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Small frames keep llvmpipe's post-processing cheap.
constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr auto kRunLimit = std::chrono::minutes(12);

// The scene flow from the start through the ending back to the menu.
const std::vector<std::string> kSceneFlow = {
    "SplashScreen", "MainMenuFinal", "IntroCutScene", "Tutorial",    "ForestFinal", "Town",     "Cave",
    "ChargingArea", "ChargingAreaTwo", "BossFinal",   "CastleFinal", "BossBattle",  "Ending",   "MainMenuFinal",
};

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Calls edit on the comma-separated values of one block of the settings text.
template <typename Edit>
bool EditBlock(std::string& settings, const std::string& block, Edit edit) {
    const std::string start = "[START_" + block + "]\n";
    const size_t begin = settings.find(start);
    if (begin == std::string::npos) return false;
    const size_t first = begin + start.size();
    const size_t end = settings.find("[END_" + block, first);
    if (end == std::string::npos) return false;
    std::vector<std::string> values;
    std::istringstream in(settings.substr(first, end - first));
    for (std::string value; std::getline(in, value, ',');)
        if (value.find_first_not_of(" \n\r\t") != std::string::npos) values.push_back(value);
    if (!edit(values)) return false;
    std::string text;
    for (const std::string& value : values) text += value + ",";
    settings.replace(first, end - first, text + "\n");
    return true;
}

// The game's settings with fixed frames, a small window that is not full screen
// and render targets of the window's size.
std::string SmallFixedFrameSettings(std::string settings) {
    const bool ok =
        EditBlock(settings, "TimeSystem",
                  [](std::vector<std::string>& v) { return !v.empty() && (v[0] = "1", true); }) &&
        EditBlock(settings, "WindowManager",
                  [](std::vector<std::string>& v) {
                      if (v.size() != 5) return false;
                      v[0] = "0";
                      v[3] = std::to_string(kWidth);
                      v[4] = std::to_string(kHeight);
                      return true;
                  }) &&
        EditBlock(settings, "GraphicsSystem", [](std::vector<std::string>& v) {
            if (v.size() < 2) return false;
            v[v.size() - 2] = std::to_string(kWidth);
            v[v.size() - 1] = std::to_string(kHeight);
            return true;
        });
    return ok ? settings : std::string();
}

// The scenes the script waits for, in its order.
std::vector<std::string> ScenesOfScript(const std::string& script) {
    std::vector<std::string> scenes;
    for (const std::string& line : Lines(script)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string verb, name;
        words >> verb;
        if (verb != "scene") continue;
        words >> std::ws;
        if (words.peek() == '"') {
            words.get();
            std::getline(words, name, '"');
        } else {
            words >> name;
        }
        scenes.push_back(name);
    }
    return scenes;
}

// Whether a picture shows something: at least 1% of its pixels differ from its
// most common colour.
bool ShowsSomething(const std::vector<unsigned char>& rgba, std::string& why) {
    std::map<uint32_t, size_t> counts;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        ++counts[uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]];
    size_t most = 0;
    for (const auto& [colour, count] : counts) most = std::max(most, count);
    const size_t pixels = rgba.size() / 4;
    why = std::to_string(counts.size()) + " colours, " + std::to_string(pixels - most) + " of " +
          std::to_string(pixels) + " pixels off the most common one";
    return pixels > 0 && (pixels - most) * 100 >= pixels;
}

// A line that says a file was not found or could not be opened.
bool SaysFileMissing(std::string line) {
    std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* phrase : {"missing", "not found", "no such file", "cannot open", "can't open", "no sound file",
                               "does not exist", "cannot find", "no file"})
        if (line.find(phrase) != std::string::npos) return true;
    return false;
}

struct PlaythroughPart {
    const char* mpName;   // the level the part starts at; "Start" for the splash
    const char* mpHeader; // the script's heading line where the part starts
};

const PlaythroughPart kParts[] = {
    {"Start", nullptr},
    {"ForestFinal", "# ---- The forest"},
    {"Town", "# ---- The town"},
    {"Cave", "# ---- The cave"},
    {"ChargingArea", "# ---- The first charging run"},
    {"ChargingAreaTwo", "# ---- The second charging run"},
    {"CastleFinal", "# ---- The castle"},
    {"BossBattle", "# ---- The Salamander"},
};

class Playthrough : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no X display";
        // A script of one's own keeps its output apart from the whole game's.
        const bool bOwnScript =
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) ==
            "OneScriptNamedByTheEnvironment";
        if (bOwnScript && !std::getenv("QUORVANE_REPLAY_SCRIPT")) GTEST_SKIP() << "QUORVANE_REPLAY_SCRIPT is not set";
        std::string folder = bOwnScript ? "OwnScript" : "Playthrough";
        if (const auto* part = dynamic_cast<const ::testing::WithParamInterface<size_t>*>(this))
            folder += std::string("/") + kParts[part->GetParam()].mpName;
        mOutput = fs::path(QUORVANE_TEST_OUTPUT) / folder;
        std::error_code error;
        fs::remove_all(mOutput, error);
        fs::create_directories(mOutput);
        // The game's data as it ships, in a folder of the test's own.
        const fs::path source(QUORVANE_SOURCE_DIR);
        mGame = mWork.Path() / "game";
        fs::create_directories(mGame);
        fs::copy(source / "Resource", mGame / "Resource", fs::copy_options::recursive);
        if (fs::is_directory(source / "Shader"))
            fs::copy(source / "Shader", mGame / "Shader", fs::copy_options::recursive);
        const std::string settings = SmallFixedFrameSettings(ReadFile(source / "Settings.quor"));
        ASSERT_FALSE(settings.empty()) << "Settings.quor lacks the time, window or graphics block";
        std::ofstream(mGame / "Settings.quor", std::ios::binary) << settings;
        fs::create_directories(mWork.Path() / "data");
    }

    void TearDown() override {
        if (mnChild > 0) {
            kill(mnChild, SIGKILL);
            waitpid(mnChild, nullptr, 0);
        }
    }

    // Runs the game on the script; its exit status (128 + signal when killed), or
    // nothing when it had to be killed for running too long.
    std::optional<int> Play(const fs::path& script) {
        std::string asanOptions = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
        // SDL unloads its X11 libraries at exit and LeakSanitizer then reports their
        // blocks; the engine's own code is leak-checked by the in-process tests.
        asanOptions += asanOptions.empty() ? "detect_leaks=0" : ":detect_leaks=0";
        const fs::path out = mOutput / "stdout.txt";
        const fs::path err = mOutput / "stderr.txt";
        mnChild = fork();
        if (mnChild < 0) return std::nullopt;
        if (mnChild == 0) {
            if (chdir(mGame.c_str()) != 0) _exit(126);
            const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (outFd < 0 || errFd < 0 || dup2(outFd, STDOUT_FILENO) < 0 || dup2(errFd, STDERR_FILENO) < 0)
                _exit(126);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("ASAN_OPTIONS", asanOptions.c_str(), 1);
            setenv("XDG_DATA_HOME", (mWork.Path() / "data").c_str(), 1);
            setenv("QUORVANE_REPLAY", script.c_str(), 1);
            setenv("QUORVANE_REPLAY_SHOTS", mOutput.c_str(), 1);
            // llvmpipe's worker threads cost more than they give on frames this small.
            setenv("LP_NUM_THREADS", "0", 0);
            execl(QUORVANE_ENGINE_EXE, QUORVANE_ENGINE_EXE, static_cast<char*>(nullptr));
            _exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(mnChild, &status, WNOHANG) == mnChild) {
                mnChild = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return std::nullopt;
    }

    std::string Tail(const fs::path& path, size_t count) const {
        const std::vector<std::string> lines = Lines(ReadFile(path));
        std::string text;
        for (size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
            text += lines[i] + "\n";
        return text;
    }

    QuorvaneTest::TempDir mWork;
    fs::path mGame;
    fs::path mOutput;
    pid_t mnChild = -1;
};

// The whole game's script is played in parts, one game each, side by side: a part
// starts at its level through "load" (the part before it checks that its exit
// asks for that level), with the script's seed; of the values its first level
// checks as handed over, the spawn came with the load (the exits' hand-over has
// its own tests) and the others are set as the levels before left them. Each
// part's own shots are kept and must not be blank.
// The text of one part of the whole script, ready to play.
std::string PartScript(const std::string& whole, size_t index) {
    const std::vector<std::string> lines = Lines(whole);
    auto headerAt = [&](size_t part) -> size_t {
        if (part >= std::size(kParts)) return lines.size();
        if (!kParts[part].mpHeader) return 0;
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(kParts[part].mpHeader, 0) == 0) return i;
        return lines.size();
    };
    const size_t first = headerAt(index), last = headerAt(index + 1);
    if (first >= lines.size()) return std::string();
    std::string seed;
    for (const std::string& line : lines)
        if (line.rfind("seed ", 0) == 0) {
            seed = line;
            break;
        }
    // The first level's spawn came from the exit before it, and goes with the
    // load; the other values handed over are written as the levels before left
    // them, before the load, so that the level starts from them as it would.
    std::string sets, body;
    bool bHandOver = index > 0;
    for (size_t i = first; i < last; ++i) {
        if (bHandOver && lines[i].rfind("sheet SpawnPosition", 0) == 0) continue;
        if (bHandOver && lines[i].rfind("sheet ", 0) == 0) {
            std::istringstream words(lines[i]);
            std::string verb, name, value;
            words >> verb >> name >> value;
            sets += "set " + name + " " + value + "\n";
            continue;
        }
        if (bHandOver && lines[i].rfind("tap ", 0) == 0) bHandOver = false;
        body += lines[i] + "\n";
    }
    std::string text;
    if (index > 0)
        text = seed + "\n" + sets + "load " + kParts[index].mpName + "\nscene " + kParts[index].mpName + " 10s\n";
    text += body;
    if (index + 1 < std::size(kParts)) {
        // The first part ends as the tutorial's end asks for the forest.
        if (index == 0) text += std::string("scene ") + kParts[1].mpName + " 30s\n";
        text += "quit\n";
    }
    return text;
}

TEST(PlaythroughScript, ItsSceneWaitsFollowTheSceneFlowAndEachPartIsThere) {
    const std::string script = ReadFile(fs::path(QUORVANE_TEST_DATA) / "Playthrough.replay");
    const std::vector<std::string> scenes = ScenesOfScript(script);
    ASSERT_FALSE(scenes.empty());
    size_t next = 0;
    for (const std::string& scene : scenes) {
        const auto found = std::find(kSceneFlow.begin() + next, kSceneFlow.end(), scene);
        ASSERT_NE(found, kSceneFlow.end()) << "\"" << scene << "\" is not next in the scene flow";
        next = static_cast<size_t>(found - kSceneFlow.begin()) + 1;
    }
    for (size_t i = 0; i < std::size(kParts); ++i)
        EXPECT_FALSE(PartScript(script, i).empty()) << "no heading \"" << kParts[i].mpHeader << "\"";
}

class PlaythroughInParts : public Playthrough, public ::testing::WithParamInterface<size_t> {};

TEST_P(PlaythroughInParts, PlaysToItsEndWithoutAnErrorOrAMissingFile) {
    const std::string text = PartScript(ReadFile(fs::path(QUORVANE_TEST_DATA) / "Playthrough.replay"), GetParam());
    ASSERT_FALSE(text.empty());
    const fs::path script = mOutput / "Part.replay";
    std::ofstream(script, std::ios::binary) << text;

    const std::optional<int> status = Play(script);
    const std::string progress = Tail(mOutput / "stdout.txt", 25);
    ASSERT_TRUE(status.has_value()) << "the game was still running after the time limit\n" << progress;
    EXPECT_EQ(*status, 0) << progress << Tail(mOutput / "stderr.txt", 25);

    for (const std::string& line : Lines(ReadFile(mOutput / "stderr.txt"))) {
        EXPECT_NE(line.rfind("error: ", 0), 0u) << line;
        EXPECT_FALSE(SaysFileMissing(line)) << line;
    }

    for (const std::string& line : Lines(text)) {
        std::istringstream words(line);
        std::string verb, shot;
        if (!(words >> verb >> shot) || verb != "shot") continue;
        SCOPED_TRACE(shot);
        const fs::path picture = mOutput / (shot + ".png");
        std::vector<unsigned char> rgba;
        unsigned width = 0, height = 0;
        ASSERT_EQ(lodepng::decode(rgba, width, height, picture.string()), 0u) << picture;
        EXPECT_EQ(width, unsigned(kWidth));
        EXPECT_EQ(height, unsigned(kHeight));
        std::string why;
        EXPECT_TRUE(ShowsSomething(rgba, why)) << picture << " looks blank: " << why;
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, PlaythroughInParts, ::testing::Range<size_t>(0, std::size(kParts)),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(kParts[info.param].mpName);
                         });

// For whoever works on one level: a script of their own (QUORVANE_REPLAY_SCRIPT,
// usually one that starts with "load <Level>"), played the same way; skipped
// when the variable is not set.
TEST_F(Playthrough, OneScriptNamedByTheEnvironment) {
    const char* named = std::getenv("QUORVANE_REPLAY_SCRIPT");
    if (!named || !*named) GTEST_SKIP() << "QUORVANE_REPLAY_SCRIPT is not set";
    const std::optional<int> status = Play(fs::absolute(named));
    const std::string progress = Tail(mOutput / "stdout.txt", 25);
    ASSERT_TRUE(status.has_value()) << "the game was still running after the time limit\n" << progress;
    EXPECT_EQ(*status, 0) << progress << Tail(mOutput / "stderr.txt", 25);
}

} // namespace
