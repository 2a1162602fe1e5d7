/*
 * Checks a sheet of named, typed values through its whole life: opened from a text file, read and
 * changed in memory, then closed with or without saving. The file holds a count block followed by
 * one numbered block for each element with type, name and value. The tests build such texts by
 * hand, let the sheet read them, and compare the file afterwards. Much of the weight lies on
 * damaged files and broken-off saves, where the old content must survive unless the sheet was
 * changed and fully written.
 */
#include "objects/DataSheet.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "objects/DataSheetElement.h"
#include "runtime/LoggerSystem.h"
#include "support/TempDir.h"

using Quorvane::DataSheet;
using QuorvaneTest::TempDir;

namespace {

// Binary mode keeps line ends as they are, so texts can be compared exactly. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// QUORVANE_TEST_DATA has to be a string literal or similar text naming the data folder, set
// outside this code.
std::string Golden(const char* name) { return ReadFile(std::string(QUORVANE_TEST_DATA) + "/" + name); }

class DataSheetTest : public ::testing::Test {
protected:
    // Some tests read damaged sheets on purpose, so the shared logger is muted for the test and
    // its former output restored afterwards.
    void SetUp() override { mPreviousOutput = Quorvane::LoggerSystem::GetInstance()->SetOutput(nullptr); }
    void TearDown() override { Quorvane::LoggerSystem::GetInstance()->SetOutput(mPreviousOutput); }

    // A sheet file with that text; returns its path.
    std::string SheetFile(const std::string& text, const char* name = "Sheet.qdata") const {
        // A second call with the same name overwrites the first file. Tests use this to change a
        // file underneath an open sheet or to reset it.
        return mDir.Write(name, text).string();
    }
    // One element block as the writer lays it out.
    static std::string Block(int index, const std::string& values) {
        // The index stands in both the opening and the closing line. The values must bring their
        // own trailing comma, as in 0,"A",1, for an int named A.
        return "[START__" + std::to_string(index) + "]\n" + values + "\n[END__" + std::to_string(index) + "]\n";
    }
    // Takes 64 bits, so that a test can claim the largest possible count.
    static std::string Count(uint64_t count) {
        return "[START__Number Of Elements]\n" + std::to_string(count) + ",\n[END__Number Of Elements]\n";
    }

    TempDir mDir;
    Quorvane::LoggerSystem::OutputFunc mPreviousOutput = nullptr;
};

} // namespace

TEST_F(DataSheetTest, WritesTheGoldenSheetExactlyAndReadsItBackInOrder) {
    // An empty file is a valid sheet without elements. A file that does not exist makes OpenSheet
    // fail.
    const std::string path = SheetFile("");
    {
        DataSheet sheet(OString(path.c_str()));
        ASSERT_TRUE(sheet.OpenSheet());
        EXPECT_TRUE(sheet.SetElement<float>("Blast_Cost", 25.0f));
        EXPECT_TRUE(sheet.SetElement<OString>("Blast_Name", OString("Force Blast")));
        EXPECT_TRUE(sheet.CloseSheet(true));
    }
    EXPECT_EQ(ReadFile(path), Golden("Skills.qdata"));

    // A second sheet object reads the file, so nothing below can come from values still held in
    // memory by the first.
    DataSheet sheet(OString(path.c_str()));
    ASSERT_TRUE(sheet.OpenSheet());
    ASSERT_EQ(sheet.GetAllElements().size(), 2u);
    EXPECT_STREQ(sheet.GetAllNames()[0], "Blast_Cost");
    EXPECT_STREQ(sheet.GetAllNames()[1], "Blast_Name");
    // The number is the type as stored in the file: 0 int, 1 float, 2 bool, 3 char, 4 string.
    EXPECT_EQ(sheet.GetAllElements()[0]->GetDataType(), 1u);
    EXPECT_EQ(sheet.GetElement<float>("Blast_Cost"), 25.0f);
    EXPECT_STREQ(sheet.GetElement<OString>("Blast_Name").c_str(), "Force Blast");
    EXPECT_FALSE(sheet.IsDamaged());
}

