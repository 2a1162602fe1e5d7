// The README's controls table names every key the shipped settings bind: each key
// of Settings.quor's input block (its positive and negative keyboard keys) appears
// in the first column of a row of the "## Controls" section, and the two cheat
// keys F1 and F2 are described there too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The comma-separated values of one block, quotes removed.
std::vector<std::string> BlockValues(const std::string& text, const std::string& block) {
    const std::string start = "[START_" + block + "]\n";
    const size_t begin = text.find(start);
    const size_t end = text.find("[END_" + block + "]", begin);
    std::vector<std::string> values;
    if (begin == std::string::npos || end == std::string::npos) return values;
    std::string body = text.substr(begin + start.size(), end - begin - start.size());
    std::string value;
    bool bQuoted = false;
    for (char c : body) {
        if (c == '"') {
            bQuoted = !bQuoted;
        } else if (c == ',' && !bQuoted) {
            values.push_back(value);
            value.clear();
        } else if (c != '\n' || bQuoted) {
            value += c;
        }
    }
    return values;
}

// How the README names a keyboard key (virtual-key number).
std::string KeyName(int key) {
    static const std::map<int, std::string> kNames = {{13, "Enter"}, {17, "Ctrl"},         {27, "Esc"},
                                                      {32, "Space"}, {37, "Left"},         {38, "Up"},
                                                      {39, "Right"}, {40, "Down"}};
    const auto found = kNames.find(key);
    if (found != kNames.end()) return found->second;
    if (key >= 'A' && key <= 'Z') return std::string(1, char(key));
    return "key " + std::to_string(key);
}

// The first cells of the table rows of the README's controls section.
std::vector<std::string> ControlCells(const std::string& readme) {
    std::vector<std::string> cells;
    const size_t begin = readme.find("## Controls");
    const size_t end = readme.find("\n## ", begin + 1);
    if (begin == std::string::npos) return cells;
    std::istringstream lines(readme.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("| ", 0) != 0 || line.rfind("|---", 0) == 0) continue;
        cells.push_back(line.substr(2, line.find(" |", 2) - 2));
    }
    return cells;
}

bool NamesKey(const std::string& cell, const std::string& key) {
    // A whole word of the cell ("Left / Right arrows" names Left and Right).
    std::istringstream words(cell);
    for (std::string word; words >> word;)
        if (word == key) return true;
    return false;
}

} // namespace

TEST(ControlsReadme, EveryKeyOfTheShippedInputBlockIsInTheTable) {
    const std::string settings = ReadFile(fs::path(QUORVANE_SOURCE_DIR) / "Settings.quor");
    const std::vector<std::string> values = BlockValues(settings, "InputManager");
    ASSERT_FALSE(values.empty());
    const int count = std::stoi(values[0]);
    // Per button: name, two descriptions, positive and negative key, positive and
    // negative pad button, then seven values of its axis.
    constexpr size_t kFields = 14;
    ASSERT_EQ(values.size(), 1 + size_t(count) * kFields);
    const std::vector<std::string> cells = ControlCells(ReadFile(fs::path(QUORVANE_SOURCE_DIR) / "README.md"));
    ASSERT_GE(cells.size(), 8u) << "no controls table in the README";
    std::set<int> keys;
    for (int i = 0; i < count; ++i)
        for (size_t field : {size_t(3), size_t(4)}) {
            const int key = std::stoi(values[1 + size_t(i) * kFields + field]);
            if (key != 0) keys.insert(key);
        }
    EXPECT_GE(keys.size(), 10u);
    for (int key : keys) {
        bool bFound = false;
        for (const std::string& cell : cells) bFound = bFound || NamesKey(cell, KeyName(key));
        EXPECT_TRUE(bFound) << KeyName(key) << " (" << key << ") is not in the README's controls table";
    }
}

TEST(ControlsReadme, TheCheatKeysAreDescribed) {
    const std::string readme = ReadFile(fs::path(QUORVANE_SOURCE_DIR) / "README.md");
    const size_t begin = readme.find("## Controls");
    ASSERT_NE(begin, std::string::npos);
    const std::string section = readme.substr(begin, readme.find("\n## ", begin + 1) - begin);
    EXPECT_NE(section.find("**F1**"), std::string::npos);
    EXPECT_NE(section.find("god mode"), std::string::npos);
    EXPECT_NE(section.find("**F2**"), std::string::npos);
    EXPECT_NE(section.find("unlimited stamina"), std::string::npos);
}
