// The game's data as the game finds it: every file that its code and scenes name
// resolves under Resource/ by file name, no two files share a name there (look-ups
// go by name), every sound decodes, every video decodes to its end (the title
// loops), the sprite sheets the behaviours wait on stop and the ones they cycle
// loop, each texture's atlas matches its sheet table, and the data sheets and
// shaders the game names are registered. The names come from a committed table
// beside this test; the sheets from the per-character tables in scripts/sheets/.
#include <gtest/gtest.h>
#include <lodepng.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/VideoRenderer.h"
#include "graphics/VideoSystem.h"
#include "graphics/WebmReader.h"
#include "objects/DataSheet.h"
#include "objects/eObjFlag.h"
#include "platform/PlatformAudioClip.h"
#include "runtime/FileSystem.h"
#include "runtime/LoggerSystem.h"
#include "support/ObjectsEngine.h"
#include "support/TempDir.h"

using namespace Quorvane;
namespace fs = std::filesystem;

namespace {

const fs::path kRoot = QUORVANE_SOURCE_DIR;
const fs::path kResource = kRoot / "Resource";

std::vector<std::string> Split(const std::string& line, char separator = '\t') {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, separator)) fields.push_back(field);
    return fields;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Lines of a tab-separated table, comments and blank lines left out.
std::vector<std::vector<std::string>> ReadTable(const fs::path& path) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        rows.push_back(Split(line));
    }
    return rows;
}

struct Entry {
    std::string mKind;
    std::string mName;
    bool mbPending = false;
};

std::vector<Entry> ContentNames() {
    std::vector<Entry> entries;
    for (const auto& row : ReadTable(fs::path(QUORVANE_TEST_DATA) / "ContentNames.tsv")) {
        if (row.size() == 3 && row[0] != "sheet") entries.push_back({row[0], row[1], row[2] == "pending"});
    }
    return entries;
}

std::vector<std::string> NamesOf(const std::string& kind, bool includePending) {
    std::vector<std::string> names;
    for (const Entry& e : ContentNames())
        if (e.mKind == kind && (includePending || !e.mbPending)) names.push_back(e.mName);
    return names;
}

// One sprite sheet of a texture, from the per-character tables.
struct SheetRow {
    std::string mName;
    int mnSection = 0, mnColumns = 0, mnRows = 0, mnStart = 0, mnEnd = 0;
    bool mbLoop = false;
    // What the sprite renderer shows: start to end - 1 looping, start to end stopping.
    int Frames() const { return mnEnd - mnStart + (mbLoop ? 0 : 1); }
};

struct TextureRow {
    std::string mTable, mFile;
    int mnCellWidth = 0, mnCellHeight = 0;
    std::vector<SheetRow> mSheets;
};

std::vector<TextureRow> SheetTables() {
    std::vector<fs::path> tables;
    for (const auto& item : fs::directory_iterator(kRoot / "scripts" / "sheets"))
        if (item.path().extension() == ".tsv") tables.push_back(item.path());
    std::sort(tables.begin(), tables.end());
    std::vector<TextureRow> textures;
    for (const fs::path& table : tables) {
        for (const auto& row : ReadTable(table)) {
            if (row.size() == 6 && row[0] == "texture") {
                textures.push_back({table.stem().string(), row[1], std::stoi(row[2]), std::stoi(row[3]), {}});
            } else if (row.size() == 8 && !textures.empty()) {
                SheetRow sheet;
                sheet.mName = row[0];
                sheet.mnSection = std::stoi(row[1]);
                sheet.mnColumns = std::stoi(row[2]);
                sheet.mnRows = std::stoi(row[3]);
                sheet.mbLoop = row[4] == "1";
                sheet.mnStart = std::stoi(row[5]);
                sheet.mnEnd = std::stoi(row[6]);
                textures.back().mSheets.push_back(sheet);
            } else {
                ADD_FAILURE() << table << ": a line that is neither a texture nor a sheet";
            }
        }
    }
    return textures;
}

class ContentCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        gLog().clear();
        mpEngine = std::make_unique<QuorvaneTest::ObjectsEngine>(kRoot.string(), (mDir.Path() / "User").string());
        mPreviousOutput = LoggerSystem::GetInstance()->SetOutput(&Capture);
    }
    void TearDown() override {
        mpEngine.reset();
        LoggerSystem::GetInstance()->SetOutput(mPreviousOutput);
    }
    static std::vector<std::string>& gLog() {
        static std::vector<std::string> sLog;
        return sLog;
    }
    static void Capture(const std::string& text) { gLog().push_back(text); }

    std::string Resolve(const std::string& name) { return mpEngine->Files().GetFullPath(name, eFileDir_Resource); }

    QuorvaneTest::TempDir mDir;
    std::unique_ptr<QuorvaneTest::ObjectsEngine> mpEngine;
    LoggerSystem::OutputFunc mPreviousOutput = nullptr;
};

} // namespace

TEST_F(ContentCheckTest, EveryNamedFileResolvesUnderTheResourceFolder) {
    std::vector<std::string> pendingMissing;
    size_t nChecked = 0;
    for (const Entry& e : ContentNames()) {
        if (e.mKind == "shader") continue; // named inside the shader lists, below
        const std::string found = Resolve(e.mName);
        if (e.mbPending && found.empty()) {
            pendingMissing.push_back(e.mName);
            continue;
        }
        ++nChecked;
        EXPECT_FALSE(found.empty()) << e.mKind << " \"" << e.mName << "\" is not under Resource/";
        if (!found.empty()) {
            EXPECT_EQ(fs::path(found).filename().string(), e.mName);
        }
    }
    EXPECT_GT(nChecked, 70u);
    // Not a failure: what other work still has to add, for the log of the run.
    std::string pending;
    for (const std::string& name : pendingMissing) pending += name + " ";
    RecordProperty("PendingNotYetPresent", pending);
}

TEST_F(ContentCheckTest, NoTwoFilesUnderResourceShareAName) {
    std::map<std::string, std::vector<std::string>> byName;
    for (const auto& item : fs::recursive_directory_iterator(kResource))
        if (item.is_regular_file())
            byName[item.path().filename().string()].push_back(fs::relative(item.path(), kRoot).string());
    ASSERT_GT(byName.size(), 100u);
    for (const auto& [name, paths] : byName) {
        std::string all;
        for (const std::string& path : paths) all += path + " ";
        EXPECT_EQ(paths.size(), 1u) << name << ": " << all;
    }
}

TEST_F(ContentCheckTest, EverySoundFileDecodesToShortMonoAudio) {
    size_t nSounds = 0;
    for (const auto& item : fs::recursive_directory_iterator(kResource)) {
        if (item.path().extension() != ".wav") continue;
        ++nSounds;
        const std::string bytes = ReadFile(item.path());
        PlatformAudioClip clip;
        std::string error;
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        ASSERT_EQ(PlatformAudioClip::DecodeWav(data, bytes.size(), 44100, clip, error), ePlatformAudioResult_Ok)
            << item.path() << ": " << error;
        EXPECT_GT(clip.GetFrameCount(), 1000u) << item.path();
        // Short: effects under a second and a half, music loops under five seconds.
        EXPECT_LT(clip.GetFrameCount(), 5u * 44100u) << item.path();
        EXPECT_EQ(clip.GetSourceRate(), 44100) << item.path();
        // Something is heard, and nothing sits at full scale for long (clipping).
        float peak = 0.0f;
        size_t nClipped = 0;
        for (size_t i = 0; i < clip.GetFrameCount() * static_cast<size_t>(clip.GetChannels()); ++i) {
            peak = std::max(peak, std::fabs(clip.GetSamples()[i]));
            nClipped += std::fabs(clip.GetSamples()[i]) > 0.999f;
        }
        EXPECT_GT(peak, 0.05f) << item.path();
        EXPECT_LT(nClipped, clip.GetFrameCount() / 100 + 1) << item.path();
    }
    EXPECT_EQ(nSounds, NamesOf("sound", true).size() + 3u) << "every sound the table names, and the engine's Blip, Jump and Hit";
}

