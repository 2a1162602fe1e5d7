// AutoArray: growth steps, copying, every removal form, relocation of element types
// that are and are not bitwise relocatable, and appends that alias the array.
#include "foundation/AutoArray.h"

#include "foundation/DefaultAllocator.h"
#include "foundation/PoolAllocator.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// The pool is shared by the whole process, so its absolute level means nothing to a test. Callers
// take a reading first and compare a later one with it, and the difference is what the code in
// between took or gave back.
uint64_t PoolFreeBytes() { return Quorvane::DefaultAllocator<void>::GetPool().GetFreeBytes(); }

// Goes through begin() and end() into a std::vector, which EXPECT_EQ can compare in one step. An
// array without storage has null for both, which makes an empty range and an empty vector.
template <typename T>
std::vector<T> Contents(const AutoArray<T>& array) {
    return std::vector<T>(array.begin(), array.end());
}

// Appends one value at a time, so the capacity follows the growth steps instead of the value
// count: two values sit at capacity 2, three at 3, but five at 6. Several tests below depend on
// those capacities. An empty list allocates nothing.
template <typename T>
AutoArray<T> Make(const std::vector<T>& values) {
    AutoArray<T> array;
    for (const T& value : values) array.push_back(value);
    return array;
}

// Counts live instances and records destruction order.
struct Tracked {
    static inline int snLive = 0;
    static inline std::vector<int> sDestroyed;
    explicit Tracked(int n) : mnValue(n) { ++snLive; }
    // Declaring the copy constructor and destructor leaves the type without an implicit move
    // constructor, so moving an element to another address means a counted copy followed by a
    // logged destruction.
    Tracked(const Tracked& other) : mnValue(other.mnValue) { ++snLive; }
    // Assignment neither creates nor ends an object, so snLive stays untouched.
    Tracked& operator=(const Tracked&) = default;
    ~Tracked() {
        --snLive;
        // Logs the value held at the time of destruction, which after an assignment may differ
        // from the one the object was built with.
        sDestroyed.push_back(mnValue);
    }
    int mnValue;
};

// Holds a pointer to itself: moving it by bytes leaves the pointer at the old address.
struct SelfPointing {
    // In a correctly placed object mpSelf equals its own address. The constructors all set it from
    // this and not from the source, so the equality fails only if the bytes were copied without a
    // constructor.
    explicit SelfPointing(int n) : mpSelf(this), mnValue(n) {}
    SelfPointing(const SelfPointing& other) : mpSelf(this), mnValue(other.mnValue) {}
    SelfPointing(SelfPointing&& other) noexcept : mpSelf(this), mnValue(other.mnValue) {}
    SelfPointing& operator=(const SelfPointing& other) {
        // Only the value is taken over. The target stays at its address, so its mpSelf is already
        // right, and copying the other pointer would break it.
        mnValue = other.mnValue;
        return *this;
    }
    SelfPointing* mpSelf;
    int mnValue;
};

// Declares itself relocatable, so growth must not call its move constructor.
struct DeclaredRelocatable {
    using BitwiseRelocatable = DeclaredRelocatable;
    // Counts move constructions alone. A test sets it to zero first and then expects it to stay
    // there while the array grows.
    static inline int snMoves = 0;
    explicit DeclaredRelocatable(int n) : mnValue(n) {}
    DeclaredRelocatable(const DeclaredRelocatable& other) : mnValue(other.mnValue) {}
    DeclaredRelocatable(DeclaredRelocatable&& other) noexcept : mnValue(other.mnValue) { ++snMoves; }
    // The user-provided copy, move and destructor keep the type from being trivially copyable, so
    // the alias above is what has to qualify it as relocatable.
    ~DeclaredRelocatable() {}
    int mnValue;
};
// Inherits the alias, but the alias names the base and not this type. The trait has to notice the
// difference, because the string member may not survive a move by bytes.
struct DerivedWithString : DeclaredRelocatable {
    std::string mText;
};

// Fails on demand, to check that a failed growth leaves the array as it was.
struct FailingAllocator {
    // Static because the allocation functions are static and have no instance to ask. A test that
    // sets it must clear it again, or later allocations through this type would fail too.
    static inline bool sbFail = false;
    static int* Allocate(uint64_t n) {
        // Throws before the pool is asked, so a refused request takes no bytes from it.
        if (sbFail) throw std::bad_alloc();
        return Quorvane::DefaultAllocator<int[]>::Allocate(n);
    }
    // Ignores sbFail: storage obtained earlier can be returned even while new requests are being
    // refused.
    static void Deallocate(int* p) { Quorvane::DefaultAllocator<int[]>::Deallocate(p); }
};

} // namespace

