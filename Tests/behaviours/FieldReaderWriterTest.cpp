// Field value readers and writers: each reflected field type is written as the text
// format's value text and read back through its accessor; types without a text form
// write and read nothing; damaged and truncated value lines read as zero and stop.
#include "behaviours/MetaData.h"
#include "behaviours/ReflectedValueIO.h"
#include "behaviours/TypeEraseMetaData.h"
#include "foundation/OString.h"
#include "foundation/Vector4.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

using Quorvane::LoggerSystem;
using Quorvane::ReadReflectedValue;
using Quorvane::TextSerialiser;
using Quorvane::WriteReflectedValue;
using Quorvane::TypeErasure::TypeEraseMetaData;
using QuorvaneTest::TempDir;

namespace {

// A behaviour-like class with one reflected field of every type the tables know.
class Tuned {
public:
    // Makes the class polymorphic, as a behaviour is, so the member pointers are tried on an
    // object that has virtual functions.
    virtual ~Tuned() = default;

    // Table and handle are function statics, built on the first call and shared by every object.
    // The handle is made over the table, so the table is declared first and lives as long. A field
    // added here also changes the count of 19 in the test of all fields.
    static TypeEraseMetaData GetMetaData() {
        static MetaData<Tuned> table{
            MakeReflectedField<Tuned>("mnInt", &Tuned::mnInt),
            MakeReflectedField<Tuned>("mfFloat", &Tuned::mfFloat),
            MakeReflectedField<Tuned>("mdDouble", &Tuned::mdDouble),
            MakeReflectedField<Tuned>("msShort", &Tuned::msShort),
            MakeReflectedField<Tuned>("mcChar", &Tuned::mcChar),
            MakeReflectedField<Tuned>("mbBool", &Tuned::mbBool),
            MakeReflectedField<Tuned>("mStr", &Tuned::mStr),
            MakeReflectedField<Tuned>("mName", &Tuned::mName),
            MakeReflectedField<Tuned>("mnUnsigned", &Tuned::mnUnsigned),
            MakeReflectedField<Tuned>("mnByte", &Tuned::mnByte),
            MakeReflectedField<Tuned>("mnWord", &Tuned::mnWord),
            MakeReflectedField<Tuned>("mnLong", &Tuned::mnLong),
            MakeReflectedField<Tuned>("mnULong", &Tuned::mnULong),
            MakeReflectedField<Tuned>("mnLongLong", &Tuned::mnLongLong),
            MakeReflectedField<Tuned>("mnULongLong", &Tuned::mnULongLong),
            MakeReflectedField<Tuned>("mvTarget", &Tuned::mvTarget),
            MakeReflectedField<Tuned>("mpText", &Tuned::mpText),
            MakeReflectedField<Tuned>("mpCount", &Tuned::mpCount),
            MakeReflectedField<Tuned>("mOnHit", &Tuned::mOnHit),
        };
        static TypeEraseMetaData handle = TypeEraseMetaData::Over(table);
        return handle;
    }

    int mnInt = 0;
    float mfFloat = 0.0f;
    double mdDouble = 0.0;
    short msShort = 0;
    char mcChar = 'x';
    bool mbBool = false;
    std::string mStr;
    OString mName;
    unsigned int mnUnsigned = 0;
    unsigned char mnByte = 0;
    unsigned short mnWord = 0;
    long mnLong = 0;
    unsigned long mnULong = 0;
    long long mnLongLong = 0;
    unsigned long long mnULongLong = 0;
    Math::Vector4 mvTarget;
    const char* mpText = nullptr;
    int* mpCount = nullptr;
    std::function<void(int, void*)> mOnHit;
};

// Several tests feed damaged lines on purpose. Their messages are not checked here, so they are
// thrown away instead of filling the test output.
void DropLog(const std::string&) {}

class FieldReaderWriter : public ::testing::Test {
protected:
    void SetUp() override { mPreviousOutput = LoggerSystem::GetInstance()->SetOutput(&DropLog); }
    void TearDown() override { LoggerSystem::GetInstance()->SetOutput(mPreviousOutput); }

