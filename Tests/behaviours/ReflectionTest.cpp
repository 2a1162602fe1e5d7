// Reflection of behaviour fields: field tables keyed by the class's name pointers,
// the type-erased table handle and the field accessor with its visitors.
#include "behaviours/CustomMetaComp.h"
#include "behaviours/MetaData.h"
#include "behaviours/ReadWriteObject.h"
#include "behaviours/ReflectedData.h"
#include "behaviours/TypeEraseMetaData.h"

#include <gtest/gtest.h>

#include <any>
#include <cstring>
#include <functional>
#include <set>
#include <string>

using Quorvane::TypeErasure::ReadWriteObject;
using Quorvane::TypeErasure::TypeEraseMetaData;

namespace {

// The field names are named arrays, not literals repeated at each use, so every mention of kHeight
// gives one and the same address. The tables are keyed and ordered by that address, and the tests
// compare it directly.
const char kHeight[] = "heightAllowance";
const char kLength[] = "LengthOfCheck";
const char kWidth[] = "widthMultiplier";

// Polymorphic like a behaviour, so fields sit after a virtual-table pointer.
class Spotter {
public:
    virtual ~Spotter() = default;

    // Each override keeps its own table and handle, as the behaviour classes do.
    TypeEraseMetaData GetMetaData() {
        // Static, so the table is built on the first call and still stands for every handle handed
        // out later. It has four entries but three distinct keys, as kHeight is listed twice.
        static MetaData<Spotter> table{MakeReflectedField<Spotter>(kHeight, &Spotter::mfHeight),
                                       MakeReflectedField<Spotter>(kLength, &Spotter::mfLength),
                                       MakeReflectedField<Spotter>(kWidth, &Spotter::mfWidth),
                                       // the same name pointer again: the first entry wins
                                       MakeReflectedField<Spotter>(kHeight, &Spotter::mfWidth)};
        static TypeEraseMetaData handle = TypeEraseMetaData::Over(table);
        return handle;
    }
    // Chosen for a const Spotter. Its statics are separate objects from those of the overload
    // above, and its list has no repeated key.
    TypeEraseMetaData GetMetaData() const {
        static MetaData<Spotter> table{MakeReflectedField<Spotter>(kHeight, &Spotter::mfHeight),
                                       MakeReflectedField<Spotter>(kLength, &Spotter::mfLength),
                                       MakeReflectedField<Spotter>(kWidth, &Spotter::mfWidth)};
        static TypeEraseMetaData handle = TypeEraseMetaData::Over(table);
        return handle;
    }