TEST_F(DataSheetTest, ValuesReadBackAsTheFormatAllows) {
    // The 1 under the first name is what a saved NaN looks like. The 7 tests that a bool takes a
    // number other than 0 as true.
    const std::string path = SheetFile(Count(3) + Block(0, "1,\"NotANumber\",1,") + Block(1, "2,\"Flag\",7,") +
                                       Block(2, "3,\"Blank\", ,"));
    DataSheet sheet(OString(path.c_str()));
    ASSERT_TRUE(sheet.OpenSheet());
    EXPECT_EQ(sheet.GetElement<float>("NotANumber"), 1.0f);
    EXPECT_TRUE(sheet.GetElement<bool>("Flag"));
    // The char reader skips blanks, so a blank becomes the comma after it.
    EXPECT_EQ(sheet.GetElement<char>("Blank"), ',');

    // A full round trip for NaN: it is set, saved, and read again by the same sheet after
    // reopening, when it has become 1.
    sheet.SetElement<float>("NotANumber", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(sheet.CloseSheet(true));
    ASSERT_TRUE(sheet.OpenSheet());
    EXPECT_EQ(sheet.GetElement<float>("NotANumber"), 1.0f);
}

TEST_F(DataSheetTest, SetElementReplacesInPlaceOrAppends) {
    DataSheet sheet(OString(SheetFile("").c_str()));
    ASSERT_TRUE(sheet.OpenSheet());
    sheet.SetElement<float>("A", 1.0f);
    sheet.SetElement<float>("B", 2.0f);
    // Setting A again must leave it at position 0, ahead of B. Only the new name C is appended.
    sheet.SetElement<float>("A", 3.0f);
    sheet.SetElement<int>("C", 4);
    ASSERT_EQ(sheet.GetAllElements().size(), 3u);
    EXPECT_STREQ(sheet.GetAllNames()[0], "A");
    EXPECT_EQ(sheet.GetElement<float>("A"), 3.0f);
    EXPECT_STREQ(sheet.GetAllNames()[2], "C");
}

TEST_F(DataSheetTest, SetElementOfAnotherTypeReplacesTheElementAtItsPosition) {
    DataSheet sheet(OString(SheetFile("").c_str()));
    ASSERT_TRUE(sheet.OpenSheet());
    sheet.SetElement<int>("Health", 10);
    sheet.SetElement<int>("Lives", 3);
    // The type changes from int to float, which needs a different element object, but the position
    // stays 0 and Lives stays behind it.
    sheet.SetElement<float>("Health", 12.5f);
    ASSERT_EQ(sheet.GetAllElements().size(), 2u);
    EXPECT_EQ(sheet.GetAllElements()[0]->GetDataType(), 1u);
    EXPECT_STREQ(sheet.GetAllNames()[0], "Health");
    // Compares addresses, not text. The name list points into the elements, so when an element is
    // replaced its entry must be renewed, or it would point at the name of the old one.
    EXPECT_EQ(sheet.GetAllNames()[0], sheet.GetAllElements()[0]->GetName().c_str());
    EXPECT_EQ(sheet.GetElement<float>("Health"), 12.5f);
}

TEST_F(DataSheetTest, GetElementConvertsBetweenNumbersAndGivesZeroForStrings) {
    DataSheet sheet(OString(SheetFile("").c_str()));
    ASSERT_TRUE(sheet.OpenSheet());
    sheet.SetElement<float>("F", 2.75f);
    sheet.SetElement<int>("I", -3);
    sheet.SetElement<bool>("B", true);
    sheet.SetElement<char>("C", 'A');
    sheet.SetElement<OString>("S", OString("12"));
    // Far beyond the range of int. A plain cast would be undefined in C++, so the conversion has
    // to limit the value, and the largest int comes back.
    sheet.SetElement<float>("Huge", 1e30f);
    // The fraction is cut off, not rounded: 2.75 gives 2.
    EXPECT_EQ(sheet.GetElement<int>("F"), 2);
    EXPECT_EQ(sheet.GetElement<float>("I"), -3.0f);
    EXPECT_EQ(sheet.GetElement<float>("B"), 1.0f);
    EXPECT_EQ(sheet.GetElement<int>("C"), 65);
    EXPECT_TRUE(sheet.GetElement<bool>("F"));
    // The text "12" is not parsed as a number. The other way round, a number asked for as a string
    // gives an empty one.
    EXPECT_EQ(sheet.GetElement<float>("S"), 0.0f);
    EXPECT_EQ(sheet.GetElement<OString>("F").length(), 0u);
    EXPECT_EQ(sheet.GetElement<int>("Huge"), std::numeric_limits<int>::max());
    // An unknown name also gives 0, so the result alone does not tell a missing element from one
    // that holds 0.
    EXPECT_EQ(sheet.GetElement<float>("Missing"), 0.0f);
}

TEST_F(DataSheetTest, RemoveElementMovesTheLastIntoTheGap) {
    DataSheet sheet(OString(SheetFile("").c_str()));
    ASSERT_TRUE(sheet.OpenSheet());
    sheet.SetElement<int>("First", 1);
    sheet.SetElement<int>("Second", 2);
    sheet.SetElement<int>("Third", 3);
    EXPECT_TRUE(sheet.RemoveElement("First"));
    EXPECT_FALSE(sheet.RemoveElement("First"));
    ASSERT_EQ(sheet.GetAllElements().size(), 2u);
    // Third has moved from position 2 to position 0 and Second has stayed. Removal does not keep
    // the order, so a position remembered from before may name another element.
    EXPECT_STREQ(sheet.GetAllNames()[0], "Third");
    EXPECT_STREQ(sheet.GetAllNames()[1], "Second");
}

TEST_F(DataSheetTest, OpenAndCloseFollowTheSheetStates) {
    const std::string path = SheetFile(Count(1) + Block(0, "0,\"Value\",5,"));
    DataSheet sheet(OString(path.c_str()));
    EXPECT_FALSE(sheet.SetElement<int>("Value", 1)) << "a closed sheet refuses changes";
    // A closed sheet answers like one without the element, although the file already holds 5.
    EXPECT_EQ(sheet.GetElement<int>("Value"), 0);
    ASSERT_TRUE(sheet.OpenSheet());
    // Opening again does not read the file again.
    SheetFile(Count(1) + Block(0, "0,\"Value\",9,"));
    // The file now says 9, but the open sheet keeps the 5 it has read. Opening twice reports
    // success and would not lose unsaved changes.
    EXPECT_TRUE(sheet.OpenSheet());
    EXPECT_EQ(sheet.GetElement<int>("Value"), 5);
    sheet.SetElement<int>("Value", 6);
    // Drops the 6 set above without touching the file, so the next opening finds the 9 written
    // from outside.
    EXPECT_TRUE(sheet.CloseSheet(false));
    EXPECT_FALSE(sheet.IsOpened());
    ASSERT_TRUE(sheet.OpenSheet());
    EXPECT_EQ(sheet.GetElement<int>("Value"), 9) << "closing without saving discards the change";

    DataSheet missing(OString((mDir.Path() / "Missing.qdata").string().c_str()));
    EXPECT_FALSE(missing.OpenSheet());
    EXPECT_FALSE(missing.IsOpened());
}

TEST_F(DataSheetTest, MagicGetGivesTheAlternativeOfTheElementsType) {
    DataSheet sheet(OString(SheetFile("").c_str()));
    ASSERT_TRUE(sheet.OpenSheet());
    sheet.SetElement<OString>("Name", OString("Worm"));
    sheet.SetElement<char>("Grade", 'B');
    const DataSheet::Value name = sheet.MagicGet("Name");
    // The index of the alternative matches the type number in the file, so 4 is a string and 3 a
    // char.
    ASSERT_EQ(name.Index(), 4);
    EXPECT_STREQ(name.Get<4>().c_str(), "Worm");
    EXPECT_EQ(sheet.MagicGet("Grade").Index(), 3);
    const DataSheet::Value none = sheet.MagicGet("Nothing");
    // A missing name comes back as the int alternative holding 0, the same answer an int element
    // with value 0 would give.
    ASSERT_EQ(none.Index(), 0);
    EXPECT_EQ(none.Get<0>(), 0);
}

TEST_F(DataSheetTest, ElementOfAnUnknownTypeIsSkippedAndTheRestRead) {
    // The middle block has type 9, which no element has. Its neighbours must still load, so the
    // reader has to find the next block after giving one up.
    const std::string path =
        SheetFile(Count(3) + Block(0, "0,\"Before\",1,") + Block(1, "9,\"Odd\",2,") + Block(2, "0,\"After\",3,"));
    DataSheet sheet(OString(path.c_str()));
    ASSERT_TRUE(sheet.OpenSheet());
    ASSERT_EQ(sheet.GetAllElements().size(), 2u);
    EXPECT_EQ(sheet.GetElement<int>("Before"), 1);
    EXPECT_EQ(sheet.GetElement<int>("After"), 3);
    // Opening succeeds even though something was lost. Only this flag tells the caller.
    EXPECT_TRUE(sheet.IsDamaged());
}

TEST_F(DataSheetTest, CountBeyondTheBlocksStopsAtTheEndOfTheFile) {
    // The count is 2^64 - 1 with a single block behind it. Reading must stop when the blocks run
    // out, and the count must not be trusted for reserving memory.
    const std::string path = SheetFile(Count(18446744073709551615ull) + Block(0, "0,\"Only\",1,"));
    DataSheet sheet(OString(path.c_str()));
    ASSERT_TRUE(sheet.OpenSheet());
    ASSERT_EQ(sheet.GetAllElements().size(), 1u);
    EXPECT_TRUE(sheet.IsDamaged());
}

TEST_F(DataSheetTest, DamagedSheetIsNotRewrittenByAutomaticSavesButIsWhenChanged) {
    // Two elements are promised, but the second block breaks off inside its name, so only Kept can
    // be read.
    const std::string text = Count(2) + Block(0, "1,\"Kept\",4,") + "[START__1]\n1,\"Cut";
    const std::string path = SheetFile(text);
    {
        DataSheet sheet(OString(path.c_str()));
        ASSERT_TRUE(sheet.OpenSheet());
        EXPECT_TRUE(sheet.IsDamaged());
        EXPECT_EQ(sheet.GetElement<float>("Kept"), 4.0f);
        // True here means that nothing went wrong, not that a file was written: without a change
        // there is nothing to save.
        EXPECT_TRUE(sheet.SaveIfChanged());
        EXPECT_TRUE(sheet.CloseSheet(true)) << "nothing to write: the damaged file is kept";
        ASSERT_TRUE(sheet.OpenSheet());
    } // the destructor's save skips it too
    EXPECT_EQ(ReadFile(path), text);

    DataSheet sheet(OString(path.c_str()));
    ASSERT_TRUE(sheet.OpenSheet());
    // A real change lifts the protection. The save writes just what was read, so the count drops
    // to 1 and the remains of the cut block are gone for good.
    sheet.SetElement<float>("Kept", 5.0f);
    EXPECT_TRUE(sheet.CloseSheet(true));
    EXPECT_EQ(ReadFile(path), Count(1) + Block(0, "1,\"Kept\",5,"));
}

TEST_F(DataSheetTest, UnchangedSheetIsNotWrittenByTheAutomaticSave) {
    // The extra line end at the back is something the writer does not produce, so even a rewrite
    // with equal values would be noticed.
    const std::string text = Count(1) + Block(0, "1,\"Speed\",2.5,") + "\n";
    const std::string path = SheetFile(text);
    {
        DataSheet sheet(OString(path.c_str()));
        ASSERT_TRUE(sheet.OpenSheet());
        sheet.SetElement<float>("Speed", 2.5f); // the same value is no change
        EXPECT_FALSE(sheet.IsChanged());
    }
    EXPECT_EQ(ReadFile(path), text);
}

TEST_F(DataSheetTest, CloseSheetReportsAFailedWriteAndKeepsNoTornFile) {
    const std::filesystem::path folder = mDir.Path() / "gone";
    const std::string path = mDir.Write("gone/Sheet.qdata", "").string();
    DataSheet sheet(OString(path.c_str()));
    ASSERT_TRUE(sheet.OpenSheet());
    sheet.SetElement<int>("Value", 1);
    // The sheet is already open, so the missing folder is met only when saving. CloseSheet must
    // report this and must not create the folder again.
    std::filesystem::remove_all(folder);
    EXPECT_FALSE(sheet.CloseSheet(true));
    EXPECT_FALSE(std::filesystem::exists(folder));
}

// A writer killed at any byte of its save leaves the old file or the new one.
TEST_F(DataSheetTest, WriterKilledDuringItsSaveLeavesTheOldOrTheNewFile) {
    const std::string oldText = Count(2) + Block(0, "0,\"Health\",100,") + Block(1, "4,\"Level\",\"Forest\",");
    const std::string path = SheetFile(oldText);
    // Shared by the trial save and the killed writers, so that both aim at exactly the same new
    // text.
    const auto change = [&](DataSheet& sheet) {
        sheet.SetElement<int>("Health", 55);
        sheet.SetElement<OString>("Level", OString("Castle_Of_The_Worm_King"));
        sheet.SetElement<float>("SpawnX", -1234.5f);
    };
    std::string newText;
    {
        // An undisturbed save to another file yields the expected new text and its length, which
        // bounds the loop below.
        const std::string scratch = SheetFile(oldText, "Scratch.qdata");
        DataSheet sheet(OString(scratch.c_str()));
        ASSERT_TRUE(sheet.OpenSheet());
        change(sheet);
        ASSERT_TRUE(sheet.CloseSheet(true));
        newText = ReadFile(scratch);
    }
    // Different lengths guarantee that the two texts differ, so each outcome below counts as
    // either old or new.
    ASSERT_GT(newText.size(), oldText.size());

    int nOld = 0, nNew = 0;
    // Each pass allows one byte more. The upper bound is included: a limit equal to the full
    // length is the one that lets the save finish.
    for (rlim_t limit = 0; limit <= newText.size(); ++limit) {
        SheetFile(oldText);
        // The writer runs in a child process, so the signal ends only the child and the test can
        // look at the file afterwards.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The write that passes the file size limit kills the writer (SIGXFSZ).
            const rlimit noCore{0, 0};
            // Without this, each killed child could leave a core file behind.
            setrlimit(RLIMIT_CORE, &noCore);
            DataSheet sheet(OString(path.c_str()));
            sheet.OpenSheet();
            change(sheet);
            const rlimit size{limit, limit};
            // Set only after opening and changing, so that the limit strikes during the save. It
            // applies to every file the child writes, a temporary one included.
            setrlimit(RLIMIT_FSIZE, &size);
            sheet.CloseSheet(true);
            // Leaves at once, without running destructors or the rest of the test inside the
            // child.
            _exit(0);
        }
        int status = 0;
        // The file may be read only after the child has ended. How it ended is not checked,
        // because only the file content matters.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const std::string text = ReadFile(path);
        ASSERT_TRUE(text == oldText || text == newText) << "limit " << limit << ": " << text;
        (text == oldText ? nOld : nNew)++;
    }
    // Most limits kill the writer; the last one lets it finish.
    EXPECT_GT(nOld, 0);
    // Exactly one limit, the full length, allows the new file. More than one would mean that a
    // save counted as done before its last byte was allowed.
    EXPECT_EQ(nNew, 1);
}