    // The text one field's writer produces.
    std::string Write(Tuned& object, const char* name) {
        const std::string path = (mDir.Path() / "written.txt").string();
        {
            // No block is opened, so the file holds the field's value text and nothing else. The
            // scope ends the serialiser before the file is read back.
            TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Write);
            // The field is looked up by name and its value reaches WriteReflectedValue in a
            // std::any, so the writer is chosen by the held type and not by the caller.
            Tuned::GetMetaData()[name].VisitForWrite(&object, &serial, &WriteReflectedValue);
        }
        return mDir.Read("written.txt");
    }

    // Opens a block whose value line is `values`, ready for the first value.
    TextSerialiser& Open(const std::string& values) {
        // The old reader is dropped before read.txt is written again, so it does not hold the file
        // open meanwhile. A reference returned earlier is therefore dead after the next call.
        mpReader.reset();
        const std::string path = mDir.Write("read.txt", "[START_Block]\n" + values + "\n[END_Block]\n").string();
        mpReader = std::make_unique<TextSerialiser>(path.c_str(), TextSerialiser::eMode_Read);
        mpReader->ConsumeStartBlock();
        return *mpReader;
    }

    static void Read(Tuned& object, const char* name, TextSerialiser& serial) {
        Tuned::GetMetaData()[name].VisitForRead(&object, &serial, &ReadReflectedValue);
    }

    TempDir mDir;
    // Declared after mDir and so destroyed before it: the reader lets go of its file while the
    // directory object still exists.
    std::unique_ptr<TextSerialiser> mpReader;
    LoggerSystem::OutputFunc mPreviousOutput = nullptr;
};

// One row of the round trip: mSet fills the source, mpText is both the text expected from the
// writer and the input given to the reader, and mSame compares only the field in question.
struct FieldCase {
    const char* mpField;
    std::function<void(Tuned&)> mSet;
    const char* mpText;
    std::function<bool(const Tuned&, const Tuned&)> mSame;
};

// GoogleTest finds this overload by argument lookup and prints the field name for a parameter.
// Without it the struct would be shown as raw bytes.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.mpField; }

class FieldRoundTrip : public FieldReaderWriter, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldRoundTrip, WritesTheValueTextAndReadsItBack) {
    const FieldCase& c = GetParam();
    Tuned source;
    c.mSet(source);
    EXPECT_EQ(Write(source, c.mpField), c.mpText);

    Tuned target;
    // The reader gets the expected text and not the writer's output, so each direction can fail on
    // its own. The extra 77 marks where the value ends: for mnByte the line is "200,77,", and a
    // read that takes too much or too little misses it.
    TextSerialiser& serial = Open(std::string(c.mpText) + "77,");
    Read(target, c.mpField, serial);
    EXPECT_TRUE(c.mSame(source, target));
    // The read took exactly its value: the next one is still there.
    int next = 0;
    serial >> next;
    EXPECT_EQ(next, 77);
}

