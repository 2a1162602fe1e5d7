/*
 * Exercises Delegate from the empty state through plain functions, lambdas, functions with a data
 * pointer, bound members and moves. Ownership is watched from outside in two ways: gCleanupLog
 * records how often a cleanup ran and with which pointer, while pool usage and shared_ptr counts
 * show whether captured state is kept and released. The log is global, so a test that reads it
 * resets it first. The last test combines these by letting delegates with captures travel through
 * a growing AutoArray that relocates them by bytes.
 */
#include "foundation/Delegate.h"

#include "foundation/AutoArray.h"
#include "foundation/DefaultAllocator.h"
#include "foundation/IsBitwiseRelocatable.h"
#include "foundation/PoolAllocator.h"
#include "foundation/Tuple.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

uint64_t PoolUsed() { return Quorvane::DefaultAllocator<void>::GetPool().GetUsedBytes(); }

// Stands in for the image a texture callback fills.
struct Image {
    int mnWidth = 0;
};

using ImageCallback = Delegate<void(Image&)>;

static_assert(sizeof(ImageCallback) == 4 * sizeof(void*));
// Holds for the delegate itself whatever it wraps, so captured state has to live where a byte copy
// of the delegate does not disturb it.
static_assert(IsBitwiseRelocatableV<ImageCallback>);
static_assert(IsBitwiseRelocatableV<Tuple<Image*, ImageCallback>>);

void SetWidth64(Image& image) { image.mnWidth = 64; }

int Add(int a, int b) { return a + b; }

struct Scaler {
    int mnFactor;
    int Scale(int n) { return n * mnFactor; }
    int Peek(int n) const { return n + mnFactor; }
};

struct CleanupLog {
    int mnCalls = 0;
    void* mpLastData = nullptr;
};
CleanupLog gCleanupLog;

void RecordCleanup(void* pData) {
    ++gCleanupLog.mnCalls;
    gCleanupLog.mpLastData = pData;
}

// The data pointer comes first, followed by the arguments of the call.
void WidthFromData(void* pData, Image& image) { image.mnWidth = *static_cast<int*>(pData); }

TEST(Delegate, EmptyDelegateDestroysWithoutCallingAnything) {
    gCleanupLog = {};
    { ImageCallback empty; EXPECT_FALSE(empty); }
    // The empty delegate has already left its scope here, so its destructor has run.
    EXPECT_EQ(gCleanupLog.mnCalls, 0);
}

TEST(Delegate, CallingEmptyDelegateDoesNothing) {
    Delegate<int(int, int)> empty;
    // With nothing to call, the result is a zero value of the return type.
    EXPECT_EQ(empty(1, 2), 0);
    Image image;
    ImageCallback()(image);
    EXPECT_EQ(image.mnWidth, 0);
}

TEST(Delegate, CallsPlainFunction) {
    ImageCallback callback(&SetWidth64);
    Image image;
    callback(image);
    EXPECT_EQ(image.mnWidth, 64);
    Delegate<int(int, int)> add(Add);
    EXPECT_EQ(add(2, 3), 5);
}

TEST(Delegate, CaptureLessLambdaNeedsNoAllocation) {
    const uint64_t nBefore = PoolUsed();
    // Without captures there is no state to store, so pool usage must not change by a single byte.
    Delegate<int(int)> twice([](int n) { return 2 * n; });
    EXPECT_EQ(PoolUsed(), nBefore);
    EXPECT_EQ(twice(21), 42);
}

TEST(Delegate, CapturingLambdaIsKeptAndReleased) {
    const uint64_t nBefore = PoolUsed();
    auto token = std::make_shared<int>(0);
    {
        Delegate<void(int)> accumulate([token](int n) { *token += n; });
        EXPECT_GT(PoolUsed(), nBefore);
        // One reference is held here and one by the copy inside the delegate; the use count
        // returns to 1 when the delegate dies.
        EXPECT_EQ(token.use_count(), 2);
        accumulate(3);
        accumulate(4);
        EXPECT_EQ(*token, 7);
    }
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_EQ(PoolUsed(), nBefore);
}

