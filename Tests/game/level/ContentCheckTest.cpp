// The game's data as the game finds it: every file that its code and scenes name
// resolves under Resource/ by file name, no two files share a name there (look-ups
// go by name), every sound decodes, every video decodes to its end (the title
// loops), the sprite sheets the behaviours wait on stop and the ones they cycle
// loop, each texture's atlas matches its sheet table, and the data sheets and
// shaders the game names are registered, and each prefab the game instantiates
// comes up with the make-up its users look for, logs nothing, and carries none of
// the data traps that would break the game quietly: pack goblins able to rally
// (packs would summon packs), marks and numbers that nothing removes, a flame
// relay without a lifespan. The names come from a committed table beside this
// test; the sheets from the per-character tables in scripts/sheets/.
#include <gtest/gtest.h>
#include <lodepng.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "behaviours/AiController.h"
#include "game/GameStartup.h"
#include "game/bosses/WormSpitProjectile.h"
#include "game/enemies/Flocker.h"
#include "game/enemies/GoblinAI.h"
#include "game/enemies/PrimativeEnemy.h"
#include "game/interface/Fader.h"
#include "game/player/ForceFlame.h"
#include "game/player/SkillRelay.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "graphics/VideoRenderer.h"
#include "graphics/VideoSystem.h"
#include "graphics/WebmReader.h"
#include "objects/DataSheet.h"
#include "objects/eObjFlag.h"
#include "physics/Circle.h"
#include "physics/Convex.h"
#include "physics/RigidBody.h"
#include "platform/PlatformAudioClip.h"
#include "runtime/FileSystem.h"
#include "runtime/LoggerSystem.h"
#include "Content/GamePrefabs.h"
#include "game/support/HeroEngine.h"
#include "support/ObjectsEngine.h"
#include "support/TempDir.h"

using namespace Quorvane;
namespace fs = std::filesystem;

namespace {

// Both paths hang on a macro that the build must define. kResource is built from kRoot, so the two
// must stay in this order.
const fs::path kRoot = QUORVANE_SOURCE_DIR;
const fs::path kResource = kRoot / "Resource";

// Empty fields in the middle are kept but one at the end is lost, because getline yields nothing
// after the last separator: "a\t\tb" gives three fields, "a\tb\t" gives two. Callers tell rows
// apart by their field count, so a table's last column must not be left empty.
std::vector<std::string> Split(const std::string& line, char separator = '\t') {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, separator)) fields.push_back(field);
    return fields;
}

// Read in binary so that sound data and line ends arrive unchanged. A file that cannot be opened
// comes back as an empty string, not as an error, so callers have to check what they got.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Lines of a tab-separated table, comments and blank lines left out.
std::vector<std::vector<std::string>> ReadTable(const fs::path& path) {
    // A table that cannot be opened gives no rows and no error, which is why the tests also demand
    // a minimum count of what they checked.
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // With Windows line ends the carriage return would stick to the last column, and a
        // comparison such as row[2] == "pending" would fail.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // The line is not empty here, so each row has at least one field and callers may read
        // row[0] without a check.
        rows.push_back(Split(line));
    }
    return rows;
}

// One row of ContentNames.tsv that names a thing by its kind. A pending entry may still be absent,
// so tests that need the file itself ask NamesOf to leave it out.
struct Entry {
    std::string mKind;
    std::string mName;
    bool mbPending = false;
};

// The table is read afresh on each call. Rows of kind "sheet" have five fields and another
// meaning; the sheet test reads them itself. A row without exactly three fields is passed over.
std::vector<Entry> ContentNames() {
    std::vector<Entry> entries;
    for (const auto& row : ReadTable(fs::path(QUORVANE_TEST_DATA) / "ContentNames.tsv")) {
        if (row.size() == 3 && row[0] != "sheet") entries.push_back({row[0], row[1], row[2] == "pending"});
    }
    return entries;
}

// With includePending the result is every name the table knows of that kind; without it, only
// those whose files must already be there. The order is the table's.
std::vector<std::string> NamesOf(const std::string& kind, bool includePending) {
    std::vector<std::string> names;
    for (const Entry& e : ContentNames())
        if (e.mKind == kind && (includePending || !e.mbPending)) names.push_back(e.mName);
    return names;
}

// One sprite sheet of a texture, from the per-character tables.
struct SheetRow {
    // The name is what behaviours ask for, while mnSection is the sheet's place in the atlas file;
    // the two are matched separately in the tests.
    std::string mName;
    // mnStart and mnEnd are cell numbers within the grid. For start 0 and end 8, Frames() gives 8
    // when the sheet loops and 9 when it stops, because a stopping sheet also shows its end cell.
    int mnSection = 0, mnColumns = 0, mnRows = 0, mnStart = 0, mnEnd = 0;
    bool mbLoop = false;
    // What the sprite renderer shows: start to end - 1 looping, start to end stopping.
    int Frames() const { return mnEnd - mnStart + (mbLoop ? 0 : 1); }
};

