/*
 * Follows the object held by a variant while the variant is built, copied, moved, assigned,
 * emptied and destroyed. The evidence comes from a probe type with static counters and from the
 * byte count of the string pool, which has to return to its starting value once the strings are
 * gone. Compile-time checks cover layout and type lookup. The last part assembles a 128-entry
 * variant from type lists and checks by position which entries need a destructor. Counters and
 * pool are shared by the whole process, so a test resets or samples them before it acts.
 */
#include "foundation/Variant.h"

#include "foundation/DefaultAllocator.h"
#include "foundation/IsBitwiseRelocatable.h"
#include "foundation/OString.h"
#include "foundation/PoolAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace {

// Tests sample this before building strings and compare afterwards: a higher value means a buffer
// was not returned.
uint64_t PoolUsed() { return Quorvane::DefaultAllocator<void>::GetPool().GetUsedBytes(); }

OString Owned(const char* s) { return OString(static_cast<const char*>(s)); }

// The data sheet's lookup result.
using SheetValue = Variant<int, float, bool, char, OString>;

// Counts what the variant does to it.
struct Probe {
    // The counters belong to the type, not to one object, so temporaries made while setting up a
    // test are counted too.
    static inline int snConstructed = 0;
    static inline int snCopied = 0;
    static inline int snAssigned = 0;
    static inline int snDestroyed = 0;
    static void ResetCounts() { snConstructed = snCopied = snAssigned = snDestroyed = 0; }

    explicit Probe(int n) : mnValue(n) { ++snConstructed; }
    // Declaring the copy constructor suppresses the implicit move constructor, so moving a Probe
    // also lands here and counts as a copy.
    Probe(const Probe& other) : mnValue(other.mnValue) { ++snCopied; }
    Probe& operator=(const Probe& other) {
        mnValue = other.mnValue;
        ++snAssigned;
        return *this;
    }
    ~Probe() { ++snDestroyed; }
    int mnValue;
};

static_assert(SheetValue::IndexOf<OString> == 4);
// Lookup is by exact type: double does not fall back to float, and a type that is not listed
// yields the empty index.
static_assert(SheetValue::IndexOf<double> == SheetValue::nEmpty);
static_assert(IsBitwiseRelocatableV<SheetValue>);
static_assert(!IsBitwiseRelocatableV<Variant<int, std::string>>);
// The 2-byte index is padded to 8 bytes to keep the string's alignment.
static_assert(sizeof(SheetValue) == sizeof(OString) + 8); // storage, then the 16-bit index
static_assert(alignof(Variant<char, double>) == alignof(double));

TEST(Variant, DefaultIsEmptyAndDestroysNothing) {
    Probe::ResetCounts();
    { Variant<int, Probe> v; EXPECT_EQ(v.Index(), 0xFFFF); EXPECT_TRUE(v.IsEmpty()); }
    EXPECT_EQ(Probe::snDestroyed, 0);
}

TEST(Variant, HoldsValueAtItsPosition) {
    SheetValue a(7);
    SheetValue b(2.5f);
    SheetValue c(true);
    SheetValue d('q');
    EXPECT_EQ(a.Index(), 0);
    EXPECT_EQ(b.Index(), 1);
    EXPECT_EQ(c.Index(), 2);
    EXPECT_EQ(d.Index(), 3);
    EXPECT_EQ(a.Get<int>(), 7);
    EXPECT_EQ(b.Get<1>(), 2.5f);
    EXPECT_TRUE(c.Holds<bool>());
    EXPECT_EQ(d.GetIf<int>(), nullptr);
    ASSERT_NE(d.GetIf<char>(), nullptr);
    EXPECT_EQ(*d.GetIf<char>(), 'q');
}

TEST(Variant, DestroyingHeldStringReleasesItsBuffer) {
    const uint64_t nBefore = PoolUsed();
    {
        SheetValue v(Owned("a name long enough to need a buffer"));
        // Without this check the final comparison would prove nothing, since a string that took no
        // pool memory would pass it as well.
        EXPECT_GT(PoolUsed(), nBefore);
        EXPECT_EQ(v.Get<OString>(), "a name long enough to need a buffer");
    }
    EXPECT_EQ(PoolUsed(), nBefore);
}

TEST(Variant, AssigningFloatOverStringDestroysTheStringFirst) {
    const uint64_t nBefore = PoolUsed();
    SheetValue v(Owned("Health"));
    const SheetValue number(0.5f);
    v = number;
    // nBefore was sampled before v was built, so equality means the buffer of "Health" has already
    // gone back while v is still alive.
    EXPECT_EQ(PoolUsed(), nBefore);
    EXPECT_EQ(v.Index(), 1);
    EXPECT_EQ(v.Get<float>(), 0.5f);
}

TEST(Variant, AssigningBetweenStringsAssignsTheString) {
    SheetValue target(Owned("a long string value"));
    const SheetValue source(Owned("ab"));
    target = source;
    EXPECT_EQ(target.Get<OString>(), "ab");
    // OString's assignment keeps a buffer that is large enough; a rebuilt copy would not.
    EXPECT_EQ(target.Get<OString>().bufferSize(), 20u);
}