TEST_F(ContentCheckTest, EveryVideoDecodesToItsEndAndTheTitleLoops) {
    VideoSystem& videos = *mpEngine->Engine().GetSystem<VideoSystem>();
    const std::vector<std::string> names = NamesOf("video", false);
    ASSERT_EQ(names.size(), 5u);
    for (const std::string& name : names) {
        VideoRenderer* pVideo = videos.CreateComponent();
        pVideo->SetFlags(eObjFlag_Active);
        pVideo->SetLoop(false);
        ASSERT_EQ(pVideo->LoadVideo(OString(name.c_str())), eVideoError_None) << name;
        EXPECT_EQ(pVideo->GetStreamInfo().mnWidth, 160u) << name;
        EXPECT_EQ(pVideo->GetStreamInfo().mnHeight, 90u) << name;
        pVideo->Play();
        // LoadVideo decoded the first frame; read the rest up to the end.
        int nFrames = 1;
        VideoErrorCode result = eVideoError_None;
        while (nFrames < 1000 && (result = pVideo->ReadNextFrame()) == eVideoError_None) ++nFrames;
        EXPECT_EQ(result, eVideoError_EndOfStream) << name;
        EXPECT_TRUE(pVideo->IsDone()) << name;
        EXPECT_GE(nFrames, 20) << name;
        EXPECT_LE(nFrames, 60) << name;
        if (name == "Title.webm") {
            // Looping, the title runs past its end into its first frame and keeps playing.
            pVideo->SetLoop(true);
            pVideo->ResetVideo();
            pVideo->Play();
            for (int i = 0; i < nFrames + 5; ++i) ASSERT_EQ(pVideo->ReadNextFrame(), eVideoError_None) << i;
            EXPECT_TRUE(pVideo->IsPlaying());
        }
        pVideo->CloseCurrentVideo();
    }
    for (const std::string& line : gLog()) EXPECT_EQ(line.find(".webm"), std::string::npos) << line;
}

TEST_F(ContentCheckTest, DataSheetsAreRegisteredAndThePropsTuningIsSet) {
    const std::string settings = ReadFile(kRoot / "Settings.quor");
    const size_t block = settings.find("[START_DatabaseSystem]\n");
    ASSERT_NE(block, std::string::npos);
    const std::string line = settings.substr(block, settings.find('\n', block + 24) - block);
    for (const std::string& name : NamesOf("datasheet", true))
        EXPECT_NE(line.find("\"" + name + "\""), std::string::npos) << name << " is not registered";

    DataSheet sheet(OString(Resolve("Interactable.qdata").c_str()));
    ASSERT_TRUE(sheet.OpenSheet());
    EXPECT_FALSE(sheet.IsDamaged());
    EXPECT_EQ(sheet.GetAllElements().size(), 7u);
    for (const char* key : {"Falling_Pillar_Intensity", "Falling_Pillar_Shake_Duration", "Falling_Pillar_Frequency",
                            "Falling_Pillar_Fall_Duration", "Vines_Intensity", "Vines_Shake_Duration",
                            "Vines_Frequency"})
        EXPECT_GT(sheet.GetElement<float>(OString(key)), 0.0f) << key;
    sheet.CloseSheet(false);
}

TEST_F(ContentCheckTest, EveryNamedShaderIsDeclaredByAShaderList) {
    std::set<std::string> declared;
    for (const char* list : {"DefaultShaderList.txt", "ShaderList.txt"}) {
        std::istringstream in(ReadFile(kResource / "Shader" / list));
        std::string line;
        bool first = true;
        while (std::getline(in, line)) {
            if (line.rfind("[START_", 0) == 0) {
                std::string values;
                std::getline(in, values);
                // A shader block opens with the shader's quoted name; the first block lists stages.
                if (!first && values.size() > 1 && values[0] == '"')
                    declared.insert(values.substr(1, values.find('"', 1) - 1));
                first = false;
            }
        }
    }
    for (const std::string& name : NamesOf("shader", true)) EXPECT_EQ(declared.count(name), 1u) << name;
}

