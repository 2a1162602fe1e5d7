/*
 * Exercises the block text format in both directions, on files in a temporary folder. WriteWith
 * lets a test drive a writer and returns the resulting text, while WriteFile supplies hand-made
 * contents for a reader. A reader enters a block with ConsumeStartBlock, takes its values with >>,
 * and leaves with ConsumeEndBlock; once the values of a block are used up, reads give zero or
 * empty until the next opening. Warnings are caught in gLogLines, which several tests count. The
 * save tests rely on Close, or the destructor, to put the finished file under its name.
 */
#include "runtime/TextSerialiser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "foundation/OString.h"
#include "runtime/LoggerSystem.h"
#include "support/TempDir.h"

using Quorvane::LoggerSystem;
using Quorvane::TextSerialiser;
using QuorvaneTest::TempDir;

namespace {

// Lives outside the fixture because CaptureLog is a free function. It is shared by the tests, so
// SetUp empties it, and loops that count warnings per case must clear it themselves.
std::vector<std::string> gLogLines;

void CaptureLog(const std::string& text) {
    gLogLines.push_back(text);
}

class TextSerialiserTest : public ::testing::Test {
protected:
    void SetUp() override {
        gLogLines.clear();
        // The logger is one shared instance. TearDown puts this output back, or later tests in the
        // same process would go on logging into gLogLines.
        mPreviousOutput = LoggerSystem::GetInstance()->SetOutput(&CaptureLog);
    }
    void TearDown() override { LoggerSystem::GetInstance()->SetOutput(mPreviousOutput); }

    std::string PathOf(const std::string& name) const { return (mDir.Path() / name).string(); }
    std::string WriteFile(const std::string& name, const std::string& contents) const {
        return mDir.Write(name, contents).string();
    }
    template <typename Writer>
    std::string WriteWith(const std::string& name, Writer writer) const {
        // The inner block matters: the serialiser's destructor finishes the file, so the text can
        // be read back only after the block has ended.
        const std::string path = PathOf(name);
        {
            TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Write);
            EXPECT_TRUE(serial.IsOpen());
            writer(serial);
        }
        return mDir.Read(name);
    }

    TempDir mDir;
    LoggerSystem::OutputFunc mPreviousOutput = nullptr;
};

TEST_F(TextSerialiserTest, WritesBlocksValuesAndClosingsInTheFormat) {
    const std::string text = WriteWith("out.txt", [](TextSerialiser& s) {
        s.InsertStartBlock("Outer");
        // Booleans go out as 1 or 0 and chars bare; strings alone get quotes. Each value is
        // followed by a comma, the last one included.
        s << 1 << -2 << true << 'x' << 0.5f << -12.25 << "name";
        s.InsertStartBlock(std::string("AI Controller"));
        s << 1e6f << OString("pool");
        s.InsertEndBlock(std::string("AI Controller"));
        s.InsertEndBlock(OString("Outer"));
    });
    // A nested opening follows the last comma on the same line. A closing brings its own line
    // break in front, so two closings in a row leave an empty line between them.
    EXPECT_EQ(text,
              "[START_Outer]\n1,-2,1,x,0.5,-12.25,\"name\",[START_AI Controller]\n1e+06,\"pool\",\n"
              "[END_AI Controller]\n\n[END_Outer]\n");
}

TEST_F(TextSerialiserTest, ReadsThreeValuesThenZeroWithoutMovingTheStream) {
    TextSerialiser s(WriteFile("a.txt", "[START_B]\n1,2,3,\n[END_B]\n").c_str(), TextSerialiser::eMode_Read);
    ASSERT_TRUE(s.IsOpen());
    s.ConsumeStartBlock();
    int a = -1, b = -1, c = -1, d = -1;
    s >> a >> b >> c;
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);
    EXPECT_TRUE(s.IsEndOfValues());
    // Remembers where the stream stands after the third value, to show that the read past the end
    // takes no character.
    const int next = s.Peek();
    s >> d;
    EXPECT_EQ(d, 0);
    EXPECT_EQ(s.Peek(), next);
    EXPECT_EQ(next, '\n');
}

TEST_F(TextSerialiserTest, CommaAfterTheLastValueIsOptional) {
    TextSerialiser s(WriteFile("a.txt", "[START_B]\n5,7\n[END_B]\n").c_str(), TextSerialiser::eMode_Read);
    s.ConsumeStartBlock();
    int a = 0, b = 0;
    // The line end closes the 7 just as a comma would, and it also marks the end of the values.
    s >> a >> b;
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 7);
    EXPECT_TRUE(s.IsEndOfValues());
}

