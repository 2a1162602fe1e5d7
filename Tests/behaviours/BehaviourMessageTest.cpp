// Named messages: the payload keeps the decayed argument types, a handler runs only on
// an exact type match, names match byte for byte, and delivery to an object's
// behaviours works on a copy of its list.
#include "behaviours/BehaviourHandlerMap.h"
#include "behaviours/BehaviourMemberFunc.h"
#include "behaviours/BehaviourMessage.h"
#include "foundation/AutoArray.h"
#include "foundation/Vector2.h"
#include "foundation/Vector4.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Quorvane::BehaviourHandlerMap;
using Quorvane::BehaviourMessage;
using Quorvane::DispatchBehaviourMessage;

namespace {

// Stands in for Behaviour: the base ReceiveMessage drops the message.
struct Receiver {
    virtual ~Receiver() = default;
    // The message comes by value, so each receiver owns its copy and may consume it without
    // touching what the next one gets.
    virtual void ReceiveMessage(const char*, BehaviourMessage) {}
};

using ReceiverList = AutoArray<Receiver*>;

// Counts live payload values, to show that every copy of a message is destroyed.
struct Counted {
    static inline int snLive = 0;
    Counted() { ++snLive; }
    // Declaring the copy constructor leaves the class without a move constructor, so a move counts
    // as a copy too and the sum stays right.
    Counted(const Counted&) { ++snLive; }
    ~Counted() { --snLive; }
};

// One handler per signature of interest; each records its name and arguments.
class Recorder : public Receiver {
public:
    // Maps message names to member functions. The name need not equal the method's:
    // "SetAnim_Slash" runs SetAnim. The keys are pointers to literals, so they outlive the map,
    // and a later test relies on there being 13 of them.
    Recorder()
        : mHandlers{{"NoArgs", &Recorder::NoArgs},
                    {"Flag", &Recorder::Flag},
                    {"Unsigned", &Recorder::Unsigned},
                    {"Signed", &Recorder::Signed},
                    {"TakeForce", &Recorder::TakeForce},
                    {"TakeForceWide", &Recorder::TakeForceWide},
                    {"TwoFloats", &Recorder::TwoFloats},
                    {"SetAnim_Slash", &Recorder::SetAnim},
                    {"SetText", &Recorder::SetText},
                    {"Stage", &Recorder::Stage},
                    {"SetNewTarget", &Recorder::SetNewTarget},
                    {"Peek", &Recorder::Peek},
                    {"Counted", &Recorder::TakeCounted}} {}

    void ReceiveMessage(const char* name, BehaviourMessage message) override {
        // The map holds member functions without an object; passing this decides on which recorder
        // they run.
        DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
    }

    void NoArgs() { mCalls.push_back("NoArgs"); }
    void Flag(bool value) { mCalls.push_back(std::string("Flag ") + (value ? "1" : "0")); }
    void Unsigned(unsigned int value) { mCalls.push_back("Unsigned " + std::to_string(value)); }
    void Signed(int value) { mCalls.push_back("Signed " + std::to_string(value)); }
    // The payload stores a plain Vector2, and a handler that takes it by const reference still
    // counts as an exact match, because references and const are dropped on both sides.
    void TakeForce(float force, const Math::Vector2& direction) {
        mCalls.push_back("TakeForce " + std::to_string(force) + " " + std::to_string(direction.x) + " " +
                         std::to_string(direction.y));
    }
    // Differs from TakeForce only in double against float. No conversion is tried, so a float
    // payload does not get here.
    void TakeForceWide(double force, const Math::Vector2&) { mCalls.push_back("TakeForceWide " + std::to_string(force)); }
    // std::to_string prints six decimals, which is why the table expects "3.000000" for 1 + 2.
    void TwoFloats(float a, float b) { mCalls.push_back("TwoFloats " + std::to_string(a + b)); }
    void SetAnim(const char* anim) { mCalls.push_back(std::string("SetAnim ") + anim); }
    void SetText(const std::string& text) { mCalls.push_back("SetText " + text); }
    void Stage(bool on, const char* who, int stage) {
        mCalls.push_back(std::string("Stage ") + (on ? "1 " : "0 ") + who + " " + std::to_string(stage));
    }
    // Records the last component, so a vector of 1, 2, 3, 4 has to show 4.
    void SetNewTarget(Math::Vector4 target) { mCalls.push_back("SetNewTarget " + std::to_string(target[3])); }
    // A const handler cannot add to mCalls, so it writes to the mutable mPeeked instead.
    void Peek(int value) const { mPeeked.push_back(value); }
    // Taking the value by reference adds no live object of its own to the count.
    void TakeCounted(const Counted&) { mCalls.push_back("Counted"); }