static_assert(IsBitwiseRelocatableV<int>);
// The array object can move by bytes even though its strings cannot, because the strings stay at
// their addresses in the separate storage.
static_assert(IsBitwiseRelocatableV<AutoArray<std::string>>);
static_assert(IsBitwiseRelocatableV<std::pair<int, AutoArray<int>>>);
static_assert(IsBitwiseRelocatableV<DeclaredRelocatable>);
static_assert(!IsBitwiseRelocatableV<std::string>);
// One member that is not relocatable is enough to disqualify the pair, whereas the pair of an int
// and an AutoArray above passes.
static_assert(!IsBitwiseRelocatableV<std::pair<std::string, int>>);
static_assert(!IsBitwiseRelocatableV<DerivedWithString>, "a derived class does not inherit the claim");
// The allocator is a type with static functions, so it adds nothing to the size of three pointers.
static_assert(sizeof(AutoArray<int>) == 3 * sizeof(void*));

// Each step multiplies by about 1.618 and drops the fraction: 2 gives 3.24, so 3; 3 gives 4.85, so
// 4; 9 gives 14.56, so 14. The first append jumps straight to 2.
TEST(AutoArray, GrowsTo2ThenByTheGoldenRatioInSinglePrecision) {
    AutoArray<int> array;
    std::vector<uint64_t> capacities;
    // 1600 appends are just enough to see the last step: capacity 1598 is full after 1598
    // elements, and the next append grows it to 2585.
    for (int i = 0; i < 1600; ++i) {
        array.push_back(i);
        // Records a capacity only when it differs from the last one seen, which turns 1600
        // readings into the list of steps.
        if (capacities.empty() || capacities.back() != array.Cap()) capacities.push_back(array.Cap());
    }
    EXPECT_EQ(capacities, (std::vector<uint64_t>{2, 3, 4, 6, 9, 14, 22, 35, 56, 90, 145, 234, 378, 611, 988, 1598, 2585}));
    for (int i = 0; i < 1600; ++i) ASSERT_EQ(array[i], i);
}

// The ratio alone would get stuck here, since 1 times 1.618 truncates back to 1. Growth therefore
// needs a lower bound of 2.
TEST(AutoArray, CapacityOneGrowsToTwo) {
    AutoArray<int> array(1);
    EXPECT_EQ(array.Cap(), 1u);
    array.push_back(1);
    array.push_back(2);
    EXPECT_EQ(array.Cap(), 2u);
}

TEST(AutoArray, StorageIsExactlyCapacityTimesElementSize) {
    const uint64_t before = PoolFreeBytes();
    AutoArray<int> array(10); // 40 bytes: 48 plus the 16-byte header
    EXPECT_EQ(before - PoolFreeBytes(), 64u);
    // The constructor argument is a capacity, not a count: room for ten ints exists but no element
    // does.
    EXPECT_EQ(array.size(), 0u);
    EXPECT_TRUE(array.IsEmpty());
}

TEST(AutoArray, EmptyArraysHoldNoStorage) {
    const uint64_t before = PoolFreeBytes();
    {
        AutoArray<int> none;
        AutoArray<int> zero(0);
        AutoArray<int> copy(zero);
        EXPECT_EQ(none.begin(), nullptr);
        EXPECT_EQ(zero.begin(), nullptr);
        EXPECT_EQ(copy.begin(), nullptr);
        EXPECT_EQ(copy.Cap(), 0u);
        // Read while the three arrays are still alive, which shows that they never held storage.
        // The check after the scope alone would also pass if they had allocated and then freed it.
        EXPECT_EQ(PoolFreeBytes(), before);
    }
    EXPECT_EQ(PoolFreeBytes(), before);
}

// The argument counts elements beyond the current size, and the result is not rounded up to a
// growth step: size 2 with reserve(5) gives 2 + 5 = 7.
TEST(AutoArray, ReserveMakesRoomForExactlySizePlusN) {
    AutoArray<int> array = Make<int>({1, 2}); // full at capacity 2
    const int* storage = array.begin();
    // Size 2 plus 0 fits in capacity 2, so neither the storage nor the capacity may change, even
    // though the array is full.
    array.reserve(0);
    EXPECT_EQ(array.begin(), storage);
    EXPECT_EQ(array.Cap(), 2u);
    array.reserve(5);
    EXPECT_EQ(array.Cap(), 7u);
    // Needs 2 + 3 = 5 places and has 7; a request that already fits never shrinks the array.
    array.reserve(3); // already room
    EXPECT_EQ(array.Cap(), 7u);
    EXPECT_EQ(Contents(array), (std::vector<int>{1, 2}));
}