TEST_F(TextSerialiserTest, FloatsKeepSixSignificantDigitsAndNonFiniteValuesStayReadable) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const double dinf = std::numeric_limits<double>::infinity();
    const std::string text = WriteWith("f.txt", [&](TextSerialiser& s) {
        s.InsertStartBlock("F");
        // What the text cannot hold as a plain number is replaced on writing: NaN becomes 1, and
        // an infinity becomes the largest finite value of its type, with its sign.
        s << nan << 3.14159265f << inf << -inf << dinf << std::nan("") << 42;
        s.InsertEndBlock("F");
    });
    EXPECT_EQ(text, "[START_F]\n1,3.14159,3.40282e+38,-3.40282e+38,1.79769e+308,1,42,\n[END_F]\n");

    TextSerialiser s(PathOf("f.txt").c_str(), TextSerialiser::eMode_Read);
    s.ConsumeStartBlock();
    float a = 0, b = 0, c = 0, d = 0;
    double e = 0, f = 0;
    int g = 0;
    s >> a >> b >> c >> d >> e >> f >> g;
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 3.14159f);
    // Six digits round the maximum slightly down, 3.40282e+38 against 3.4028235e+38, so the value
    // reads back finite but not equal to max(). Hence a bound instead of an equality.
    EXPECT_TRUE(std::isfinite(c) && c > 3.4e38f);
    EXPECT_TRUE(std::isfinite(d) && d < -3.4e38f);
    EXPECT_TRUE(std::isfinite(e) && e > 1.79e308);
    EXPECT_EQ(f, 1.0);
    EXPECT_EQ(g, 42);
}

TEST_F(TextSerialiserTest, AcceptsInfAndNanTextsAndKeepsReading) {
    TextSerialiser s(WriteFile("a.txt", "[START_B]\ninf,-inf,nan,-nan,1e999,7,\n[END_B]\n").c_str(),
                     TextSerialiser::eMode_Read);
    s.ConsumeStartBlock();
    float a = 0, b = 0, c = 0, d = 0, e = 0;
    int f = 0;
    // The reader takes more than the writer produces: inf and nan texts give real infinities and
    // NaNs, although saving replaces such values.
    s >> a >> b >> c >> d >> e >> f;
    EXPECT_TRUE(std::isinf(a) && a > 0);
    EXPECT_TRUE(std::isinf(b) && b < 0);
    EXPECT_TRUE(std::isnan(c));
    EXPECT_TRUE(std::isnan(d));
    EXPECT_EQ(e, std::numeric_limits<float>::max()); // out of range clamps, does not fail
    EXPECT_EQ(f, 7);
}

TEST_F(TextSerialiserTest, EmptyStringIsTwoQuotesAndTheNextValueReadsNormally) {
    const std::string text = WriteWith("s.txt", [](TextSerialiser& s) {
        s.InsertStartBlock("S");
        // A null pointer is written like an empty string, as two quotes, so the number of values
        // in the line stays the same.
        s << "" << static_cast<const char*>(nullptr) << std::string() << OString() << 9;
        s.InsertEndBlock("S");
    });
    EXPECT_EQ(text, "[START_S]\n\"\",\"\",\"\",\"\",9,\n[END_S]\n");
    TextSerialiser s(PathOf("s.txt").c_str(), TextSerialiser::eMode_Read);
    s.ConsumeStartBlock();
    // Destinations start as "x", so a read that left them untouched would fail the checks.
    std::string a = "x", b = "x";
    OString c("x"), d("x");
    int n = 0;
    s >> a >> b >> c >> d >> n;
    EXPECT_EQ(a, "");
    EXPECT_EQ(b, "");
    EXPECT_EQ(c.length(), 0u);
    EXPECT_EQ(d.length(), 0u);
    EXPECT_EQ(n, 9);
}

TEST_F(TextSerialiserTest, StringReadAtADigitIsEmptyAndConsumesNothing) {
    TextSerialiser s(WriteFile("a.txt", "[START_B]\n12,\"ab\",\n[END_B]\n").c_str(), TextSerialiser::eMode_Read);
    s.ConsumeStartBlock();
    std::string text = "x";
    int n = 0;
    // A string read needs an opening quote. At the digit it gives an empty text and leaves the
    // stream where it is, so the int read that follows still gets the whole 12.
    s >> text;
    EXPECT_EQ(text, "");
    EXPECT_EQ(s.Peek(), '1');
    s >> n >> text;
    EXPECT_EQ(n, 12);
    EXPECT_EQ(text, "ab");
}

TEST_F(TextSerialiserTest, StringsKeepBlanksBracketsAndLineEnds) {
    // Holds a block opening, a comma and a line end. Read as a value, the text runs to the closing
    // quote and nothing in it has a meaning; a reader that skips over it sees it differently, see
    // the two bracket tests further down.
    const std::string value = "a [START_x] b\nc, d";
    WriteWith("s.txt", [&](TextSerialiser& s) {
        s.InsertStartBlock("S");
        s << value << 3;
        s.InsertEndBlock("S");
    });
    TextSerialiser s(PathOf("s.txt").c_str(), TextSerialiser::eMode_Read);
    s.ConsumeStartBlock();
    OString read;
    int n = 0;
    s >> read >> n;
    EXPECT_STREQ(read.c_str(), value.c_str());
    EXPECT_EQ(n, 3);
}

