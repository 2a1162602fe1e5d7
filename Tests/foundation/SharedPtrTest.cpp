/*
 * Checks ownership by watching three things: the reference count, the destructor counters of small
 * helper types, and the bytes in use in the default allocator's pool. Tests that look for leaks
 * read the pool first, let the pointers die in an inner scope, then compare. The destructor
 * counters are static and shared between tests, so a test resets those it is about to read.
 */
#include "foundation/SharedPtr.h"

#include "foundation/DefaultAllocator.h"
#include "foundation/IsBitwiseRelocatable.h"
#include "foundation/PoolAllocator.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Quorvane::PoolAllocator;

// Only differences between two readings matter, since other code in the process may hold pool
// blocks too.
uint64_t PoolUsed() { return Quorvane::DefaultAllocator<void>::GetPool().GetUsedBytes(); }

struct Tracked {
    static inline int snDestroyed = 0;
    explicit Tracked(int n = 0) : mnValue(n) {}
    ~Tracked() { ++snDestroyed; }
    int mnValue;
};

// Each level counts its own destructor, so destroying one Leaf must raise both this counter and
// Leaf's by one.
struct Node {
    static inline int snDestroyed = 0;
    virtual ~Node() { ++snDestroyed; }
    virtual int Kind() const { return 0; }
};

struct Other {
    virtual ~Other() = default;
    int mnOther = 42;
};

// Two bases, so a pointer to the second base differs from the object's address.
struct Leaf : Node, Other {
    static inline int snDestroyed = 0;
    ~Leaf() override { ++snDestroyed; }
    int Kind() const override { return 1; }
};

// A holder can own another holder, which lets a test build chains and assign from a pointer stored
// inside the object being released.
struct Holder {
    SharedPtr<Holder> mChild;
};

struct Throws {
    Throws() { throw std::runtime_error("no"); }
};

// Moving a pointer by copying its raw bytes is right only while it stores no address within
// itself.
static_assert(IsBitwiseRelocatableV<SharedPtr<Tracked>>);
static_assert(sizeof(SharedPtr<Tracked>) == 2 * sizeof(void*));

TEST(SharedPtr, DefaultIsEmpty) {
    SharedPtr<Tracked> p;
    EXPECT_EQ(p.get(), nullptr);
    EXPECT_EQ(p.use_count(), 0u);
    EXPECT_FALSE(p);
    EXPECT_TRUE(p == nullptr);
}

TEST(SharedPtr, CreateSharedMakesOneBlockWithObjectSixteenBytesIn) {
    const uint64_t nBefore = PoolUsed();
    SharedPtr<Tracked> p = CreateShared<Tracked>(5);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->mnValue, 5);
    EXPECT_EQ(p.use_count(), 1u);
    const void* pBlock = reinterpret_cast<const char*>(p.get()) - 16;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pBlock) % 16, 0u);
    // The pool grew by exactly the size of this one block, so the count shares the object's block
    // and has no allocation of its own.
    EXPECT_EQ(PoolUsed() - nBefore, PoolAllocator::GetBlockSize(pBlock));
}

TEST(SharedPtr, CopiesShareOneCountAndDeleteOnce) {
    const uint64_t nBefore = PoolUsed();
    Tracked::snDestroyed = 0;
    {
        SharedPtr<Tracked> a = CreateShared<Tracked>(1);
        {
            // b and c both end at the inner brace, taking the count from 3 to 1 without destroying
            // the object.
            SharedPtr<Tracked> b(a);
            SharedPtr<Tracked> c(b);
            EXPECT_EQ(a.use_count(), 3u);
            EXPECT_EQ(c.get(), a.get());
        }
        EXPECT_EQ(a.use_count(), 1u);
        EXPECT_EQ(Tracked::snDestroyed, 0);
    }
    EXPECT_EQ(Tracked::snDestroyed, 1);
    EXPECT_EQ(PoolUsed(), nBefore);
}

TEST(SharedPtr, AssigningPointerThatSharesTheObjectKeepsCountAndObject) {
    Tracked::snDestroyed = 0;
    SharedPtr<Tracked> a = CreateShared<Tracked>(2);
    SharedPtr<Tracked> b(a);
    // Both sides already hold the same object, so the reference gained and the one dropped must
    // cancel out.
    a = b;
    EXPECT_EQ(a.use_count(), 2u);
    const SharedPtr<Tracked>& alias = a;
    // The alias makes this a self-assignment, which must leave the count alone.
    a = alias;
    EXPECT_EQ(a.use_count(), 2u);
    EXPECT_EQ(Tracked::snDestroyed, 0);
    EXPECT_EQ(a->mnValue, 2);
}

TEST(SharedPtr, AssignmentReleasesTheLastReferenceOfTheOldObject) {
    const uint64_t nBefore = PoolUsed();
    Tracked::snDestroyed = 0;
    {
        SharedPtr<Tracked> a = CreateShared<Tracked>(1);
        const SharedPtr<Tracked> b = CreateShared<Tracked>(2);
        // a was the only owner of the first object, so that object dies during this assignment,
        // not at the end of the scope.
        a = b;
        EXPECT_EQ(Tracked::snDestroyed, 1);
        EXPECT_EQ(b.use_count(), 2u);
        a = nullptr;
        EXPECT_EQ(b.use_count(), 1u);
    }
    EXPECT_EQ(Tracked::snDestroyed, 2);
    EXPECT_EQ(PoolUsed(), nBefore);
}