    BehaviourHandlerMap<Recorder> mHandlers;
    std::vector<std::string> mCalls;
    mutable std::vector<int> mPeeked;
};

// One row of the table: the message to build, the name to send it under and the call that must be
// recorded.
struct MessageCase {
    const char* mpLabel;
    const char* mpName;
    // A function and not a finished message, so each test builds its payload afresh when it runs.
    std::function<BehaviourMessage()> mMake;
    const char* mpExpected; // the recorded call, or null when nothing may run
};

// GoogleTest finds this overload through the argument's namespace and prints the label instead of
// the raw bytes of the struct.
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.mpLabel; }

class MessageTable : public ::testing::TestWithParam<MessageCase> {};

TEST_P(MessageTable, RunsTheHandlerOnlyForAnExactNameAndDecayedTypes) {
    const MessageCase& c = GetParam();
    Recorder recorder;
    ReceiverList list;
    list.push_back(&recorder);
    c.mMake().DeliverTo(list, c.mpName);
    if (c.mpExpected == nullptr) {
        // The streamed part is evaluated only when the expectation fails, so front() is not called
        // on an empty vector.
        EXPECT_TRUE(recorder.mCalls.empty()) << recorder.mCalls.front();
    } else {
        // The assertion ends the test here on a wrong count, which keeps the index below in range.
        ASSERT_EQ(recorder.mCalls.size(), 1u);
        EXPECT_EQ(recorder.mCalls[0], c.mpExpected);
    }
}

// These are const lvalues, so Make has to drop the const for them to match unsigned int, int and
// Vector2. They stand at namespace scope because the lambdas in the table capture nothing.
const unsigned kSeven = 7;
const int kMinusTwo = -2;
const Math::Vector2 kDirection(0.5f, -1.0f);

