// Blackboard: eight independent maps whose reads store defaults, its clone, and its
// values on the enclosing block's value line, including damaged and truncated lines.
#include "behaviours/Blackboard.h"
#include "foundation/OString.h"
#include "foundation/Vector4.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using Quorvane::LoggerSystem;
using Quorvane::TextSerialiser;
using Quorvane::NeuralTree::BlackBoardSelector;
using Quorvane::NeuralTree::Blackboard;
using QuorvaneTest::TempDir;

namespace {

// Global so that the free function CaptureLog can reach it. SetUp empties it, so a test counts
// only its own messages.
std::vector<std::string> gLog;
void CaptureLog(const std::string& text) { gLog.push_back(text); }

std::string ReadFile(const std::string& path) {
    // Binary mode keeps line ends as they are in the file, which the exact comparisons with golden
    // text need.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class BlackboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        gLog.clear();
        // SetOutput hands back the sink it replaces. TearDown puts that one back, so the capture
        // does not outlast the test.
        mPreviousOutput = LoggerSystem::GetInstance()->SetOutput(&CaptureLog);
    }
    void TearDown() override { LoggerSystem::GetInstance()->SetOutput(mPreviousOutput); }

    // The block text of the blackboard, as the AiController's block carries it.
    std::string Save(const Blackboard& board) {
        const std::string path = (mDir.Path() / "saved.txt").string();
        {
            // The inner scope destroys the serialiser before ReadFile opens the same path, so the
            // text has reached the file by then.
            TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Write);
            serial.InsertStartBlock("AI Controller");
            board.Serialise(serial);
            serial.InsertEndBlock("AI Controller");
        }
        return ReadFile(path);
    }

    // Reads a block's value line into the blackboard; answers the serialiser's state.
    bool Load(Blackboard& board, const std::string& text) {
        const std::string path = mDir.Write("load.txt", text).string();
        TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Read);
        // The start marker has to be consumed first: the blackboard reads only values and expects
        // to stand at the first one on the line.
        serial.ConsumeStartBlock();
        board.Unserialise(serial);
        return serial.IsEndOfValues();
    }

    TempDir mDir;
    LoggerSystem::OutputFunc mPreviousOutput = nullptr;
};

TEST_F(BlackboardTest, GoldenTextOfThreeEntriesRoundTrips) {
    const std::string golden = ReadFile(QUORVANE_TEST_DATA "/BlackboardThreeEntries.txt");
    Blackboard board;
    Load(board, golden);
    EXPECT_TRUE(board.HasBool("mbAlerted"));
    EXPECT_TRUE(board.GetBool("mbAlerted"));
    EXPECT_TRUE(board.HasFloat("mfSpeed"));
    EXPECT_EQ(board.GetFloat("mfSpeed"), 2.5f);
    EXPECT_TRUE(board.HasString("PlayerName"));
    EXPECT_STREQ(board.GetString("PlayerName").c_str(), "Hero");
    EXPECT_EQ(board.GetMapToInts().size(), 0u);
    EXPECT_EQ(board.GetMapToNames().size(), 1u);
    // Saving after the getters is sound only because every name read above exists. A getter with a
    // missing name would store a default and change the text.
    EXPECT_EQ(Save(board), golden);

    // The same entries made through setters must give the same text, so the output depends on the
    // contents and not on how they got there.
    Blackboard built;
    built.SetBool("mbAlerted", true);
    built.SetFloat("mfSpeed", 2.5f);
    built.SetString("PlayerName", "Hero");
    EXPECT_EQ(Save(built), golden);
}