TEST(SharedPtr, MoveTakesTheReferenceOver) {
    SharedPtr<Tracked> a = CreateShared<Tracked>(3);
    // The reference changes hands without being counted again, so the count stays 1 and the source
    // is left empty.
    SharedPtr<Tracked> b(std::move(a));
    EXPECT_EQ(a.get(), nullptr);
    EXPECT_EQ(a.use_count(), 0u);
    EXPECT_EQ(b.use_count(), 1u);
}

TEST(SharedPtr, MoveAssignBetweenSharersDropsOneReference) {
    const uint64_t nBefore = PoolUsed();
    Tracked::snDestroyed = 0;
    {
        SharedPtr<Tracked> a = CreateShared<Tracked>(4);
        SharedPtr<Tracked> b(a);
        // a gives up its own reference and takes b's, so the count falls from 2 to 1 and the
        // object survives.
        a = std::move(b);
        EXPECT_EQ(a.use_count(), 1u);
        EXPECT_EQ(b.get(), nullptr);
        auto& alias = a;
        // A move normally empties its source, but here the source is the target, which has to keep
        // its object.
        a = std::move(alias);
        EXPECT_EQ(a.use_count(), 1u);
        EXPECT_EQ(a->mnValue, 4);
    }
    EXPECT_EQ(Tracked::snDestroyed, 1);
    EXPECT_EQ(PoolUsed(), nBefore);
}

TEST(SharedPtr, ResetReleasesOnlyThisReference) {
    SharedPtr<Tracked> a = CreateShared<Tracked>();
    SharedPtr<Tracked> b(a);
    b.reset();
    EXPECT_EQ(b.get(), nullptr);
    EXPECT_EQ(a.use_count(), 1u);
}

TEST(SharedPtr, PointerToSecondBaseDestroysWholeObjectOnce) {
    const uint64_t nBefore = PoolUsed();
    Node::snDestroyed = 0;
    Leaf::snDestroyed = 0;
    {
        // Declared outside the inner scope so that the pointer to the second base is the last
        // owner. Destruction then starts from an address that is not the start of the object, yet
        // must run Leaf's destructor and free the whole block.
        SharedPtr<Other> other;
        {
            SharedPtr<Leaf> leaf = CreateShared<Leaf>();
            other = leaf;
            SharedPtr<Node> node(leaf);
            EXPECT_EQ(node->Kind(), 1);
            EXPECT_EQ(leaf.use_count(), 3u);
            // The casts to void* compare raw addresses; comparing the typed pointers would first
            // convert Leaf* to Other* and find them equal.
            EXPECT_NE(static_cast<void*>(other.get()), static_cast<void*>(leaf.get()));
        }
        EXPECT_EQ(other->mnOther, 42);
        EXPECT_EQ(Leaf::snDestroyed, 0);
    }
    EXPECT_EQ(Leaf::snDestroyed, 1);
    EXPECT_EQ(Node::snDestroyed, 1);
    EXPECT_EQ(PoolUsed(), nBefore);
}

TEST(SharedPtr, AssigningFromInsideTheReleasedObjectIsSafe) {
    const uint64_t nBefore = PoolUsed();
    {
        SharedPtr<Holder> parent = CreateShared<Holder>();
        // Each holder has a count of 1. The assignment below must take its reference to the child
        // first, raising it to 2; destroying the old parent then drops it to 1. Releasing first
        // would destroy the child and the source pointer with it.
        parent->mChild = CreateShared<Holder>();
        Holder* pChild = parent->mChild.get();
        // The source lives in the object that this assignment destroys.
        parent = parent->mChild;
        EXPECT_EQ(parent.get(), pChild);
        EXPECT_EQ(parent.use_count(), 1u);
    }
    EXPECT_EQ(PoolUsed(), nBefore);
}

TEST(SharedPtr, ChainOfOwnersIsFreedFromTheHead) {
    const uint64_t nBefore = PoolUsed();
    {
        SharedPtr<Holder> head = CreateShared<Holder>();
        // A plain pointer is enough to walk the chain, because each holder is kept alive by the
        // one before it.
        Holder* pTail = head.get();
        for (int i = 0; i < 100; ++i) {
            pTail->mChild = CreateShared<Holder>();
            pTail = pTail->mChild.get();
        }
    }
    EXPECT_EQ(PoolUsed(), nBefore);
}

TEST(SharedPtr, ThrowingConstructorReturnsTheBlock) {
    const uint64_t nBefore = PoolUsed();
    // The exception must reach the caller, and the block obtained for the object must still go
    // back to the pool.
    EXPECT_THROW(CreateShared<Throws>(), std::runtime_error);
    EXPECT_EQ(PoolUsed(), nBefore);
}

TEST(SharedPtr, PlainTypeNeedsNoDeleterAndIsFreed) {
    const uint64_t nBefore = PoolUsed();
    {
        // An int has no destructor to run, so the pool reading is what shows the release.
        SharedPtr<int> n = CreateShared<int>(9);
        EXPECT_EQ(*n, 9);
    }
    EXPECT_EQ(PoolUsed(), nBefore);
}

} // namespace