// mTable is the table's file name without extension, and it is also the folder under Textures/
// that holds the picture. mSheets keeps the order of the table, which "#index" look-ups rely on.
struct TextureRow {
    std::string mTable, mFile;
    int mnCellWidth = 0, mnCellHeight = 0;
    std::vector<SheetRow> mSheets;
};

std::vector<TextureRow> SheetTables() {
    std::vector<fs::path> tables;
    for (const auto& item : fs::directory_iterator(kRoot / "scripts" / "sheets"))
        if (item.path().extension() == ".tsv") tables.push_back(item.path());
    // A directory iterator gives files in no fixed order; sorting makes the list of textures, and
    // so the order of failures, the same on every machine.
    std::sort(tables.begin(), tables.end());
    std::vector<TextureRow> textures;
    for (const fs::path& table : tables) {
        for (const auto& row : ReadTable(table)) {
            // A texture row has six fields, of which the file name and the cell size are used. It
            // opens a new texture, and the sheet rows after it are added to that one.
            if (row.size() == 6 && row[0] == "texture") {
                textures.push_back({table.stem().string(), row[1], std::stoi(row[2]), std::stoi(row[3]), {}});
            } else if (row.size() == 8 && !textures.empty()) {
                // A sheet row has eight fields; the last is not read. It needs a texture before
                // it, otherwise the row ends up in the failure branch.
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
                // This failure does not stop the reading, so one run reports every bad line. A
                // field that should be a number and is not makes std::stoi throw, which ends the
                // test as failed.
                ADD_FAILURE() << table << ": a line that is neither a texture nor a sheet";
            }
        }
    }
    return textures;
}

class ContentCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is static and outlives each test, so lines from the test before must be dropped
        // here.
        gLog().clear();
        // The engine runs on the repository's own root, with its user files sent to a temporary
        // folder so that a run leaves the source tree alone.
        mpEngine = std::make_unique<QuorvaneTest::ObjectsEngine>(kRoot.string(), (mDir.Path() / "User").string(),
            Quorvane::GetGameStartup());
        // Capturing begins only after the engine is built, so lines logged during its construction
        // do not reach gLog().
        mPreviousOutput = LoggerSystem::GetInstance()->SetOutput(&Capture);
    }
    void TearDown() override {
        // The engine goes down while Capture is still installed; only then is the earlier output
        // put back for whatever runs next.
        mpEngine.reset();
        LoggerSystem::GetInstance()->SetOutput(mPreviousOutput);
    }
    // The logger takes a plain function pointer, which cannot carry the fixture with it, so the
    // captured lines live in a static. Being inside a function, it is built on first use.
    static std::vector<std::string>& gLog() {
        static std::vector<std::string> sLog;
        return sLog;
    }
    static void Capture(const std::string& text) { gLog().push_back(text); }

    // An empty result means the name was not found.
    std::string Resolve(const std::string& name) { return mpEngine->Files().GetFullPath(name, eFileDir_Resource); }

    // Declared before the engine so that it is built first and destroyed last: the engine's user
    // folder lies inside it.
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
        // Pending excuses only absence. Once the file is there it is counted and checked like the
        // rest.
        if (e.mbPending && found.empty()) {
            pendingMissing.push_back(e.mName);
            continue;
        }
        ++nChecked;
        EXPECT_FALSE(found.empty()) << e.mKind << " \"" << e.mName << "\" is not under Resource/";
        if (!found.empty()) {
            // Finding something is not enough: the name on disk must match exactly, so a file that
            // was found under another spelling fails as well.
            EXPECT_EQ(fs::path(found).filename().string(), e.mName);
        }
    }
    // Keeps the test from passing on nothing, for instance when the table could not be read and
    // the loop never ran.
    EXPECT_GT(nChecked, 70u);
    // Not a failure: what other work still has to add, for the log of the run.
    std::string pending;
    for (const std::string& name : pendingMissing) pending += name + " ";
    // The property goes into the test report and does not affect the result.
    RecordProperty("PendingNotYetPresent", pending);
}

TEST_F(ContentCheckTest, NoTwoFilesUnderResourceShareAName) {
    std::map<std::string, std::vector<std::string>> byName;
    for (const auto& item : fs::recursive_directory_iterator(kResource))
        if (item.is_regular_file())
            byName[item.path().filename().string()].push_back(fs::relative(item.path(), kRoot).string());
    // Guards against a nearly empty folder, where no clash could be found. Names are compared
    // exactly, so two that differ only in case count as different.
    ASSERT_GT(byName.size(), 100u);
    for (const auto& [name, paths] : byName) {
        std::string all;
        // All paths are gathered first, so that the failure shows every file taking part in the
        // clash.
        for (const std::string& path : paths) all += path + " ";
        EXPECT_EQ(paths.size(), 1u) << name << ": " << all;
    }
}