// Many values sit at the edge of their type, such as -32768, 65535 and the smallest long long, to
// catch a narrower type on the way. An unsigned char is written as a number (200) but a plain char
// as its character (Q). The cases for long and unsigned long need a platform where these have 64
// bits.
INSTANTIATE_TEST_SUITE_P(
    EveryType, FieldRoundTrip,
    ::testing::Values(
        FieldCase{"mnInt", [](Tuned& t) { t.mnInt = std::numeric_limits<int>::min(); }, "-2147483648,",
                  [](const Tuned& a, const Tuned& b) { return a.mnInt == b.mnInt; }},
        FieldCase{"mfFloat", [](Tuned& t) { t.mfFloat = 0.25f; }, "0.25,",
                  [](const Tuned& a, const Tuned& b) { return a.mfFloat == b.mfFloat; }},
        FieldCase{"mdDouble", [](Tuned& t) { t.mdDouble = -1234.5; }, "-1234.5,",
                  [](const Tuned& a, const Tuned& b) { return a.mdDouble == b.mdDouble; }},
        FieldCase{"msShort", [](Tuned& t) { t.msShort = -32768; }, "-32768,",
                  [](const Tuned& a, const Tuned& b) { return a.msShort == b.msShort; }},
        FieldCase{"mcChar", [](Tuned& t) { t.mcChar = 'Q'; }, "Q,",
                  [](const Tuned& a, const Tuned& b) { return a.mcChar == b.mcChar; }},
        FieldCase{"mbBool", [](Tuned& t) { t.mbBool = true; }, "1,",
                  [](const Tuned& a, const Tuned& b) { return a.mbBool == b.mbBool; }},
        FieldCase{"mStr", [](Tuned& t) { t.mStr = "a b"; }, "\"a b\",",
                  [](const Tuned& a, const Tuned& b) { return a.mStr == b.mStr; }},
        FieldCase{"mName", [](Tuned& t) { t.mName = "Boss Room"; }, "\"Boss Room\",",
                  [](const Tuned& a, const Tuned& b) {
                      // Both sides become std::string so that the characters are compared.
                      // Comparing the c_str() results directly would compare addresses.
                      return std::string(a.mName.c_str()) == std::string(b.mName.c_str());
                  }},
        FieldCase{"mnUnsigned", [](Tuned& t) { t.mnUnsigned = 4000000000u; }, "4000000000,",
                  [](const Tuned& a, const Tuned& b) { return a.mnUnsigned == b.mnUnsigned; }},
        FieldCase{"mnByte", [](Tuned& t) { t.mnByte = 200; }, "200,",
                  [](const Tuned& a, const Tuned& b) { return a.mnByte == b.mnByte; }},
        FieldCase{"mnWord", [](Tuned& t) { t.mnWord = 65535; }, "65535,",
                  [](const Tuned& a, const Tuned& b) { return a.mnWord == b.mnWord; }},
        FieldCase{"mnLong", [](Tuned& t) { t.mnLong = -5000000000L; }, "-5000000000,",
                  [](const Tuned& a, const Tuned& b) { return a.mnLong == b.mnLong; }},
        FieldCase{"mnULong", [](Tuned& t) { t.mnULong = ~0UL; }, "18446744073709551615,",
                  [](const Tuned& a, const Tuned& b) { return a.mnULong == b.mnULong; }},
        FieldCase{"mnLongLong", [](Tuned& t) { t.mnLongLong = std::numeric_limits<long long>::min(); },
                  "-9223372036854775808,", [](const Tuned& a, const Tuned& b) { return a.mnLongLong == b.mnLongLong; }},
        FieldCase{"mnULongLong", [](Tuned& t) { t.mnULongLong = 12345678901234567890ULL; }, "12345678901234567890,",
                  [](const Tuned& a, const Tuned& b) { return a.mnULongLong == b.mnULongLong; }},
        FieldCase{"mvTarget", [](Tuned& t) { t.mvTarget = Math::Vector4(1.0f, 2.0f, 3.0f, 0.0f); }, "1,2,3,0,",
                  [](const Tuned& a, const Tuned& b) { return a.mvTarget == b.mvTarget; }},
        FieldCase{"mvTarget", [](Tuned& t) { t.mvTarget = Math::Vector4(-0.5f, 1e+06f, 0.125f, 7.0f); },
                  "-0.5,1e+06,0.125,7,",
                  // all four lanes come back, w included
                  [](const Tuned& a, const Tuned& b) { return a.mvTarget == b.mvTarget && b.mvTarget[3] == 7.0f; }}),
    [](const ::testing::TestParamInfo<FieldCase>& info) {
        // GoogleTest needs unique names within a suite, and mvTarget occurs twice. The index
        // separates the two as mvTarget_15 and mvTarget_16.
        return std::string(info.param.mpField) + "_" + std::to_string(info.index);
    });

