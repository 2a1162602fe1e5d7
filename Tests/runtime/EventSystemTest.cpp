/*
 * Checks argument packs on their own first, then the event system that carries them to receivers.
 * A name is registered to get an id, callbacks are attached to that id under names of their own,
 * and a pack reaches them at once through FireEvent or later through QueueEvent and the next
 * Update. The delivery tests let their lambdas append to a local vector, so its content shows both
 * who was called and in which order.
 */
#include "runtime/EventSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/EventCallback.h"
#include "runtime/EventParams.h"

using Quorvane::EventCallback;
using Quorvane::EventSystem;

namespace {

TEST(EventParams, EmptyPackHoldsNothingAndDestroysQuietly) {
    EventParams empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.size(), 0u);
    // Looking up a value in an empty pack gives null, so callers can test the pointer without
    // asking for the size first.
    EXPECT_EQ((empty.Get<0, const char*>()), nullptr);
    EventParams copy(empty);
    EXPECT_TRUE(copy.IsEmpty());
    empty.clear();
}

TEST(EventParams, TextPackDoesNotOwnItsCharacters) {
    char text[] = "Settings.quor";
    {
        EventParams params = EventParams::Make<const char*>(text);
        ASSERT_EQ(params.size(), 1u);
        ASSERT_NE((params.Get<0, const char*>()), nullptr);
        // Both sides are plain pointers, so this compares addresses: the pack holds the caller's
        // pointer, not a copy of the text.
        EXPECT_EQ(*(params.Get<0, const char*>()), text);
    }
    EXPECT_STREQ(text, "Settings.quor"); // still ours, untouched
}

TEST(EventParams, CopiesCloneThePackAndLookupsCheckTheType) {
    EventParams params = EventParams::Make<int, std::string>(7, "seven");
    EventParams copy(params);
    const std::string* original = params.Get<1, std::string>();
    const std::string* cloned = copy.Get<1, std::string>();
    ASSERT_NE(cloned, nullptr);
    // Different addresses with equal content show that each pack has a string of its own.
    EXPECT_NE(cloned, original);
    EXPECT_EQ(*cloned, "seven");
    EXPECT_EQ(*(copy.Get<0, int>()), 7);
    // Index 0 holds an int, so asking for a float gives null; index 2 is one past the last of the
    // two values and gives null too.
    EXPECT_EQ((copy.Get<0, float>()), nullptr);
    EXPECT_EQ((copy.Get<2, int>()), nullptr);
    EventParams moved(std::move(copy));
    EXPECT_EQ(*(moved.Get<0, int>()), 7);
    // A pack made from no arguments has size 0 but does not count as empty, so IsEmpty and a size
    // of 0 are not interchangeable.
    EXPECT_EQ((EventParams::Make<>().size()), 0u);
    EXPECT_FALSE(EventParams::Make<>().IsEmpty());
}

TEST(EventSystem, ShutdownOfTheEmptySystemDoesNothingTwice) {
    EventSystem events;
    EXPECT_TRUE(events.Init());
    events.Shutdown();
    events.Shutdown();
    EXPECT_EQ(events.GetEventCount(), 0u);
    EXPECT_EQ(events.GetPendingCount(), 0u);
}

TEST(EventSystem, FiringReachesEveryReceiverInOrderWithItsArguments) {
    EventSystem events;
    const uint32_t reload = events.RegisterEvent(OString("Reload"));
    EXPECT_EQ(events.RegisterEvent(OString("Reload")), reload);
    const uint32_t other = events.RegisterEvent(OString("Other"));
    EXPECT_NE(other, reload);
    EXPECT_EQ(events.FindEvent(OString("Missing")), EventSystem::kNoEvent);

    std::vector<std::string> calls;
    // The null test is needed because this receiver is also called below by a firing that carries
    // no text.
    events.AddCallback(reload, OString("first"), new EventCallback([&](const char* text) {
                           calls.push_back(std::string("first:") + (text ? text : "null"));
                       }));
    // Takes no parameters, yet must still be called when the firing carries one.
    events.AddCallback(reload, OString("second"), new EventCallback([&]() { calls.push_back("second"); }));
    events.AddCallback(other, OString("other"), new EventCallback([&]() { calls.push_back("other"); }));
    EXPECT_FALSE(events.AddCallback(99, OString("lost"), new EventCallback([] {})));

    events.FireEvent(reload, EventParams::Make<const char*>("a.png"));
    EXPECT_EQ(calls, (std::vector<std::string>{"first:a.png", "second"}));

    calls.clear();
    events.FireEvent(reload, EventParams());
    EXPECT_EQ(calls, (std::vector<std::string>{"first:null", "second"}));

    EXPECT_TRUE(events.RemoveCallback(reload, OString("first")));
    EXPECT_FALSE(events.RemoveCallback(reload, OString("first")));
    EXPECT_EQ(events.GetCallbackCount(reload), 1u);
}

TEST(EventSystem, QueuedFiringsArriveInUpdateAndNewOnesWaitAFrame) {
    EventSystem events;
    const uint32_t a = events.RegisterEvent(OString("A"));
    const uint32_t b = events.RegisterEvent(OString("B"));
    std::vector<std::string> calls;
    events.AddCallback(a, OString("a"), new EventCallback([&](const char* text) {
                           calls.push_back(text);
                           // Queued while Update is delivering, so it has to wait for the next
                           // Update; otherwise events that queue each other could keep a single
                           // Update running forever.
                           events.QueueEvent(b, EventParams::Make<const char*>("from a"));
                       }));
    events.AddCallback(b, OString("b"), new EventCallback([&](const char* text) { calls.push_back(text); }));

    events.QueueEvent(a, EventParams::Make<const char*>("one"));
    events.QueueEvent(b, EventParams::Make<const char*>("two"));
    EXPECT_TRUE(calls.empty());
    events.Update(0.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"one", "two"}));
    ASSERT_EQ(events.GetLastDelivered().size(), 2u);
    EXPECT_EQ(events.GetLastDelivered()[0], a);
    // The one firing left is "from a"; "one" and "two" are already delivered.
    EXPECT_EQ(events.GetPendingCount(), 1u);
    events.Update(0.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"one", "two", "from a"}));
}

TEST(EventSystem, ShutdownDeletesReceiversAndDropsPendingFirings) {
    auto alive = std::make_shared<int>(0);
    std::weak_ptr<int> watch = alive;
    EventSystem events;
    const uint32_t a = events.RegisterEvent(OString("A"));
    // The lambda takes over the only strong reference, so the weak pointer expires exactly when
    // the receiver is destroyed.
    events.AddCallback(a, OString("holder"), new EventCallback([held = std::move(alive)] {}));
    events.QueueEvent(a, EventParams::Make<std::string>("pending"));
    EXPECT_FALSE(watch.expired());
    events.Shutdown();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(events.GetEventCount(), 0u);
    EXPECT_EQ(events.GetPendingCount(), 0u);
}

} // namespace