TEST_F(ContentCheckTest, EverySoundFileDecodesToShortMonoAudio) {
    size_t nSounds = 0;
    for (const auto& item : fs::recursive_directory_iterator(kResource)) {
        if (item.path().extension() != ".wav") continue;
        // Counted before decoding so that the total at the end covers every .wav in the tree,
        // whether or not the table names it.
        ++nSounds;
        const std::string bytes = ReadFile(item.path());
        PlatformAudioClip clip;
        std::string error;
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        // Fatal, because the checks after it would read a clip that was never filled.
        ASSERT_EQ(PlatformAudioClip::DecodeWav(data, bytes.size(), 44100, clip, error), ePlatformAudioResult_Ok)
            << item.path() << ": " << error;
        // At 44100 frames a second, 1000 frames are about 23 ms; anything shorter counts as an
        // empty sound.
        EXPECT_GT(clip.GetFrameCount(), 1000u) << item.path();
        // Effects under five seconds; music loops long enough not to drone (15 s or
        // more) and under forty; the introduction's wind as long as its video.
        const std::string name = item.path().filename().string();
        // rfind with position 0 is a prefix test, so "BGM_" must stand at the start of the name.
        // Music without that prefix has to be listed here, or it falls under the limit for effects
        // and fails.
        const bool bMusic = name.rfind("BGM_", 0) == 0 || name == "tutorialMusic.wav" || name == "town_bgm.wav" ||
                            name == "MenuTheme.wav";
        if (bMusic) {
            // The limits are in frames: 15 seconds are 661500, 40 seconds are 1764000.
            EXPECT_GE(clip.GetFrameCount(), 15u * 44100u) << item.path();
            EXPECT_LT(clip.GetFrameCount(), 40u * 44100u) << item.path();
        } else if (name == "Intro_Whoosh.wav") {
            EXPECT_GE(clip.GetFrameCount(), 10u * 44100u) << item.path();
            EXPECT_LT(clip.GetFrameCount(), 15u * 44100u) << item.path();
        } else {
            EXPECT_LT(clip.GetFrameCount(), 5u * 44100u) << item.path();
        }
        EXPECT_EQ(clip.GetSourceRate(), 44100) << item.path();
        // Something is heard, and nothing sits at full scale for long (clipping).
        float peak = 0.0f;
        size_t nClipped = 0;
        for (size_t i = 0; i < clip.GetFrameCount() * static_cast<size_t>(clip.GetChannels()); ++i) {
            peak = std::max(peak, std::fabs(clip.GetSamples()[i]));
            // The comparison adds 0 or 1. The absolute value is taken so that clipping on the
            // negative side counts too.
            nClipped += std::fabs(clip.GetSamples()[i]) > 0.999f;
        }
        EXPECT_GT(peak, 0.05f) << item.path();
        // About one sample per hundred frames may sit at full scale: a clip of 44100 frames has
        // the limit 442, so 441 clipped samples still pass. The + 1 keeps the limit above zero for
        // very short clips.
        EXPECT_LT(nClipped, clip.GetFrameCount() / 100 + 1) << item.path();
    }
    // Pending sounds are included, so a sound that is still missing upsets the count, and so does
    // a .wav that nobody added to the table.
    EXPECT_EQ(nSounds, NamesOf("sound", true).size() + 3u) << "every sound the table names, and the engine's Blip, Jump and Hit";
}

TEST_F(ContentCheckTest, EveryVideoDecodesToItsEndAndTheTitleLoops) {
    VideoSystem& videos = *mpEngine->Engine().GetSystem<VideoSystem>();
    const std::vector<std::string> names = NamesOf("video", false);
    // The number is fixed: adding a video to the table, or taking the pending mark off one, means
    // changing it here.
    ASSERT_EQ(names.size(), 5u);
    for (const std::string& name : names) {
        VideoRenderer* pVideo = videos.CreateComponent();
        // The component comes straight from the system, not through a game object, so the test
        // sets its active flag by hand.
        pVideo->SetFlags(eObjFlag_Active);
        // With looping on, reading would wrap to the start and never report the end of the stream
        // that is checked below.
        pVideo->SetLoop(false);
        ASSERT_EQ(pVideo->LoadVideo(OString(name.c_str())), eVideoError_None) << name;
        EXPECT_EQ(pVideo->GetStreamInfo().mnWidth, 160u) << name;
        EXPECT_EQ(pVideo->GetStreamInfo().mnHeight, 90u) << name;
        pVideo->Play();
        // LoadVideo decoded the first frame; read the rest up to the end.
        int nFrames = 1;
        // Keeps the last read's outcome. Should the cap of 1000 frames stop the loop, it is still
        // eVideoError_None and the next check fails, so a stream that never ends cannot hang the
        // test.
        VideoErrorCode result = eVideoError_None;
        while (nFrames < 1000 && (result = pVideo->ReadNextFrame()) == eVideoError_None) ++nFrames;
        EXPECT_EQ(result, eVideoError_EndOfStream) << name;
        EXPECT_TRUE(pVideo->IsDone()) << name;
        EXPECT_GE(nFrames, 20) << name;
        EXPECT_LE(nFrames, 60) << name;
        if (name == "Title.webm") {
            // Looping, the title runs past its end into its first frame and keeps playing.
            pVideo->SetLoop(true);
            // The reads above left the stream at its end, so it has to be rewound before it can be
            // played again.
            pVideo->ResetVideo();
            pVideo->Play();
            // Five reads more than the video has frames, so the loop must cross the end at least
            // once. For 30 frames that is 35 reads, none of which may report the end.
            for (int i = 0; i < nFrames + 5; ++i) ASSERT_EQ(pVideo->ReadNextFrame(), eVideoError_None) << i;
            EXPECT_TRUE(pVideo->IsPlaying());
        }
        pVideo->CloseCurrentVideo();
    }
    // Catches complaints that did not show up as an error code: no captured line may mention a
    // video file.
    for (const std::string& line : gLog()) EXPECT_EQ(line.find(".webm"), std::string::npos) << line;
}