TEST_F(TextSerialiserTest, DoubleQuoteInsideAStringIsReplacedAndLogged) {
    const std::string text = WriteWith("q.txt", [](TextSerialiser& s) {
        s.InsertStartBlock("Q");
        // A double quote inside the text would end the string on reading, so it is saved as a
        // single quote. The change is not undone on loading, and the two quotes give one warning.
        s << "say \"hi\"" << 5;
        s.InsertEndBlock("Q");
    });
    EXPECT_EQ(text, "[START_Q]\n\"say 'hi'\",5,\n[END_Q]\n");
    ASSERT_EQ(gLogLines.size(), 1u);
    EXPECT_NE(gLogLines[0].find("double quote"), std::string::npos);
}

TEST_F(TextSerialiserTest, MissingClosingQuoteTakesTheRestOfTheFile) {
    TextSerialiser s(WriteFile("a.txt", "[START_B]\n\"abc,1,\n[END_B]\n").c_str(), TextSerialiser::eMode_Read);
    s.ConsumeStartBlock();
    std::string text;
    int n = 5;
    s >> text >> n;
    // Without a closing quote the string swallows the rest, the block's closing line included. The
    // int after it finds nothing and reads 0.
    EXPECT_EQ(text, "abc,1,\n[END_B]\n");
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(s.IsGood());
    // Looking for an opening on a spent stream has to return, not search on, and it leaves the end
    // of values set.
    s.ConsumeStartBlock();
    EXPECT_TRUE(s.IsEndOfValues());
}

TEST_F(TextSerialiserTest, FileWithoutOpeningLineSetsTheFlagAndCountsReadZero) {
    // An empty file, values without a block, and a closing followed by a lone bracket: in none of
    // them does an opening exist, so the search runs to the end of the file.
    for (const char* contents : {"", "1,2,3,\n", "[END_X]\n[\n"}) {
        SCOPED_TRACE(contents);
        TextSerialiser s(WriteFile("a.txt", contents).c_str(), TextSerialiser::eMode_Read);
        ASSERT_TRUE(s.IsOpen());
        s.ConsumeStartBlock();
        EXPECT_TRUE(s.IsEndOfValues());
        unsigned count = 7;
        // The 7 must be overwritten with 0, so that a loop driven by a count read from such a file
        // does not run.
        s >> count;
        EXPECT_EQ(count, 0u);
    }
}

TEST_F(TextSerialiserTest, ConsumeEndBlockStopsAtTheNestedClosing) {
    TextSerialiser s(WriteFile("a.txt", "[START_Outer]\n1,[START_Inner]\n2,\n[END_Inner]\n3,\n[END_Outer]\n"
                                        "[START_Next]\n4,\n[END_Next]\n")
                         .c_str(),
                     TextSerialiser::eMode_Read);
    s.ConsumeStartBlock();
    int a = 0, b = 0, c = 0;
    s >> a;
    s.ConsumeStartBlock();
    s.ConsumeEndBlock();     // inside Inner: stops at its closing
    EXPECT_TRUE(s.IsEndOfValues());
    s >> b;                  // after a closing, values read 0 until the next opening
    EXPECT_EQ(b, 0);
    // Passes over the unread 3 and Outer's closing. With this step missing the next opening would
    // still be found, but Outer would not have been left properly.
    s.ConsumeEndBlock();     // Outer
    s.ConsumeStartBlock();   // Next
    s >> c;
    EXPECT_EQ(a, 1);
    EXPECT_EQ(c, 4);
}

TEST_F(TextSerialiserTest, ABracketSInsideAValueIsTakenForABlockByASkippingReader) {
    // Skipping block A to read block B: the "[S" inside A's string is taken for B's
    // opening, so the reader lands on A's closing and reads nothing of B.
    TextSerialiser s(WriteFile("a.txt", "[START_A]\n\"x[Sy\",1,\n[END_A]\n[START_B]\n2,\n[END_B]\n").c_str(),
                     TextSerialiser::eMode_Read);
    s.ConsumeStartBlock();
    s.ConsumeStartBlock();
    // The first call enters A. The second finds "[S" within x[Sy and takes the rest of that line
    // as the opening, which puts the stream at the bracket of [END_A].
    EXPECT_EQ(s.Peek(), '[');
    int n = 5;
    // The closing line is no number, so the read gives 0 and counts as one bad value; the 2 in B
    // is not reached.
    s >> n;
    EXPECT_EQ(n, 0);
    EXPECT_EQ(s.GetBadValueCount(), 1u);
}

