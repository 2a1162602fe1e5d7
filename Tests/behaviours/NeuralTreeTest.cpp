// Behaviour-tree nodes: the tick protocol, composites, decorators, Wait, the tree and
// the builder.
#include "behaviours/BehaviourTree.h"
#include "behaviours/Blackboard.h"
#include "behaviours/NeuralTreeBuilder.h"
#include "behaviours/NeuralTreeComposite.h"
#include "behaviours/NeuralTreeHardLimiter.h"
#include "behaviours/NeuralTreeInverter.h"
#include "behaviours/NeuralTreeNode.h"
#include "behaviours/NeuralTreeRandomSelector.h"
#include "behaviours/NeuralTreeRandomSequence.h"
#include "behaviours/NeuralTreeRepeater.h"
#include "behaviours/NeuralTreeSelector.h"
#include "behaviours/NeuralTreeSequence.h"
#include "behaviours/NeuralTreeTask.h"
#include "behaviours/NeuralTreeUntilFailure.h"
#include "behaviours/NeuralTreeWait.h"
#include "foundation/SharedPtr.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace NT = Quorvane::NeuralTree;
using NT::eStatus;

namespace {

constexpr eStatus R = eStatus::Running;
constexpr eStatus S = eStatus::Success;
constexpr eStatus F = eStatus::Failure;

// A task that answers a script of results (the last one repeated) and counts calls.
class Scripted : public NT::Task {
public:
    Scripted(SharedPtr<NT::Blackboard> board, std::vector<eStatus> script, std::vector<std::string>* log = nullptr,
             const char* label = "")
        : Task(std::move(board)), mScript(std::move(script)), mpLog(log), mpLabel(label) {}
    ~Scripted() override { ++snDestroyed; }

    void Init() override {
        ++mnInits;
        if (mpLog) mpLog->push_back(std::string(mpLabel) + " init");
    }
    eStatus Update(float) override {
        ++mnUpdates;
        if (mpLog) mpLog->push_back(std::string(mpLabel) + " update");
        // The index stops at the last entry. With {R, S} the calls give R, S, S, S. It is not
        // rewound by Init, so a restarted task carries on in its script where the last run
        // stopped.
        const size_t i = mnNext < mScript.size() ? mnNext++ : mScript.size() - 1;
        return mScript[i];
    }
    // Leaves meStatus alone, so the result from Update stands as the final one.
    void Exit(eStatus) override { ++mnExits; }