// Carries a label of its own because several cases use the same field, so the field name could not
// serve as a unique test name.
struct NonFiniteCase {
    const char* mpLabel;
    const char* mpField;
    std::function<void(Tuned&)> mSet;
    const char* mpText;
};

void PrintTo(const NonFiniteCase& c, std::ostream* os) { *os << c.mpLabel; }

class NonFinite : public FieldReaderWriter, public ::testing::WithParamInterface<NonFiniteCase> {};

// Every value text must stay readable, or the rest of the file would read as zero.
TEST_P(NonFinite, IsWrittenAsAReadableFiniteNumber) {
    const NonFiniteCase& c = GetParam();
    Tuned source;
    c.mSet(source);
    EXPECT_EQ(Write(source, c.mpField), c.mpText);
    Tuned target;
    // The marker 5 is what counts here: it is read correctly only if the replaced value was taken
    // as a complete number. What the field itself receives is not compared.
    TextSerialiser& serial = Open(std::string(c.mpText) + "5,");
    Read(target, c.mpField, serial);
    int next = 0;
    serial >> next;
    EXPECT_EQ(next, 5);
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// NaN becomes 1, and an infinity becomes the largest finite value of its type with the sign kept.
// Six digits round that value down, so the text stays within range when read. A vector is treated
// lane by lane: NaN, infinity, minus infinity and 2 give "1,3.40282e+38,-3.40282e+38,2,".
INSTANTIATE_TEST_SUITE_P(
    Values, NonFinite,
    ::testing::Values(
        NonFiniteCase{"FloatNaN", "mfFloat", [](Tuned& t) { t.mfFloat = kNaN; }, "1,"},
        NonFiniteCase{"FloatInfinity", "mfFloat", [](Tuned& t) { t.mfFloat = kInf; }, "3.40282e+38,"},
        NonFiniteCase{"FloatMinusInfinity", "mfFloat", [](Tuned& t) { t.mfFloat = -kInf; }, "-3.40282e+38,"},
        NonFiniteCase{"DoubleNaN", "mdDouble", [](Tuned& t) { t.mdDouble = std::nan(""); }, "1,"},
        NonFiniteCase{"DoubleInfinity", "mdDouble",
                      [](Tuned& t) { t.mdDouble = std::numeric_limits<double>::infinity(); }, "1.79769e+308,"},
        NonFiniteCase{"VectorLanes", "mvTarget", [](Tuned& t) { t.mvTarget = Math::Vector4(kNaN, kInf, -kInf, 2.0f); },
                      "1,3.40282e+38,-3.40282e+38,2,"}),
    [](const ::testing::TestParamInfo<NonFiniteCase>& info) { return std::string(info.param.mpLabel); });

TEST_F(FieldReaderWriter, FloatNaNReadsBackAsOne) {
    Tuned source;
    source.mfFloat = kNaN;
    Tuned target;
    // Write runs to its end before Open starts, and its text already ends in a comma, so it can be
    // used as a value line unchanged.
    Read(target, "mfFloat", Open(Write(source, "mfFloat")));
    EXPECT_EQ(target.mfFloat, 1.0f);
}

TEST_F(FieldReaderWriter, BoolIsTrueForAnyNonZeroNumber) {
    // The text is taken as a number and compared with zero, so 2 and -1 count as true just as 1
    // does.
    const struct {
        const char* mpText;
        bool mbExpected;
    } cases[] = {{"1,", true}, {"2,", true}, {"-1,", true}, {"0,", false}};
    for (const auto& c : cases) {
        Tuned target;
        // Starts from the opposite of the expected value, so a read that stores nothing fails the
        // test.
        target.mbBool = !c.mbExpected;
        Read(target, "mbBool", Open(c.mpText));
        EXPECT_EQ(target.mbBool, c.mbExpected) << c.mpText;
    }
}

TEST_F(FieldReaderWriter, AfterTheValueLineEndedEveryTypeReadsZeroAndConsumesNothing) {
    Tuned target;
    // Every field starts with something other than zero or empty. The checks below can then tell a
    // stored zero from a field that was left alone.
    target.mnInt = 5;
    target.mbBool = true;
    target.mStr = "kept?";
    target.mfFloat = 3.0f;
    target.mvTarget = Math::Vector4(1.0f, 2.0f, 3.0f, 4.0f);
    TextSerialiser& serial = Open("9,");
    int first = 0;
    serial >> first; // the last value of the line: the flag is set after it
    ASSERT_TRUE(serial.IsEndOfValues());
    // Reading past the end still stores: each of these fields loses its old value, so a caller
    // cannot count on it surviving a short line.
    for (const char* field : {"mnInt", "mbBool", "mStr", "mfFloat", "mvTarget"})
        Read(target, field, serial);
    EXPECT_EQ(target.mnInt, 0);
    EXPECT_FALSE(target.mbBool);
    EXPECT_EQ(target.mStr, "");
    EXPECT_EQ(target.mfFloat, 0.0f);
    EXPECT_EQ(target.mvTarget, Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f));
    // The newline is still the next character, so none of the five reads moved on towards the
    // following line.
    EXPECT_EQ(serial.Peek(), '\n');
    EXPECT_TRUE(serial.IsEndOfValues());
}