TEST(Variant, EqualAlternativesUseAssignmentDifferentOnesRebuild) {
    Probe::ResetCounts();
    {
        Variant<int, Probe> a(Probe(1));
        const Variant<int, Probe> b(Probe(2));
        // A second reset drops the counts left by the temporaries Probe(1) and Probe(2), so that
        // only the assignments below are measured.
        Probe::ResetCounts();
        a = b;
        EXPECT_EQ(Probe::snAssigned, 1);
        EXPECT_EQ(Probe::snDestroyed, 0);
        EXPECT_EQ(a.Get<Probe>().mnValue, 2);
        const Variant<int, Probe> number(3);
        // The held types differ here, so the Probe in a is destroyed before the int takes its
        // place.
        a = number;
        EXPECT_EQ(Probe::snDestroyed, 1);
        // Now a holds an int and has no Probe to assign to, so one is copy-constructed from b.
        a = b;
        EXPECT_EQ(Probe::snCopied, 1);
        EXPECT_EQ(a.Get<Probe>().mnValue, 2);
    }
    // One Probe was destroyed by the assignment from number, then a and b each destroy theirs at
    // the end of the block: 1 + 2 = 3. The variant number holds an int and adds nothing.
    EXPECT_EQ(Probe::snDestroyed, 3);
}

TEST(Variant, SelfAssignmentDoesNothing) {
    Probe::ResetCounts();
    Variant<int, Probe> v(Probe(4));
    Probe::ResetCounts();
    const auto& alias = v;
    v = alias;
    // The counters only grow after a reset, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(Probe::snAssigned + Probe::snCopied + Probe::snDestroyed, 0);
    EXPECT_EQ(v.Get<Probe>().mnValue, 4);
}

TEST(Variant, CopyOfEmptyIsEmptyAndAssigningEmptyEmpties) {
    const SheetValue empty;
    SheetValue copy(empty);
    EXPECT_TRUE(copy.IsEmpty());
    const uint64_t nBefore = PoolUsed();
    SheetValue v(Owned("text"));
    v = empty;
    EXPECT_TRUE(v.IsEmpty());
    // The sample was taken before v existed, so assigning the empty variant must have released the
    // text and not merely changed the index.
    EXPECT_EQ(PoolUsed(), nBefore);
}

TEST(Variant, CopyConstructionCopiesTheValue) {
    const SheetValue source(Owned("Door"));
    SheetValue copy(source);
    EXPECT_EQ(copy.Index(), 4);
    EXPECT_EQ(copy.Get<OString>(), "Door");
    // Different addresses show that each variant owns its own buffer; with a shared one, both
    // destructors would release the same memory.
    EXPECT_NE(copy.Get<OString>().c_str(), source.Get<OString>().c_str());
}

TEST(Variant, MovedFromVariantIsEmpty) {
    const uint64_t nBefore = PoolUsed();
    {
        SheetValue source(Owned("moved text"));
        const char* pText = source.Get<OString>().c_str();
        SheetValue target(std::move(source));
        // The source must give up its index along with the value, or its destructor would release
        // the buffer that target now owns.
        EXPECT_EQ(source.Index(), 0xFFFF);
        EXPECT_EQ(target.Index(), 4);
        EXPECT_EQ(target.Get<OString>().c_str(), pText); // taken over, not copied
    }
    EXPECT_EQ(PoolUsed(), nBefore);
}

TEST(Variant, StandardStringSurvivesMoveOfVariant) {
    // A byte copy would leave a short standard string pointing into the old variant.
    for (const char* text : {"short", "a standard string long enough to live on the heap"}) {
        Variant<int, std::string> source(std::string{text});
        Variant<int, std::string> target(std::move(source));
        EXPECT_TRUE(source.IsEmpty());
        EXPECT_EQ(target.Get<std::string>(), text);
        // Appending makes the string write through its own data pointer, which would expose one
        // still aimed at the source's storage.
        target.Get<std::string>() += "!";
        EXPECT_EQ(target.Get<std::string>(), std::string(text) + "!");
        Variant<int, std::string> assigned(1);
        assigned = std::move(target);
        EXPECT_EQ(assigned.Get<std::string>(), std::string(text) + "!");
    }
}

TEST(Variant, ConstAlternativesAreHeldAndRebuiltOnAssignment) {
    using Reflected = Variant<std::string, const std::string, OString, const OString>;
    Reflected a(std::in_place_index<1>, "first");
    const Reflected b(std::in_place_index<1>, "second");
    EXPECT_EQ(a.Index(), 1);
    // Both hold alternative 1, yet a const string cannot be assigned to, so the old value has to
    // be destroyed and a new one built in its place.
    a = b;
    EXPECT_EQ(a.Get<1>(), "second");
    const uint64_t nBefore = PoolUsed();
    {
        Reflected c(std::in_place_index<3>, Owned("const name"));
        EXPECT_EQ(c.Get<const OString>(), "const name");
    }
    EXPECT_EQ(PoolUsed(), nBefore);
}

