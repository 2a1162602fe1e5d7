/*
 * Turns the text of a replay script into a list of commands and a list of error messages. Load
 * reads a file and hands its text to Parse, which feeds it line by line to ParseLine with a
 * running line number. ParseLine strips the comment, splits the rest into words, takes the first
 * as the verb and checks the operands. A bad line adds an error and no command, and parsing goes
 * on, so a caller has to look at the errors as well as the commands.
 */
#include "game/ReplayScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Quorvane {

namespace {

using eKind = ReplayCommand::eKind;

// The line's words: blank-separated, double quotes around a word with blanks. False
// for a quote left open.
bool SplitWords(const std::string& text, std::vector<std::string>& words) {
    // A quote opens a quoted word only at the start of a word; inside a bare word it is an
    // ordinary character. No blank is needed after a closing quote, so "a b"c gives the two words
    // a b and c, and "" gives an empty word.
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t' || text[i] == '\r') {
            ++i;
            continue;
        }
        std::string word;
        if (text[i] == '"') {
            const size_t close = text.find('"', i + 1);
            if (close == std::string::npos) return false;
            word = text.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') word += text[i++];
        }
        words.push_back(word);
    }
    return true;
}

// The text before a "#" that is not inside quotes.
std::string WithoutComment(const std::string& text) {
    // With an opening quote that is not closed, as in shot "a # b, the "#" counts as quoted and
    // stays in the text, and SplitWords then finds the quote open.
    bool bQuoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') bQuoted = !bQuoted;
        if (text[i] == '#' && !bQuoted) return text.substr(0, i);
    }
    return text;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    // Text of nothing but blanks has no first character, and substr would throw on npos.
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A finite number that is the whole word.
bool ReadNumber(const std::string& word, float& value) {
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const float parsed = std::strtof(word.c_str(), &end);
    // The end check refuses trailing text such as 12x, and isfinite refuses inf and nan, which
    // strtof itself accepts. On failure value keeps what the caller put there.
    if (errno != 0 || end != word.c_str() + word.size() || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

// Whole frames, or seconds with an "s" at 60 frames a second; at most a day of frames.
bool ReadTime(const std::string& word, uint32_t& frames) {
    // At 60 frames a second this is 5184000, below 2^24, so a float holds whole frame counts up to
    // the limit exactly and the cast below cannot overflow.
    constexpr float kMostFrames = 24.0f * 3600.0f * ReplayScript::kFramesPerSecond;
    const bool bSeconds = !word.empty() && word.back() == 's';
    float value = 0.0f;
    if (!ReadNumber(bSeconds ? word.substr(0, word.size() - 1) : word, value) || value < 0.0f) return false;
    // 1.5s becomes 90 frames, and 0.01s gives 0.6, which lround takes to 1. Without the "s" a
    // fraction such as 1.5 is refused, not rounded.
    if (bSeconds) value *= static_cast<float>(ReplayScript::kFramesPerSecond);
    else if (value != std::floor(value)) return false;
    if (value > kMostFrames) return false;
    frames = static_cast<uint32_t>(std::lround(value));
    return true;
}

// A whole decimal number from 0 to most.
bool ReadWhole(const std::string& word, uint64_t most, uint32_t& value) {
    // Ten digits are enough for 4294967295 and too few to overflow the 64-bit parse. The digit
    // test also refuses a sign, since strtoull would accept "-1" and wrap it round.
    if (word.empty() || word.size() > 10 || word.find_first_not_of("0123456789") != std::string::npos) return false;
    const uint64_t parsed = std::strtoull(word.c_str(), nullptr, 10);
    if (parsed > most) return false;
    value = static_cast<uint32_t>(parsed);
    return true;
}

bool ReadKey(const std::string& word, const InputManager::KeyNameMap& keyNames, uint16_t& key) {
    if (word.empty()) return false;
    // A word that starts with a digit is read as a key code, not looked up as a name. Base 0 lets
    // strtoul take 65, 0x41 and octal 0101 for the same key.
    if (word[0] >= '0' && word[0] <= '9') {
        errno = 0;
        char* end = nullptr;
        const unsigned long code = std::strtoul(word.c_str(), &end, 0);
        if (errno != 0 || end != word.c_str() + word.size() || code == 0 || code > 0xFF) return false;
        key = static_cast<uint16_t>(code);
        return true;
    }
    for (const auto& [code, name] : keyNames) {
        const char* text = name.c_str() ? name.c_str() : "";
        if (code == 0 || code > 0xFF) continue; // gamepad buttons are not on the key state
        // The prefix may be left out: with KEYBOARD_X in the table, both X and KEYBOARD_X find it.
        // Case counts.
        if (word == text || "KEYBOARD_" + word == text) {
            key = static_cast<uint16_t>(code);
            return true;
        }
    }
    return false;
}

} // namespace

ReplayScript ReplayScript::Parse(const std::string& text, const InputManager::KeyNameMap& keyNames) {
    ReplayScript script;
    std::istringstream lines(text);
    uint32_t line = 0;
    // The number goes up before the call, so lines count from 1, and blank or comment lines count
    // too.
    for (std::string current; std::getline(lines, current);) script.ParseLine(++line, current, keyNames);
    return script;
}

ReplayScript ReplayScript::Load(const std::string& path, const InputManager::KeyNameMap& keyNames) {
    // Binary mode keeps the file's line ends as they are; the \r of a Windows line is dropped
    // later as a blank.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ReplayScript script;
        script.maErrors.push_back("cannot open the script \"" + path + "\"");
        return script;
    }
    std::ostringstream contents;
    // An empty file sets the fail bit of contents, yet str() still returns an empty string, which
    // gives a script without commands or errors.
    contents << file.rdbuf();
    return Parse(contents.str(), keyNames);
}

