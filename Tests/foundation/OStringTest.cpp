/*
 * Tests a string class that either refers to a literal, owns a pool buffer, or holds no text at
 * all, and that compares by a hash of its text. bufferSize() tells the states apart: 0 means
 * nothing is owned, otherwise it counts bytes including the terminator. A string may also show a
 * literal while keeping an older buffer as a spare for the next write. Several tests read the
 * pool's used bytes before and after an inner scope, whose end runs the destructors, to find lost
 * buffers. Searches, substr, erase and append run from tables of cases.
 */
#include "foundation/OString.h"

#include "foundation/AutoArray.h"
#include "foundation/DefaultAllocator.h"
#include "foundation/IsBitwiseRelocatable.h"
#include "foundation/PoolAllocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <unordered_map>

namespace {

// Serves as the result for "not found" and, as an argument, as a position or count reaching to the
// end.
constexpr uint64_t N = OString::nPos;

// The pool is shared, so the figure only means something as a difference between two readings in
// one test.
uint64_t PoolUsed() { return Quorvane::DefaultAllocator<void>::GetPool().GetUsedBytes(); }

// An owned copy, as built from a pointer (not a literal).
OString Owned(const char* s) { return OString(static_cast<const char*>(s)); }

// Moving an object by its bytes works only if it holds no pointer into itself; losing this
// property stops the build.
static_assert(IsBitwiseRelocatableV<OString>);
static_assert(sizeof(OString) == 48);

// ---------------------------------------------------------------- construction and states

TEST(OString, LiteralIsReferencedWithoutAllocation) {
    static const char kName[] = "Player";
    const uint64_t nBefore = PoolUsed();
    OString s(kName);
    // The same address, not just the same text: the literal itself is in use, which is why the
    // pool figure stays put.
    EXPECT_EQ(s.c_str(), kName);
    EXPECT_EQ(s.length(), 6u);
    EXPECT_EQ(s.bufferSize(), 0u);
    EXPECT_EQ(s.id(), StringHasher("Player"));
    EXPECT_EQ(PoolUsed(), nBefore);
}

TEST(OString, StringLiteralArgumentSelectsReferencingConstructor) {
    OString s = "Jump";
    EXPECT_EQ(s.bufferSize(), 0u);
    EXPECT_STREQ(s.c_str(), "Jump");
}

TEST(OString, PointerArgumentMakesExactOwnedCopy) {
    std::string source = "Forest";
    // c_str() yields a pointer rather than an array of known size, so this picks the copying
    // constructor: 6 characters plus the terminator make 7 bytes.
    OString s(source.c_str());
    EXPECT_NE(s.c_str(), source.c_str());
    EXPECT_STREQ(s.c_str(), "Forest");
    EXPECT_EQ(s.bufferSize(), 7u);
    source[0] = 'X';
    EXPECT_EQ(s, "Forest");
}

TEST(OString, WritableCharArrayIsCopiedNotReferenced) {
    // An array that is not const may change later, so the string has to take its own copy.
    char buffer[] = "abc";
    OString s(buffer);
    buffer[0] = 'x';
    EXPECT_STREQ(s.c_str(), "abc");
    EXPECT_EQ(s.bufferSize(), 4u);
}

TEST(OString, NullAndEmptyPointersGiveEmptyStringWithoutBuffer) {
    for (const char* p : {static_cast<const char*>(nullptr), static_cast<const char*>("")}) {
        OString s(p);
        EXPECT_EQ(s.length(), 0u);
        EXPECT_EQ(s.bufferSize(), 0u);
        // A string without text returns a null pointer here, not "", so a caller has to check
        // before passing it to a C string function.
        EXPECT_EQ(s.c_str(), nullptr);
        EXPECT_EQ(s.id(), 0u);
        EXPECT_EQ(s.begin(), nullptr);
        EXPECT_EQ(s.end(), nullptr);
        EXPECT_EQ(s.last(), nullptr);
    }
}

TEST(OString, RangeConstructorAlwaysAllocatesLengthPlusOne) {
    const char* text = "abcdef";
    // The end pointer is exclusive: offsets 1 to 3 give "bcd", stored in 4 bytes.
    OString part(text + 1, text + 4);
    EXPECT_STREQ(part.c_str(), "bcd");
    EXPECT_EQ(part.bufferSize(), 4u);
    // Even an empty range gets a byte for its terminator, and its id is then not the 0 of a string
    // without text.
    OString none(text, text);
    EXPECT_EQ(none.bufferSize(), 1u);
    EXPECT_EQ(none.id(), 0xaf63bd4c8601b7dfull);
}

TEST(OString, DefaultAndClearedWithBufferAreBothEmptyButUnequal) {
    OString plain;
    OString cleared = Owned("hello");
    cleared.clear();
    EXPECT_EQ(plain.length(), 0u);
    EXPECT_EQ(cleared.length(), 0u);
    EXPECT_EQ(cleared.bufferSize(), 6u);
    EXPECT_EQ(plain.id(), 0u);
    EXPECT_EQ(cleared.id(), 0xaf63bd4c8601b7dfull);
    // Equality looks at the ids, so two strings of length 0 can differ: one has no text, the other
    // an empty text in a buffer.
    EXPECT_NE(plain, cleared);
}

TEST(OString, ClearOfLiteralWithoutBufferLeavesItEmpty) {
    OString s("abc");
    // There is no buffer to write a terminator into, so the string lets go of the literal and ends
    // up like a default one.
    s.clear();
    EXPECT_EQ(s.c_str(), nullptr);
    EXPECT_EQ(s.id(), 0u);
}

TEST(OString, CopyOfLiteralSharesTheLiteral) {
    OString a("shared");
    OString b(a);
    EXPECT_EQ(b.c_str(), a.c_str());
    EXPECT_EQ(b.bufferSize(), 0u);
    EXPECT_EQ(a, b);
}

TEST(OString, CopyOfBufferGetsItsOwnExactBuffer) {
    OString a = Owned("abc");
    a += "defgh"; // capacity 9
    a.erase(3, 5); // text abc in a 9-byte buffer
    OString b(a);
    EXPECT_NE(b.c_str(), a.c_str());
    EXPECT_STREQ(b.c_str(), "abc");
    // The copy is sized by the text, 3 + 1 bytes, not by the 9 bytes of the source.
    EXPECT_EQ(b.bufferSize(), 4u);
    EXPECT_EQ(a, b);
}

TEST(OString, CopyOfClearedStringKeepsTheSourcesHash) {
    OString a = Owned("abc");
    a.clear();
    OString b(a);
    EXPECT_EQ(b.length(), 0u);
    // A copy that treated length 0 as a default string would have id 0 and fail here.
    EXPECT_EQ(a, b);
}

TEST(OString, MoveLeavesSourceEmpty) {
    OString a = Owned("moved");
    const char* pBuffer = a.c_str();
    OString b(std::move(a));
    // The buffer changes hands without a copy, and the source must forget it, or both destructors
    // would release it.
    EXPECT_EQ(b.c_str(), pBuffer);
    EXPECT_EQ(a.c_str(), nullptr);
    EXPECT_EQ(a.length(), 0u);
    EXPECT_EQ(a.bufferSize(), 0u);
    EXPECT_EQ(a.id(), 0u);
}

TEST(OString, MoveAssignmentExchangesStrings) {
    OString a = Owned("first");
    OString b("second");
    // The old text of a is not freed here but lives on in b until b is destroyed or assigned
    // again.
    a = std::move(b);
    EXPECT_STREQ(a.c_str(), "second");
    EXPECT_STREQ(b.c_str(), "first");
}

TEST(OString, EveryBufferGoesBackToThePool) {
    const uint64_t nBefore = PoolUsed();
    {
        OString a = Owned("one");
        OString b("two");
        b += "three";
        OString c(a);
        c = b;
        OString d = a + b + "four";
        d.erase(1, 3);
        OString e = d.substr(2, 4);
        e = "a much longer text than before";
        EXPECT_GT(PoolUsed(), nBefore);
    }
    EXPECT_EQ(PoolUsed(), nBefore);
}

// ---------------------------------------------------------------- assignment

TEST(OString, CopyAssignedLiteralKeepsOldBufferAsSpare) {
    OString s = Owned("hello");
    ASSERT_EQ(s.bufferSize(), 6u);
    const char* pSpare = s.c_str();
    OString xyz("xyz");
    // s now shows the literal but keeps its 6-byte buffer. The later append needs 3 + 2 + 1 = 6
    // bytes, which just fits, so the text moves into that spare and the literal stays unwritten.
    s = xyz;
    EXPECT_EQ(s.c_str(), xyz.c_str());
    EXPECT_EQ(s.length(), 3u);
    s += "ab";
    EXPECT_STREQ(s.c_str(), "xyzab");
    EXPECT_EQ(s.c_str(), pSpare);
    EXPECT_EQ(s.bufferSize(), 6u);
    EXPECT_STREQ(xyz.c_str(), "xyz");
}

TEST(OString, CopyAssignedBufferIsSizedToFitOnlyWhenTooSmall) {
    OString big = Owned("a long enough text");
    OString shortText = Owned("abc");
    big = shortText;
    EXPECT_STREQ(big.c_str(), "abc");
    EXPECT_EQ(big.bufferSize(), 19u); // room was enough: kept
    // The temporary has 18 characters and so 19 bytes; tiny owns only 2 and has to be given a new
    // buffer.
    shortText = Owned("a long enough text").substr(0);
    OString tiny = Owned("x");
    tiny = shortText;
    EXPECT_EQ(tiny.bufferSize(), 19u); // regrown to exactly length + 1
    EXPECT_EQ(tiny, shortText);
}

TEST(OString, CopyAssignedEmptySourceLeavesDestinationEqualToIt) {
    OString empty;
    OString s = Owned("text");
    s = empty;
    EXPECT_EQ(s.length(), 0u);
    EXPECT_EQ(s, empty);
    // The stored hash must go along with the text; a leftover id would make s differ from the
    // empty source.
    EXPECT_EQ(s.id(), 0u);
}

TEST(OString, SelfCopyAssignmentKeepsText) {
    OString s = Owned("self");
    const OString& alias = s;
    // Source and destination share one buffer, so releasing or clearing it before the copy would
    // lose the text.
    s = alias;
    EXPECT_STREQ(s.c_str(), "self");
}

TEST(OString, PointerAssignmentCopiesAndDropsLiteral) {
    OString s("literal");
    std::string source = "copied";
    s = source.c_str();
    EXPECT_NE(s.c_str(), source.c_str());
    EXPECT_STREQ(s.c_str(), "copied");
    EXPECT_EQ(s.bufferSize(), 7u);
    // A null pointer is ignored here, it does not clear the string.
    s = static_cast<const char*>(nullptr);
    EXPECT_STREQ(s.c_str(), "copied");
}

TEST(OString, PointerAssignmentFromOwnBufferCopiesBeforeReleasing) {
    OString s = Owned("hello world");
    // The source points into the buffer being replaced, at offset 6, so the new text has to be
    // copied before the old memory goes back.
    s = s.c_str() + 6;
    EXPECT_STREQ(s.c_str(), "world");
    EXPECT_EQ(s.length(), 5u);
    s = s.c_str();
    EXPECT_STREQ(s.c_str(), "world");
    EXPECT_EQ(s, "world");
}

TEST(OString, PointerAssignmentFromSpareBufferOfLiteral) {
    OString s = Owned("spare text");
    const char* pSpare = s.c_str();
    const OString literal("lit");
    s = literal;
    // s shows "lit" at this point, so checking the source against the visible text alone would
    // miss that it lies in the spare buffer.
    s = pSpare + 6; // the spare still holds "spare text"
    EXPECT_STREQ(s.c_str(), "text");
}

// ---------------------------------------------------------------- appending

struct AppendCase {
    const char* mName;
    // A function rather than a string, so the starting state is built inside the test and not
    // while the parameter list is set up.
    OString (*mMake)();
    const char* mAppend;
    const char* mExpected;
    // In bytes, terminator included.
    uint64_t mnExpectedCapacity;
};

// Copy assignment (not a move) from a literal-backed string keeps the old buffer.
OString MakeLiteralWithRoomySpare() {
    // Leaves a 12-byte spare; "xyzab" needs 6, so the capacity stays 12.
    OString s = Owned("hello world");
    const OString literal("xyz");
    s = literal;
    return s;
}
OString MakeLiteralWithSmallSpare() {
    // Leaves a 2-byte spare, too small for the 6 bytes of "xyzab", so exactly 6 are allocated.
    OString s = Owned("h");
    const OString literal("xyz");
    s = literal;
    return s;
}
OString MakeLiteral() { return OString("a"); }
// Even appending "" gives this string a one-byte buffer, unlike appending a null pointer.
OString MakeEmpty() { return OString(); }
OString MakeRoomyBuffer() {
    // The 6-byte buffer now holds "he", so "llo" and the terminator fill it exactly.
    OString s = Owned("hello");
    s.erase(2, 3);
    return s;
}
// All 4 bytes are in use, so two more characters force a new buffer of 3 + 2 + 1.
OString MakeFullBuffer() { return Owned("abc"); }

class OStringAppend : public ::testing::TestWithParam<AppendCase> {};

TEST_P(OStringAppend, UsesExactBufferSizes) {
    const AppendCase& c = GetParam();
    OString s = c.mMake();
    s += c.mAppend;
    EXPECT_STREQ(s.c_str(), c.mExpected);
    EXPECT_EQ(s.length(), std::strlen(c.mExpected));
    EXPECT_EQ(s.bufferSize(), c.mnExpectedCapacity);
    EXPECT_EQ(s.c_str()[s.length()], '\0');
    // This compares hashes, so it also fails if the append left the old hash in place.
    EXPECT_EQ(s, c.mExpected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OStringAppend,
    ::testing::Values(AppendCase{"LiteralWithRoomySpareReusesIt", &MakeLiteralWithRoomySpare, "ab", "xyzab", 12},
                      AppendCase{"LiteralWithSmallSpareReallocates", &MakeLiteralWithSmallSpare, "ab", "xyzab", 6},
                      AppendCase{"LiteralWithoutSpareAllocates", &MakeLiteral, "b", "ab", 3},
                      AppendCase{"EmptyAllocatesLengthPlusOne", &MakeEmpty, "abc", "abc", 4},
                      AppendCase{"EmptyPlusEmptyGetsOneByte", &MakeEmpty, "", "", 1},
                      AppendCase{"BufferWithRoomWritesInPlace", &MakeRoomyBuffer, "llo", "hello", 6},
                      AppendCase{"FullBufferGrowsExactly", &MakeFullBuffer, "de", "abcde", 6}),
    [](const auto& info) { return std::string(info.param.mName); });

TEST(OString, AppendingToLiteralLeavesLiteralUntouched) {
    static const char kA[] = "a";
    OString s(kA);
    s += "b";
    EXPECT_STREQ(s.c_str(), "ab");
    EXPECT_EQ(s.bufferSize(), 3u);
    EXPECT_STREQ(kA, "a");
}

TEST(OString, CharacterAppendGrowsByOne) {
    OString s = Owned("ab");
    s += 'c';
    EXPECT_STREQ(s.c_str(), "abc");
    EXPECT_EQ(s.bufferSize(), 4u);
    OString name("Door");
    // The name refers to a literal, so even one character requires a copy first.
    name += '.';
    EXPECT_EQ(name, "Door.");
}

TEST(OString, AppendingNullOrTextlessStringChangesNothing) {
    OString s = Owned("abc");
    s += static_cast<const char*>(nullptr);
    // A default string has no text to add, so neither the text nor the 4-byte buffer may change.
    s += OString();
    EXPECT_STREQ(s.c_str(), "abc");
    EXPECT_EQ(s.bufferSize(), 4u);
}

TEST(OString, AppendingItselfReadsTheOldText) {
    OString s = Owned("abc");
    // The text being appended lies in the buffer that has to grow from 4 to 7 bytes; it must be
    // read before that buffer is released.
    s += s;
    EXPECT_STREQ(s.c_str(), "abcabc");
    // Offset 4 of "abcabc" is "bc", again inside the string's own buffer.
    s += s.c_str() + 4;
    EXPECT_STREQ(s.c_str(), "abcabcbc");
    OString lit("xy");
    lit += lit;
    EXPECT_STREQ(lit.c_str(), "xyxy");
}

TEST(OString, ConcatenationOperators) {
    const OString a("Door");
    EXPECT_EQ(a + OString(".qobj"), "Door.qobj");
    EXPECT_EQ(a + ".qobj", "Door.qobj");
    EXPECT_EQ("Resource/" + a, "Resource/Door");
    EXPECT_STREQ(a.c_str(), "Door");
}

// ---------------------------------------------------------------- hash and equality

TEST(OString, EqualityComparesHashesAcrossStates) {
    OString literal("Enemy");
    OString owned = Owned("Enemy");
    // The same text in a third state: assembled by an append, so its hash comes from the changed
    // text.
    OString built = Owned("Ene");
    built += "my";
    EXPECT_EQ(literal, owned);
    EXPECT_EQ(owned, built);
    EXPECT_TRUE(literal.compare(built));
    EXPECT_TRUE(literal.compare("Enemy"));
    EXPECT_FALSE(literal.compare("enemy"));
    EXPECT_TRUE(literal == "Enemy");
    EXPECT_TRUE("Enemy" == literal);
    EXPECT_TRUE(literal != "Enem");
    EXPECT_TRUE(StringHasher("Enemy") == literal);
    EXPECT_TRUE(literal == StringHasher("Enemy"));
    // A null pointer equals only a string without text, as the next line shows with a default one.
    EXPECT_FALSE(literal == static_cast<const char*>(nullptr));
    EXPECT_TRUE(OString() == static_cast<const char*>(nullptr));
}

TEST(OString, MutatorsMarkHashStale) {
    OString s = Owned("abc");
    EXPECT_EQ(s.id(), StringHasher("abc"));
    s += "d";
    EXPECT_EQ(s.id(), StringHasher("abcd"));
    // Mutators can be called one after another; id() has to follow the latest text each time.
    s.erase(0, 1);
    EXPECT_EQ(s.id(), StringHasher("bcd"));
    s = "xyz";
    EXPECT_EQ(s.id(), StringHasher("xyz"));
}

TEST(OString, WritingThroughAccessorNeedsRehash) {
    OString s = Owned("cat");
    const uint64_t nOld = s.id();
    // The accessor hands out a plain reference, so the string cannot notice the write. Until
    // Rehash() runs, comparisons and map lookups still go by the hash of "cat".
    s[0] = 'b';
    EXPECT_STREQ(s.c_str(), "bat");
    EXPECT_EQ(s.id(), nOld);
    s.Rehash();
    EXPECT_EQ(s.id(), StringHasher("bat"));
}

TEST(OString, ConstAccessorsDoNotCopy) {
    // const selects the reading overloads; on a writable string the same calls would first copy
    // the literal into a buffer.
    const OString s("abc");
    EXPECT_EQ(s[1], 'b');
    EXPECT_EQ(s.front(), 'a');
    EXPECT_EQ(s.back(), 'c');
    EXPECT_EQ(s.bufferSize(), 0u);
    EXPECT_EQ(s.end() - s.begin(), 3);
    // last() points at the final character, one before end().
    EXPECT_EQ(*s.last(), 'c');
}

TEST(OString, WritableAccessorsCopyLiteralFirst) {
    static const char kText[] = "abc";
    OString s(kText);
    // The first writable access makes the 4-byte copy, and the next two write into it, so all
    // three changes show up in one text.
    s.back() = 'z';
    s.front() = 'y';
    s.access_c()[1] = 'x';
    EXPECT_STREQ(s.c_str(), "yxz");
    EXPECT_EQ(s.bufferSize(), 4u);
    EXPECT_STREQ(kText, "abc");
}

TEST(OString, StdHashIsTheId) {
    OString s("key");
    EXPECT_EQ(std::hash<OString>{}(s), s.id());
    std::unordered_map<OString, int> map;
    map[OString("Health")] = 7;
    // Built in a buffer while the stored key refers to a literal; the lookup works because both
    // have the same id.
    OString probe = Owned("Heal");
    probe += "th";
    ASSERT_EQ(map.count(probe), 1u);
    EXPECT_EQ(map[probe], 7);
}

TEST(OString, OrderIsPlainUnsignedByteOrder) {
    EXPECT_FALSE(OString("b") < OString("a"));
    EXPECT_TRUE(OString("a") < OString("b"));
    EXPECT_TRUE(OString("ab") < OString("abc"));
    EXPECT_FALSE(OString("abc") < OString("abc"));
    EXPECT_TRUE(OString("b") > OString("a"));
    // The byte 0xE9 is 233 and 'z' is 122; compared as signed characters it would be negative and
    // sort first.
    EXPECT_TRUE(OString("\xE9") > OString("z"));
}

// ---------------------------------------------------------------- searches

struct SearchCase {
    const char* mText;
    const char* mPattern;
    uint64_t mnPos;
    uint64_t mnExpected;
};

// GoogleTest finds this overload through the type's namespace and uses it to describe a failing
// case in readable form.
void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << '"' << c.mText << "\" / \"" << c.mPattern << "\" from " << static_cast<int64_t>(c.mnPos);
}

class OStringFind : public ::testing::TestWithParam<SearchCase> {};
// A start at or past the end begins again at 0: "x" in "axbx" is found at 1 from both 4 and 10,
// but at 3 from 2. An empty pattern matches at the start position, yet in an empty text nothing is
// found.
TEST_P(OStringFind, FindsFirstOccurrenceRestartingPastEnd) {
    const SearchCase& c = GetParam();
    const OString text = Owned(c.mText);
    EXPECT_EQ(text.find(c.mPattern, c.mnPos), c.mnExpected);
    // For an empty pattern this passes a string whose text pointer is null, which must give the
    // same answer as "".
    EXPECT_EQ(text.find(Owned(c.mPattern), c.mnPos), c.mnExpected);
}
INSTANTIATE_TEST_SUITE_P(Cases, OStringFind,
                         ::testing::Values(SearchCase{"axbx", "x", 10, 1}, SearchCase{"axbx", "x", 4, 1},
                                           SearchCase{"axbx", "x", 2, 3}, SearchCase{"abcabc", "bc", 2, 4},
                                           SearchCase{"axbx", "", 2, 2}, SearchCase{"abc", "abcd", 0, N},
                                           SearchCase{"abc", "cd", 0, N}, SearchCase{"", "x", 0, N},
                                           SearchCase{"", "", 0, N}));

class OStringRFind : public ::testing::TestWithParam<SearchCase> {};
// The start limits where a match ends, not where it begins as in std::string. In "abcabc" the "bc"
// at 4 covers 4 and 5, so a start of 5 finds it while a start of 4 falls back to 1.
TEST_P(OStringRFind, FindsLastMatchEndingAtOrBeforeStart) {
    const SearchCase& c = GetParam();
    const OString text = Owned(c.mText);
    EXPECT_EQ(text.rfind(c.mPattern, c.mnPos), c.mnExpected);
    EXPECT_EQ(text.rfind(Owned(c.mPattern), c.mnPos), c.mnExpected);
}
INSTANTIATE_TEST_SUITE_P(Cases, OStringRFind,
                         ::testing::Values(SearchCase{"Door.qobj", ".qobj", N, 4}, SearchCase{"abcabc", "bc", N, 4},
                                           SearchCase{"abcabc", "bc", 5, 4},
                                           // the match at 4 ends at 5, past the start
                                           SearchCase{"abcabc", "bc", 4, 1}, SearchCase{"abcabc", "bc", 2, 1},
                                           SearchCase{"abcabc", "bc", 1, N}, SearchCase{"abc", "abc", 99, 0},
                                           SearchCase{"ab", "abc", N, N}, SearchCase{"abc", "zz", N, N},
                                           SearchCase{"", "a", N, N}));

class OStringFindFirstOf : public ::testing::TestWithParam<SearchCase> {};
// Despite the name it shares with std::string, this wants the whole pattern: "/\\" is not found in
// "a/b" but is found at 1 in "a/\\b". A start at or past the end gives no match, unlike find.
TEST_P(OStringFindFirstOf, SearchesForTheWholeStringWithoutRestart) {
    const SearchCase& c = GetParam();
    const OString text = Owned(c.mText);
    EXPECT_EQ(text.find_first_of(c.mPattern, c.mnPos), c.mnExpected);
    EXPECT_EQ(text.find_first_of(Owned(c.mPattern), c.mnPos), c.mnExpected);
}
INSTANTIATE_TEST_SUITE_P(Cases, OStringFindFirstOf,
                         ::testing::Values(SearchCase{"a/b", "/\\", 0, N}, SearchCase{"a/\\b", "/\\", 0, 1},
                                           SearchCase{"a/b/c", "/", 2, 3}, SearchCase{"axbx", "x", 10, N},
                                           SearchCase{"axbx", "", 2, 2}, SearchCase{"axbx", "", 4, N},
                                           SearchCase{"abc", "bcd", 0, N}, SearchCase{"", "", 0, N}));

class OStringFindLastOf : public ::testing::TestWithParam<SearchCase> {};
// Here the pattern is a set of characters, unlike in find_first_of: in "a\\b/c" the slash at 3
// matches, and from 2 backwards the backslash at 1. An empty set never matches.
TEST_P(OStringFindLastOf, FindsLastCharacterOfTheSet) {
    const SearchCase& c = GetParam();
    const OString text = Owned(c.mText);
    EXPECT_EQ(text.find_last_of(c.mPattern, c.mnPos), c.mnExpected);
    EXPECT_EQ(text.find_last_of(Owned(c.mPattern), c.mnPos), c.mnExpected);
}
INSTANTIATE_TEST_SUITE_P(Cases, OStringFindLastOf,
                         ::testing::Values(SearchCase{"a/b", "/\\", N, 1}, SearchCase{"a\\b/c", "/\\", N, 3},
                                           SearchCase{"a\\b/c", "/\\", 2, 1}, SearchCase{"a/b", "/", 0, N},
                                           SearchCase{"/ab", "/", 0, 0}, SearchCase{"a/b", "", N, N},
                                           SearchCase{"", "/", N, N}));

TEST(OString, CharacterSearches) {
    const OString abc = Owned("abcab");
    EXPECT_EQ(abc.find('b'), 1u);
    EXPECT_EQ(abc.find('b', 2), 4u);
    EXPECT_EQ(abc.find('c', 10), 2u); // restarts at the beginning
    EXPECT_EQ(abc.find('z'), N);
    EXPECT_EQ(abc.rfind('a'), 3u);
    EXPECT_EQ(Owned("abc").rfind('a', N), 0u);
    // The 'b' at 4 lies behind the start, so the one at 1 is returned.
    EXPECT_EQ(abc.rfind('b', 3), 1u);
    EXPECT_EQ(abc.rfind('z'), N);
    EXPECT_EQ(OString().find('a'), N);
    EXPECT_EQ(OString().rfind('a'), N);
}

TEST(OString, SearchesWorkOnLiteralBackedText) {
    const OString path("Resource/Meshes/Quad.mesh");
    EXPECT_EQ(path.find_last_of("/"), 15u);
    EXPECT_EQ(path.rfind(".mesh"), 20u);
    EXPECT_EQ(path.find("Meshes"), 9u);
    // Searching only reads, so the string still refers to its literal.
    EXPECT_EQ(path.bufferSize(), 0u);
}

// ---------------------------------------------------------------- substr and erase

struct SubstrCase {
    uint64_t mnPos;
    // Cut to what is left: 5 characters from position 4 of "abcdef" give "ef", and a position past
    // the end gives an empty text.
    uint64_t mnLen;
    const char* mExpected;
};

class OStringSubstr : public ::testing::TestWithParam<SubstrCase> {};
TEST_P(OStringSubstr, CutsAtTheEndAndIsBufferBacked) {
    const SubstrCase& c = GetParam();
    const OString text("abcdef");
    const OString part = text.substr(c.mnPos, c.mnLen);
    EXPECT_STREQ(part.c_str(), c.mExpected);
    // An empty result still owns one byte for its terminator.
    EXPECT_EQ(part.bufferSize(), std::strlen(c.mExpected) + 1);
    EXPECT_NE(part.c_str(), text.c_str() + c.mnPos);
}
INSTANTIATE_TEST_SUITE_P(Cases, OStringSubstr,
                         ::testing::Values(SubstrCase{2, 2, "cd"}, SubstrCase{2, N, "cdef"}, SubstrCase{4, 5, "ef"},
                                           SubstrCase{0, 0, ""}, SubstrCase{6, 1, ""}, SubstrCase{0, 6, "abcdef"},
                                           SubstrCase{9, 1, ""}));

struct EraseCase {
    uint64_t mnIndex;
    uint64_t mnCount;
    const char* mExpected;
};

class OStringErase : public ::testing::TestWithParam<EraseCase> {};
TEST_P(OStringErase, RemovesAndZeroFillsTheTail) {
    const EraseCase& c = GetParam();
    for (bool bLiteral : {true, false}) {
        // Both kinds have to end with a 6-byte buffer: the literal is copied before erasing, even
        // when nothing is removed, and the owned one does not shrink.
        OString s = bLiteral ? OString("abcde") : Owned("abcde");
        s.erase(c.mnIndex, c.mnCount);
        EXPECT_STREQ(s.c_str(), c.mExpected);
        EXPECT_EQ(s.length(), std::strlen(c.mExpected));
        EXPECT_EQ(s, c.mExpected);
        ASSERT_EQ(s.bufferSize(), 6u);
        // After "abcde" becomes "ade", bytes 3 to 5 must all be zero, not just the terminator at
        // 3.
        for (uint64_t i = s.length(); i < 6; ++i) EXPECT_EQ(s.c_str()[i], '\0') << "byte " << i;
    }
}
INSTANTIATE_TEST_SUITE_P(Cases, OStringErase,
                         ::testing::Values(EraseCase{1, 2, "ade"}, EraseCase{3, 10, "abc"}, EraseCase{0, N, ""},
                                           EraseCase{0, 1, "bcde"}, EraseCase{4, 1, "abcd"}, EraseCase{5, 1, "abcde"},
                                           EraseCase{9, 1, "abcde"}, EraseCase{2, 0, "abcde"}));

// ---------------------------------------------------------------- containers

TEST(OString, SurvivesByteRelocationInAutoArray) {
    const uint64_t nBefore = PoolUsed();
    {
        AutoArray<OString> names;
        for (int i = 0; i < 40; ++i) {
            OString name = (i % 2) ? OString("Literal") : Owned("Owned");
            // The append gives the literal-backed strings a buffer as well, so all 40 elements own
            // memory when they are stored.
            name += static_cast<char>('A' + i % 26);
            names.push_back(name);
        }
        for (int i = 0; i < 40; ++i) {
            OString expected = (i % 2) ? Owned("Literal") : Owned("Owned");
            expected += static_cast<char>('A' + i % 26);
            EXPECT_EQ(names[i], expected);
        }
    }
    // If moving the elements by their bytes lost a buffer or released one twice, the pool figure
    // should no longer match.
    EXPECT_EQ(PoolUsed(), nBefore);
}

} // namespace

#ifndef NDEBUG
// Debug builds stop at a position outside the text; reading its terminating NUL is fine.
TEST(OStringDeathTest, DebugBuildsAssertOnPositionsOutsideTheText) {
    // Runs each death statement in a freshly started copy of the test program instead of a bare
    // fork, which matters when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const OString text = Owned("abc");
    OString writable = Owned("abc");
    const OString empty;
    EXPECT_EQ(text[3], '\0');
    EXPECT_DEATH((void)text[4], "OString index out of range");
    // Index 3 may be read through the const string but not opened for writing, since overwriting
    // the terminator would leave the text without an end.
    EXPECT_DEATH((void)writable[3], "OString index out of range");
    // Without text there is no terminator to read, so even position 0 is out of range.
    EXPECT_DEATH((void)empty[0], "OString index out of range");
    // The expected message is a regular expression, hence the escaped parentheses.
    EXPECT_DEATH((void)empty.back(), "back\\(\\) of an empty OString");
}
#endif