// Most rows come in pairs that differ in one respect, so a failure points at the rule that broke:
// an int 1 against a bool, 7 against 7u, a literal against a std::string, or the same arguments in
// another order. The label also becomes the test's name, so it may hold only letters, digits and
// underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Messages, MessageTable,
    ::testing::Values(
        MessageCase{"NoArgumentsReachNoArgumentHandler", "NoArgs", [] { return BehaviourMessage::Make(); }, "NoArgs"},
        MessageCase{"AnArgumentDoesNotReachNoArgumentHandler", "NoArgs", [] { return BehaviourMessage::Make(1); },
                    nullptr},
        MessageCase{"BoolReachesBoolHandler", "Flag", [] { return BehaviourMessage::Make(true); }, "Flag 1"},
        MessageCase{"IntDoesNotReachBoolHandler", "Flag", [] { return BehaviourMessage::Make(1); }, nullptr},
        MessageCase{"UnsignedReachesUnsignedHandler", "Unsigned", [] { return BehaviourMessage::Make(kSeven); },
                    "Unsigned 7"},
        MessageCase{"IntDoesNotReachUnsignedHandler", "Unsigned", [] { return BehaviourMessage::Make(7); }, nullptr},
        MessageCase{"ConstIntLvalueDecaysToInt", "Signed", [] { return BehaviourMessage::Make(kMinusTwo); },
                    "Signed -2"},
        MessageCase{"FloatAndVectorReachConstReferenceHandler", "TakeForce",
                    [] { return BehaviourMessage::Make(2.5f, kDirection); }, "TakeForce 2.500000 0.500000 -1.000000"},
        MessageCase{"FloatAndVectorDoNotReachDoubleHandler", "TakeForceWide",
                    [] { return BehaviourMessage::Make(2.5f, kDirection); }, nullptr},
        MessageCase{"DoubleAndVectorReachDoubleHandler", "TakeForceWide",
                    [] { return BehaviourMessage::Make(2.5, Math::Vector2(1.0f, 0.0f)); }, "TakeForceWide 2.500000"},
        MessageCase{"FloatAndDoubleDoNotReachTwoFloatHandler", "TwoFloats",
                    [] { return BehaviourMessage::Make(1.0f, 2.0); }, nullptr},
        MessageCase{"TwoFloatsInOrder", "TwoFloats", [] { return BehaviourMessage::Make(1.0f, 2.0f); },
                    "TwoFloats 3.000000"},
        MessageCase{"LiteralIsStoredAsPointer", "SetAnim_Slash", [] { return BehaviourMessage::Make("Death"); },
                    "SetAnim Death"},
        MessageCase{"LiteralDoesNotReachStringHandler", "SetText", [] { return BehaviourMessage::Make("Death"); },
                    nullptr},
        MessageCase{"StringReachesStringHandler", "SetText",
                    [] { return BehaviourMessage::Make(std::string("Hi")); }, "SetText Hi"},
        MessageCase{"ThreeArgumentsInOrder", "Stage", [] { return BehaviourMessage::Make(true, "Player", 3); },
                    "Stage 1 Player 3"},
        MessageCase{"ThreeArgumentsOutOfOrder", "Stage", [] { return BehaviourMessage::Make(true, 3, "Player"); },
                    nullptr},
        MessageCase{"VectorByValue", "SetNewTarget",
                    [] { return BehaviourMessage::Make(Math::Vector4(1.0f, 2.0f, 3.0f, 4.0f)); },
                    "SetNewTarget 4.000000"},
        MessageCase{"NamesAreCaseSensitive", "takeforce", [] { return BehaviourMessage::Make(2.5f, kDirection); },
                    nullptr},
        MessageCase{"NamePrefixDoesNotMatch", "TakeForc", [] { return BehaviourMessage::Make(2.5f, kDirection); },
                    nullptr},
        MessageCase{"UnknownNameIsDropped", "Nothing", [] { return BehaviourMessage::Make(); }, nullptr}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.mpLabel); });

TEST(BehaviourMessage, NameTextIsComparedNotItsAddress) {
    Recorder recorder;
    char name[] = "NoArgs"; // a different address from the handler map's literal
    // The text matches although the pointers differ, so comparing addresses would miss this
    // handler. Names built at run time depend on that.
    DispatchBehaviourMessage(&recorder, recorder.mHandlers, name, BehaviourMessage::Make());
    EXPECT_EQ(recorder.mCalls, std::vector<std::string>{"NoArgs"});
    // A null name runs nothing and must not be read as text; the count stays at the 1 from the
    // call before.
    DispatchBehaviourMessage(&recorder, recorder.mHandlers, nullptr, BehaviourMessage::Make());
    EXPECT_EQ(recorder.mCalls.size(), 1u);
}

TEST(BehaviourMessage, ConstMemberHandlerRuns) {
    Recorder recorder;
    // A pointer to a const member function has another type than one to a non-const function, so
    // the handler map has to accept both.
    DispatchBehaviourMessage(&recorder, recorder.mHandlers, "Peek", BehaviourMessage::Make(42));
    EXPECT_EQ(recorder.mPeeked, std::vector<int>{42});
}

