// DatabaseSystem: sheets registered from the settings block, lookups with and
// without the extension, the application-data sheet in the per-user data folder,
// sheets in sub-folders, refused names, and what shutdown saves.
#include "objects/DatabaseSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"
#include "support/ObjectsEngine.h"
#include "support/TempDir.h"

using Quorvane::DatabaseSystem;
using Quorvane::DataSheet;
using QuorvaneTest::ObjectsEngine;
using QuorvaneTest::TempDir;

namespace {

// Binary mode keeps the bytes as they are on disk, so the result can be compared with the text a
// test wrote. A file that cannot be opened gives an empty string rather than an error.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// One element in block 0, Blast_Cost with the value 25. Both sheets written by SetUp hold this
// text, so 25 is expected from either of them.
const std::string kForce =
    "[START__Number Of Elements]\n1,\n[END__Number Of Elements]\n[START__0]\n1,\"Blast_Cost\",25,\n[END__0]\n";

class DatabaseSystemTest : public ::testing::Test {
protected:
    // Puts one sheet at the top of Resource and one in a sub-folder. The user folder is only named
    // here, not created.
    void SetUp() override {
        mDir.Write("Resource/Force_Skills.qdata", kForce);
        mDir.Write("Resource/Sheets/Form_Skills.qdata", kForce);
        mUserFolder = mDir.Path() / "User" / "Quorvane";
    }
    // Drops the engine while mDir still exists, so a shutdown that saves sheets still has its
    // folder.
    void TearDown() override { mpEngine.reset(); }

    // Starts the engine with these sheet names in the database block.
    DatabaseSystem& Start(const std::string& settingsValues = "0,") {
        // The new engine is built before the assignment destroys the old one. A test that starts
        // twice therefore calls Stop first, and must not use references from the first start
        // afterwards.
        mpEngine = std::make_unique<ObjectsEngine>(mDir.Path().string(), mUserFolder.string());
        Quorvane::LoggerSystem::GetInstance()->SetOutput(nullptr);
        DatabaseSystem& database = mpEngine->Database();
        // settingsValues is a count followed by that many quoted names: "0," registers nothing,
        // while 2,"A","B", registers two sheets.
        const std::string path = mDir.Write("block.txt", "[START_DatabaseSystem]\n" + settingsValues +
                                                             "\n[END_DatabaseSystem]\n")
                                     .string();
        Quorvane::TextSerialiser serial(path.c_str(), Quorvane::TextSerialiser::eMode_Read);
        // Takes the block's opening line first, so that LoadSettings begins at the count. Init
        // comes last because it needs the names already read.
        serial.ConsumeStartBlock();
        database.LoadSettings(serial);
        database.Init();
        return database;
    }

    TempDir mDir;
    std::filesystem::path mUserFolder;
    std::unique_ptr<ObjectsEngine> mpEngine;
};

} // namespace

TEST_F(DatabaseSystemTest, SheetsFromTheSettingsBlockAreRegisteredAndOpen) {
    DatabaseSystem& database = Start("2,\"Force_Skills\",\"Form_Skills.qdata\",");
    DataSheet* force = database.GetDatabase("Force_Skills");
    ASSERT_NE(force, nullptr);
    // Both spellings must lead to the same sheet object, so the extension is optional in lookups.
    EXPECT_EQ(force, database.GetDatabase("Force_Skills.qdata"));
    EXPECT_TRUE(force->IsOpened());
    EXPECT_EQ(force->GetElement<float>("Blast_Cost"), 25.0f);
    // A name already registered is refused in either spelling, which is why the count below is
    // still 2. The application-data sheet is not part of that count.
    EXPECT_FALSE(database.NewData("Force_Skills"));
    EXPECT_FALSE(database.NewData("Force_Skills.qdata"));
    EXPECT_EQ(database.GetAllSheets().size(), 2u);
    EXPECT_EQ(database.GetDatabase("Nothing"), nullptr);
    EXPECT_FALSE(database.OpenData("Nothing"));
    EXPECT_FALSE(database.CloseData("Nothing"));
}