TEST_F(DataSheetTest, ElementWhoseTypeNameAndValueWereReadIsKeptWhateverFollows) {
    // The count promises two elements and A is complete, so each case varies only how the block
    // for B ends.
    const std::string head = Count(2) + Block(0, "0,\"A\",1,");
    const struct {
        const char* mpTail;
        // True once type, name and value could all be read. Closing quote, comma and end line of
        // the block decide nothing, except that a string needs its closing quote.
        bool mbKept;
        const char* mpValue; // as a float, or the string value
    } cases[] = {
        {"[START__1]\n1,\"B\",2,\n", true, "2"},        // no closing line
        {"[START__1]\n1,\"B\",2,", true, "2"},          // not even the line end
        {"[START__1]\n1,\"B\",2", true, "2"},           // ends right after the value
        {"[START__1]\n1,\"B\",2.5\n[END__1]\n", true, "2.5"},
        {"[START__1]\n4,\"B\",\"two\"", true, "two"},   // a string value, both quotes
        {"[START__1]\n4,\"B\",\"tw", false, ""},        // a string cut inside
        {"[START__1]\n1,\"B\",", false, ""},            // the value is missing
        {"[START__1]\n1,\"B\"", false, ""},
        {"[START__1]\n1,\"B", false, ""},               // the name is cut
        {"[START__1]\n1,", false, ""},
        {"[START__1]\n1", false, ""},                   // only the type
        {"[START__1]\n1,\"B\",x2,\n[END__1]\n", false, ""}, // a value that is no number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpTail);
        const std::string path = SheetFile(head + c.mpTail);
        {
            DataSheet sheet(OString(path.c_str()));
            ASSERT_TRUE(sheet.OpenSheet());
            EXPECT_EQ(sheet.GetElement<int>("A"), 1);
            // Opening succeeds in each case and A is there. Only the presence of B depends on
            // where the text ends.
            ASSERT_EQ(sheet.GetAllElements().size(), c.mbKept ? 2u : 1u);
            // Leaves the whole pass, so the save and the second reading below concern only cases
            // that kept B.
            if (!c.mbKept) continue;
            if (std::string(c.mpValue) == "two")
                EXPECT_STREQ(sheet.GetElement<OString>("B").c_str(), "two");
            else
                EXPECT_EQ(sheet.GetElement<float>("B"), std::stof(c.mpValue));
            // A change saves the sheet with both elements.
            sheet.SetElement<int>("A", 3);
            EXPECT_TRUE(sheet.CloseSheet(true));
        }
        DataSheet again(OString(path.c_str()));
        ASSERT_TRUE(again.OpenSheet());
        EXPECT_EQ(again.GetAllElements().size(), 2u);
        // The saved file has its count and closing lines again, so the damage in the old text is
        // not carried over.
        EXPECT_FALSE(again.IsDamaged());
        EXPECT_EQ(again.GetElement<int>("A"), 3);
    }
}