TEST_F(BlackboardTest, ReadingAMissingNameStoresAndReturnsTheDefault) {
    Blackboard board;
    EXPECT_EQ(board.GetInt("Missing"), 0);
    // Each Has call comes after its Get on purpose, since the read itself is what inserts. One
    // name serves every map, so a default stored in one must not show up in the next.
    EXPECT_TRUE(board.HasInt("Missing"));
    EXPECT_FALSE(board.GetBool("Missing"));
    EXPECT_TRUE(board.HasBool("Missing"));
    EXPECT_EQ(board.GetFloat("Missing"), 0.0f);
    EXPECT_TRUE(board.HasFloat("Missing"));
    EXPECT_EQ(board.GetDouble("Missing"), 0.0);
    EXPECT_TRUE(board.HasDouble("Missing"));
    EXPECT_EQ(board.GetVector("Missing"), Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(board.HasVector("Missing"));
    // An object entry defaults to all ones and not to zero, so zero is not the value for no
    // object.
    EXPECT_EQ(board.GetObject("Missing"), ~uint64_t{0});
    EXPECT_TRUE(board.HasObject("Missing"));
    EXPECT_STREQ(board.GetString("Missing").c_str(), "New Key");
    EXPECT_TRUE(board.HasString("Missing"));
    // A pointer reads null and is not stored.
    EXPECT_EQ(board.GetPointer("Missing"), nullptr);
    EXPECT_FALSE(board.HasPointer("Missing"));
    // The tests themselves never insert.
    EXPECT_FALSE(board.HasInt("Other"));
    // Asked twice because the first call would have made the second true if HasInt stored
    // anything.
    EXPECT_FALSE(board.HasInt("Other"));
}

TEST_F(BlackboardTest, SameNameInTwoMapsKeepsTwoEntries) {
    Blackboard board;
    board.SetBool("Alert", true);
    board.SetInt("Alert", 7);
    // Setting an existing name replaces its value, so the int map still has one entry at the end,
    // with 8 in place of 7.
    board.SetInt("Alert", 8);
    EXPECT_TRUE(board.GetBool("Alert"));
    EXPECT_EQ(board.GetInt("Alert"), 8);
    int anchor = 0;
    board.SetPointer("Alert", &anchor);
    EXPECT_EQ(board.GetPointer("Alert"), &anchor);
    EXPECT_EQ(board.GetMapToInts().size(), 1u);
}

TEST_F(BlackboardTest, ClearSingleEmptiesOnlyItsMap) {
    Blackboard board;
    board.SetFloat("a", 1.0f);
    board.SetFloat("b", 2.0f);
    board.SetInt("a", 1);
    board.SetString("a", "x");
    board.ClearSingle(BlackBoardSelector::Floats);
    EXPECT_TRUE(board.GetMapToFloats().empty());
    EXPECT_TRUE(board.HasInt("a"));
    EXPECT_TRUE(board.HasString("a"));
    // These casts give selectors that match no map. Both calls must leave the contents alone,
    // which the surviving int entry shows.
    board.ClearSingle(static_cast<BlackBoardSelector>(8));
    board.ClearSingle(static_cast<BlackBoardSelector>(-1));
    EXPECT_TRUE(board.HasInt("a"));
    board.SetFloat("c", 3.0f); // a cleared map is usable again
    EXPECT_EQ(board.GetFloat("c"), 3.0f);
    board.ClearAll();
    EXPECT_TRUE(board.GetMapToInts().empty());
    EXPECT_TRUE(board.GetMapToNames().empty());
    EXPECT_TRUE(board.GetMapToFloats().empty());
}

TEST_F(BlackboardTest, CloneChangesIndependently) {
    Blackboard board;
    board.SetInt("hp", 3);
    board.SetVector("home", Math::Vector4(1.0f, 2.0f, 3.0f, 4.0f));
    SharedPtr<Blackboard> clone = board.Clone();
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->GetInt("hp"), 3);
    // Both sides change after the cloning: hp in the clone and mp in the original. Neither change
    // may be seen from the other side.
    clone->SetInt("hp", 1);
    board.SetInt("mp", 5);
    EXPECT_EQ(board.GetInt("hp"), 3);
    EXPECT_FALSE(clone->HasInt("mp"));
    EXPECT_EQ(clone->GetVector("home"), Math::Vector4(1.0f, 2.0f, 3.0f, 4.0f));
}

TEST_F(BlackboardTest, EveryMapRoundTripsWithManyEntries) {
    Blackboard board;
    for (int i = 0; i < 12; ++i) {
        // The names hold a blank, so they test the quoting of keys, and the same twelve names go
        // into all seven maps that are saved.
        const OString name(("key " + std::to_string(i)).c_str());
        board.SetBool(name, i % 2 == 0);
        board.SetInt(name, -i * 1000);
        // Multiples of 0.5 and 1.25 are exact in binary and short in decimal (11 gives 5.5 and
        // 13.75), so plain equality holds after the trip through text.
        board.SetFloat(name, 0.5f * static_cast<float>(i));
        board.SetDouble(name, 1.25 * i);
        board.SetVector(name, Math::Vector4(static_cast<float>(i), -1.0f, 0.25f, 9.0f));
        // Ids of this size need all 64 bits. Doubles near this value lie 256 apart, so a detour
        // through one would turn all twelve ids into the same number.
        board.SetObject(name, 0x123456789ABCDE00ull + static_cast<uint64_t>(i));
        board.SetString(name, OString(("value " + std::to_string(i)).c_str()));
    }
    int anchor = 0;
    board.SetPointer("ptr", &anchor);

    Blackboard loaded;
    loaded.SetInt("kept", 4);
    // Loading merges into what the board already holds: "kept" stays, while "key 3" goes from 99
    // to -3000.
    loaded.SetInt("key 3", 99); // overwritten by the read
    EXPECT_TRUE(Load(loaded, Save(board)));
    EXPECT_TRUE(gLog.empty());
    EXPECT_FALSE(loaded.HasPointer("ptr"));
    EXPECT_EQ(loaded.GetInt("kept"), 4);
    for (int i = 0; i < 12; ++i) {
        const OString name(("key " + std::to_string(i)).c_str());
        EXPECT_EQ(loaded.GetBool(name), i % 2 == 0);
        EXPECT_EQ(loaded.GetInt(name), -i * 1000);
        EXPECT_EQ(loaded.GetFloat(name), 0.5f * static_cast<float>(i));
        EXPECT_EQ(loaded.GetDouble(name), 1.25 * i);
        EXPECT_EQ(loaded.GetVector(name), Math::Vector4(static_cast<float>(i), -1.0f, 0.25f, 9.0f));
        EXPECT_EQ(loaded.GetObject(name), 0x123456789ABCDE00ull + static_cast<uint64_t>(i));
        EXPECT_STREQ(loaded.GetString(name).c_str(), ("value " + std::to_string(i)).c_str());
    }
    // Twelve loaded names plus "kept" make 13, because "key 3" was overwritten and not added a
    // second time.
    EXPECT_EQ(loaded.GetMapToInts().size(), 13u);
}