TEST_F(FieldReaderWriter, VectorCutShortByTheLineEndKeepsWhatWasThere) {
    Tuned target;
    Read(target, "mvTarget", Open("1,2,"));
    // The lanes found before the line end are kept and the rest become zero: "1,2," gives 1, 2, 0,
    // 0.
    EXPECT_EQ(target.mvTarget, Math::Vector4(1.0f, 2.0f, 0.0f, 0.0f));
    EXPECT_TRUE(mpReader->IsEndOfValues());
}

TEST_F(FieldReaderWriter, TruncatedFileReadsZeroAndStops) {
    // No line end, no closing: the stream ends inside the value line.
    const std::string path = mDir.Write("cut.txt", "[START_Block]\n42,\"unterminated").string();
    // Built by hand because Open would add the line end and the closing marker, and this test
    // needs both to be absent.
    TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Read);
    serial.ConsumeStartBlock();
    Tuned target;
    target.mfFloat = 8.0f;
    Read(target, "mnInt", serial);
    // The closing quote never comes, so the string ends with the file and keeps the characters
    // read so far.
    Read(target, "mStr", serial);
    Read(target, "mfFloat", serial);
    Read(target, "mvTarget", serial);
    EXPECT_EQ(target.mnInt, 42);
    EXPECT_EQ(target.mStr, "unterminated");
    // The 8 set above is replaced by zero, so running out of file acts on a field just as the end
    // of the value line does.
    EXPECT_EQ(target.mfFloat, 0.0f);
    EXPECT_EQ(target.mvTarget, Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f));
    // The stream has failed for good by now. This differs from a value line that merely ended,
    // after which the next block could still be read.
    EXPECT_FALSE(serial.IsGood());
}

TEST_F(FieldReaderWriter, TextThatIsNotANumberReadsZeroAndTheNextFieldReads) {
    Tuned target;
    target.mnInt = 3;
    target.mfFloat = 3.0f;
    TextSerialiser& serial = Open("abc,2.5,");
    Read(target, "mnInt", serial);
    Read(target, "mfFloat", serial);
    // The bad text is consumed up to its comma and stored as zero. That keeps the line in step, so
    // 2.5 still reaches the second field.
    EXPECT_EQ(target.mnInt, 0);
    EXPECT_EQ(target.mfFloat, 2.5f);
}