    std::vector<eStatus> mScript;
    size_t mnNext = 0;
    int mnInits = 0;
    int mnUpdates = 0;
    int mnExits = 0;
    std::vector<std::string>* mpLog;
    const char* mpLabel;
    // Shared by all Scripted objects in the process, so a test that counts destructions has to
    // zero it first.
    static inline int snDestroyed = 0;
};

SharedPtr<NT::Blackboard> Board() { return CreateShared<NT::Blackboard>(); }

// Each task gets a blackboard of its own; tests that care about sharing one build the task
// themselves.
SharedPtr<Scripted> Task(std::vector<eStatus> script) { return CreateShared<Scripted>(Board(), std::move(script)); }

// Builds a decorator from its constructor arguments and hands it the child afterwards. With no
// extra arguments it default-constructs the node, as for Inverter.
template <typename D, typename... Args>
SharedPtr<D> Decorate(SharedPtr<NT::Node> child, Args... args) {
    SharedPtr<D> node = CreateShared<D>(args...);
    node->SetChild(std::move(child));
    return node;
}

// Ticks a node as its parent would, n times at dt.
std::vector<eStatus> TickAll(NT::Node& node, int n, float dt = 0.25f) {
    // Goes through Node::Tick rather than Update, so that Init and Exit run around the update when
    // a node starts and finishes.
    std::vector<eStatus> results;
    for (int i = 0; i < n; ++i)
        results.push_back(NT::Node::Tick(node, dt));
    return results;
}

struct NodeCase {
    // Also used as the name of the generated test, so it must be unique in the table and made of
    // characters that are legal in an identifier.
    const char* mpLabel;
    // A factory rather than a node: the table is filled when the tests are registered, while the
    // node is built fresh inside the test body.
    std::function<SharedPtr<NT::Node>()> mBuild;
    std::vector<eStatus> mExpected; // one result per tick
};

// Found by GoogleTest through argument-dependent lookup, so it must stay in the namespace of
// NodeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const NodeCase& c, std::ostream* os) { *os << c.mpLabel; }

class NodeTable : public ::testing::TestWithParam<NodeCase> {};

TEST_P(NodeTable, AnswersTheseResultsTickByTick) {
    const NodeCase& c = GetParam();
    SharedPtr<NT::Node> node = c.mBuild();
    // The expected list also sets the number of ticks, so a longer row is all it takes to check
    // what happens after a node finishes and starts again.
    EXPECT_EQ(TickAll(*node, static_cast<int>(c.mExpected.size())), c.mExpected);
}

// Rows worth knowing before changing a node: a Repeater counts ticks of its child, not
// completions, so three over a child that stays Running still gives R, R, S. A HardLimiter of two
// lets one start through and a limit of one lets none through; the limit is used up per start, so
// R, R, S counts as a single start and only the next one fails. Wait gets its full time back on
// restart: 0.5 less 0.25 leaves time (R), less 0.25 again leaves none (S), then the pair repeats.
// Zero or negative times and a zero repeat count mean endless.
INSTANTIATE_TEST_SUITE_P(
    Nodes, NodeTable,
    ::testing::Values(
        NodeCase{"RepeaterOfThreeOverSuccess", [] { return Decorate<NT::Repeater>(Task({S}), 3); }, {R, R, S, R, R, S}},
        NodeCase{"RepeaterOfThreeOverRunning", [] { return Decorate<NT::Repeater>(Task({R}), 3); }, {R, R, S}},
        NodeCase{"RepeaterOfZeroNeverEnds", [] { return Decorate<NT::Repeater>(Task({S}), 0); }, {R, R, R, R, R}},
        NodeCase{"HardLimiterOfTwoRunsOnce", [] { return Decorate<NT::HardLimiter>(Task({S}), 2); }, {S, F, F, F}},
        NodeCase{"HardLimiterOfOneNeverRuns", [] { return Decorate<NT::HardLimiter>(Task({S}), 1); }, {F, F}},
        NodeCase{"HardLimiterKeepsARunningStart", [] { return Decorate<NT::HardLimiter>(Task({R, R, S}), 2); },
                 {R, R, S, F}},
        NodeCase{"NegativeHardLimiterNeverRunsOut", [] { return Decorate<NT::HardLimiter>(Task({S}), -1); },
                 {S, S, S}},
        NodeCase{"InverterPassesRunning", [] { return Decorate<NT::Inverter>(Task({R, S, F})); }, {R, F, S}},
        NodeCase{"UntilFailureSucceedsOnFailure", [] { return Decorate<NT::UntilFailure>(Task({S, R, F})); },
                 {R, R, S}},
        NodeCase{"WaitHalfSecondAtQuarterSteps", [] { return CreateShared<NT::Wait>(Board(), 0.5f); }, {R, S, R, S}},
        NodeCase{"WaitOfZeroNeverEnds", [] { return CreateShared<NT::Wait>(Board(), 0.0f); }, {R, R, R}},
        NodeCase{"WaitOfNegativeNeverEnds", [] { return CreateShared<NT::Wait>(Board(), -1.0f); }, {R, R}},
        NodeCase{"EmptySelectorFails", [] { return CreateShared<NT::Selector>(); }, {F}},
        NodeCase{"EmptySequenceSucceeds", [] { return CreateShared<NT::Sequence>(); }, {S}},
        NodeCase{"EmptyRandomSelectorFails", [] { return CreateShared<NT::RandomSelector>(); }, {F}},
        NodeCase{"EmptyRandomSequenceSucceeds", [] { return CreateShared<NT::RandomSequence>(); }, {S}},
        NodeCase{"DecoratorWithoutChildTreatsItAsFailing", [] { return CreateShared<NT::Inverter>(); }, {S}},
        NodeCase{"SelectorTakesTheFirstNonFailure",
                 [] {
                     // The first child fails and the second succeeds, so the selector answers S
                     // without needing the third, on both ticks.
                     auto node = CreateShared<NT::Selector>();
                     node->AddChild(Task({F}));
                     node->AddChild(Task({S}));
                     node->AddChild(Task({F}));
                     return node;
                 },
                 {S, S}},
        NodeCase{"SequenceStopsAtTheFirstFailure",
                 [] {
                     // The second child fails once and then succeeds. The first tick gives S then
                     // F, so F; the second starts over from the first child and gives S, S, so S.
                     auto node = CreateShared<NT::Sequence>();
                     node->AddChild(Task({S}));
                     node->AddChild(Task({F, S}));
                     return node;
                 },
                 {F, S}}),
    [](const ::testing::TestParamInfo<NodeCase>& info) { return std::string(info.param.mpLabel); });

TEST(NeuralTree, NeverTickedNodeReportsMinusOneAndItsFirstTickStartsIt) {
    SharedPtr<Scripted> task = Task({R});
    EXPECT_EQ(static_cast<int32_t>(task->GetStatus()), -1);
    // The value for no parent is 32 one-bits, compared here as a 64-bit number; it is not a 64-bit
    // minus one.
    EXPECT_EQ(task->GetParentID(), 0xFFFFFFFFull);
    EXPECT_EQ(task->GetIndex(), 0);
    NT::Node::Tick(*task, 0.1f);
    EXPECT_EQ(task->mnInits, 1);
    EXPECT_EQ(task->GetStatus(), R);
    NT::Node::Tick(*task, 0.1f);
    EXPECT_EQ(task->mnInits, 1); // a running node is resumed, not restarted
    EXPECT_EQ(task->mnExits, 0);
}

// The repeater itself is one run of three ticks (R, R, S), yet its child finishes in each of them
// and so gets a full Init and Exit every time.
TEST(NeuralTree, RepeaterStartsItsChildOnEveryTick) {
    SharedPtr<Scripted> task = Task({S});
    auto repeater = Decorate<NT::Repeater>(task, 3);
    TickAll(*repeater, 3);
    EXPECT_EQ(task->mnInits, 3);
    EXPECT_EQ(task->mnExits, 3);
}

TEST(NeuralTree, HardLimiterOfTwoRunsItsChildOnTheFirstStartOnly) {
    SharedPtr<Scripted> task = Task({S});
    auto limiter = Decorate<NT::HardLimiter>(task, 2);
    TickAll(*limiter, 4);
    EXPECT_EQ(task->mnUpdates, 1);
    // Four ticks on a limit of two leave the count at zero, not at minus two. That matters because
    // a negative limit means unlimited.
    EXPECT_EQ(limiter->GetRemaining(), 0);
}

TEST(NeuralTree, SelectorResumesItsRunningChildWithoutRestartingIt) {
    std::vector<std::string> log;
    auto selector = CreateShared<NT::Selector>();
    auto first = CreateShared<Scripted>(Board(), std::vector<eStatus>{F}, &log, "first");
    auto second = CreateShared<Scripted>(Board(), std::vector<eStatus>{R}, &log, "second");
    selector->AddChild(first);
    selector->AddChild(second);
    EXPECT_EQ(NT::Node::Tick(*selector, 0.1f), R);
    EXPECT_EQ(log, (std::vector<std::string>{"first init", "first update", "second init", "second update"}));
    // Cleared so that the second tick is seen alone: the failed first child is not tried again,
    // and the second gets an update with no new init.
    log.clear();
    EXPECT_EQ(NT::Node::Tick(*selector, 0.1f), R);
    EXPECT_EQ(log, (std::vector<std::string>{"second update"}));
}

TEST(NeuralTree, SequenceOfThreeSuccessesRunsAllInOneTickThenRestarts) {
    std::vector<std::string> log;
    auto sequence = CreateShared<NT::Sequence>();
    for (const char* label : {"a", "b", "c"})
        sequence->AddChild(CreateShared<Scripted>(Board(), std::vector<eStatus>{S}, &log, label));
    EXPECT_EQ(NT::Node::Tick(*sequence, 0.1f), S);
    // Three children with one init and one update each.
    EXPECT_EQ(log.size(), 6u);
    log.clear();
    EXPECT_EQ(NT::Node::Tick(*sequence, 0.1f), S);
    // Fatal on purpose, since calling front() on an empty vector is undefined.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "a init");
}

// Update returns S, but Exit then writes F to meStatus. Tick must therefore return the status as
// it stands after Exit, not the value it got from Update.
TEST(NeuralTree, ExitMayChangeTheResultTheParentSees) {
    class Overruled : public NT::Task {
    public:
        using Task::Task;
        eStatus Update(float) override { return S; }
        void Exit(eStatus) override { meStatus = F; }
    };
    auto node = CreateShared<Overruled>(Board());
    EXPECT_EQ(NT::Node::Tick(*node, 0.1f), F);
}

// Counts up on each request, giving the shuffles differing but repeatable seeds. It is a global
// because the seed source is passed as a plain function.
uint32_t gSeed = 0;
uint32_t NextSeed() { return gSeed++; }

TEST(NeuralTree, RandomSelectorRunsEachChildAtMostOncePerStartInChangingOrders) {
    // The seed source is set for the class, not for one node, so the previous one is kept and put
    // back at the end for the tests that follow.
    const NT::Composite::SeedSource previous = NT::Composite::SetRandomSeedSource(&NextSeed);
    std::vector<std::string> log;
    auto selector = CreateShared<NT::RandomSelector>();
    // Labels must be one character long, because the order string below takes just the first
    // character of each log entry. All three children fail, so the selector has to try each of
    // them and finishes in one tick; every tick is thus a new start.
    for (const char* label : {"0", "1", "2"})
        selector->AddChild(CreateShared<Scripted>(Board(), std::vector<eStatus>{F}, &log, label));
    std::set<std::string> orders;
    for (int start = 0; start < 8; ++start) {
        log.clear();
        EXPECT_EQ(NT::Node::Tick(*selector, 0.1f), F);
        std::string order;
        // Init entries are skipped, so each child adds one digit per update. A log of "2 update",
        // "0 update", "1 update" becomes "201".
        for (const std::string& entry : log)
            if (entry.find("update") != std::string::npos) order += entry[0];
        ASSERT_EQ(order.size(), 3u);
        // Three updates made of three different digits means that no child ran twice and none was
        // left out.
        EXPECT_EQ(std::set<char>(order.begin(), order.end()).size(), 3u) << order;
        orders.insert(order);
    }
    // Asks only for more than one order in eight starts, so the test doesn't depend on which
    // shuffle a given seed produces.
    EXPECT_GT(orders.size(), 1u);
    NT::Composite::SetRandomSeedSource(previous);
}

TEST(NeuralTree, RandomSequenceResumesItsRunningChildAndIgnoresLaterChildren) {
    auto sequence = CreateShared<NT::RandomSequence>();
    auto running = Task({R, R, S});
    sequence->AddChild(running);
    EXPECT_EQ(NT::Node::Tick(*sequence, 0.1f), R);
    auto late = Task({F});
    // The fourth tick below is a new start, as the second init shows, yet the late child still
    // isn't run: the order list is reused across starts, not rebuilt to match the children.
    sequence->AddChild(late); // the order list was made at the first start
    EXPECT_EQ(NT::Node::Tick(*sequence, 0.1f), R);
    EXPECT_EQ(NT::Node::Tick(*sequence, 0.1f), S);
    EXPECT_EQ(NT::Node::Tick(*sequence, 0.1f), S);
    EXPECT_EQ(running->mnInits, 2);
    EXPECT_EQ(late->mnUpdates, 0);
    EXPECT_EQ(sequence->GetOrder().size(), 1u);
}

TEST(NeuralTree, WaitCallsWaitUpdateWhileTimeIsLeft) {
    class Patrol : public NT::Wait {
    public:
        using Wait::Wait;
        eStatus WaitUpdate(float dt) override {
            // Adds up the time handed in, so the total tells how many ticks reached this hook.
            mfWalked += dt;
            return R;
        }
        float mfWalked = 0.0f;
    };
    auto patrol = CreateShared<Patrol>(Board(), 0.5f);
    // Of the two ticks only the first leaves time over, so WaitUpdate runs once with 0.25 and the
    // tick that ends the wait skips it. Both numbers are exact in binary, which makes the plain
    // float comparisons below valid.
    EXPECT_EQ(TickAll(*patrol, 2), (std::vector<eStatus>{R, S}));
    EXPECT_EQ(patrol->mfWalked, 0.25f);
    EXPECT_EQ(patrol->GetRemaining(), 0.0f);
}

// One row per node class. In the table below mnType is 0 for composites, 1 for decorators, 2 for
// tasks and -1 for a plain node and for the tree.
struct KindCase {
    std::function<SharedPtr<NT::Node>()> mBuild;
    int32_t mnType;
    const char* mpName;
};

TEST(NeuralTree, NodeKindsAndEditorNames) {
    // Bare and Group override nothing but Update, so they show the type and name that the base
    // classes give by default.
    class Bare : public NT::Node {
    public:
        eStatus Update(float) override { return S; }
    };
    class Group : public NT::Composite {
    public:
        eStatus Update(float) override { return S; }
    };
    const KindCase cases[] = {
        {[] { return CreateShared<Bare>(); }, -1, "Generic Node"},
        {[] { return CreateShared<Group>(); }, 0, "Composite Node"},
        {[] { return CreateShared<Scripted>(Board(), std::vector<eStatus>{S}); }, 2, "Task Node"},
        {[] { return CreateShared<NT::Selector>(); }, 0, "Selector"},
        {[] { return CreateShared<NT::Sequence>(); }, 0, "Sequence"},
        {[] { return CreateShared<NT::RandomSelector>(); }, 0, "Random Selector"},
        {[] { return CreateShared<NT::RandomSequence>(); }, 0, "Random Sequence"},
        {[] { return CreateShared<NT::UntilFailure>(); }, 1, "Until Failure"},
        {[] { return CreateShared<NT::Repeater>(2); }, 1, "Repeater"},
        {[] { return CreateShared<NT::HardLimiter>(2); }, 1, "Hard Limiter"},
        {[] { return CreateShared<NT::Inverter>(); }, 1, "Inverter"},
        {[] { return CreateShared<NT::Wait>(Board(), 1.0f); }, 2, "Wait Task"},
        {[] { return CreateShared<NT::BehaviourTree>("Bat Tree"); }, -1, "Bat Tree"},
    };
    // Each node is released at the end of its loop pass, before the next is built, so a full set
    // also shows that the ids of destroyed nodes are not handed out again.
    std::set<uint64_t> ids;
    for (const KindCase& c : cases) {
        SharedPtr<NT::Node> node = c.mBuild();
        EXPECT_EQ(node->GetNodeType(), c.mnType) << c.mpName;
        EXPECT_STREQ(node->GetEditorName().c_str(), c.mpName);
        ids.insert(node->GetID());
    }
    EXPECT_EQ(ids.size(), std::size(cases));
}

TEST(NeuralTree, TaskSharesTheBlackboardItWasGiven) {
    SharedPtr<NT::Blackboard> board = Board();
    auto task = CreateShared<NT::Wait>(board, 1.0f);
    EXPECT_EQ(task->GetBlackboard(), board);
    // One reference is the local variable and the other is the task's; an extra copy kept by the
    // constructor would make it three.
    EXPECT_EQ(board.use_count(), 2u);
}

TEST(NeuralTree, TreeTicksItsRootAndOwnsEveryNode) {
    Scripted::snDestroyed = 0;
    {
        auto tree = CreateShared<NT::BehaviourTree>("Tree");
        EXPECT_TRUE(tree->GetBlackboard());
        EXPECT_FALSE(tree->HasRoot());
        // The tree can be updated before it has a root and answers Failure instead of reaching
        // through a null pointer.
        EXPECT_EQ(tree->Update(0.1f), F); // nothing to tick
        auto sequence = CreateShared<NT::Sequence>();
        auto running = Task({R, S});
        sequence->AddChild(running);
        // The inverter turns the F of its task into S, so the sequence succeeds as soon as the
        // first child does, on the second update.
        sequence->AddChild(Decorate<NT::Inverter>(Task({F})));
        tree->SetRoot(sequence);
        // Drops the local reference, leaving the tree as the owner that keeps the sequence and its
        // children alive.
        sequence = nullptr;
        EXPECT_EQ(tree->Update(0.1f), R);
        EXPECT_EQ(tree->GetRoot()->GetStatus(), R);
        EXPECT_EQ(tree->Update(0.1f), S);
        running = nullptr;
        EXPECT_EQ(Scripted::snDestroyed, 0);
    }
    // The two Scripted tasks, one directly under the sequence and one under the inverter, go with
    // the tree when the scope ends.
    EXPECT_EQ(Scripted::snDestroyed, 2);
}

// Stands in for the AiController: a blackboard and a stored tree.
struct FakeController {
    SharedPtr<NT::Blackboard>& GetBlackboard() { return mpBlackboard; }
    void SetTree(const SharedPtr<NT::BehaviourTree>& tree) { mpTree = tree; }
    SharedPtr<NT::Blackboard> mpBlackboard = CreateShared<NT::Blackboard>();
    SharedPtr<NT::BehaviourTree> mpTree;
};

// Ticks at 0.25 s on the finished tree: the wait of 0.5 s keeps the sequence Running on the first
// tick and ends it on the second, while the repeater counts one and two and answers R. On the
// third the sequence has restarted and is Running again, but the repeater has reached three and
// answers S, which the root selector passes on.
TEST(NeuralTree, BuilderAttachesNodesWithIndicesAndParentIds) {
    FakeController controller;
    NT::Builder builder(controller.GetBlackboard());
    // Add puts a child under the open composite, Set gives the open decorator its child, and End
    // closes the innermost open node. Tasks need an End too: the four in a row around the Wait
    // close, in turn, Scripted, Wait, the sequence and the repeater. The root is left open for
    // Build. Tasks are given their arguments without the blackboard, which the builder supplies.
    builder.Root<NT::Selector>()
        .AddRepeater(3)
        .SetSequence()
        .AddTask<Scripted>(std::vector<eStatus>{S})
        .End()
        .AddTask<NT::Wait>(0.5f)
        .End()
        .End()
        .End()
        .AddHardLimiter(2)
        .SetSequence()
        .End()
        .End()
        .AddRandomSelector()
        .End()
        .AddUntilFailure()
        .End();
    SharedPtr<NT::BehaviourTree> tree = builder.Build("Bat Tree", controller);
    // Build both stores the tree in the controller and returns it.
    EXPECT_EQ(controller.mpTree, tree);
    EXPECT_EQ(tree->GetBlackboard(), controller.mpBlackboard);
    EXPECT_STREQ(tree->GetName().c_str(), "Bat Tree");

    auto* root = dynamic_cast<NT::Selector*>(tree->GetRoot().get());
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->GetChildCount(), 4u);
    EXPECT_EQ(root->GetNextIndex(), 4);
    // Indices follow the order of the Add calls, starting from zero.
    int32_t index = 0;
    for (SharedPtr<NT::Node>& child : root->GetChildren()) {
        EXPECT_EQ(child->GetIndex(), index++);
        EXPECT_EQ(child->GetParentID(), root->GetID());
    }
    auto* repeater = dynamic_cast<NT::Repeater*>(root->GetChildren()[0].get());
    ASSERT_NE(repeater, nullptr);
    auto* inner = dynamic_cast<NT::Sequence*>(repeater->GetChild().get());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetParentID(), repeater->GetID());
    // The only child of a decorator has index zero and takes the decorator, not the root, as its
    // parent.
    EXPECT_EQ(inner->GetIndex(), 0);
    ASSERT_EQ(inner->GetChildCount(), 2u);
    auto* wait = dynamic_cast<NT::Wait*>(inner->GetChildren()[1].get());
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->GetIndex(), 1);
    EXPECT_EQ(wait->GetBlackboard(), controller.mpBlackboard);

    // Repeater(3) over a sequence whose wait takes two ticks.
    EXPECT_EQ(TickAll(*tree, 3, 0.25f), (std::vector<eStatus>{R, R, S}));
}

} // namespace
