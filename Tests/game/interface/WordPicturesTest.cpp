// The pictures that hold words (Resource/Textures/Words/) are what
// scripts/generate_words.py draws from the game's font: its check run finds every
// file as it would write it (so running it again gives the same bytes), and every
// picture its art table lists is there with its settings and atlas files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> TableTextures() {
    std::vector<std::string> names;
    std::ifstream table(fs::path(QUORVANE_SOURCE_DIR) / "scripts" / "words" / "Words.tsv");
    for (std::string line; std::getline(table, line);)
        if (line.rfind("texture\t", 0) == 0) names.push_back(line.substr(8));
    return names;
}

} // namespace

TEST(WordPictures, TheCommittedPicturesAreWhatTheGeneratorDraws) {
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    const std::string command =
        "python3 \"" + (fs::path(QUORVANE_SOURCE_DIR) / "scripts" / "generate_words.py").string() + "\" --check";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

TEST(WordPictures, EveryPictureOfTheTableIsThereWithItsSettingsAndAtlas) {
    const std::vector<std::string> names = TableTextures();
    EXPECT_GE(names.size(), 10u);
    const fs::path folder = fs::path(QUORVANE_SOURCE_DIR) / "Resource" / "Textures" / "Words";
    for (const std::string& name : names)
        for (const char* extension : {"", ".qmeta", ".qmap"})
            EXPECT_TRUE(fs::is_regular_file(folder / (name + extension))) << name << extension;
}