TEST_F(FieldReaderWriter, BlankCharIsWrittenAsItselfAndReadsBackAsTheComma) {
    Tuned source;
    source.mcChar = ' ';
    const std::string text = Write(source, "mcChar");
    EXPECT_EQ(text, " ,");
    Tuned target;
    // Reading a char skips leading blanks, so from " ," it passes over the blank and takes the
    // comma as the value. A blank char therefore does not survive a round trip.
    Read(target, "mcChar", Open(text));
    EXPECT_EQ(target.mcChar, ',');
}

TEST_F(FieldReaderWriter, StringWithADoubleQuoteDoesNotReadBackWhole) {
    Tuned source;
    source.mStr = "say \"hi\"";
    Tuned target;
    Read(target, "mStr", Open(Write(source, "mStr")));
    // A quote inside the text is taken for the end of the string. Only the difference from the
    // source is fixed here, not the exact result.
    EXPECT_NE(target.mStr, source.mStr);
}

TEST_F(FieldReaderWriter, ConstCharTextIsWrittenAndPassedOverOnReading) {
    // The field stores only a pointer, so the text it points to has to outlive the object. Static
    // arrays also give each text one address to compare.
    static const char kPlayer[] = "Player";
    static const char kKept[] = "kept";
    Tuned source;
    source.mpText = kPlayer;
    EXPECT_EQ(Write(source, "mpText"), "\"Player\",");
    // A null pointer is written as an empty string, not left out, so the value keeps its place on
    // the line.
    source.mpText = nullptr;
    EXPECT_EQ(Write(source, "mpText"), "\"\",");

    Tuned target;
    target.mpText = kKept;
    TextSerialiser& serial = Open("\"Player\",6,");
    Read(target, "mpText", serial);
    // This compares addresses, not characters: the field must still point to kKept. The text was
    // consumed all the same, which reading the 6 next confirms.
    EXPECT_EQ(target.mpText, kKept);
    int next = 0;
    serial >> next;
    EXPECT_EQ(next, 6);
}

TEST_F(FieldReaderWriter, TypesWithoutATextFormWriteAndReadNothing) {
    int count = 4;
    Tuned source;
    source.mpCount = &count;
    source.mOnHit = [](int, void*) {};
    // Nothing at all is written, not even a comma, so the reader must consume nothing for these
    // types either. That is why the 9 is still there after both reads.
    EXPECT_EQ(Write(source, "mpCount"), "");
    EXPECT_EQ(Write(source, "mOnHit"), "");

    Tuned target;
    TextSerialiser& serial = Open("9,");
    Read(target, "mpCount", serial);
    Read(target, "mOnHit", serial);
    EXPECT_EQ(target.mpCount, nullptr);
    int next = 0;
    serial >> next;
    EXPECT_EQ(next, 9);
}

TEST_F(FieldReaderWriter, EmptyHoldersAndUnknownTypesAreIgnored) {
    const std::string path = (mDir.Path() / "empty.txt").string();
    {
        TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Write);
        // Three inputs that must write nothing: an empty holder, a value with no serialiser to go
        // to, and a type declared right here that no table can know.
        WriteReflectedValue(std::any(), nullptr, &serial);
        WriteReflectedValue(std::any(std::string("x").size()), nullptr, nullptr);
        struct Unknown {};
        WriteReflectedValue(std::any(Unknown{}), nullptr, &serial);
    }
    EXPECT_EQ(mDir.Read("empty.txt"), "");
    int field = 3;
    TextSerialiser& serial = Open("8,");
    ReadReflectedValue(std::any(), std::any(), &field, &serial);
    ReadReflectedValue(std::any(1), std::any(), &field, &serial); // no setter to store with
    // The field must keep its 3 after both calls, so without a usable holder and setter the reader
    // does not write through the raw field pointer.
    EXPECT_EQ(field, 3);
}