TEST(BehaviourMessage, OneOfThreeBehavioursHandlesTheMessageOnce) {
    Receiver plain;
    Recorder handler;
    Receiver other;
    ReceiverList object;
    object.push_back(&plain);
    object.push_back(&handler);
    object.push_back(&other);
    // Only the middle receiver knows "Flag". The plain ones drop their copies, and neither of them
    // stops the delivery or makes the handler run twice.
    BehaviourMessage::Make(true).DeliverTo(object, "Flag");
    EXPECT_EQ(handler.mCalls, std::vector<std::string>{"Flag 1"});
}

TEST(BehaviourMessage, EveryCopyOfThePayloadIsDestroyed) {
    {
        Recorder a;
        Recorder b;
        Receiver c;
        ReceiverList object;
        object.push_back(&a);
        object.push_back(&b);
        object.push_back(&c);
        // The temporary dies at the end of this statement, which leaves just the value inside the
        // message: one live object.
        BehaviourMessage message = BehaviourMessage::Make(Counted());
        EXPECT_EQ(Counted::snLive, 1);
        message.DeliverTo(object, "Counted");
        // Each of the three receivers got its own copy, including the one that ignored it. A count
        // still at 1 shows that all of these are gone once the delivery returns.
        EXPECT_EQ(Counted::snLive, 1);
        EXPECT_EQ(a.mCalls, std::vector<std::string>{"Counted"});
        EXPECT_EQ(b.mCalls, std::vector<std::string>{"Counted"});
    }
    // The block has ended and taken the message with it. A value above 0 would be a leaked copy, a
    // value below 0 one destroyed twice.
    EXPECT_EQ(Counted::snLive, 0);
}

TEST(BehaviourMessage, CopyClonesThePayloadAndMoveEmptiesTheSource) {
    BehaviourMessage original = BehaviourMessage::Make(3, 4.0f);
    BehaviourMessage copy(original);
    ASSERT_NE(copy.GetConcept(), nullptr);
    // Two different payload objects: changing or destroying one message leaves the other intact.
    EXPECT_NE(copy.GetConcept(), original.GetConcept());
    // GetIf yields the values only when the types match in number, kind and order, and null
    // otherwise. The same payload asked for as float, int gives null below.
    auto* values = copy.GetIf<int, float>();
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->Get<0>(), 3);
    EXPECT_EQ(values->Get<1>(), 4.0f);
    // The inner parentheses keep the comma of the template arguments from splitting the macro's
    // arguments.
    EXPECT_EQ((copy.GetIf<float, int>()), nullptr);

    BehaviourMessage moved(std::move(original));
    EXPECT_TRUE(original.IsEmpty());
    EXPECT_NE((moved.GetIf<int, float>()), nullptr);
    // An empty message holds no payload at all, so even the request for no arguments gives null.
    EXPECT_EQ(BehaviourMessage().GetIf<>(), nullptr);
    // A second name for copy, so that the next line assigns the object to itself. An assignment
    // that freed the old payload before cloning the new one would lose it here.
    const BehaviourMessage& same = copy;
    copy = same; // self-assignment keeps the payload
    EXPECT_NE((copy.GetIf<int, float>()), nullptr);
}

// Removes itself from its object's list when it hears "Leave".
class Leaver : public Receiver {
public:
    explicit Leaver(ReceiverList& object) : mpObject(&object), mHandlers{{"Leave", &Leaver::Leave}} {}
    void ReceiveMessage(const char* name, BehaviourMessage message) override {
        DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
    }
    void Leave() {
        ++mnHeard;
        for (uint64_t i = 0; i < mpObject->size(); ++i) {
            if ((*mpObject)[i] == this) {
                // The loop ends right after the removal because the list has changed under the
                // index.
                mpObject->FastRemove(i);
                break;
            }
        }
    }
    ReceiverList* mpObject;
    BehaviourHandlerMap<Leaver> mHandlers;
    int mnHeard = 0;
};