TEST_F(DatabaseSystemTest, SheetInASubfolderIsOpenedWhereItLies) {
    DatabaseSystem& database = Start("1,\"Form_Skills\",");
    DataSheet* form = database.GetDatabase("Form_Skills");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->IsOpened());
    EXPECT_EQ(form->GetElement<float>("Blast_Cost"), 25.0f);
    // If the search missed the sub-folder, the sheet would be treated as missing and an empty one
    // created here.
    EXPECT_FALSE(std::filesystem::exists(mDir.Path() / "Resource/Form_Skills.qdata"));
}

TEST_F(DatabaseSystemTest, SheetAtTheTopOfTheResourceFolderComesBeforeACopyInASubfolder) {
    // "Archive" sorts before the top folder's own files: the search would find it first.
    const std::string old =
        "[START__Number Of Elements]\n1,\n[END__Number Of Elements]\n[START__0]\n1,\"Blast_Cost\",99,\n[END__0]\n";
    mDir.Write("Resource/Archive/Force_Skills.qdata", old);
    DatabaseSystem& database = Start("1,\"Force_Skills\",");
    DataSheet* force = database.GetDatabase("Force_Skills");
    ASSERT_NE(force, nullptr);
    // The value tells the copies apart: 25 is the top one, 99 the archived one.
    EXPECT_EQ(force->GetElement<float>("Blast_Cost"), 25.0f);
    EXPECT_EQ(std::filesystem::path(force->GetOpened().c_str()), mDir.Path() / "Resource/Force_Skills.qdata");
    // A save goes to the top copy too; the archived one is left alone.
    force->SetElement<float>("Blast_Cost", 30.0f);
    // The file is read only after this saving close, since the changed value has to reach the disk
    // first.
    EXPECT_TRUE(force->CloseSheet(true));
    EXPECT_NE(ReadFile(mDir.Path() / "Resource/Force_Skills.qdata").find("\"Blast_Cost\",30,"), std::string::npos);
    EXPECT_EQ(ReadFile(mDir.Path() / "Resource/Archive/Force_Skills.qdata"), old);
}

TEST_F(DatabaseSystemTest, MissingSheetIsCreatedEmptyInTheResourceFolder) {
    DatabaseSystem& database = Start("1,\"Interactable\",");
    DataSheet* sheet = database.GetDatabase("Interactable");
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->IsOpened());
    // Open but without elements: a missing file is not an error, and the lookup above still
    // returns a sheet.
    EXPECT_TRUE(sheet->GetAllElements().IsEmpty());
    EXPECT_TRUE(std::filesystem::exists(mDir.Path() / "Resource/Interactable.qdata"));
}

TEST_F(DatabaseSystemTest, NamesThatLeaveTheResourceFolderAreRefused) {
    // "Sub/Dir" would stay inside Resource and is refused all the same. A sheet in a sub-folder is
    // registered by its file name alone, as Form_Skills is above.
    DatabaseSystem& database = Start("4,\"../Escape\",\"Sub/Dir\",\"C:\\\\Win\",\"..\",");
    EXPECT_TRUE(database.GetAllSheets().IsEmpty());
    EXPECT_FALSE(database.NewData("../../etc/passwd"));
    // Resource/../Escape.qdata would land here, beside the Resource folder.
    EXPECT_FALSE(std::filesystem::exists(mDir.Path() / "Escape.qdata"));
    EXPECT_TRUE(DatabaseSystem::IsSafeSheetName("Force_Skills.qdata"));
}