TEST_F(ContentCheckTest, DataSheetsAreRegisteredAndThePropsTuningIsSet) {
    const std::string settings = ReadFile(kRoot / "Settings.quor");
    const size_t block = settings.find("[START_DatabaseSystem]\n");
    ASSERT_NE(block, std::string::npos);
    // The header with its newline is 23 characters, so a search from block + 24 finds the end of
    // the line after it, and the slice holds the header and that one value line. If no newline
    // follows, substr stops at the end of the text.
    const std::string line = settings.substr(block, settings.find('\n', block + 24) - block);
    for (const std::string& name : NamesOf("datasheet", true))
        EXPECT_NE(line.find("\"" + name + "\""), std::string::npos) << name << " is not registered";

    DataSheet sheet(OString(Resolve("Interactable.qdata").c_str()));
    ASSERT_TRUE(sheet.OpenSheet());
    EXPECT_FALSE(sheet.IsDamaged());
    // Seven elements, and the list below has seven keys: together they show that each key is there
    // and no other is. A new tuning value must change both.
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
        // Reset for each list, since each file has its own first block that names no shader.
        bool first = true;
        while (std::getline(in, line)) {
            if (line.rfind("[START_", 0) == 0) {
                std::string values;
                // The values are the single line after the block's header. For a line starting
                // "Abc" in quotes, the closing quote is at position 4, so substr(1, 3) gives Abc.
                // Blocks whose values do not begin with a quote are passed over.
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
    // Fails early when the tables were not found or read, as the loop would then check little or
    // nothing.
    ASSERT_GT(textures.size(), 40u);
    for (const TextureRow& t : textures) {
        const fs::path png = kResource / "Textures" / t.mTable / t.mFile;
        unsigned char* pixels = nullptr;
        unsigned width = 0, height = 0;
        // The picture is decoded only for its size, and to prove that it can be read at all. A
        // result of 0 is lodepng's success.
        ASSERT_EQ(lodepng_decode32_file(&pixels, &width, &height, png.string().c_str()), 0u) << png;
        // lodepng hands over a buffer from malloc, so the caller releases it with free and not
        // with delete.
        free(pixels);
        EXPECT_FALSE(Resolve(t.mFile + ".qmeta").empty()) << t.mFile;
        // The atlas: one section per sheet, each the sheet's first cell; the
        // sheet's grid stays inside the picture.
        const std::string atlas = ReadFile(png.string() + ".qmap");
        ASSERT_EQ(atlas.rfind("[START_ATLAS]\n", 0), 0u) << t.mFile;
        // The header "[START_ATLAS]" and its newline take 14 characters, so the values are the
        // line that starts at 14. The first value is the number of sections, and six numbers
        // follow for each.
        std::vector<std::string> values = Split(atlas.substr(14, atlas.find('\n', 14) - 14), ',');
        ASSERT_FALSE(values.empty()) << t.mFile;
        ASSERT_EQ(std::stoul(values[0]), t.mSheets.size()) << t.mFile;
        // Must hold before the loop indexes into the values. More values than needed are accepted.
        ASSERT_GE(values.size(), 1 + 6 * t.mSheets.size()) << t.mFile;
        for (const SheetRow& s : t.mSheets) {
            // Section n starts at value 1 + 6 * n. For section 2, the corner is in values 13 and
            // 14, the cell height in 17 and the cell width in 18; the two between are not looked
            // at.
            const float u0 = std::stof(values[1 + 6 * s.mnSection]), v0 = std::stof(values[2 + 6 * s.mnSection]);
            const float cellHeight = std::stof(values[5 + 6 * s.mnSection]);
            const float cellWidth = std::stof(values[6 + 6 * s.mnSection]);
            const std::string label = t.mFile + " " + s.mName;
            // The atlas stores fractions of the picture, so they are multiplied back to pixels:
            // 0.125 of a picture 512 wide is a cell of 64.
            EXPECT_NEAR(cellWidth * width, t.mnCellWidth, 0.01) << label;
            EXPECT_NEAR(cellHeight * height, t.mnCellHeight, 0.01) << label;
            // Eight columns of 0.125 starting at 0 end exactly at 1. The small allowance is for
            // rounding in sums that do not come out so evenly.
            EXPECT_LE(u0 + s.mnColumns * cellWidth, 1.0f + 1e-5f) << label;
            EXPECT_LE(v0 + s.mnRows * cellHeight, 1.0f + 1e-5f) << label;
            EXPECT_GE(s.Frames(), 1) << label;
            // In a grid of 4 by 2, a looping sheet may run from 0 to 8, but a stopping one only
            // from 0 to 7, since it shows the end cell as well: 0 + 9 would exceed 8.
            EXPECT_LE(s.mnStart + s.Frames(), s.mnColumns * s.mnRows) << label;
            // An end of 0 would make the whole grid the sheet, and a stopping sheet never stop.
            EXPECT_GT(s.mnEnd, 0) << label;
        }
    }
}

TEST_F(ContentCheckTest, SheetsTheBehavioursWaitOnStopAndTheOnesTheyCycleLoop) {
    // Holds pointers into the vector below, so that vector must not grow or go away while the map
    // is in use.
    std::map<std::string, const TextureRow*> byFile;
    const std::vector<TextureRow> textures = SheetTables();
    for (const TextureRow& t : textures) {
        EXPECT_EQ(byFile.count(t.mFile), 0u) << t.mFile << " in two tables";
        byFile[t.mFile] = &t;
    }
    size_t nChecked = 0;
    for (const auto& row : ReadTable(fs::path(QUORVANE_TEST_DATA) / "ContentNames.tsv")) {
        if (row[0] != "sheet") continue;
        // The five fields are the kind, the texture's file, the sheet, "loop" or another word for
        // stopping, and the fewest frames it may have.
        ASSERT_EQ(row.size(), 5u);
        const std::string label = row[1] + " " + row[2];
        const auto texture = byFile.find(row[1]);
        ASSERT_NE(texture, byFile.end()) << label << ": no such texture in the sheet tables";
        const std::vector<SheetRow>& sheets = texture->second->mSheets;
        const SheetRow* sheet = nullptr;
        if (row[2][0] == '#') {
            // "#2" means the third sheet in the order of the table, for users that pick sheets by
            // position. An index past the end leaves the pointer null, and the check below reports
            // it.
            const size_t index = std::stoul(row[2].substr(1));
            if (index < sheets.size()) sheet = &sheets[index];
        } else {
            for (const SheetRow& s : sheets)
                if (s.mName == row[2]) sheet = &s;
        }
        ASSERT_NE(sheet, nullptr) << label << ": no such sheet";
        // Both directions fail: a looping sheet that something waits on would never end, and a
        // stopping one that should cycle would freeze.
        EXPECT_EQ(sheet->mbLoop, row[3] == "loop") << label;
        EXPECT_GE(sheet->Frames(), std::stoi(row[4])) << label;
        ++nChecked;
    }
    // Without this, a table whose sheet rows are gone would pass unnoticed.
    EXPECT_GT(nChecked, 60u);
    // The required textures named by the interface are among the tables' textures.
    for (const std::string& name : NamesOf("texture", false))
        EXPECT_TRUE(byFile.count(name) || name == "EditorStartup.png") << name;
}

// ---- the prefabs --------------------------------------------------------------

namespace {

// Returns the first behaviour that is a B or derives from it, or null. A null object is accepted,
// so the result of ChildNamed can be passed on directly. The result is not const even for a const
// object, which TheTrapsAreCaught uses to alter prefabs.
template <typename B>
B* FindBehaviour(const GameObject* object) {
    if (!object) return nullptr;
    for (Behaviour* behaviour : object->GetAllBehaviours())
        if (auto* found = dynamic_cast<B*>(behaviour)) return found;
    return nullptr;
}

// Direct children only; grandchildren are not visited. Transforms without an owner are left out,
// so callers need not check the pointers.
std::vector<GameObject*> ChildrenOf(const GameObject& object) {
    std::vector<GameObject*> children;
    for (Transform* child : object.GetTransform().GetAllChild())
        if (child && child->GetOwner()) children.push_back(child->GetOwner());
    return children;
}

// Gives the first direct child of that name, or null. A part nested deeper counts as missing.
GameObject* ChildNamed(const GameObject& object, const char* name) {
    for (GameObject* child : ChildrenOf(object))
        if (child->GetName() == OString(name)) return child;
    return nullptr;
}

// The position of the first behaviour of that class in the object's list; -1 when none.
template <typename B>
int BehaviourIndex(const GameObject& object) {
    const auto& behaviours = object.GetAllBehaviours();
    for (uint64_t i = 0; i < behaviours.size(); ++i)
        if (dynamic_cast<B*>(behaviours[i])) return static_cast<int>(i);
    return -1;
}

// Decides both the shape a mark must have and whether TrapProblems watches it disappear. A new
// mark has to be added here, or neither check applies to it.
bool IsMark(const std::string& file) {
    return file == "SlashInd.qobj" || file == "DamageCounter.qobj" || file == "Exclamation.qobj" ||
           file == "UI_Rally.qobj";
}

// What the prefab's users look for and do not find, by the prefab's file name.
std::vector<std::string> ShapeProblems(const std::string& file, const GameObject& root) {
    std::vector<std::string> problems;
    // Notes a problem and goes on, so one call lists everything wrong with the prefab. It does not
    // stop the code after it, so later lines must still guard against null.
    const auto need = [&](bool ok, const std::string& what) {
        if (!ok) problems.push_back(file + ": " + what);
    };
    // The file name without its extension: "GoblinPack.qobj" must have a root called "GoblinPack".
    // For a file that no branch below handles, this is the only check.
    const std::string stem = file.substr(0, file.rfind('.'));
    need(root.GetName() == OString(stem.c_str()), "the root is not named \"" + stem + "\"");
    // Must come before the IsMark branch, which also matches this file but would ask for a sprite
    // where the number needs text and a body.
    if (file == "DamageCounter.qobj") {
        need(root.GetComponent<TextRenderer>() != nullptr, "no text for the number");
        need(root.GetComponent<RigidBody>() != nullptr, "no body to throw");
    } else if (IsMark(file) || file == "Kemu_Shadow.qobj") {
        need(root.GetComponent<SpriteRenderer>() != nullptr, "no sprite");
    } else if (file == "GoblinPack.qobj" || file == "GoblinPack_Ice.qobj") {
        // Every direct child counts as a goblin, so any other object placed under the root would
        // be reported for lacking a goblin's parts.
        const std::vector<GameObject*> goblins = ChildrenOf(root);
        need(!goblins.empty(), "no goblins");
        for (const GameObject* goblin : goblins) {
            const std::string name = std::string(goblin->GetNamePtr()) + " ";
            need(goblin->HasTag("Enemy"), name + "is not tagged \"Enemy\"");
            need(goblin->GetComponent<AiController>() != nullptr, name + "has no AiController for its tree");
            need(goblin->GetComponent<RigidBody>() != nullptr, name + "has no body");
            const Convex* body = goblin->GetComponent<Convex>();
            need(body && !body->IsTrigger(), name + "has no solid polygon first (ground, shadow size)");
            const SpriteRenderer* sprite = goblin->GetComponent<SpriteRenderer>();
            need(sprite != nullptr, name + "has no sprite");
            if (sprite) {
                // Gathered by name because the order of the sheets does not matter here, only that
                // each wanted name is present.
                std::set<std::string> sheets;
                for (const auto& sheet : sprite->GetSheets()) sheets.insert(sheet.mStrName.c_str());
                for (const char* wanted : {"Idle", "Run", "Rally", "Flinch", "Attack", "Lunge_1", "Lunge_2"})
                    need(sheets.count(wanted) == 1, name + "has no sheet \"" + wanted + "\"");
            }
            // Positions in the behaviour list stand for the order of their Init. With health at 0
            // and AI at 1 the check passes; a missing GoblinAI gives -1, which is never above
            // health, so absence fails too.
            const int health = BehaviourIndex<PrimativeEnemy>(*goblin);
            const int ai = BehaviourIndex<GoblinAI>(*goblin);
            need(health >= 0 && ai > health, name + "needs PrimativeEnemy before GoblinAI (GoblinAI's Init reads "
                                                    "what PrimativeEnemy's publishes)");
            const GameObject* alert = ChildNamed(*goblin, "AlertRadius");
            need(alert && alert->GetComponent<Circle>(), name + "has no sight circle \"AlertRadius\"");
        }
    } else if (file == "Boss_Flame_Relay.qobj") {
        need(FindBehaviour<SkillRelay>(&root) != nullptr, "no SkillRelay on the root");
        const GameObject* flame = ChildNamed(root, "Boss_Flame");
        need(flame && flame->GetComponent<Convex>() && flame->GetComponent<Convex>()->IsTrigger(),
             "no trigger flame \"Boss_Flame\"");
        need(flame && FindBehaviour<ForceFlame>(flame), "the flame has no ForceFlame");
    } else if (file == "WormSpit.qobj") {
        need(root.GetComponent<RigidBody>() != nullptr, "no body to launch");
        need(root.GetComponent<Circle>() && root.GetComponent<Circle>()->IsTrigger(), "no trigger circle");
        need(root.GetComponent<SpriteRenderer>() != nullptr, "no sprite");
        need(FindBehaviour<WormSpitProjectile>(&root) != nullptr, "no WormSpitProjectile");
        const GameObject* splash = ChildNamed(root, "SpitImpactVfx");
        need(splash != nullptr, "no child \"SpitImpactVfx\"");
        // Passes when the child is missing, so that its absence is reported once, by the line
        // above, and not twice. This holds only for a freshly made prefab, before any play.
        need(!splash || !splash->IsActive(), "\"SpitImpactVfx\" shows before the spit hits");
    } else if (file == "IceExplosionSmall.qobj") {
        const ParticleEmitter* emitter = root.GetComponent<ParticleEmitter>();
        need(emitter && !emitter->GetEmitters().IsEmpty(), "no particles");
    }
    return problems;
}

// The quiet faults of the data: what breaks the game without a crash or a log line.
// Marks and numbers are watched for up to five seconds of play.
std::vector<std::string> TrapProblems(QuorvaneTest::HeroEngine& engine, const std::string& file, GameObject& root) {
    // For a mark this runs the engine and may destroy root, so the caller must not use root
    // afterwards.
    std::vector<std::string> problems;
    if (file == "GoblinPack.qobj" || file == "GoblinPack_Ice.qobj") {
        const bool bIce = file == "GoblinPack_Ice.qobj";
        for (const char* point : {"Point_1", "Point_2"})
            if (ChildNamed(root, point))
                problems.push_back(file + ": a waypoint \"" + point + "\" beside the goblins (they would patrol "
                                   "there instead of following their flock)");
        for (const GameObject* goblin : ChildrenOf(root)) {
            const GoblinAI* ai = FindBehaviour<GoblinAI>(goblin);
            // A child without the behaviour is left to ShapeProblems, which reports it.
            if (!ai) continue;
            if (ai->RallyCount != 0)
                problems.push_back(file + ": " + goblin->GetNamePtr() + " can rally (RallyCount " +
                                   std::to_string(ai->RallyCount) + "): packs would summon packs");
            // Each goblin's variant must agree with the pack's file name, in both directions.
            if (ai->IsIceVariant != bIce)
                problems.push_back(file + ": " + goblin->GetNamePtr() + " is of the other variant");
        }
    } else if (file == "Boss_Flame_Relay.qobj") {
        const SkillRelay* relay = FindBehaviour<SkillRelay>(&root);
        // Written as a negated range so that zero, negative values such as -1, anything from 60 up
        // and even NaN are all reported.
        if (!relay || !(relay->mfLifespan > 0.0f && relay->mfLifespan < 60.0f))
            problems.push_back(file + ": the relay has no lifespan; nothing removes the flame");
    } else if (IsMark(file)) {
        // Nothing but its own fader removes a mark or a number.
        const uint64_t id = root.GetID();
        const Fader* fader = FindBehaviour<Fader>(&root);
        const bool bSelfRemoving = fader && fader->DestroyOnceComplete; // read now: the fader goes with it
        // 250 frames of 20 ms are the five seconds. The loop ends as soon as the object has gone.
        for (int i = 0; i < 250 && engine.Scenes().FindGameObject(id); ++i) engine.Frame();
        // Both conditions are needed: the flag shows that the fader means to remove its object,
        // and the look-up shows that it really ran. A fader that never starts has the flag but
        // leaves the object in the scene.
        if (!bSelfRemoving || engine.Scenes().FindGameObject(id))
            problems.push_back(file + ": no self-removing Fader; nothing else removes it");
    }
    return problems;
}

// Every file a prefab's text names by a quoted name with an extension.
std::vector<std::string> FilesNamedIn(const std::string& text) {
    // Static, so the expression is compiled once. Its first group is the name without the quotes,
    // which is what a look-up needs.
    static const std::regex kQuoted("\"([^\"]+\\.(png|ttf|wav|qobj|webm))\"");
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kQuoted); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1].str());
    return names;
}