TEST_F(BlackboardTest, NonFiniteValuesAreWrittenReadably) {
    Blackboard board;
    board.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    board.SetDouble("d", -std::numeric_limits<double>::infinity());
    board.SetVector("v", Math::Vector4(std::numeric_limits<float>::infinity(), std::nanf(""), 1.0f, 2.0f));
    // Strings come after floats, doubles and vectors on the value line. This entry is found only
    // if the reader got past all the replaced values without losing its place.
    board.SetString("after", "still read");
    const std::string text = Save(board);
    EXPECT_NE(text.find("\"f\",1,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"d\",-1.79769e+308,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"v\",3.40282e+38,1,1,2,"), std::string::npos) << text;
    Blackboard loaded;
    Load(loaded, text);
    EXPECT_EQ(loaded.GetFloat("f"), 1.0f);
    EXPECT_STREQ(loaded.GetString("after").c_str(), "still read");
}

TEST_F(BlackboardTest, HugeCountStopsAtTheEndOfTheValueLine) {
    Blackboard board;
    // The bools claim 2^64 - 1 entries but the line holds one.
    Load(board, "[START_AI Controller]\n18446744073709551615,\"only\",1,\n[END_AI Controller]\n");
    // The entry loop has to stop when the value line ends, not when the count is reached. The one
    // complete entry is kept.
    EXPECT_TRUE(board.GetBool("only"));
    EXPECT_EQ(board.GetMapToBools().size(), 1u);
    EXPECT_TRUE(board.GetMapToInts().empty());
    EXPECT_TRUE(board.GetMapToNames().empty());
    // One message is expected, naming the map whose count was wrong. The maps after it find the
    // line at its end and stay empty without adding messages.
    ASSERT_EQ(gLog.size(), 1u);
    EXPECT_NE(gLog[0].find("bools"), std::string::npos) << gLog[0];
}

TEST_F(BlackboardTest, TruncatedFileRestoresWhatItHoldsAndStops) {
    Blackboard board;
    // The stream ends inside the vector of the second map of vectors' entry.
    Load(board, "[START_AI Controller]\n1,\"alert\",1,1,\"hp\",3,0,0,2,\"home\",1,2");
    // The line reads as one bool, one int, no floats, no doubles, then two vectors claimed. The
    // first vector gets 1 and 2 before the file ends, so its last two lanes are zero and the
    // second entry is never made.
    EXPECT_TRUE(board.GetBool("alert"));
    EXPECT_EQ(board.GetInt("hp"), 3);
    EXPECT_EQ(board.GetMapToVectors().size(), 1u);
    EXPECT_EQ(board.GetVector("home"), Math::Vector4(1.0f, 2.0f, 0.0f, 0.0f));
    EXPECT_TRUE(board.GetMapToObjs().empty());
    EXPECT_EQ(gLog.size(), 1u);

    Blackboard empty;
    // With no text at all there is no block to enter. The load still reports the end of the values
    // and adds nothing.
    EXPECT_TRUE(Load(empty, ""));
    EXPECT_TRUE(empty.GetMapToBools().empty());
    EXPECT_TRUE(empty.GetMapToNames().empty());
}

TEST_F(BlackboardTest, VectorCutByTheLineEndDoesNotReadTheNextLine) {
    Blackboard board;
    // Four zero counts skip the bools, ints, floats and doubles, and the fifth announces one
    // vector. If the reader crossed the line end, it could pick up values from the next block,
    // such as 5 and 6, for the missing lanes.
    Load(board, "[START_A]\n0,0,0,0,1,\"v\",1,2\n[START_B]\n5,6,\n");
    EXPECT_EQ(board.GetVector("v"), Math::Vector4(1.0f, 2.0f, 0.0f, 0.0f));
    EXPECT_TRUE(board.GetMapToObjs().empty());
}

TEST_F(BlackboardTest, EmptyBlackboardWritesSevenZeroCounts) {
    Blackboard board;
    int anchor = 0;
    board.SetPointer("ignored", &anchor);
    // Eight maps give seven counts because pointers are not saved. An empty map still writes its
    // zero and comma, since the reader tells the maps apart by position alone.
    EXPECT_EQ(Save(board), "[START_AI Controller]\n0,0,0,0,0,0,0,\n[END_AI Controller]\n");
}

} // namespace