    // Sits before the floats as a witness: it must still be 'p' after a setter has written one of
    // them.
    char mcPad = 'p';
    float mfHeight = 1.5f;
    float mfLength = 2.0f;
    float mfWidth = 3.0f;
};

// A class without reflected fields still answers a handle, over an empty table.
class Plain {
public:
    virtual ~Plain() = default;
    TypeEraseMetaData GetMetaData() {
        static MetaData<Plain> table;
        static TypeEraseMetaData handle = TypeEraseMetaData::Over(table);
        return handle;
    }
};

// Fields declared in a base are placed by their offset within the derived class.
struct Base {
    virtual ~Base() = default;
    int mnBase = 11;
};
// The second base carries a value of its own, so a write that lands at the wrong place in Derived
// can show up as an mdExtra other than 0.0.
struct Extra {
    double mdExtra = 0.0;
};
struct Derived : Extra, Base {
    bool mbFlag = false;
};

TEST(Reflection, ThreeFieldsGiveTheListedNamePointers) {
    Spotter spotter;
    TypeEraseMetaData meta = spotter.GetMetaData();
    ASSERT_TRUE(meta);
    const AutoArray<const char*> names = meta.GetAllNames();
    ASSERT_EQ(names.size(), 3u);
    // Compared as a set: the table follows pointer values, not the list or the alphabet.
    const std::set<const char*> got(names.begin(), names.end());
    // A set of const char* compares addresses, not characters, so equality means the table
    // returned these very arrays and not copies of their text.
    EXPECT_EQ(got, (std::set<const char*>{kHeight, kLength, kWidth}));
    // Strictly rising neighbours also rule out a repeated key. The casts to uintptr_t are needed
    // because the language leaves the order of pointers into unrelated arrays unspecified.
    for (uint64_t i = 1; i < names.size(); ++i)
        EXPECT_LT(reinterpret_cast<uintptr_t>(names[i - 1]), reinterpret_cast<uintptr_t>(names[i]));
}

TEST(Reflection, LookupMatchesTheTextExactly) {
    Spotter spotter;
    TypeEraseMetaData meta = spotter.GetMetaData();
    // The accessor is true only when a field was found. A change of case, a missing last letter
    // and a null name must each give an empty accessor and not a near match.
    EXPECT_TRUE(meta["LengthOfCheck"]);
    EXPECT_FALSE(meta["lengthOfCheck"]);
    EXPECT_FALSE(meta["LengthOfChec"]);
    EXPECT_FALSE(meta[nullptr]);
    // A copy of the text at another address finds the field too.
    std::string copy = kWidth;
    EXPECT_TRUE(meta[copy.c_str()]);
    // The same text that operator[] finds above gets false here, so one call cannot stand in for
    // the other.
    EXPECT_FALSE(meta.isThereMatch("LengthOfCheck"));
}

TEST(Reflection, FirstEntryOfARepeatedNamePointerWins) {
    Spotter spotter;
    // The two candidates for kHeight get different values: 9 in mfHeight, named by the first
    // entry, and -4 in mfWidth, named by the repeated one. Had the last entry won, the visitor
    // would have seen -4.
    spotter.mfHeight = 9.0f;
    spotter.mfWidth = -4.0f;
    ReadWriteObject height = spotter.GetMetaData()[kHeight];
    float seen = 0.0f;
    // The visitor captures nothing, so it can reach a static but not the local float. The pointer
    // is assigned in a separate statement because a static's initialiser runs once only and would
    // keep a stale address if the test were run again in the same process.
    static float* spSeen;
    spSeen = &seen;
    height.VisitValue(&spotter, [](std::any value, void*) { *spSeen = std::any_cast<float>(value); });
    EXPECT_EQ(seen, 9.0f);
}

TEST(Reflection, ClassWithoutFieldsHasANonEmptyHandleOverNothing) {
    Plain plain;
    TypeEraseMetaData meta = plain.GetMetaData();
    // A handle's truth tells whether it has a table behind it, not whether that table has fields.
    // Code that needs fields has to look at the names.
    EXPECT_TRUE(meta);
    EXPECT_TRUE(meta.GetAllNames().IsEmpty());
    EXPECT_FALSE(meta["anything"]);
    EXPECT_FALSE(meta.isThereMatch("anything"));
}

TEST(Reflection, EmptyHandleAnswersNothing) {
    TypeEraseMetaData empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.GetPointer(), nullptr);
    EXPECT_FALSE(empty["mfSpeed"]);
    EXPECT_TRUE(empty.GetAllNames().IsEmpty());
    EXPECT_FALSE(empty.isThereMatch("mfSpeed"));
    // Copying must cope with a source that holds no concept: the copy is simply empty too. The
    // same is asked of the accessor below.
    TypeEraseMetaData copy(empty);
    EXPECT_FALSE(copy);
    ReadWriteObject none;
    EXPECT_FALSE(ReadWriteObject(none));
    // Visiting an empty accessor calls nothing.
    none.VisitValue(nullptr, [](std::any, void*) { FAIL(); });
}

TEST(Reflection, TwoCallsGiveDistinctHandlesOverTheSameTable) {
    Spotter spotter;
    // Made on the heap so that it can be destroyed while the second handle is still in use. The
    // second must go on listing its three names, so destroying a handle may take its own concept
    // along but not the shared table.
    auto* first = new TypeEraseMetaData(spotter.GetMetaData());
    TypeEraseMetaData second = spotter.GetMetaData();
    EXPECT_NE(first->GetPointer(), second.GetPointer());
    delete first;
    EXPECT_EQ(second.GetAllNames().size(), 3u);
    EXPECT_TRUE(second[kLength]);
    // The const override keeps a table of its own with the same fields.
    const Spotter& constant = spotter;
    EXPECT_EQ(constant.GetMetaData().GetAllNames().size(), 3u);
}