// The game's engine for its tests (time in 20 ms frames, sound on the fake back
// end), with the repository's Resource/ copied into its working folder.
class ContentPrefabCheckTest : public ::testing::Test {
protected:
    void SetUp() override { Restart(); }
    void Restart() {
        // The old engine must be gone before the new one is built; assigning alone would build the
        // second while the first still lives.
        mpEngine.reset();
        mpEngine = std::make_unique<QuorvaneTest::HeroEngine>(kRoot.string());
        QuorvaneTest::InstallGameResources(*mpEngine, kRoot.string());
        Engine().LogLines().clear(); // start-up's own lines (no window)
    }
    QuorvaneTest::HeroEngine& Engine() { return *mpEngine; }
    GameObject* Instantiate(const std::string& file) {
        return Engine().Scenes().Instantiate(OString(file.c_str()), Math::Vector4(0.0f, 0.0f, 20.0f, 1.0f));
    }
    std::unique_ptr<QuorvaneTest::HeroEngine> mpEngine;
};

} // namespace

TEST_F(ContentPrefabCheckTest, EveryPrefabInstantiatesWithItsMakeUpAndLogsNothing) {
    const std::vector<std::string> prefabs = NamesOf("prefab", false);
    EXPECT_GE(prefabs.size(), 10u);
    for (const std::string& file : prefabs) {
        SCOPED_TRACE(file);
        for (const std::string& name : FilesNamedIn(ReadFile(kResource / file)))
            EXPECT_FALSE(Engine().Engine().GetSystem<FileSystem>()->GetFullPath(name, eFileDir_Resource).empty())
                << file << " names \"" << name << "\", which is not under Resource/";
        // The same engine serves all prefabs here, so those instantiated earlier may still be in
        // the scene during the later ones.
        GameObject* root = Instantiate(file);
        ASSERT_NE(root, nullptr);
        // Checked before any frame runs, while the prefab is still as its file describes it.
        for (const std::string& problem : ShapeProblems(file, *root)) ADD_FAILURE() << problem;
        // A few frames of play: nothing it carries complains.
        Engine().Frames(5);
        for (const std::string& line : Engine().LogLines()) ADD_FAILURE() << line;
        // Emptied so that each line is blamed on the prefab that caused it and not repeated for
        // the next.
        Engine().LogLines().clear();
    }
}