TEST_F(TextSerialiserTest, ABracketEInsideAValueEndsTheBlockForASkippingReader) {
    TextSerialiser s(WriteFile("a.txt", "[START_A]\n\"x[Ey\",1,\n[START_C]\n3,\n[END_C]\n\n[END_A]\n").c_str(),
                     TextSerialiser::eMode_Read);
    s.ConsumeStartBlock();
    s.ConsumeEndBlock(); // stops inside the string, so the nested block C is read next
    s.ConsumeStartBlock();
    int n = 0;
    s >> n;
    EXPECT_EQ(n, 3);
}

TEST_F(TextSerialiserTest, CrLfAndLfFilesReadTheSameWithOrWithoutAByteOrderMark) {
    const std::string lf = "\"SENTRY\",\n[START_A]\n1,2.5,\"t x\",c,\n[END_A]\n\n[START_B]\n-3,\n[END_B]\n";
    std::string crlf;
    // Puts a carriage return before each line feed, so both files hold the same text apart from
    // their line ends.
    for (char ch : lf) {
        if (ch == '\n')
            crlf += '\r';
        crlf += ch;
    }
    struct Values {
        std::string word, text;
        int a = 0, b = 0;
        float f = 0;
        char c = 0;
    };
    // One reading sequence for both files, so any difference in the results comes from the file.
    // It also reads a value in front of the first block, which needs no opening.
    auto read = [](const std::string& path) {
        Values v;
        TextSerialiser s(path.c_str(), TextSerialiser::eMode_Read);
        s >> v.word;
        s.ConsumeStartBlock();
        s >> v.a >> v.f >> v.text >> v.c;
        s.ConsumeEndBlock();
        s.ConsumeStartBlock();
        s >> v.b;
        return v;
    };
    const Values x = read(WriteFile("lf.txt", lf));
    // The three bytes are the UTF-8 byte order mark. If the reader did not step over it, the
    // string read of the first word would find no quote and come back empty.
    const Values y = read(WriteFile("crlf.txt", "\xEF\xBB\xBF" + crlf));
    EXPECT_EQ(x.word, "SENTRY");
    EXPECT_EQ(x.a, 1);
    EXPECT_EQ(x.f, 2.5f);
    EXPECT_EQ(x.text, "t x");
    EXPECT_EQ(x.c, 'c');
    EXPECT_EQ(x.b, -3);
    EXPECT_EQ(y.word, x.word);
    EXPECT_EQ(y.a, x.a);
    EXPECT_EQ(y.f, x.f);
    EXPECT_EQ(y.text, x.text);
    EXPECT_EQ(y.c, x.c);
    EXPECT_EQ(y.b, x.b);
}

TEST_F(TextSerialiserTest, EmptyValueLineReadsZeroAndLeavesLaterBlocksReadable) {
    TextSerialiser s(WriteFile("a.txt", "[START_A]\n\n[END_A]\n[START_B]\n8,\"n\",\n[END_B]\n").c_str(),
                     TextSerialiser::eMode_Read);
    s.ConsumeStartBlock();
    int a = 5, b = 0;
    char c = 'x';
    std::string text;
    // Both destinations are overwritten, the 5 with 0 and the 'x' with '\0'; an empty line does
    // not leave old values standing.
    s >> a >> c;
    EXPECT_EQ(a, 0);
    EXPECT_EQ(c, '\0');
    // Leaving A still works although its values had already ended, so the reader is in step again
    // for B.
    s.ConsumeEndBlock();
    s.ConsumeStartBlock();
    s >> b >> text;
    EXPECT_EQ(b, 8);
    EXPECT_EQ(text, "n");
}

TEST_F(TextSerialiserTest, TextThatIsNotANumberReadsZeroAndReadingGoesOn) {
    const std::string path =
        WriteFile("a.txt", "[START_A]\n1,x,3,\n[END_A]\n[START_B]\n4,\n[END_B]\n");
    TextSerialiser s(path.c_str(), TextSerialiser::eMode_Read);
    s.ConsumeStartBlock();
    int a = 0, b = 9, c = 9, d = 9;
    // The bad text goes together with its comma. The 3 therefore lands in c and does not slip into
    // b.
    s >> a >> b >> c;
    s.ConsumeEndBlock();
    s.ConsumeStartBlock();
    s >> d;
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(d, 4);
    ASSERT_EQ(gLogLines.size(), 1u);
    EXPECT_EQ(gLogLines[0].rfind(path + ":2: \"x\"", 0), 0u) << gLogLines[0];
}

// A value line of three ints: the middle one's text, what it reads as, and the
// third value (which must always read, whatever the middle one was).
struct MiddleValueCase {
    const char* mpText;
    long long mnExpected;
    // Whether the case adds one to the bad value count and one line to the log; a good value adds
    // neither.
    bool mbBad;
};