TEST(AutoArray, CopyHasCapacityOfTheSourceSize) {
    AutoArray<std::string> source = Make<std::string>({"a", "b", "c"});
    // Raises the source to capacity 13 with 3 elements, so the copy's capacity of 3 can only come
    // from the size.
    source.reserve(10);
    AutoArray<std::string> copy(source);
    EXPECT_EQ(copy.Cap(), 3u);
    EXPECT_EQ(Contents(copy), Contents(source));
}

TEST(AutoArray, CopyAssignmentRegrowsOnlyForALargerSource) {
    struct Case {
        std::vector<std::string> mDestination;
        std::vector<std::string> mSource;
        uint64_t mnCapacity;
    };
    // The capacity tells whether the old storage was kept. Three elements into capacity 6 leave 6,
    // and an empty source leaves 2. A source that does not fit gets exactly its size, so one
    // element gives capacity 1 and not the first growth step of 2.
    const Case cases[] = {
        {{"1", "2", "3", "4", "5"}, {"a", "b", "c"}, 6},      // 5 elements sit at capacity 6
        {{"1", "2", "3"}, {"a", "b", "c", "d", "e"}, 5},      // regrows to exactly 5
        {{}, {"a"}, 1},
        {{"1", "2"}, {}, 2},
    };
    for (const Case& c : cases) {
        AutoArray<std::string> destination = Make(c.mDestination);
        const AutoArray<std::string> source = Make(c.mSource);
        destination = source;
        EXPECT_EQ(Contents(destination), c.mSource);
        EXPECT_EQ(destination.Cap(), c.mnCapacity);
    }
}

TEST(AutoArray, SelfAssignmentKeepsTheElements) {
    // The long string owns heap memory, so an assignment that destroyed the elements before
    // reading them would read released text here.
    AutoArray<std::string> array = Make<std::string>({"a long string that lives on the heap", "b"});
    const AutoArray<std::string>& alias = array;
    array = alias;
    EXPECT_EQ(Contents(array), (std::vector<std::string>{"a long string that lives on the heap", "b"}));
    // Through a second name, as self-moves happen in real code (and so the compiler
    // does not flag the deliberate one).
    AutoArray<std::string>& same = array;
    // A move that first released the target would also lose the source, as both are the same
    // object. The size must still be 2 afterwards.
    array = std::move(same);
    EXPECT_EQ(array.size(), 2u);
}

TEST(AutoArray, MoveLeavesTheSourceWithoutStorage) {
    AutoArray<int> source = Make<int>({1, 2, 3});
    const int* storage = source.begin();
    // The new array takes over the pointer itself, so no element is copied or moved and addresses
    // into the storage stay valid.
    AutoArray<int> moved(std::move(source));
    EXPECT_EQ(moved.begin(), storage);
    EXPECT_EQ(source.begin(), nullptr);
    EXPECT_EQ(source.Cap(), 0u);
    source.push_back(4); // a moved-from array may be reused
    AutoArray<int> other = Make<int>({9});
    // Move assignment exchanges the contents: other receives 1, 2, 3 and moved ends up with the 9
    // that other held. The replaced elements therefore live on until the source is destroyed or
    // reused.
    other = std::move(moved);
    EXPECT_EQ(Contents(other), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Contents(moved), (std::vector<int>{9}));
}