TEST(Reflection, HandleCopyMoveAndAssignment) {
    Spotter spotter;
    TypeEraseMetaData meta = spotter.GetMetaData();
    // A move leaves the source empty, which is why the rest of the test works from moved and no
    // longer from meta.
    TypeEraseMetaData moved(std::move(meta));
    EXPECT_FALSE(meta);
    EXPECT_TRUE(moved);

    TypeEraseMetaData assigned;
    // The result of the assignment is kept as a third handle. It must be filled like the target
    // but hold a concept of its own, so that each of them can be destroyed separately.
    TypeEraseMetaData answer = (assigned = moved);
    EXPECT_TRUE(assigned);
    EXPECT_TRUE(answer);
    EXPECT_NE(answer.GetPointer(), assigned.GetPointer());

    // Assigning through a reference makes source and target the same object. The held concept must
    // survive at the same address; an assignment that released the old concept before copying
    // would read a freed one.
    TypeEraseMetaData::Concept* held = assigned.GetPointer();
    const TypeEraseMetaData& self = assigned;
    assigned = self;
    EXPECT_EQ(assigned.GetPointer(), held);

    TypeEraseMetaData target;
    target = std::move(assigned); // swaps: the source gets the target's empty concept
    EXPECT_EQ(target.GetPointer(), held);
    EXPECT_FALSE(assigned);

    ReadWriteObject field = moved[kWidth];
    ReadWriteObject::Concept* fieldConcept = field.GetPointer();
    // The accessor gets the same check for both kinds of assignment, moving first and then
    // copying. After either one the concept must be neither lost nor replaced.
    ReadWriteObject& alias = field;
    field = std::move(alias);
    EXPECT_EQ(field.GetPointer(), fieldConcept);
    field = alias;
    EXPECT_EQ(field.GetPointer(), fieldConcept);
    ReadWriteObject taken(std::move(field));
    EXPECT_FALSE(field);
    EXPECT_TRUE(taken);
    ReadWriteObject other;
    other = taken;
    EXPECT_TRUE(other);
    EXPECT_NE(other.GetPointer(), taken.GetPointer());
}

// Collects whatever a visitor was handed. The visitors capture nothing, so they store it in the
// global below. Parts that a visitor does not receive stay empty or null.
struct ReadSeen {
    std::any mValue;
    std::any mSetter;
    void* mpObject = nullptr;
    void* mpExtra = nullptr;
};
ReadSeen gSeen;

TEST(Reflection, VisitForReadHandsTheCurrentValueAndASetter) {
    Spotter spotter;
    spotter.mfLength = 0.75f;
    int extra = 0;
    // Cleared before the visit, so that values left by an earlier one cannot satisfy the checks.
    gSeen = ReadSeen{};
    spotter.GetMetaData()[kLength].VisitForRead(&spotter, &extra,
                                                 [](std::any value, std::any setter, void* object, void* e) {
                                                     gSeen = ReadSeen{std::move(value), std::move(setter), object, e};
                                                 });
    // Checked with ASSERT first because any_cast to a value throws when the held type differs, and
    // a double would not pass as a float.
    ASSERT_EQ(gSeen.mValue.type(), typeid(float));
    EXPECT_EQ(std::any_cast<float>(gSeen.mValue), 0.75f);
    EXPECT_EQ(gSeen.mpObject, &spotter);
    EXPECT_EQ(gSeen.mpExtra, &extra);
    // The cast must name the exact std::function type stored in the any. The setter is not tied to
    // the visited object: it takes the object as its last argument on each call.
    auto setter = std::any_cast<std::function<void(float, void*)>>(gSeen.mSetter);
    setter(2.5f, &spotter);
    EXPECT_EQ(spotter.mfLength, 2.5f);
    // Writing 2.5 into mfLength must leave its neighbours at 1.5, 3.0 and 'p'; a wrong offset or
    // width would disturb one of them.
    EXPECT_EQ(spotter.mfHeight, 1.5f);
    EXPECT_EQ(spotter.mfWidth, 3.0f);
    EXPECT_EQ(spotter.mcPad, 'p');
    gSeen = ReadSeen{};
}