TEST(Variant, EmplaceReplacesTheValue) {
    const uint64_t nBefore = PoolUsed();
    SheetValue v(Owned("replaced"));
    v.Emplace<0>(12);
    // The string's buffer is already back, although v itself lives on with the int.
    EXPECT_EQ(PoolUsed(), nBefore);
    EXPECT_EQ(v.Get<int>(), 12);
    v.Reset();
    EXPECT_TRUE(v.IsEmpty());
}

TEST(Variant, OnlyAlternativesWithDestructorsHaveDestroyEntries) {
    using Callback = std::function<void(int, void*)>;
    using Reflected = Variant<int, const int, int*, const int*, std::string, const std::string, OString,
                              const OString, Callback, void (*)(int, void*)>;
    // Integers and pointers need no cleanup, and that includes the plain function pointer at the
    // end; const does not change the answer for the strings.
    const bool abExpected[] = {false, false, false, false, true, true, true, true, true, false};
    for (uint16_t i = 0; i < 10; ++i) EXPECT_EQ(Reflected::HasDestructor(i), abExpected[i]) << "alternative " << i;
}

TEST(Variant, HeldCallableIsDestroyed) {
    using Callback = std::function<void(int, void*)>;
    auto token = std::make_shared<int>(0);
    {
        Variant<int, Callback> v(Callback([token](int n, void*) { *token += n; }));
        // One owner is the local token, the other the copy captured by the callable inside v; the
        // temporary lambda and function are gone by now.
        EXPECT_EQ(token.use_count(), 2);
        v.Get<Callback>()(5, nullptr);
        EXPECT_EQ(*token, 5);
    }
    // Only the local owner remains, so destroying the variant ran the callable's destructor and
    // released the capture.
    EXPECT_EQ(token.use_count(), 1);
}

// The reflection carrier's shape: sixteen value types in six forms each, then a
// standard callable and a plain function pointer per type. Vector4Stand stands in for
// the 16-byte math vector.
struct alignas(16) Vector4Stand {
    float mfLanes[4];
};

template <typename... T>
struct TypeList {};

// Joins lists from left to right by merging the first two until one is left: lists A, B, C become
// AB, C and then ABC. Order is kept, which matters because a type's position is its variant index.
template <typename... Lists>
struct Concat;
template <typename... A>
struct Concat<TypeList<A...>> {
    using Type = TypeList<A...>;
};
template <typename... A, typename... B, typename... Rest>
struct Concat<TypeList<A...>, TypeList<B...>, Rest...> {
    using Type = typename Concat<TypeList<A..., B...>, Rest...>::Type;
};

// For the type at position k in the list, these take indices 6k to 6k + 5, with the value at 6k
// and the const value at 6k + 1.
template <typename V>
using SixForms = TypeList<V, const V, V*, V* const, const V*, const V* const>;
// These follow the value forms, so type k has its standard callable at 96 + 2k and its function
// pointer at 97 + 2k.
template <typename V>
using TwoCallables = TypeList<std::function<void(V, void*)>, void (*)(V, void*)>;

template <typename List>
struct VariantOf;
template <typename... T>
struct VariantOf<TypeList<T...>> {
    using Type = Variant<T...>;
};

// Puts the six forms of all types first and the callables after them: 16 * 6 + 16 * 2 = 128
// alternatives.
template <typename... V>
using ReflectedOf = typename VariantOf<
    typename Concat<typename Concat<SixForms<V>...>::Type, typename Concat<TwoCallables<V>...>::Type>::Type>::Type;

using ReflectedValue = ReflectedOf<int, float, double, short, char, bool, std::string, OString, unsigned int,
                                   unsigned char, unsigned short, long, unsigned long, long long, unsigned long long,
                                   Vector4Stand>;

TEST(Variant, ReflectionCarrierDestroysOnlyStringsAndCallables) {
    for (uint16_t i = 0; i < 128; ++i) {
        // std::string is type 6, giving 36 and 37; OString is type 7, giving 42 and 43. From 96
        // on, the even indices are the standard callables.
        const bool bExpected = i == 36 || i == 37 || i == 42 || i == 43 || (i >= 96 && i % 2 == 0);
        EXPECT_EQ(ReflectedValue::HasDestructor(i), bExpected) << "alternative " << i;
    }
    // The first index past the last alternative must answer false.
    EXPECT_FALSE(ReflectedValue::HasDestructor(128));
    // Storage for the largest alternative, the index after it, padded to the alignment.
    constexpr size_t nLargest = std::max(sizeof(OString), sizeof(std::function<void(int, void*)>));
    // Adding 15 before dividing rounds up to a multiple of 16: a largest size of 32 gives 49 / 16
    // = 3, so 48 bytes.
    EXPECT_EQ(sizeof(ReflectedValue), (nLargest + sizeof(uint16_t) + 15) / 16 * 16);
    const uint64_t nBefore = PoolUsed();
    {
        ReflectedValue v(std::in_place_index<43>, Owned("reflected field"));
        EXPECT_EQ(v.Get<43>(), "reflected field");
        ReflectedValue moved(std::move(v));
        EXPECT_EQ(moved.Index(), 43);
    }
    EXPECT_EQ(PoolUsed(), nBefore);
}

} // namespace