TEST_F(FieldReaderWriter, TablesHoldEightyKinds) {
    // Both tables are built from ReflectedValueVariant, so they have to agree in size. A change to
    // the kinds in the variant has to be matched by these numbers.
    EXPECT_EQ(Quorvane::MakeReflectedWriterTable(Quorvane::ReflectedValueVariant()).size(), 80u);
    EXPECT_EQ(Quorvane::MakeReflectedReaderTable(Quorvane::ReflectedValueVariant()).size(), 80u);
}

// A whole member list written in the table's own order (which follows pointer values)
// and read back by name, as the scene reader does: the result is the same whatever
// that order is.
TEST_F(FieldReaderWriter, AllFieldsRoundTripByNameInTableOrder) {
    // The numbers differ from one another, so a value that lands in the wrong field is noticed.
    // mpText, mpCount and mOnHit keep their null or empty defaults.
    Tuned source;
    source.mnInt = -7;
    source.mfFloat = 1.5f;
    source.mdDouble = 2.25;
    source.msShort = 300;
    source.mcChar = 'z';
    source.mbBool = true;
    // The block marker and the comma inside the quotes must be read as plain text. Taken as
    // syntax, they would shift every value after them.
    source.mStr = "text with [START_ and, commas";
    source.mName = "Name";
    source.mnUnsigned = 9;
    source.mnByte = 10;
    source.mnWord = 11;
    source.mnLong = 12;
    source.mnULong = 13;
    source.mnLongLong = 14;
    source.mnULongLong = 15;
    source.mvTarget = Math::Vector4(1.0f, -2.0f, 3.5f, 4.0f);

    TypeEraseMetaData meta = Tuned::GetMetaData();
    const std::string path = (mDir.Path() / "members.txt").string();
    {
        TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Write);
        serial.InsertStartBlock("Members");
        // Name and value alternate on one line. A type without a text form leaves its name
        // followed directly by the next name, and the reader stays in step because it consumes
        // nothing for that type.
        for (const char* name : meta.GetAllNames()) {
            serial << name;
            meta[name].VisitForWrite(&source, &serial, &WriteReflectedValue);
        }
        // Ends the list, since no count is written. A field with this name would cut the reading
        // short.
        serial << "END";
        serial.InsertEndBlock("Members");
    }

    Tuned target;
    TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Read);
    serial.ConsumeStartBlock();
    int fields = 0;
    // The comma operator reads a name first and then tests it. The result of the extraction itself
    // is ignored, so the limit of 100 is what ends the loop if END never turns up.
    for (std::string name; serial >> name, name != "END" && fields < 100; ++fields)
        meta[name.c_str()].VisitForRead(&target, &serial, &ReadReflectedValue);
    // All 19 table entries are counted, including those that wrote a name and no value. A value
    // mistaken for a name, or a name taken as a value, would change the number.
    EXPECT_EQ(fields, 19);
    EXPECT_EQ(target.mnInt, -7);
    EXPECT_EQ(target.mfFloat, 1.5f);
    EXPECT_EQ(target.mdDouble, 2.25);
    EXPECT_EQ(target.msShort, 300);
    EXPECT_EQ(target.mcChar, 'z');
    EXPECT_TRUE(target.mbBool);
    // Compared with the source string as a whole, so the marker and the comma inside it must both
    // have come back.
    EXPECT_EQ(target.mStr, source.mStr);
    EXPECT_STREQ(target.mName.c_str(), "Name");
    EXPECT_EQ(target.mnUnsigned, 9u);
    EXPECT_EQ(target.mnByte, 10);
    EXPECT_EQ(target.mnWord, 11);
    EXPECT_EQ(target.mnLong, 12);
    EXPECT_EQ(target.mnULong, 13u);
    EXPECT_EQ(target.mnLongLong, 14);
    EXPECT_EQ(target.mnULongLong, 15u);
    EXPECT_EQ(target.mvTarget, source.mvTarget);
}

} // namespace