TEST(AutoArray, RemovalFormsLeaveTheExpectedElements) {
    using Array = AutoArray<std::string>;
    struct Case {
        const char* mName;
        std::vector<std::string> mBefore;
        // std::function gives the lambdas one common type, so calls to different overloads can
        // share a table.
        std::function<void(Array&)> mOperation;
        std::vector<std::string> mAfter;
    };
    // The uint64_t casts choose the index overloads, since a plain 0 could also convert to a null
    // position. FastRemoveRange takes an index and a count, or a first and an end position.
    // Removing two of five at index 1 leaves d and e behind the gap, enough to fill it, while with
    // four elements only d remains and slides down. Remove(a[0]) and Insert(a[2], 0) pass a
    // reference to an element that the call itself removes or shifts, so the value must outlast
    // that.
    const Case cases[] = {
        {"Remove(value) drops every match", {"a", "b", "a", "c"}, [](Array& a) { a.Remove(std::string("a")); }, {"b", "c"}},
        {"Remove(value) of no match", {"a", "b"}, [](Array& a) { a.Remove(std::string("z")); }, {"a", "b"}},
        {"Remove(value) given an element", {"a", "b", "a"}, [](Array& a) { a.Remove(a[0]); }, {"b"}},
        {"Remove(i) keeps order", {"a", "b", "c", "d"}, [](Array& a) { a.Remove(uint64_t(1)); }, {"a", "c", "d"}},
        {"Remove(position) keeps order", {"a", "b", "c"}, [](Array& a) { a.Remove(a.begin()); }, {"b", "c"}},
        {"Remove() drops the last", {"a", "b"}, [](Array& a) { a.Remove(); }, {"a"}},
        {"pop_back drops the last", {"a", "b"}, [](Array& a) { a.pop_back(); }, {"a"}},
        {"FastRemove(0) moves the last in", {"a", "b", "c"}, [](Array& a) { a.FastRemove(uint64_t(0)); }, {"c", "b"}},
        {"FastRemove of the last shrinks", {"a", "b", "c"}, [](Array& a) { a.FastRemove(a.begin() + 2); }, {"a", "b"}},
        {"FastRemove of the only element", {"a"}, [](Array& a) { a.FastRemove(uint64_t(0)); }, {}},
        {"FastRemoveRange with room fills from the end", {"a", "b", "c", "d", "e"},
         [](Array& a) { a.FastRemoveRange(1, 2); }, {"a", "d", "e"}},
        {"FastRemoveRange without room slides the tail", {"a", "b", "c", "d"},
         [](Array& a) { a.FastRemoveRange(1, 2); }, {"a", "d"}},
        {"FastRemoveRange of the tail", {"a", "b", "c"}, [](Array& a) { a.FastRemoveRange(1, 2); }, {"a"}},
        {"FastRemoveRange of nothing", {"a", "b"}, [](Array& a) { a.FastRemoveRange(1, 0); }, {"a", "b"}},
        {"FastRemoveRange by positions", {"a", "b", "c", "d", "e", "f"},
         [](Array& a) { a.FastRemoveRange(a.begin(), a.begin() + 2); }, {"e", "f", "c", "d"}},
        {"Insert at 0", {"a", "b"}, [](Array& a) { a.Insert(std::string("x"), 0); }, {"x", "a", "b"}},
        {"Insert in the middle", {"a", "b", "c"}, [](Array& a) { a.Insert(std::string("x"), 2); }, {"a", "b", "x", "c"}},
        {"Insert at size appends", {"a", "b"}, [](Array& a) { a.Insert(std::string("x"), 2); }, {"a", "b", "x"}},
        {"Insert of an element of the array", {"a", "b", "c"}, [](Array& a) { a.Insert(a[2], 0); }, {"c", "a", "b", "c"}},
        {"clear empties", {"a", "b"}, [](Array& a) { a.clear(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        // A fresh array for each case, so no case sees the storage or leftovers of the one before.
        Array array = Make(c.mBefore);
        c.mOperation(array);
        EXPECT_EQ(Contents(array), c.mAfter);
    }
}

// Repeats the main forms on a trivially copyable type. Removing 1 from 1, 2, 1, 3 leaves 2, 3;
// inserting 7 at index 1 gives 2, 7, 3; the fast removal of index 0 then puts the last element, 3,
// in front of 7.
TEST(AutoArray, RemovalFormsOnPlainNumbers) {
    AutoArray<float> array = Make<float>({1, 2, 1, 3});
    array.Remove(1.0f);
    EXPECT_EQ(Contents(array), (std::vector<float>{2, 3}));
    array.Insert(7.0f, 1);
    EXPECT_EQ(Contents(array), (std::vector<float>{2, 7, 3}));
    array.FastRemove(uint64_t(0));
    EXPECT_EQ(Contents(array), (std::vector<float>{3, 7}));
}

TEST(AutoArray, ElementsAreDestroyedLastToFirstExactlyOnce) {
    Tracked::sDestroyed.clear();
    {
        AutoArray<Tracked> array;
        for (int i = 0; i < 5; ++i) array.push_back(Tracked(i));
        // The appends have already logged the temporaries and the old copies left behind by
        // growth. Clearing here keeps them out of the checks that follow.
        Tracked::sDestroyed.clear();
        EXPECT_EQ(Tracked::snLive, 5);
        // The last element, 4, takes the place of the removed 1, so the order becomes 0, 4, 2, 3
        // and the live count drops by exactly one.
        array.FastRemove(uint64_t(1));
        EXPECT_EQ(Tracked::snLive, 4);
        std::vector<int> values;
        for (const Tracked& t : array) values.push_back(t.mnValue);
        EXPECT_EQ(values, (std::vector<int>{0, 4, 2, 3}));
        // Drops what the removal logged, leaving only the destruction of the array itself to be
        // recorded.
        Tracked::sDestroyed.clear();
    }
    // The exact reverse of the order 0, 4, 2, 3. Neither the removed 1 nor a second entry for 4
    // may appear.
    EXPECT_EQ(Tracked::sDestroyed, (std::vector<int>{3, 2, 4, 0}));
    EXPECT_EQ(Tracked::snLive, 0);
}

TEST(AutoArray, StandardStringsSurviveEveryGrowth) {
    AutoArray<std::string> array;
    std::vector<std::string> expected;
    // 300 appends pass through the growth steps up to capacity 378, and comparing after each one
    // pins a failure to the append that caused it.
    for (int i = 0; i < 300; ++i) {
        // Short strings live inside the object and point at themselves.
        std::string value = i % 2 == 0 ? std::to_string(i) : "a string long enough for the heap " + std::to_string(i);
        array.push_back(value);
        expected.push_back(value);
        ASSERT_EQ(Contents(array), expected) << "after append " << i;
    }
    // Shifts 300 strings of both kinds up by one place, which must also go through their
    // constructors or assignments and not through a byte copy.
    array.Insert(std::string("front"), 0);
    expected.insert(expected.begin(), "front");
    EXPECT_EQ(Contents(array), expected);
}

// Growing the outer array moves the inner arrays by bytes, while their strings stay put in the
// inner storage. Forty appends grow it from 2 up to 56.
TEST(AutoArray, NestedArraysOfStringsSurviveGrowth) {
    AutoArray<AutoArray<std::string>> outer;
    for (int i = 0; i < 40; ++i) outer.push_back(Make<std::string>({std::to_string(i), "x"}));
    for (int i = 0; i < 40; ++i) EXPECT_EQ(Contents(outer[i]), (std::vector<std::string>{std::to_string(i), "x"}));
}

TEST(AutoArray, TypesNotBitwiseRelocatableMoveWithTheirConstructor) {
    AutoArray<SelfPointing> array;
    for (int i = 0; i < 50; ++i) array.push_back(SelfPointing(i));
    // Besides growth, an insertion relocates elements too: those from index 3 on move up by one
    // place and must get a new mpSelf.
    array.Insert(SelfPointing(-1), 3);
    for (const SelfPointing& element : array) EXPECT_EQ(element.mpSelf, &element);
}

TEST(AutoArray, TypesDeclaredRelocatableMoveByByteCopy) {
    AutoArray<DeclaredRelocatable> array;
    // Room for exactly one, so that the first EmplaceBack does not grow the array and the next one
    // does.
    array.reserve(1);
    array.EmplaceBack(0);
    // Start counting here. EmplaceBack builds the element in place from the int, so a move counted
    // from now on could only come from relocation.
    DeclaredRelocatable::snMoves = 0;
    for (int i = 1; i < 50; ++i) array.EmplaceBack(i);
    EXPECT_EQ(DeclaredRelocatable::snMoves, 0);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(array[i].mnValue, i);
}

TEST(AutoArray, AppendingAnElementOfTheArrayWorksAcrossGrowth) {
    AutoArray<std::string> strings = Make<std::string>({"a string long enough for the heap", "b"});
    ASSERT_EQ(strings.size(), strings.Cap()); // the next append grows
    // The argument refers into the storage that this very append replaces. The value must be
    // copied before the old elements are given up.
    strings.push_back(strings[0]);
    // Capacity is now 3 and full again, so this append grows as well, this time with the last
    // element as its source.
    strings.push_back(strings.back());
    EXPECT_EQ(Contents(strings), (std::vector<std::string>{"a string long enough for the heap", "b",
                                                           "a string long enough for the heap",
                                                           "a string long enough for the heap"}));
    AutoArray<int> numbers = Make<int>({5, 6});
    numbers.push_back(numbers[1]);
    // Insert without an index appends. Size 3 meets capacity 3 here, so the reference to element 0
    // must also outlive a growth.
    numbers.Insert(numbers[0]);
    EXPECT_EQ(Contents(numbers), (std::vector<int>{5, 6, 6, 5}));
}

TEST(AutoArray, FailedGrowthKeepsStorageAndContents) {
    AutoArray<int, FailingAllocator> array;
    array.push_back(1);
    array.push_back(2);
    const int* storage = array.begin();
    // Size 2 at capacity 2 means that the next append has to ask the allocator. The two appends
    // before it got their storage while the flag was off.
    FailingAllocator::sbFail = true;
    EXPECT_THROW(array.push_back(3), std::bad_alloc);
    EXPECT_THROW(array.reserve(10), std::bad_alloc);
    FailingAllocator::sbFail = false;
    // An unchanged address shows that the new storage is obtained before the old one is given up.
    EXPECT_EQ(array.begin(), storage);
    EXPECT_EQ(array.size(), 2u);
    EXPECT_EQ(array[0], 1);
    EXPECT_EQ(array[1], 2);
}

// Copyable, without a move constructor: growth must copy it, and a copy may throw.
struct ThrowingCopy {
    explicit ThrowingCopy(int value) : mnValue(value) {}
    ThrowingCopy(const ThrowingCopy& other) : mnValue(other.mnValue) {
        // The exception leaves the constructor, so this object never exists and its destructor
        // does not run.
        if (sbThrow) throw std::runtime_error("copy refused");
    }
    // Declaring the copy operations and the destructor suppresses the implicit move constructor,
    // so an rvalue also ends up in the throwing copy.
    ThrowingCopy& operator=(const ThrowingCopy&) = default;
    ~ThrowingCopy() {}
    int mnValue;
    static inline bool sbThrow = false;
};

TEST(AutoArray, GrowthWhoseElementCopyThrowsReturnsTheNewStorage) {
    AutoArray<ThrowingCopy> array;
    // Both elements are built in place within capacity 2, so no copy has happened before the flag
    // is set.
    array.EmplaceBack(1);
    array.EmplaceBack(2);
    const ThrowingCopy* storage = array.begin();
    const uint64_t before = PoolFreeBytes();
    ThrowingCopy::sbThrow = true;
    // The new storage for 2 + 10 elements is already allocated when copying the first element
    // throws. It must go back to the pool before the exception reaches the caller.
    EXPECT_THROW(array.reserve(10), std::runtime_error);
    ThrowingCopy::sbThrow = false;
    EXPECT_EQ(PoolFreeBytes(), before);
    EXPECT_EQ(array.begin(), storage);
    ASSERT_EQ(array.size(), 2u);
    EXPECT_EQ(array[0].mnValue, 1);
    EXPECT_EQ(array[1].mnValue, 2);
}

TEST(AutoArray, ReleasesItsStorageToThePool) {
    const uint64_t before = PoolFreeBytes();
    {
        AutoArray<std::string> array;
        for (int i = 0; i < 100; ++i) array.push_back(std::to_string(i));
        AutoArray<std::string> copy = array;
        // The temporary exchanges storage with copy and is destroyed at the end of the statement,
        // which frees the storage for 100 strings inside the scope.
        copy = Make<std::string>({"x"});
    }
    EXPECT_EQ(PoolFreeBytes(), before);
}

#ifndef NDEBUG
// Debug builds stop at a position outside the array instead of reading past it.
TEST(AutoArrayDeathTest, DebugBuildsAssertOnPositionsOutsideTheArray) {
    // In this style GoogleTest runs the test again in a new process for each death statement, so
    // an assertion ends that child and this process goes on.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    AutoArray<int> empty;
    AutoArray<int> three = Make<int>({1, 2, 3});
    EXPECT_DEATH((void)three[3], "index out of range");
    // as_const selects the const operator[], a separate overload that needs its own check.
    EXPECT_DEATH((void)std::as_const(three)[7], "index out of range");
    // The expected text is a regular expression, so the parentheses of the message have to be
    // escaped.
    EXPECT_DEATH((void)empty.back(), "back\\(\\) of an empty AutoArray");
    EXPECT_DEATH(empty.Remove(), "Remove\\(\\) from an empty AutoArray");
    // Index 3 is the size, the first invalid position; the explicit type selects the index form
    // over removal by value, which would take an int 3.
    EXPECT_DEATH(three.Remove(uint64_t{3}), "index out of range");
    EXPECT_DEATH(three.FastRemove(uint64_t{5}), "index out of range");
    EXPECT_EQ(Contents(three), (std::vector<int>{1, 2, 3})) << "nothing was touched";
}
#endif