TEST_F(DatabaseSystemTest, FirstStartCreatesTheAppDataSheetInTheUserFolder) {
    DatabaseSystem& database = Start();
    DataSheet* appData = database.GetAppDataSheet();
    ASSERT_NE(appData, nullptr);
    const std::string expected = mUserFolder.string() + "/AppdataSheet.qdata";
    EXPECT_STREQ(appData->GetOpened().c_str(), expected.c_str());
    EXPECT_TRUE(std::filesystem::exists(expected));
    // Unlike the registered sheets, this one has its path set and its file made but stays closed
    // until OpenSheet is called.
    EXPECT_FALSE(appData->IsOpened());
    ASSERT_TRUE(appData->OpenSheet());
    EXPECT_TRUE(appData->GetAllElements().IsEmpty());
    appData->SetElement<float>("SpawnX", 320.0f);
    // Nothing saves SpawnX explicitly, so Stop has to write it. It must also run before the second
    // Start, which reads the same user folder.
    mpEngine->Stop();
    // The next run finds the sheet where it left it.
    DatabaseSystem& again = Start();
    ASSERT_TRUE(again.GetAppDataSheet()->OpenSheet());
    EXPECT_EQ(again.GetAppDataSheet()->GetElement<float>("SpawnX"), 320.0f);
}

TEST_F(DatabaseSystemTest, ShutdownSavesChangedSheetsOnlyAndNeverADamagedOne) {
    // The count promises 3 elements, but the text breaks off inside block 0, with no end line.
    // That makes the sheet damaged.
    const std::string damaged = "[START__Number Of Elements]\n3,\n[END__Number Of Elements]\n[START__0]\n1,\"A\",1,";
    mDir.Write("Resource/Broken.qdata", damaged);
    DatabaseSystem& database = Start("3,\"Force_Skills\",\"Broken\",\"Form_Skills\",");
    database.GetDatabase("Force_Skills")->SetElement<float>("Blast_Cost", 30.0f);
    ASSERT_TRUE(database.GetDatabase("Broken")->IsDamaged());
    // Stop does the saving, so the files are read only after it. Of the three sheets only
    // Force_Skills was changed, and only its file may differ.
    mpEngine->Stop();
    EXPECT_EQ(ReadFile(mDir.Path() / "Resource/Broken.qdata"), damaged);
    EXPECT_EQ(ReadFile(mDir.Path() / "Resource/Sheets/Form_Skills.qdata"), kForce) << "unchanged: not written";
    EXPECT_NE(ReadFile(mDir.Path() / "Resource/Force_Skills.qdata").find("\"Blast_Cost\",30,"), std::string::npos);
}

TEST_F(DatabaseSystemTest, SaveAllSheetsLeavesEverySheetOpen) {
    DatabaseSystem& database = Start("2,\"Force_Skills\",\"Form_Skills\",");
    // One sheet is closed beforehand, so the loop below also shows that a closed sheet ends up
    // open after the save.
    database.CloseData("Form_Skills");
    database.GetDatabase("Force_Skills")->SetElement<int>("Level", 3);
    database.SaveAllSheets();
    for (auto& [name, sheet] : database.GetAllSheets()) EXPECT_TRUE(sheet.IsOpened()) << name.c_str();
    EXPECT_NE(ReadFile(mDir.Path() / "Resource/Force_Skills.qdata").find("\"Level\",3,"), std::string::npos);
}

TEST_F(DatabaseSystemTest, UnloadDataMovesTheLastSheetIntoItsPlace) {
    DatabaseSystem& database = Start("3,\"Force_Skills\",\"Form_Skills\",\"Third\",");
    database.UnloadData("Force_Skills");
    ASSERT_EQ(database.GetAllSheets().size(), 2u);
    // The order was Force, Form, Third. Removing index 0 puts Third there and leaves Form at index
    // 1, so an index or sheet pointer kept from before the call may no longer fit. The stored key
    // carries the extension.
    EXPECT_STREQ(database.GetAllSheets()[0].first.c_str(), "Third.qdata");
    EXPECT_EQ(database.GetDatabase("Force_Skills"), nullptr);
    EXPECT_NE(database.GetDatabase("Third"), nullptr);
    database.UnloadData("Force_Skills"); // not registered: nothing happens
    EXPECT_EQ(database.GetAllSheets().size(), 2u);
}