TEST(Delegate, DataFunctionReceivesDataAndCleanupRunsOnceWithIt) {
    gCleanupLog = {};
    int nWidth = 128;
    {
        ImageCallback callback(&WidthFromData, &nWidth, &RecordCleanup);
        Image image;
        callback(image);
        EXPECT_EQ(image.mnWidth, 128);
        // Calling must not trigger the cleanup; it waits for the destructor at the end of the
        // scope.
        EXPECT_EQ(gCleanupLog.mnCalls, 0);
    }
    EXPECT_EQ(gCleanupLog.mnCalls, 1);
    EXPECT_EQ(gCleanupLog.mpLastData, &nWidth);
}

TEST(Delegate, BindsMemberFunctions) {
    Scaler scaler{3};
    // The member is a template argument and only the object's address is stored. The object must
    // outlive the delegate, and changes to it show: factor 4 turns 5 into 20.
    auto scale = Delegate<int(int)>::Bind<&Scaler::Scale>(&scaler);
    EXPECT_EQ(scale(5), 15);
    scaler.mnFactor = 4;
    EXPECT_EQ(scale(5), 20);
    const Scaler& view = scaler;
    auto peek = Delegate<int(int)>::Bind<&Scaler::Peek>(&view);
    EXPECT_EQ(peek(1), 5);
}

TEST(Delegate, MoveHandsOverTheCleanup) {
    gCleanupLog = {};
    int nData = 0;
    {
        // A null function with data and a cleanup: the cleanup is owed even if there is nothing to
        // call.
        ImageCallback first(nullptr, &nData, &RecordCleanup);
        ImageCallback second(std::move(first));
        EXPECT_FALSE(first);
        ImageCallback third;
        third = std::move(second);
        EXPECT_EQ(gCleanupLog.mnCalls, 0);
    }
    // Three delegates have been destroyed but the data had one owner at a time, so one cleanup is
    // right and a second would be a double release.
    EXPECT_EQ(gCleanupLog.mnCalls, 1);
}

TEST(Delegate, MoveAssignmentCleansUpTheReplacedDelegate) {
    gCleanupLog = {};
    int nOld = 0;
    ImageCallback target(nullptr, &nOld, &RecordCleanup);
    // The cleanup of the old data runs during the assignment, not when target is destroyed later.
    target = ImageCallback(&SetWidth64);
    EXPECT_EQ(gCleanupLog.mnCalls, 1);
    EXPECT_EQ(gCleanupLog.mpLastData, &nOld);
    Image image;
    target(image);
    EXPECT_EQ(image.mnWidth, 64);
}

TEST(Delegate, SurvivesByteRelocationInTextureList) {
    const uint64_t nBefore = PoolUsed();
    auto token = std::make_shared<int>(0);
    Image images[10];
    {
        AutoArray<Tuple<Image*, ImageCallback>> list;
        // Ten appends grow the list at the 3rd, 4th, 5th, 7th and 10th element, relocating the
        // earlier delegates by bytes each time.
        for (int i = 0; i < 10; ++i) {
            list.push_back(Tuple<Image*, ImageCallback>{{{&images[i]}, {ImageCallback([token, i](Image& image) {
                                                              image.mnWidth = i + *token;
                                                          })}}});
        }
        *token = 100;
        for (auto& entry : list) entry.Get<1>()(*entry.Get<0>());
        // Ten captures plus the local one. Relocation must neither add a reference nor drop one.
        EXPECT_EQ(token.use_count(), 11);
    }
    for (int i = 0; i < 10; ++i) EXPECT_EQ(images[i].mnWidth, 100 + i);
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_EQ(PoolUsed(), nBefore);
}

} // namespace