TEST_F(ContentPrefabCheckTest, CommittedPrefabsCarryNoDataTraps) {
    for (const std::string& file : NamesOf("prefab", false)) {
        SCOPED_TRACE(file);
        Restart(); // each mark is watched alone
        GameObject* root = Instantiate(file);
        ASSERT_NE(root, nullptr);
        for (const std::string& problem : TrapProblems(Engine(), file, *root)) ADD_FAILURE() << problem;
    }
}

// The checks catch the traps: each case spoils one prefab as built, stores it in
// place of the committed file, and expects the trap to be named.
TEST_F(ContentPrefabCheckTest, TheTrapsAreCaught) {
    // mpSpoil changes the built prefab, and mpNamed is a piece of the expected problem's text. A
    // null mpNamed means that the change is harmless and no problem may be reported.
    struct Case {
        const char* mpFile;
        void (*mpSpoil)(QuorvaneTest::HeroEngine& engine, GameObject& root);
        const char* mpNamed;
    };
    // The two "self-removing Fader" cases reach the check by different ways: DamageCounter loses
    // the flag, while Exclamation keeps it but its fader never starts, so only the five seconds of
    // watching reveal it.
    const Case cases[] = {
        {"GoblinPack.qobj",
         [](QuorvaneTest::HeroEngine&, GameObject& root) {
             // Only the first goblin is changed, so exactly one problem results, as the check at
             // the end demands.
             FindBehaviour<GoblinAI>(ChildrenOf(root).front())->RallyCount = 3;
         },
         "can rally"},
        {"GoblinPack_Ice.qobj",
         [](QuorvaneTest::HeroEngine& engine, GameObject& root) {
             QuorvaneTest::SkillPrefabDetail::Ids ids(90000);
             // Made a direct child of the root, since that is the only level where the waypoint
             // check looks.
             QuorvaneTest::SkillPrefabDetail::Make(engine, ids, "Point_1", -300.0f, 0.0f, 0.0f, 1.0f, 1.0f, &root);
         },
         "waypoint"},
        {"DamageCounter.qobj",
         [](QuorvaneTest::HeroEngine&, GameObject& root) { FindBehaviour<Fader>(&root)->DestroyOnceComplete = false; },
         "self-removing Fader"},
        {"Exclamation.qobj",
         [](QuorvaneTest::HeroEngine&, GameObject& root) { FindBehaviour<Fader>(&root)->StartAwake = false; },
         "self-removing Fader"},
        {"UI_Rally.qobj",
         [](QuorvaneTest::HeroEngine&, GameObject& root) { FindBehaviour<Fader>(&root)->Bounce = true; },
         nullptr}, // bouncing does not keep it: the first completed fade removes it
        {"Boss_Flame_Relay.qobj",
         [](QuorvaneTest::HeroEngine&, GameObject& root) { FindBehaviour<SkillRelay>(&root)->mfLifespan = -1.0f; },
         "no lifespan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpFile);
        // A new engine gets a fresh copy of the resources, so a file spoiled in one case does not
        // reach the next.
        Restart();
        std::vector<QuorvaneTest::GamePrefab> all = QuorvaneTest::GameLevelPrefabs();
        const auto prefab = std::find_if(all.begin(), all.end(), [&](const auto& p) {
            return std::string(p.mpFileName) == c.mpFile;
        });
        ASSERT_NE(prefab, all.end());
        GameObject* built = prefab->mpBuild(Engine(), kRoot.string());
        ASSERT_NE(built, nullptr);
        c.mpSpoil(Engine(), *built);
        // Overwrites the copy in the engine's working folder; the committed prefab in the
        // repository stays as it is.
        ASSERT_TRUE(QuorvaneTest::WritePrefab(*built, (Engine().Dir().Path() / "Resource" / c.mpFile).string()));
        // The built object is destroyed and the update run before the stored file is instantiated,
        // so that what is checked is what was written and read back.
        built->Destroy();
        Engine().Engine().PostUpdate();

        GameObject* root = Instantiate(c.mpFile);
        ASSERT_NE(root, nullptr);
        const std::vector<std::string> problems = TrapProblems(Engine(), c.mpFile, *root);
        if (!c.mpNamed) {
            EXPECT_TRUE(problems.empty());
            continue;
        }
        // Exactly one: a spoiled prefab that also trips another check would mean that the case
        // does not test its trap alone.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.mpNamed), std::string::npos) << problems[0];
    }
}