TEST_F(ContentCheckTest, EveryTextureOfTheSheetTablesHasItsSettingsAndAnAtlasOfItsSheets) {
    const std::vector<TextureRow> textures = SheetTables();
    ASSERT_GT(textures.size(), 40u);
    for (const TextureRow& t : textures) {
        const fs::path png = kResource / "Textures" / t.mTable / t.mFile;
        unsigned char* pixels = nullptr;
        unsigned width = 0, height = 0;
        ASSERT_EQ(lodepng_decode32_file(&pixels, &width, &height, png.string().c_str()), 0u) << png;
        free(pixels);
        EXPECT_FALSE(Resolve(t.mFile + ".qmeta").empty()) << t.mFile;
        // The atlas: one section per sheet, each the sheet's first cell; the
        // sheet's grid stays inside the picture.
        const std::string atlas = ReadFile(png.string() + ".qmap");
        ASSERT_EQ(atlas.rfind("[START_ATLAS]\n", 0), 0u) << t.mFile;
        std::vector<std::string> values = Split(atlas.substr(14, atlas.find('\n', 14) - 14), ',');
        ASSERT_FALSE(values.empty()) << t.mFile;
        ASSERT_EQ(std::stoul(values[0]), t.mSheets.size()) << t.mFile;
        ASSERT_GE(values.size(), 1 + 6 * t.mSheets.size()) << t.mFile;
        for (const SheetRow& s : t.mSheets) {
            const float u0 = std::stof(values[1 + 6 * s.mnSection]), v0 = std::stof(values[2 + 6 * s.mnSection]);
            const float cellHeight = std::stof(values[5 + 6 * s.mnSection]);
            const float cellWidth = std::stof(values[6 + 6 * s.mnSection]);
            const std::string label = t.mFile + " " + s.mName;
            EXPECT_NEAR(cellWidth * width, t.mnCellWidth, 0.01) << label;
            EXPECT_NEAR(cellHeight * height, t.mnCellHeight, 0.01) << label;
            EXPECT_LE(u0 + s.mnColumns * cellWidth, 1.0f + 1e-5f) << label;
            EXPECT_LE(v0 + s.mnRows * cellHeight, 1.0f + 1e-5f) << label;
            EXPECT_GE(s.Frames(), 1) << label;
            EXPECT_LE(s.mnStart + s.Frames(), s.mnColumns * s.mnRows) << label;
            // An end of 0 would make the whole grid the sheet, and a stopping sheet never stop.
            EXPECT_GT(s.mnEnd, 0) << label;
        }
    }
}

TEST_F(ContentCheckTest, SheetsTheBehavioursWaitOnStopAndTheOnesTheyCycleLoop) {
    std::map<std::string, const TextureRow*> byFile;
    const std::vector<TextureRow> textures = SheetTables();
    for (const TextureRow& t : textures) {
        EXPECT_EQ(byFile.count(t.mFile), 0u) << t.mFile << " in two tables";
        byFile[t.mFile] = &t;
    }
    size_t nChecked = 0;
    for (const auto& row : ReadTable(fs::path(QUORVANE_TEST_DATA) / "ContentNames.tsv")) {
        if (row[0] != "sheet") continue;
        ASSERT_EQ(row.size(), 5u);
        const std::string label = row[1] + " " + row[2];
        const auto texture = byFile.find(row[1]);
        ASSERT_NE(texture, byFile.end()) << label << ": no such texture in the sheet tables";
        const std::vector<SheetRow>& sheets = texture->second->mSheets;
        const SheetRow* sheet = nullptr;
        if (row[2][0] == '#') {
            const size_t index = std::stoul(row[2].substr(1));
            if (index < sheets.size()) sheet = &sheets[index];
        } else {
            for (const SheetRow& s : sheets)
                if (s.mName == row[2]) sheet = &s;
        }
        ASSERT_NE(sheet, nullptr) << label << ": no such sheet";
        EXPECT_EQ(sheet->mbLoop, row[3] == "loop") << label;
        EXPECT_GE(sheet->Frames(), std::stoi(row[4])) << label;
        ++nChecked;
    }
    EXPECT_GT(nChecked, 60u);
    // The required textures named by the interface are among the tables' textures.
    for (const std::string& name : NamesOf("texture", false))
        EXPECT_TRUE(byFile.count(name) || name == "EditorStartup.png") << name;
}