// A token counts as a whole or not at all: "3.5" gives 0 and not 3, and "2x0000000" does not give
// 2. Even a text that looks like a closing line or a string stays confined between its two commas.
const MiddleValueCase kMiddleValues[] = {
    {"2x0000000", 0, true},            // a typo inside a number
    {"12", 12, false},
    {"-7", -7, false},
    {"0x10", 0, true},                 // no hexadecimal
    {"3.5", 0, true},                  // not an integer
    {"99999999999999999999", 0, true}, // out of range
    {"- 4", 0, true},
    {"[END_A]", 0, true},
    {"\"text\"", 0, true},
};

TEST_F(TextSerialiserTest, OneBadIntegerReadsZeroAndTheNextValueStillReads) {
    for (const MiddleValueCase& c : kMiddleValues) {
        // SetUp ran once for the whole table, so the lines of the previous case must go before
        // this one is counted.
        gLogLines.clear();
        const std::string path = WriteFile("m.txt", std::string("[START_A]\n1,") + c.mpText + ",5,\n[END_A]\n");
        TextSerialiser s(path.c_str(), TextSerialiser::eMode_Read);
        s.ConsumeStartBlock();
        // The middle starts at 9, which no case expects, so a 0 has to come from the read.
        long long first = 0, middle = 9, last = 0;
        s >> first >> middle >> last;
        EXPECT_EQ(first, 1) << c.mpText;
        EXPECT_EQ(middle, c.mnExpected) << c.mpText;
        EXPECT_EQ(last, 5) << c.mpText;
        EXPECT_EQ(s.GetBadValueCount(), c.mbBad ? 1u : 0u) << c.mpText;
        EXPECT_EQ(gLogLines.size(), c.mbBad ? 1u : 0u) << c.mpText;
    }
}

TEST_F(TextSerialiserTest, BadFloatAndBoolReadZeroUnlessBadValuesKeepTheirDestination) {
    // Bad here are 1.5q, 2e, whose exponent has no digits, and zz as a bool. The 7 and 0.25
    // between and after them are good and show that the reader stays in step.
    const std::string path = WriteFile("f.txt", "[START_A]\n1.5q,2e,7,zz,0.25,\n[END_A]\n");
    for (const bool keep : {false, true}) {
        TextSerialiser s(path.c_str(), TextSerialiser::eMode_Read);
        s.SetKeepOnBadValue(keep);
        s.ConsumeStartBlock();
        float f = 8.0f, g = 8.0f;
        int n = 0;
        bool b = true;
        double d = 0.0;
        s >> f >> g >> n >> b >> d;
        EXPECT_EQ(f, keep ? 8.0f : 0.0f);
        EXPECT_EQ(g, keep ? 8.0f : 0.0f);
        EXPECT_EQ(n, 7);
        // b starts as true: kept it stays true, otherwise the bad text makes it false, so the
        // expected value equals keep itself.
        EXPECT_EQ(b, keep);
        EXPECT_EQ(d, 0.25);
        // Keeping the old value does not hide the problem; the three bad values are counted in
        // both modes.
        EXPECT_EQ(s.GetBadValueCount(), 3u);
    }
}

TEST_F(TextSerialiserTest, BadValueWarningsNameTheLineOfTheValue) {
    const std::string path =
        WriteFile("l.txt", "[START_A]\n1,\n[END_A]\n[START_B]\n2,bad,\n[END_B]\n[START_C]\n\n\nworse,\n[END_C]\n");
    TextSerialiser s(path.c_str(), TextSerialiser::eMode_Read);
    int a = 0, b = 0, c = 0, d = 0;
    s.ConsumeStartBlock();
    s >> a;
    s.ConsumeEndBlock();
    s.ConsumeStartBlock();
    s >> b >> c;
    s.ConsumeEndBlock();
    s.ConsumeStartBlock();
    // Raw extraction skips blanks, not line ends: step over the empty lines.
    while (s.Peek() == '\n') s.Ignore();
    s.Extract(d);
    ASSERT_EQ(gLogLines.size(), 2u);
    EXPECT_EQ(gLogLines[0].rfind(path + ":5: \"bad\"", 0), 0u) << gLogLines[0];
    EXPECT_EQ(gLogLines[1].rfind(path + ":10: \"worse\"", 0), 0u) << gLogLines[1];
}