// Each handler shortens the object's list while the message is being delivered. A loop over that
// list itself would skip receivers as it shrinks; the delivery's copy still holds all three. Each
// hears the message once and the real list ends empty.
TEST(BehaviourMessage, RemovalDuringDeliveryDoesNotStopTheCopiedList) {
    ReceiverList object;
    Leaver first(object);
    Leaver second(object);
    Leaver third(object);
    object.push_back(&first);
    object.push_back(&second);
    object.push_back(&third);
    BehaviourMessage::Make().DeliverTo(object, "Leave");
    EXPECT_EQ(first.mnHeard, 1);
    EXPECT_EQ(second.mnHeard, 1);
    EXPECT_EQ(third.mnHeard, 1);
    EXPECT_TRUE(object.IsEmpty());
}

// Sends "Second" to its own object from inside its "First" handler.
class Relay : public Receiver {
public:
    Relay(ReceiverList& object, std::vector<std::string>& log, const char* label)
        : mpObject(&object), mpLog(&log), mpLabel(label),
          mHandlers{{"First", &Relay::First}, {"Second", &Relay::Second}} {}
    void ReceiveMessage(const char* name, BehaviourMessage message) override {
        DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
    }
    void First(int relayFrom) {
        mpLog->push_back(std::string(mpLabel) + " First");
        // Only A relays, and only for the argument 1. If B did so too, the log would hold a second
        // round of "Second" and the order would be harder to read.
        if (relayFrom == 1 && mpLabel[0] == 'A')
            BehaviourMessage::Make().DeliverTo(*mpObject, "Second");
    }
    void Second() { mpLog->push_back(std::string(mpLabel) + " Second"); }

    ReceiverList* mpObject;
    std::vector<std::string>* mpLog;
    const char* mpLabel;
    BehaviourHandlerMap<Relay> mHandlers;
};

// The log shows plain nested calls and no queue: A takes "First" and sends "Second", which reaches
// A and B in full, and only then does the outer delivery go on to B with "First". Handlers must
// therefore expect other messages to arrive in the middle of their own.
TEST(BehaviourMessage, NestedSendIsDeliveredBeforeTheOuterDeliveryMovesOn) {
    ReceiverList object;
    std::vector<std::string> log;
    Relay a(object, log, "A");
    Relay b(object, log, "B");
    object.push_back(&a);
    object.push_back(&b);
    BehaviourMessage::Make(1).DeliverTo(object, "First");
    EXPECT_EQ(log, (std::vector<std::string>{"A First", "A Second", "B Second", "B First"}));
}

TEST(BehaviourMessage, CopiedHandlerMapIsDeepAndRunsOnTheCopy) {
    auto* original = new Recorder();
    Recorder copy(*original);
    // The copied map owns its own handler objects rather than sharing them with the source.
    EXPECT_NE(copy.mHandlers.begin()->second.GetConcept(), original->mHandlers.begin()->second.GetConcept());
    // The original is deleted before the copy is used. A handler that still led back to the
    // original, or was shared with it, would now touch freed memory.
    delete original;
    copy.ReceiveMessage("Flag", BehaviourMessage::Make(false));
    EXPECT_EQ(copy.mCalls, std::vector<std::string>{"Flag 0"});
}

// The order follows the addresses of the key literals and not their text, so it can differ between
// builds. Code that walks the map must not count on alphabetical or insertion order.
TEST(BehaviourMessage, HandlerMapIsOrderedByPointerValue) {
    Recorder recorder;
    const char* previous = nullptr;
    for (const auto& [key, handler] : recorder.mHandlers) {
        EXPECT_TRUE(handler);
        if (previous != nullptr) {
            // The cast to integers gives a defined comparison: a plain < on pointers into
            // unrelated literals has no guaranteed result.
            EXPECT_LT(reinterpret_cast<uintptr_t>(previous), reinterpret_cast<uintptr_t>(key));
        }
        previous = key;
    }
    // One entry for each row of Recorder's constructor, so adding a handler there means changing
    // this number.
    EXPECT_EQ(recorder.mHandlers.size(), 13u);
}

} // namespace