TEST(Reflection, EveryVisitorGetsItsArgumentsInSlotOrder) {
    Spotter spotter;
    spotter.mfWidth = 6.0f;
    ReadWriteObject width = spotter.GetMetaData()[kWidth];
    int extra = 0;
    gSeen = ReadSeen{};

    width.VisitForWrite(&spotter, &extra, [](std::any value, void* object, void* e) {
        gSeen = ReadSeen{std::move(value), {}, object, e};
    });
    EXPECT_EQ(std::any_cast<float>(gSeen.mValue), 6.0f);
    EXPECT_EQ(gSeen.mpObject, &spotter);
    EXPECT_EQ(gSeen.mpExtra, &extra);

    // Here the extra pointer comes first and the object last, unlike in VisitForWrite. Both are
    // void*, so a swap would compile; it shows when the setter, called with the received object,
    // fails to bring mfWidth to 7.
    width.VisitValueAndSetter(&extra, &spotter, [](void* e, std::any value, std::any setter, void* object) {
        gSeen = ReadSeen{std::move(value), std::move(setter), object, e};
    });
    EXPECT_EQ(std::any_cast<float>(gSeen.mValue), 6.0f);
    std::any_cast<std::function<void(float, void*)>&>(gSeen.mSetter)(7.0f, gSeen.mpObject);
    EXPECT_EQ(spotter.mfWidth, 7.0f);

    // No object is passed in this form, so the caller supplies one when it uses the setter.
    width.VisitSetter(&extra, [](std::any setter, void* e) { gSeen = ReadSeen{{}, std::move(setter), nullptr, e}; });
    EXPECT_EQ(gSeen.mpExtra, &extra);
    std::any_cast<std::function<void(float, void*)>&>(gSeen.mSetter)(8.0f, &spotter);
    EXPECT_EQ(spotter.mfWidth, 8.0f);

    // The value handed over is the caller's 9, not the 8 that the field holds by now.
    width.VisitSetterWithValue(&extra, [](std::any setter, void* e, std::any value) {
        gSeen = ReadSeen{std::move(value), std::move(setter), nullptr, e};
    }, std::any(9.0f));
    EXPECT_EQ(std::any_cast<float>(gSeen.mValue), 9.0f);
    gSeen = ReadSeen{};
}

TEST(Reflection, TypedVisitorReceivesItsTypedExtra) {
    Spotter spotter;
    std::string extra = "serialiser";
    static std::string* spGot;
    spGot = nullptr;
    // The unary plus turns the lambda into a plain function pointer. Template deduction can read
    // std::string* from such a pointer, but does not look through a lambda's conversion.
    spotter.GetMetaData()[kHeight].VisitForWrite(&spotter, &extra,
                                                  +[](std::any, void*, std::string* e) { spGot = e; });
    EXPECT_EQ(spGot, &extra);
}

TEST(Reflection, FieldsOfABaseArePlacedWithinTheDerivedClass) {
    // The expression &Derived::mnBase has type int Base::*, not int Derived::*, so the field
    // belongs to another class than the table. This table is a local, so its handle is used only
    // within this test.
    MetaData<Derived> table{MakeReflectedField<Derived>("mnBase", &Derived::mnBase),
                            MakeReflectedField<Derived>("mbFlag", &Derived::mbFlag)};
    TypeEraseMetaData meta = TypeEraseMetaData::Over(table);
    Derived object;
    static int sBase;
    meta["mnBase"].VisitValue(&object, [](std::any value, void*) { sBase = std::any_cast<int>(value); });
    EXPECT_EQ(sBase, 11);
    gSeen = ReadSeen{};
    meta["mbFlag"].VisitForRead(&object, nullptr, [](std::any value, std::any setter, void* o, void*) {
        gSeen = ReadSeen{std::move(value), std::move(setter), o, nullptr};
    });
    // Setting the flag must change nothing in either base: mnBase stays 11 and mdExtra stays 0.0.
    std::any_cast<std::function<void(bool, void*)>&>(gSeen.mSetter)(true, &object);
    EXPECT_TRUE(object.mbFlag);
    EXPECT_EQ(object.mnBase, 11);
    EXPECT_EQ(object.mdExtra, 0.0);
    gSeen = ReadSeen{};
}

TEST(Reflection, CustomMetaCompOrdersByUnsignedBytes) {
    // The order is strict: a prefix comes before the longer text, and equal texts are not less
    // than each other. As a signed char 0xC3 would be -61 and sort before 'z', which is 122. Case
    // counts, so 'B' (66) precedes 'a' (97).
    CustomMetaComp less;
    EXPECT_TRUE(less("abc", "abd"));
    EXPECT_TRUE(less("ab", "abc"));
    EXPECT_FALSE(less("abc", "ab"));
    EXPECT_FALSE(less("abc", "abc"));
    EXPECT_TRUE(less("z", "\xC3\xA9")); // 0xC3 sorts after 'z' as an unsigned byte
    EXPECT_TRUE(less("B", "a"));
}

} // namespace