TEST_F(TextSerialiserTest, IntegersRoundTripAtTheirLimits) {
    WriteWith("i.txt", [](TextSerialiser& s) {
        s.InsertStartBlock("I");
        s << std::numeric_limits<int64_t>::min() << std::numeric_limits<int64_t>::max()
          << std::numeric_limits<uint64_t>::max() << static_cast<uint8_t>(200) << static_cast<int8_t>(-100)
          << static_cast<int16_t>(-32768) << static_cast<uint16_t>(65535) << false << true;
        s.InsertEndBlock("I");
    });
    // The 8-bit integers appear as numbers, 200 and -100, unlike a char, which is written as its
    // character.
    EXPECT_EQ(mDir.Read("i.txt"), "[START_I]\n-9223372036854775808,9223372036854775807,18446744073709551615,200,"
                                  "-100,-32768,65535,0,1,\n[END_I]\n");
    TextSerialiser s(PathOf("i.txt").c_str(), TextSerialiser::eMode_Read);
    s.ConsumeStartBlock();
    int64_t a = 0, b = 0;
    uint64_t c = 0;
    uint8_t d = 0;
    int8_t e = 0;
    int16_t f = 0;
    uint16_t g = 0;
    bool h = true, i = false;
    s >> a >> b >> c >> d >> e >> f >> g >> h >> i;
    EXPECT_EQ(a, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(b, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(c, std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(d, 200);
    EXPECT_EQ(e, -100);
    EXPECT_EQ(f, -32768);
    EXPECT_EQ(g, 65535);
    EXPECT_FALSE(h);
    EXPECT_TRUE(i);
}

TEST_F(TextSerialiserTest, BoolReadsAnyNonZeroIntegerAsTrue) {
    TextSerialiser s(WriteFile("a.txt", "[START_A]\n7,0,-1,\n[END_A]\n").c_str(), TextSerialiser::eMode_Read);
    s.ConsumeStartBlock();
    bool a = false, b = true, c = false;
    // Anything but 0 is true, so -1 and 7 both count; the value is not compared with 1.
    s >> a >> b >> c;
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(c);
}

TEST_F(TextSerialiserTest, RawExtractionReadsSeveralNumbersAsOneValue) {
    TextSerialiser s(WriteFile("a.txt", "[START_A]\n1,2.5,-3,4,9,\n[END_A]\n").c_str(), TextSerialiser::eMode_Read);
    s.ConsumeStartBlock();
    float v[4] = {};
    for (int lane = 0; lane < 4; ++lane) {
        // Extract leaves the comma after the number in place, so Ignore must step over it between
        // the lanes. After the fourth number it is left for Validate.
        EXPECT_TRUE(s.Extract(v[lane]));
        if (lane < 3)
            s.Ignore();
    }
    // Validate takes the comma after the last lane and tells whether a value follows. Its result
    // has to go into the end flag by hand, because the raw calls bypass the bookkeeping of >>;
    // here the 9 follows, so the flag is cleared.
    s.SetEndOfValues(!s.Validate());
    int n = 0;
    s >> n;
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[1], 2.5f);
    EXPECT_EQ(v[2], -3.0f);
    EXPECT_EQ(v[3], 4.0f);
    EXPECT_EQ(n, 9);
}

TEST_F(TextSerialiserTest, FileThatCannotBeOpenedIsReportedAndReadsAsEmpty) {
    TextSerialiser reader(PathOf("missing.txt").c_str(), TextSerialiser::eMode_Read);
    EXPECT_FALSE(reader.IsOpen());
    // On a reader without a file each step still works as on an empty one: no opening, number 0,
    // empty string.
    reader.ConsumeStartBlock();
    EXPECT_TRUE(reader.IsEndOfValues());
    int n = 3;
    std::string text = "x";
    reader >> n >> text;
    EXPECT_EQ(n, 0);
    EXPECT_EQ(text, "");
    EXPECT_FALSE(reader.Close());

    TextSerialiser writer(PathOf("no/such/folder/out.txt").c_str(), TextSerialiser::eMode_Write);
    EXPECT_FALSE(writer.IsOpen());
    // Writing to a serialiser that is not open is accepted and has no effect. The failure shows in
    // IsOpen and again in the result of Close.
    writer.InsertStartBlock("A");
    writer << 1 << "t";
    writer.InsertEndBlock("A");
    EXPECT_FALSE(writer.Close());
    // One line for each of the two failed opens; the calls made afterwards add none.
    EXPECT_EQ(gLogLines.size(), 2u);
}

TEST_F(TextSerialiserTest, SaveReplacesTheOldFileOnlyWhenClosed) {
    WriteFile("save.txt", "old");
    {
        TextSerialiser s(PathOf("save.txt").c_str(), TextSerialiser::eMode_Write);
        s.InsertStartBlock("A");
        s << 1;
        s.InsertEndBlock("A");
        // The new text goes to save.txt.tmp until Close, so a reader of save.txt still finds the
        // old contents here.
        EXPECT_EQ(mDir.Read("save.txt"), "old");
        EXPECT_TRUE(s.Close());
        EXPECT_EQ(mDir.Read("save.txt"), "[START_A]\n1,\n[END_A]\n");
    }
    // The destructor ran after the explicit Close and must not write or replace the file a second
    // time.
    EXPECT_EQ(mDir.Read("save.txt"), "[START_A]\n1,\n[END_A]\n");
    EXPECT_FALSE(std::filesystem::exists(PathOf("save.txt.tmp")));
    {
        // Nothing is written, but the destructor still closes the save and leaves an empty file
        // under the name.
        TextSerialiser s(PathOf("empty.txt").c_str(), TextSerialiser::eMode_Write);
    }
    EXPECT_TRUE(std::filesystem::exists(PathOf("empty.txt")));
    EXPECT_EQ(mDir.Read("empty.txt"), "");
}

// A small file with nested blocks, strings, floats and chars; the reader runs the
// same sequence on every prefix of it. Every run must end, and every value whose
// text lies completely inside the prefix must read exactly.
struct Item {
    enum Kind { Start, End, Int, Float, Text, Char } meKind;
    std::string mStr; // block name or string value
    // A double holds 123456789 exactly, which a float could not, so one field can serve both Int
    // and Float items.
    double mfNumber = 0;
};

const std::vector<Item>& SampleItems() {
    // The writer and the offset table below both walk this list, so they cannot disagree on order.
    // The block without values and the string with a comma are there to put cuts in awkward
    // places.
    static const std::vector<Item> items = {
        {Item::Start, "Scene"}, {Item::Int, "", 3},          {Item::Text, "Level 1"},
        {Item::Start, "Object"}, {Item::Int, "", 123456789}, {Item::Float, "", -0.25},
        {Item::Char, "q"},       {Item::Text, "with, comma"}, {Item::End, "Object"},
        {Item::Start, "Empty"},  {Item::End, "Empty"},        {Item::Float, "", 1e+06},
        {Item::End, "Scene"},    {Item::Start, "Tail"},       {Item::Int, "", -7},
        {Item::End, "Tail"},
    };
    return items;
}

TEST_F(TextSerialiserTest, EveryTruncationOfASmallFileTerminatesAndKeepsCompleteValues) {
    const std::string full = WriteWith("full.txt", [](TextSerialiser& s) {
        for (const Item& p : SampleItems()) {
            switch (p.meKind) {
            case Item::Start: s.InsertStartBlock(p.mStr); break;
            case Item::End: s.InsertEndBlock(p.mStr); break;
            case Item::Int: s << static_cast<int>(p.mfNumber); break;
            case Item::Float: s << static_cast<float>(p.mfNumber); break;
            case Item::Text: s << p.mStr; break;
            case Item::Char: s << p.mStr[0]; break;
            }
        }
    });
    // Where each value's text (with its comma) ends in the full file.
    std::vector<size_t> valueEnds;
    {
        size_t at = 0;
        for (const Item& p : SampleItems()) {
            std::string text;
            switch (p.meKind) {
            case Item::Start: text = "[START_" + p.mStr + "]\n"; break;
            case Item::End: text = "\n[END_" + p.mStr + "]\n"; break;
            case Item::Int: text = std::to_string(static_cast<int>(p.mfNumber)) + ","; break;
            // The float texts are spelled out by hand in the writer's six-digit form. Another
            // float in the sample needs its text added here.
            case Item::Float: text = p.mfNumber == 1e6 ? "1e+06," : "-0.25,"; break;
            case Item::Text: text = "\"" + p.mStr + "\","; break;
            case Item::Char: text = p.mStr + ","; break;
            }
            // Compares the expected text with the real file item by item. The offsets in valueEnds
            // are worth something only if both agree up to the last byte, which the check after
            // the loop confirms.
            ASSERT_EQ(full.compare(at, text.size(), text), 0) << "item at " << at;
            at += text.size();
            if (p.meKind != Item::Start && p.meKind != Item::End)
                valueEnds.push_back(at);
        }
        ASSERT_EQ(at, full.size());
    }

    // Runs from the empty file to the complete one, both included.
    for (size_t cut = 0; cut <= full.size(); ++cut) {
        SCOPED_TRACE("prefix length " + std::to_string(cut));
        const std::string path = WriteFile("cut.txt", full.substr(0, cut));
        TextSerialiser s(path.c_str(), TextSerialiser::eMode_Read);
        int count = 0, id = 0, tail = 0;
        float f1 = 0;
        char c = 0;
        std::string name, text;
        // The sequence enters Scene, then Object, leaves Object, enters and leaves Empty, and ends
        // with Tail. It is the same for each prefix and does not look at failures, so a short file
        // must bring it to its end without a hang.
        s.ConsumeStartBlock();
        s >> count >> name;
        s.ConsumeStartBlock();
        s >> id >> f1 >> c >> text;
        s.ConsumeEndBlock();
        s.ConsumeStartBlock();
        s.ConsumeEndBlock();
        s.ConsumeStartBlock(); // no value reads after a closing: the float is skipped here
        s >> tail;
        s.ConsumeEndBlock();
        // After the last call the stream is spent for each prefix, the full file included.
        EXPECT_FALSE(s.IsGood());
        if (cut >= valueEnds[0]) {
            EXPECT_EQ(count, 3);
        }
        if (cut >= valueEnds[1]) {
            EXPECT_EQ(name, "Level 1");
        }
        if (cut >= valueEnds[2]) {
            EXPECT_EQ(id, 123456789);
        }
        if (cut >= valueEnds[3]) {
            EXPECT_EQ(f1, -0.25f);
        }
        if (cut >= valueEnds[4]) {
            EXPECT_EQ(c, 'q');
        }
        if (cut >= valueEnds[5]) {
            EXPECT_EQ(text, "with, comma");
        }
        // Index 7 is the -7 in Tail. Index 6 is the 1e+06 after the closing of Empty, which the
        // sequence passes over, so it has no check.
        if (cut >= valueEnds[7]) {
            EXPECT_EQ(tail, -7);
        }
        // The opening line has 14 characters and "3," ends at 16. Up to a cut of 14 no digit is
        // there and the count must be 0. At 15 the digit stands without its comma, and nothing is
        // demanded of that case.
        if (cut + 1 < valueEnds[0]) {
            EXPECT_EQ(count, 0);
        }
    }
}

TEST_F(TextSerialiserTest, SaveLoadSaveIsByteForByteEqual) {
    auto save = [](TextSerialiser& s, int n, float f, const std::string& t, char c) {
        s.InsertStartBlock("Round");
        // 0.1f is written as 0.1 and reads back as the same float. A normal float written with six
        // digits gives the same six digits again on the next save, so the texts match even where
        // the first save has rounded.
        s << n << f << t << c;
        s.InsertStartBlock("Child");
        s.InsertEndBlock("Child");
        s.InsertEndBlock("Round");
    };
    const std::string first = WriteWith("r1.txt", [&](TextSerialiser& s) { save(s, -17, 0.1f, "abc def", 'z'); });
    int n = 0;
    float f = 0;
    std::string t;
    char c = 0;
    {
        TextSerialiser s(PathOf("r1.txt").c_str(), TextSerialiser::eMode_Read);
        s.ConsumeStartBlock();
        s >> n >> f >> t >> c;
    }
    const std::string second = WriteWith("r2.txt", [&](TextSerialiser& s) { save(s, n, f, t, c); });
    EXPECT_EQ(first, second);
}

} // namespace

// A save is flushed to the disk before it replaces the old file: a large one (more
// than one write chunk) arrives whole, and no temporary file is left.
TEST_F(TextSerialiserTest, LargeSaveArrivesWholeUnderItsName) {
    WriteFile("big.txt", "old");
    std::string expected;
    {
        TextSerialiser s(PathOf("big.txt").c_str(), TextSerialiser::eMode_Write);
        // A row takes 71 bytes plus the digits of its number, so the 40000 rows come to about 3
        // MB.
        for (int block = 0; block < 40000; ++block) {
            s.InsertStartBlock("Row");
            s << block << "a value of some length to pass a write chunk";
            s.InsertEndBlock("Row");
            expected += "[START_Row]\n" + std::to_string(block) +
                        ",\"a value of some length to pass a write chunk\",\n[END_Row]\n";
        }
        EXPECT_TRUE(s.Close());
    }
    // Guards the purpose of the test: if the rows were shortened to less than 1 MiB in total, it
    // would fail here and not pass with a small file.
    EXPECT_GT(expected.size(), size_t{1} << 20);
    EXPECT_EQ(mDir.Read("big.txt"), expected);
    EXPECT_FALSE(std::filesystem::exists(PathOf("big.txt.tmp")));
}

// A save that cannot be written (its temporary file cannot be made, or the disk
// is full) leaves the old file as it was.
TEST_F(TextSerialiserTest, FailedSaveKeepsTheOldFile) {
    WriteFile("kept.txt", "old");
    // A folder where the temporary file would go.
    std::filesystem::create_directory(PathOf("kept.txt.tmp"));
    {
        // The folder occupies the name of the temporary file, so the writer cannot open it. The
        // calls that follow have no effect, and Close reports the failure.
        TextSerialiser s(PathOf("kept.txt").c_str(), TextSerialiser::eMode_Write);
        s.InsertStartBlock("A");
        s << 1;
        s.InsertEndBlock("A");
        EXPECT_FALSE(s.Close());
    }
    EXPECT_EQ(mDir.Read("kept.txt"), "old");
    std::filesystem::remove(PathOf("kept.txt.tmp"));

    // The temporary file fills up before it is closed; /dev/full plays a full disk.
    if (std::filesystem::exists("/dev/full")) {
        // Opening the link works, but writes to /dev/full fail with "no space left". A short text
        // may sit in a buffer until it is flushed, so the error can surface as late as Close,
        // which must check for it before it replaces the old file.
        std::filesystem::create_symlink("/dev/full", PathOf("full.txt.tmp"));
        WriteFile("full.txt", "old");
        {
            TextSerialiser s(PathOf("full.txt").c_str(), TextSerialiser::eMode_Write);
            s.InsertStartBlock("A");
            s << 1;
            s.InsertEndBlock("A");
            EXPECT_FALSE(s.Close());
        }
        EXPECT_EQ(mDir.Read("full.txt"), "old");
    }
}