// Adds one command for a good line, three for "tap", none for a blank one, and one error for a bad
// one. The checks in a branch are joined with ||, so the first failure stops the rest, and
// maCommands is touched only after they have passed.
void ReplayScript::ParseLine(uint32_t line, const std::string& text, const InputManager::KeyNameMap& keyNames) {
    const std::string body = Trimmed(WithoutComment(text));
    std::vector<std::string> words;
    auto fail = [&](const std::string& why) {
        maErrors.push_back("line " + std::to_string(line) + ": " + why + " (\"" + body + "\")");
    };
    if (!SplitWords(body, words)) return fail("a quote is not closed");
    if (words.empty()) return;

    ReplayCommand command;
    command.mnLine = line;
    command.mStrText = body;
    const std::string& verb = words[0];
    const size_t operands = words.size() - 1;
    // Both ends are allowed. It has to run before name and whole, which index words without a
    // bounds check.
    auto operandCount = [&](size_t least, size_t most) {
        if (operands >= least && operands <= most) return true;
        fail("\"" + verb + "\" takes " +
             (least == most ? std::to_string(least) : std::to_string(least) + " to " + std::to_string(most)) +
             " operands");
        return false;
    };
    auto time = [&](size_t index, uint32_t fallback, uint32_t& frames) {
        frames = fallback;
        if (index >= words.size()) return true;
        if (ReadTime(words[index], frames)) return true;
        fail("\"" + words[index] + "\" is not a time (frames, or seconds with \"s\")");
        return false;
    };
    auto number = [&](size_t index, float fallback, float& value) {
        value = fallback;
        if (index >= words.size()) return true;
        if (ReadNumber(words[index], value)) return true;
        fail("\"" + words[index] + "\" is not a number");
        return false;
    };
    // last is included. Keys keep the order of the line, and a repeated key is stored twice.
    auto keys = [&](size_t first, size_t last) {
        for (size_t i = first; i <= last && i < words.size(); ++i) {
            uint16_t key = 0;
            if (!ReadKey(words[i], keyNames, key)) {
                fail("\"" + words[i] + "\" is not a key (a name of the key table or a number from 1 to 255)");
                return false;
            }
            command.maKeys.push_back(key);
        }
        return true;
    };
    auto name = [&](size_t index) {
        command.mStrName = words[index];
        if (!command.mStrName.empty()) return true;
        fail("an empty name");
        return false;
    };
    auto tolerance = [&](size_t index, float fallback) {
        if (!number(index, fallback, command.mfTolerance)) return false;
        if (command.mfTolerance >= 0.0f) return true;
        fail("a negative tolerance");
        return false;
    };

    auto whole = [&](size_t index, const char* what, uint32_t& value) {
        if (ReadWhole(words[index], 0xFFFFFFFFull, value)) return true;
        fail("\"" + words[index] + "\" is not " + what + " (a whole number from 0 to 4294967295)");
        return false;
    };

    // The keys of one line share a single command: press 65 66 is one Press with two keys.
    if (verb == "press" || verb == "release") {
        if (operands == 0) return fail("\"" + verb + "\" needs at least one key");
        if (!keys(1, operands)) return;
        command.meKind = verb == "press" ? eKind::Press : eKind::Release;
        maCommands.push_back(command);
    } else if (verb == "tap") {
        // A press, a wait and a release, each reported under this line.
        if (!operandCount(1, 2) || !keys(1, 1)) return;
        uint32_t frames = 0;
        if (!time(2, kDefaultTapFrames, frames)) return;
        // This also catches short times that round down: 0.005s is 0.3 frames and so 0.
        if (frames == 0) return fail("a key must be held for at least one frame");
        // Copied after the key has been read, so the release names the same key, while the wait
        // drops it. tap 65 0.1s gives Press 65, Wait 6 and Release 65.
        ReplayCommand wait = command;
        ReplayCommand release = command;
        command.meKind = eKind::Press;
        wait.meKind = eKind::Wait;
        wait.maKeys.clear();
        wait.mnFrames = frames;
        release.meKind = eKind::Release;
        maCommands.push_back(command);
        maCommands.push_back(wait);
        maCommands.push_back(release);
    } else if (verb == "wait") {
        if (!operandCount(1, 1) || !time(1, 0, command.mnFrames)) return;
        command.meKind = eKind::Wait;
        maCommands.push_back(command);
    } else if (verb == "scene") {
        if (!operandCount(1, 2) || !name(1) || !time(2, kDefaultTimeoutFrames, command.mnFrames)) return;
        command.meKind = eKind::Scene;
        maCommands.push_back(command);
    } else if (verb == "shot") {
        if (!operandCount(1, 1) || !name(1)) return;
        // Separators and the two dot names are refused so that the name cannot point into another
        // folder.
        if (command.mStrName.find_first_of("/\\") != std::string::npos || command.mStrName == "." ||
            command.mStrName == "..")
            return fail("a screenshot name is a plain file name");
        command.meKind = eKind::Shot;
        maCommands.push_back(command);
    } else if (verb == "sheet") {
        if (!operandCount(2, 3) || !name(1) || !number(2, 0.0f, command.mfX) ||
            !tolerance(3, kDefaultSheetTolerance))
            return;
        command.meKind = eKind::Sheet;
        maCommands.push_back(command);
    } else if (verb == "set") {
        if (!operandCount(2, 2) || !name(1) || !number(2, 0.0f, command.mfX)) return;
        command.meKind = eKind::Set;
        maCommands.push_back(command);
    } else if (verb == "position") {
        if (!operandCount(3, 4) || !name(1) || !number(2, 0.0f, command.mfX) || !number(3, 0.0f, command.mfY) ||
            !tolerance(4, kDefaultPositionTolerance))
            return;
        command.meKind = eKind::Position;
        maCommands.push_back(command);
    } else if (verb == "damage") {
        if (!operandCount(2, 2) || !name(1) || !number(2, 0.0f, command.mfX)) return;
        command.meKind = eKind::Damage;
        maCommands.push_back(command);
    } else if (verb == "quit") {
        if (!operandCount(0, 0)) return;
        command.meKind = eKind::Quit;
        maCommands.push_back(command);
    } else if (verb == "waitquit") {
        if (!operandCount(0, 1) || !time(1, kDefaultTimeoutFrames, command.mnFrames)) return;
        command.meKind = eKind::WaitQuit;
        maCommands.push_back(command);
    } else if (verb == "load") {
        if (!operandCount(1, 1) || !name(1)) return;
        if (command.mStrName.find_first_of("/\\") != std::string::npos || command.mStrName == "." ||
            command.mStrName == "..")
            return fail("a scene name is a plain file name");
        command.meKind = eKind::Load;
        maCommands.push_back(command);
    } else if (verb == "seed") {
        // The seed goes through whole and not number, because a float would lose digits above
        // 2^24.
        if (!operandCount(1, 1) || !whole(1, "a seed", command.mnSeed)) return;
        command.meKind = eKind::Seed;
        maCommands.push_back(command);
    } else if (verb == "reach" || verb == "reachy") {
        // One branch serves both verbs: the operand lands in mfX or mfY, and the other keeps its
        // default.
        const bool bY = verb == "reachy";
        if (!operandCount(1, 2) || !number(1, 0.0f, bY ? command.mfY : command.mfX) ||
            !time(2, kDefaultTimeoutFrames, command.mnFrames))
            return;
        command.meKind = bY ? eKind::ReachY : eKind::Reach;
        maCommands.push_back(command);
    } else if (verb == "fight") {
        if (!operandCount(1, 2) || !name(1) || !time(2, kDefaultTimeoutFrames, command.mnFrames)) return;
        command.meKind = eKind::Fight;
        maCommands.push_back(command);
    } else if (verb == "alive") {
        if (!operandCount(2, 2) || !name(1) || !whole(2, "a count", command.mnCount)) return;
        command.meKind = eKind::Alive;
        maCommands.push_back(command);
    } else {
        fail("unknown command \"" + verb + "\"");
    }
}

} // namespace Quorvane
