// EngineCore on a recording fake system set and the fake platform: phase order,
// the active list, a failing Init, the fixed-step and frame-time tables, and the
// system-message ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "graphics/PostProcessSystem.h"

#include "platform/fake/PlatformFake.h"
#include "runtime/EngineCore.h"
#include "runtime/TagSystem.h"
#include "runtime/LoggerSystem.h"
#include "runtime/SoundSystem.h"
#include "runtime/TimeSystem.h"
#include "support/RecordingSystems.h"

using Quorvane::EngineCore;
using Quorvane::TimeSystem;
using QuorvaneTest::JournalEntry;
using QuorvaneTest::RecordingSystem;
using QuorvaneTest::RecordingSystems;

namespace {

// The step is in nanoseconds, like the accumulator and the fake clock. It is 20000000, which the
// systems see as a dt of 0.02 s.
constexpr int64_t kStep = TimeSystem::kDefaultFixedStep;

// A started engine on recording systems: PreInit, defaults, Init, PostInit done,
// journal emptied, fake clock at the PostInit time.
class EngineCoreTest : public ::testing::Test {
protected:
    // The journal and the failure mask are shared by all tests, so they are cleared before each
    // one.
    void SetUp() override { RecordingSystems::Reset(); }

    // Bit i of the mask makes the Init of system i fail; for example, 1u << 6 loses system 6.
    EngineCore& Start(uint32_t initFailures = 0) {
        // The mask has to be set before Init runs, since that is where the systems act on it.
        RecordingSystems::SetInitFailures(initFailures);
        mpEngine = std::make_unique<EngineCore>(&RecordingSystems::Make);
        mpEngine->PreInit();
        for (size_t i = 0; i < EngineCore::kSystemCount; ++i)
            if (Quorvane::Systems* system = mpEngine->GetSystemAt(i)) system->LoadDefaults();
        mpEngine->Init();
        mpEngine->PostInit();
        // Startup entries are removed so that tests see just what they cause themselves.
        RecordingSystems::Journal().clear();
        return *mpEngine;
    }

    // The time system belongs to the engine, so this must not be used after Shutdown, when the
    // lookup gives null.
    TimeSystem& Time() { return *mpEngine->GetSystem<TimeSystem>(); }

    // Steps run by one FixedUpdate, counted on system 0.
    size_t StepsOfOneFixedUpdate() {
        // The count is taken from the journal, so entries of earlier calls have to go first.
        RecordingSystems::Journal().clear();
        mpEngine->FixedUpdate();
        return RecordingSystems::Count("FixedUpdate", 0);
    }

    // Gives one value for each call of the phase on that system, in the order of the calls, so its
    // length is also the number of calls.
    std::vector<float> DtsOf(const std::string& phase, size_t index) {
        std::vector<float> dts;
        for (const JournalEntry& entry : RecordingSystems::Journal())
            if (entry.mStrPhase == phase && entry.mnIndex == index) dts.push_back(entry.mfDt);
        return dts;
    }

    // Declared before the engine so that it is destroyed after it; the engine may still use the
    // platform while it goes down.
    Quorvane::PlatformFake mPlatform;
    std::unique_ptr<EngineCore> mpEngine;
};

// The result is in ascending order, which is also the order in which the engine must call the
// systems.
std::vector<size_t> AllIndicesBut(std::initializer_list<size_t> removed) {
    std::vector<size_t> indices;
    for (size_t i = 0; i < EngineCore::kSystemCount; ++i)
        if (std::find(removed.begin(), removed.end(), i) == removed.end()) indices.push_back(i);
    return indices;
}

std::vector<size_t> AllIndices() { return AllIndicesBut({}); }

} // namespace

TEST_F(EngineCoreTest, TestEngineIsTheInstanceWhileItLives) {
    auto engine = std::make_unique<EngineCore>(&RecordingSystems::Make);
    EXPECT_EQ(EngineCore::GetInstance(), engine.get());
    EXPECT_NE(engine->GetSystem<TimeSystem>(), nullptr);
    EXPECT_NE(engine->GetSubSystem<Quorvane::LoggerSystem>(), nullptr);
    engine.reset();
    // After the test engine is gone, GetInstance still returns an engine, so callers do not meet a
    // null pointer between tests.
    EXPECT_NE(EngineCore::GetInstance(), nullptr);
}

TEST_F(EngineCoreTest, FactoryGetsTheUserPointerTheEngineWasMadeWith) {
    struct Request {
        int mnCalls = 0;
    } request;
    // The lambda captures nothing; whatever a factory needs has to come through the user pointer.
    const EngineCore::SystemFactory factory = [](AutoArray<Quorvane::Systems*>& systems, void* user) {
        ++static_cast<Request*>(user)->mnCalls;
        RecordingSystems::Make(systems, nullptr);
    };
    auto engine = std::make_unique<EngineCore>(factory, &request);
    // The constructor calls the factory, once, before any startup phase has run.
    EXPECT_EQ(request.mnCalls, 1);
}

// A null entry and an index past the end of the list both fall back to a numbered name. Tags are
// numbered from 0 and layers from 1, so bit 3 gives "Tag_3" but "Layer 4".
TEST_F(EngineCoreTest, StartupNamesTagsAndLayersAndTheRestAreNumbered) {
    static constexpr const char* kTags[] = {"Untagged", nullptr, "Finish"};
    static constexpr const char* kLayers[] = {"Default", "Player", nullptr};
    Quorvane::EngineStartup startup;
    startup.mpTagNames = kTags;
    startup.mnTagNameCount = 3;
    startup.mpLayerNames = kLayers;
    startup.mnLayerNameCount = 3;
    mpEngine = std::make_unique<EngineCore>(&RecordingSystems::Make);
    // Before any startup names are set, the numbered names are already in place.
    EXPECT_STREQ(mpEngine->GetLayerName(0), "Layer 1");
    mpEngine->SetStartup(startup);
    const Quorvane::TagSystem& tags = *mpEngine->GetSubSystem<Quorvane::TagSystem>();
    const struct {
        uint32_t mnBit;
        const char* mTag;
        const char* mLayer;
    } cases[] = {
        {0, "Untagged", "Default"}, {1, "Tag_1", "Player"}, {2, "Finish", "Layer 3"},
        {3, "Tag_3", "Layer 4"},    {31, "Tag_31", "Layer 32"},
    };
    for (const auto& c : cases) {
        // A tag is a single bit, so index 31 needs the unsigned 1u. A layer is asked for by its
        // index.
        EXPECT_STREQ(tags.GetTagName(static_cast<Quorvane::Tags>(1u << c.mnBit))->c_str(), c.mTag) << c.mnBit;
        EXPECT_STREQ(mpEngine->GetLayerName(c.mnBit), c.mLayer) << c.mnBit;
    }
    // 32 stands for the global layer, one past the 32 that can be named. Beyond it the name is
    // empty rather than null.
    EXPECT_STREQ(mpEngine->GetLayerName(32), "Layer_Global");
    EXPECT_STREQ(mpEngine->GetLayerName(33), "");
}

TEST_F(EngineCoreTest, StartUpRunsEachPhaseOverAllSystemsInIndexOrder) {
    // Start is not used here because it empties the journal that this test has to read.
    mpEngine = std::make_unique<EngineCore>(&RecordingSystems::Make);
    mpEngine->PreInit();
    mpEngine->Init();
    mpEngine->PostInit();
    EXPECT_EQ(RecordingSystems::IndicesOf("PreInit"), AllIndices());
    EXPECT_EQ(RecordingSystems::IndicesOf("Init"), AllIndices());
    EXPECT_EQ(RecordingSystems::IndicesOf("PostInit"), AllIndices());
    // Every PreInit comes before the first Init, every Init before the first PostInit.
    const std::vector<std::string> lines = RecordingSystems::Lines();
    // There are 19 systems, so 57 lines: PreInit at 0 to 18, Init at 19 to 37, PostInit at 38 to
    // 56. The exact size also shows that nothing else was recorded, and it is checked before the
    // indexing below.
    ASSERT_EQ(lines.size(), 3u * EngineCore::kSystemCount);
    EXPECT_EQ(lines[EngineCore::kSystemCount - 1], "PreInit 18");
    EXPECT_EQ(lines[EngineCore::kSystemCount], "Init 0");
    EXPECT_EQ(lines[2 * EngineCore::kSystemCount], "PostInit 0");
    EXPECT_EQ(mpEngine->GetActiveSystems().size(), EngineCore::kSystemCount);
}

TEST_F(EngineCoreTest, FrameRunsStepsThenUpdateThenPostUpdateInIndexOrder) {
    EngineCore& engine = Start();
    // One nanosecond more than a step gives exactly one step. The fake clock stands still, so no
    // further time is added.
    Time().SetAccumulator(kStep + 1);
    // The fixed steps come first in a frame and Update afterwards, so the steps use up time that
    // earlier Updates measured.
    engine.RunFrame();
    std::vector<std::string> expected;
    for (size_t i = 0; i < EngineCore::kSystemCount; ++i) expected.push_back("PreFixedUpdate " + std::to_string(i));
    for (size_t i = 0; i < EngineCore::kSystemCount; ++i) expected.push_back("FixedUpdate " + std::to_string(i));
    for (size_t i = 0; i < EngineCore::kSystemCount; ++i) expected.push_back("Update " + std::to_string(i));
    for (size_t i = 0; i < EngineCore::kSystemCount; ++i) expected.push_back("PostUpdate " + std::to_string(i));
    EXPECT_EQ(RecordingSystems::Lines(), expected);
}

TEST_F(EngineCoreTest, SystemWhoseInitFailsTakesPartInNothingLater) {
    // Systems 6 and 16 are the ones the game may lose.
    EngineCore& engine = Start((1u << 6) | (1u << 16));
    const std::vector<size_t> survivors = AllIndicesBut({6, 16});

    // A lost system leaves a gap in the indexed slots, and the lookup by type gives null, so
    // callers have to test for it.
    EXPECT_EQ(engine.GetSystemAt(6), nullptr);
    EXPECT_EQ(engine.GetSystemAt(16), nullptr);
    EXPECT_EQ(engine.GetSystem<Quorvane::SoundSystem>(), nullptr);
    EXPECT_EQ(engine.GetSystem<Quorvane::PostProcessSystem>(), nullptr);
    ASSERT_EQ(engine.GetActiveSystems().size(), survivors.size());
    // The active list closes the gap while the slots keep their numbers: active entry 6 is system
    // 7.
    for (size_t i = 0; i < survivors.size(); ++i)
        EXPECT_EQ(engine.GetActiveSystems()[i], engine.GetSystemAt(survivors[i]));

    Time().SetAccumulator(kStep + 1);
    // The message is queued here and handed out during the RunFrame below.
    engine.BroadcastMessage(Quorvane::eSysMessage_FocusGained, 0);
    engine.RunFrame();
    engine.Shutdown();
    for (const char* phase : {"Message", "PreFixedUpdate", "FixedUpdate", "Update", "PostUpdate", "Shutdown", "Destroy"})
        EXPECT_EQ(RecordingSystems::IndicesOf(phase), survivors) << phase;
}

// Calls the phases itself because the journal of the startup is what it examines.
TEST_F(EngineCoreTest, FailedSystemIsDestroyedDuringInitAndMissesPostInit) {
    RecordingSystems::SetInitFailures(1u << 6);
    mpEngine = std::make_unique<EngineCore>(&RecordingSystems::Make);
    mpEngine->PreInit();
    mpEngine->Init();
    mpEngine->PostInit();
    const std::vector<std::string> lines = RecordingSystems::Lines();
    const auto init6 = std::find(lines.begin(), lines.end(), "Init 6");
    ASSERT_NE(init6, lines.end());
    // The failed system is destroyed at once, before system 7 gets its Init, and not at the end of
    // the phase.
    EXPECT_EQ(*(init6 + 1), "Destroy 6");
    EXPECT_EQ(RecordingSystems::IndicesOf("PostInit"), AllIndicesBut({6}));
}

TEST_F(EngineCoreTest, ShutdownRunsThenDestroysActiveSystemsBeforeTheSubSystems) {
    EngineCore& engine = Start();
    engine.Shutdown();
    std::vector<std::string> expected;
    // Every system still sees the sub-systems during its Shutdown and destruction.
    for (size_t i = 0; i < EngineCore::kSystemCount; ++i) expected.push_back("Shutdown " + std::to_string(i));
    // Destruction starts after the last Shutdown, so a system can still reach the others while it
    // shuts down.
    for (size_t i = 0; i < EngineCore::kSystemCount; ++i) expected.push_back("Destroy " + std::to_string(i));
    EXPECT_EQ(RecordingSystems::Lines(), expected);
    // Both lookups give null after Shutdown instead of pointers to destroyed objects.
    EXPECT_EQ(engine.GetSystem<TimeSystem>(), nullptr);
    EXPECT_EQ(engine.GetSubSystem<Quorvane::LoggerSystem>(), nullptr);
    EXPECT_TRUE(engine.GetActiveSystems().IsEmpty());
}

TEST_F(EngineCoreTest, QuitDuringAFrameLetsThatFrameFinish) {
    EngineCore& engine = Start();
    // System 3 asks to quit in the middle of the last phase. Systems 4 to 18 must still get their
    // PostUpdate, so Quit just sets a state that the game loop looks at between frames.
    static_cast<RecordingSystem*>(engine.GetSystemAt(3))->mpOnPostUpdate = [] {
        EngineCore::GetInstance()->Quit();
    };
    engine.RunFrame();
    EXPECT_TRUE(engine.GetQuitState());
    EXPECT_EQ(RecordingSystems::IndicesOf("PostUpdate"), AllIndices());
}

TEST_F(EngineCoreTest, ExecuteGameRunsFramesUntilQuitThenShutsDown) {
    RecordingSystems::SetInitFailures(0);
    // ExecuteGame runs the startup phases itself, so the engine is made here without Start.
    mpEngine = std::make_unique<EngineCore>(&RecordingSystems::Make);
    // The systems exist as soon as the engine is constructed, so the hook can be set before
    // startup.
    static_cast<RecordingSystem*>(mpEngine->GetSystemAt(9))->mpOnPostUpdate = [] {
        EngineCore::GetInstance()->BroadcastMessage(Quorvane::eSysMessage_Close, 0);
    };
    mpEngine->ExecuteGame();
    // Frame 1 queues the close, frame 2 delivers it and still runs to its end.
    EXPECT_EQ(RecordingSystems::Count("Update", 0), 2u);
    EXPECT_EQ(RecordingSystems::Count("PostUpdate", 18), 2u);
    EXPECT_EQ(RecordingSystems::IndicesOf("Shutdown"), AllIndices());
    EXPECT_EQ(RecordingSystems::IndicesOf("Destroy"), AllIndices());
    // The recording systems read their blocks of the repository's settings file.
    EXPECT_EQ(RecordingSystems::IndicesOf("LoadSettings"), AllIndices());
}

// ---- fixed steps and frame time -------------------------------------------

TEST_F(EngineCoreTest, AccumulatorOfExactlyOneStepRunsNoStep) {
    Start();
    Time().SetAccumulator(kStep);
    // A step needs more than its own length in the accumulator, so an exact match waits for the
    // next frame.
    EXPECT_EQ(StepsOfOneFixedUpdate(), 0u);
    EXPECT_EQ(Time().GetAccumulator(), kStep);
}

TEST_F(EngineCoreTest, FixedStepTable) {
    struct Case {
        int64_t mnAccumulator;
        size_t mnSteps;
        int64_t mnLeft;
    };
    // Steps run while more than one step's time is left. At 50 ms, two steps leave 10 ms; at 60
    // ms, two steps leave exactly 20 ms, which is not enough for a third. The last row shows that
    // the number of steps in a frame has no cap at 49.
    const Case cases[] = {
        {0, 0, 0},
        {kStep - 1, 0, kStep - 1},
        {kStep, 0, kStep},
        {kStep + 1, 1, 1},
        {kStep * 5 / 2, 2, kStep / 2},
        {kStep * 3, 2, kStep},
        {kStep * 50, 49, kStep},
    };
    Start();
    for (const Case& c : cases) {
        // The accumulator is set afresh for each row, so one engine serves the whole table.
        Time().SetAccumulator(c.mnAccumulator);
        EXPECT_EQ(StepsOfOneFixedUpdate(), c.mnSteps) << c.mnAccumulator;
        EXPECT_EQ(Time().GetAccumulator(), c.mnLeft) << c.mnAccumulator;
    }
}

TEST_F(EngineCoreTest, EachStepRunsEveryPreFixedUpdateBeforeAnyFixedUpdate) {
    EngineCore& engine = Start();
    Time().SetAccumulator(kStep * 5 / 2);
    engine.FixedUpdate();
    const std::vector<std::string> lines = RecordingSystems::Lines();
    ASSERT_EQ(lines.size(), 4u * EngineCore::kSystemCount);
    for (size_t step = 0; step < 2; ++step) {
        // A step has two phases, so each one takes up twice the number of systems.
        const size_t base = step * 2 * EngineCore::kSystemCount;
        EXPECT_EQ(lines[base], "PreFixedUpdate 0");
        EXPECT_EQ(lines[base + EngineCore::kSystemCount - 1], "PreFixedUpdate 18");
        EXPECT_EQ(lines[base + EngineCore::kSystemCount], "FixedUpdate 0");
    }
    for (float dt : DtsOf("FixedUpdate", 4)) EXPECT_FLOAT_EQ(dt, 0.02f);
}

TEST_F(EngineCoreTest, TimeScaleZeroStillStepsWithDtZero) {
    EngineCore& engine = Start();
    // The time scale changes the dt that systems receive, not the number of steps.
    Time().SetTimeScale(0.0f);
    Time().SetAccumulator(kStep * 3 + 1);
    mPlatform.AdvanceNanoseconds(16000000);
    engine.FixedUpdate();
    engine.Update();
    EXPECT_EQ(RecordingSystems::Count("FixedUpdate", 0), 3u);
    for (float dt : DtsOf("FixedUpdate", 7)) EXPECT_EQ(dt, 0.0f);
    ASSERT_EQ(DtsOf("Update", 7).size(), 1u);
    EXPECT_EQ(DtsOf("Update", 7)[0], 0.0f);
    // Three steps leave 1 ns, and Update then adds the 16 ms of real time unscaled. Scaling the
    // accumulator as well would stop the steps altogether at scale 0.
    EXPECT_EQ(Time().GetAccumulator(), 1 + 16000000);
}

TEST_F(EngineCoreTest, FrameTimeUpToOneSecondIsCountedAndLongerIsDroppedFromBothClocks) {
    struct Case {
        int64_t mnFrame;
        int64_t mnAdded;
    };
    // The limit of one second is inclusive: 1000000000 ns is counted in full, while one nanosecond
    // more drops the whole frame rather than cutting it to a second.
    const Case cases[] = {
        {16666667, 16666667},
        {999999999, 999999999},
        {1000000000, 1000000000},
        {1000000001, 0},
        {3000000000, 0},
    };
    EngineCore& engine = Start();
    for (const Case& c : cases) {
        RecordingSystems::Journal().clear();
        // Cleared so that what is read afterwards is what this one Update added.
        Time().SetAccumulator(0);
        mPlatform.AdvanceNanoseconds(c.mnFrame);
        engine.Update();
        EXPECT_EQ(Time().GetAccumulator(), c.mnAdded) << c.mnFrame;
        // Update gets what the fixed steps get: the whole frame, or nothing.
        ASSERT_EQ(DtsOf("Update", 1).size(), 1u);
        EXPECT_FLOAT_EQ(DtsOf("Update", 1)[0], static_cast<float>(c.mnAdded) / 1e9f) << c.mnFrame;
    }
}

TEST_F(EngineCoreTest, BehaviourTimeAndStepTimeAgreeOverFramesOfEveryLength) {
    // Frames of a busy machine, a stall and a load among them: every nanosecond the
    // behaviours are told of is one the fixed steps run, and no more.
    const int64_t frames[] = {16666667, 33000000, 250000000, 999000000, 1000000001, 2500000000, 40000000, 7};
    EngineCore& engine = Start();
    double fUpdateSeconds = 0.0;
    int64_t nStepped = 0;
    for (int64_t frame : frames) {
        RecordingSystems::Journal().clear();
        mPlatform.AdvanceNanoseconds(frame);
        engine.RunFrame();
        // Turns the number of steps back into nanoseconds. The count is for this frame alone
        // because the journal was cleared above.
        nStepped += static_cast<int64_t>(RecordingSystems::Count("FixedUpdate", 0)) * kStep;
        for (float dt : DtsOf("Update", 3)) fUpdateSeconds += dt;
    }
    // What the steps have not yet consumed is still in the accumulator.
    const double fStepSeconds = static_cast<double>(nStepped + Time().GetAccumulator()) / 1e9;
    // The steps here come to 66 * 20000000 = 1320000000 ns and the accumulator keeps 18666674,
    // together 1338666674. The tolerance covers the rounding of the float dt values.
    EXPECT_NEAR(fUpdateSeconds, fStepSeconds, 1e-6);
    // Comparing with the known sum as well catches the case where both clocks lose the same time.
    EXPECT_NEAR(fUpdateSeconds, (16666667 + 33000000 + 250000000 + 999000000 + 40000000 + 7) / 1e9, 1e-6);
}

TEST_F(EngineCoreTest, ALoadLongerThanASecondGivesTheNextUpdateNoTime) {
    EngineCore& engine = Start();
    // Three seconds stand for a long load, which would otherwise reach game code as one huge dt.
    mPlatform.AdvanceNanoseconds(3000000000);
    engine.Update();
    ASSERT_EQ(DtsOf("Update", 11).size(), 1u);
    EXPECT_EQ(DtsOf("Update", 11)[0], 0.0f);
    mPlatform.AdvanceNanoseconds(20000000);
    RecordingSystems::Journal().clear();
    engine.Update();
    // The clock's starting point moves on even when the time is dropped, so this Update sees 20 ms
    // and not 3.02 s.
    EXPECT_FLOAT_EQ(DtsOf("Update", 11).at(0), 0.02f);
}

TEST_F(EngineCoreTest, HitchFrameLeavesTheOldRemainderForTheNextFrame) {
    EngineCore& engine = Start();
    // Half a step is too little to run one, so it has to come through the long frame untouched:
    // the drop concerns the new time alone.
    Time().SetAccumulator(kStep / 2);
    mPlatform.AdvanceNanoseconds(1200000000);
    engine.RunFrame();
    EXPECT_EQ(Time().GetAccumulator(), kStep / 2);
    mPlatform.AdvanceNanoseconds(16000000);
    engine.RunFrame();
    // The 16 ms are added after this frame's steps were decided, so 26 ms now wait although a step
    // takes 20.
    EXPECT_EQ(Time().GetAccumulator(), kStep / 2 + 16000000);
}

TEST_F(EngineCoreTest, FixedFrameModeStepsZeroZeroThenFiveOfEverySixFrames) {
    EngineCore& engine = Start();
    Time().SetFixedFrame(true);
    // Each frame adds a sixtieth of a second after its steps have run. The frames therefore start
    // with about 0, 16.7, 33.3, 30, 26.7, 23.3 and just over 20 ms: two without a step, then five
    // with one. The eighth starts near 16.7 again, and the pattern repeats every six frames.
    const std::vector<size_t> expected = {0, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0};
    std::vector<size_t> steps;
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        RecordingSystems::Journal().clear();
        // The real time of a frame does not matter in this mode.
        mPlatform.AdvanceNanoseconds(frame % 2 ? 3000000000 : 1000);
        // Outside this mode the three-second frames would be dropped and give a dt of 0.
        engine.RunFrame();
        steps.push_back(RecordingSystems::Count("FixedUpdate", 0));
        ASSERT_EQ(DtsOf("Update", 2).size(), 1u);
        EXPECT_FLOAT_EQ(DtsOf("Update", 2)[0], 1.0f / 60.0f);
    }
    EXPECT_EQ(steps, expected);
}

TEST_F(EngineCoreTest, FixedFrameModeScalesUpdateDt) {
    EngineCore& engine = Start();
    Time().SetFixedFrame(true);
    Time().SetTimeScale(0.5f);
    engine.Update();
    // The scale halves the dt, but the accumulator still gets the whole frame, as it does with
    // real time.
    EXPECT_FLOAT_EQ(DtsOf("Update", 0).at(0), 0.5f / 60.0f);
    EXPECT_EQ(Time().GetAccumulator(), TimeSystem::kDefaultFixedFrameNs);
}

TEST_F(EngineCoreTest, InterruptCountsTheTimeSoFarAndInterruptContinueDropsIt) {
    EngineCore& engine = Start();
    mPlatform.AdvanceNanoseconds(5000000);
    // Interrupt adds the 5 ms that have passed, so time before the break is not lost.
    engine.Interrupt();
    EXPECT_EQ(Time().GetAccumulator(), 5000000);
    mPlatform.AdvanceNanoseconds(700000000);
    // This restarts the measuring from now. 700 ms is under the one-second limit, so without the
    // call the next Update would count it as an ordinary frame.
    engine.InterruptContinue();
    mPlatform.AdvanceNanoseconds(1000000);
    engine.Update();
    // 5 ms from before the break and 1 ms from after it.
    EXPECT_EQ(Time().GetAccumulator(), 6000000);
}

// ---- system messages -------------------------------------------------------

TEST_F(EngineCoreTest, QueuedMessagesReachEveryActiveSystemAtTheNextFrame) {
    EngineCore& engine = Start(1u << 6);
    engine.BroadcastMessage(Quorvane::eSysMessage_FocusLost, 0);
    engine.BroadcastMessage(Quorvane::eSysMessage_SysKeyReleased, 0x41);
    // Broadcasting just queues: no system hears anything until the next frame.
    EXPECT_EQ(RecordingSystems::IndicesOf("Message").size(), 0u);
    engine.RunFrame();
    std::vector<std::pair<uint32_t, size_t>> got;
    for (const JournalEntry& entry : RecordingSystems::Journal())
        if (entry.mStrPhase == "Message" && entry.mnIndex == 5) got.emplace_back(entry.mnMessage, entry.mnParameter);
    // Both messages arrive in the order they were queued, with their parameters: 1 is focus lost
    // and 5 a released system key.
    const std::vector<std::pair<uint32_t, size_t>> expected = {{1, 0}, {5, 0x41}};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(RecordingSystems::Count("Message", 6), 0u);
    EXPECT_EQ(engine.GetPendingMessageCount(), 0u);
    // A released system key ends the game just for F4, and 0x41 is the A key.
    EXPECT_FALSE(engine.GetQuitState());
}

TEST_F(EngineCoreTest, QuitMessagesTable) {
    struct Case {
        Quorvane::eSysMessage meMessage;
        size_t mnParameter;
        bool mbQuits;
    };
    // The rows that must not quit are near misses: another function key, Alt itself, the F4 code
    // on a focus message, and the number of the close message used as a parameter.
    const Case cases[] = {
        {Quorvane::eSysMessage_Close, 0, true},
        {Quorvane::eSysMessage_SysKeyReleased, 115, true}, // F4 with Alt
        {Quorvane::eSysMessage_SysKeyReleased, 114, false},
        {Quorvane::eSysMessage_SysKeyReleased, 0x12, false},
        {Quorvane::eSysMessage_FocusGained, 115, false},
        {Quorvane::eSysMessage_Activated, 6, false},
    };
    for (const Case& c : cases) {
        RecordingSystems::Reset();
        EngineCore& engine = Start();
        engine.BroadcastMessage(c.meMessage, c.mnParameter);
        // The decision is made when the message is handed out, not when it is queued.
        EXPECT_FALSE(engine.GetQuitState());
        engine.RunFrame();
        EXPECT_EQ(engine.GetQuitState(), c.mbQuits) << c.meMessage << " " << c.mnParameter;
        // The old engine has to be gone before Start makes the next one, since assigning over it
        // would have two engines alive at once.
        mpEngine.reset();
    }
}

TEST_F(EngineCoreTest, FullRingDropsTheOldestSoTheNewestSixtyArrive) {
    // The sizes lie just below, at and just above the capacity of 60, then at two full turns of
    // the ring and a little past them.
    for (size_t nQueued : {59u, 60u, 61u, 120u, 125u}) {
        RecordingSystems::Reset();
        EngineCore& engine = Start();
        // Focus messages numbered by their parameter, then one close last.
        for (size_t i = 0; i + 1 < nQueued; ++i) engine.BroadcastMessage(Quorvane::eSysMessage_FocusGained, i);
        engine.BroadcastMessage(Quorvane::eSysMessage_Close, 0);
        // The count stays at 60 however many were queued.
        EXPECT_EQ(engine.GetPendingMessageCount(), std::min<size_t>(nQueued, 60));
        engine.RunFrame();
        // The close was queued last, so it must survive the dropping at any of these sizes.
        EXPECT_TRUE(engine.GetQuitState()) << nQueued;
        std::vector<size_t> params;
        for (const JournalEntry& entry : RecordingSystems::Journal())
            if (entry.mStrPhase == "Message" && entry.mnIndex == 0 && entry.mnMessage == 0)
                params.push_back(entry.mnParameter);
        // The close takes one of the places, which leaves at most 59 focus messages.
        const size_t nDelivered = std::min<size_t>(nQueued, 60) - 1;
        ASSERT_EQ(params.size(), nDelivered) << nQueued;
        // With 61 queued, focus messages 0 to 59 went in and number 0 was dropped, so the first to
        // arrive is 61 - 1 - 59 = 1. With 125, the first is 65.
        for (size_t i = 0; i < nDelivered; ++i) EXPECT_EQ(params[i], nQueued - 1 - nDelivered + i);
        // The ring is consistent afterwards.
        engine.BroadcastMessage(Quorvane::eSysMessage_FocusLost, 7);
        RecordingSystems::Journal().clear();
        // The quit state is already set, but RunFrame called directly still runs a frame; ending
        // is up to the game loop.
        engine.RunFrame();
        // Exactly one message shows that the ring was emptied and that none of the old ones come
        // round again.
        EXPECT_EQ(RecordingSystems::Count("Message", 0), 1u);
        mpEngine.reset();
    }
}

TEST_F(EngineCoreTest, MessageQueuedAfterDeliveryWaitsForTheNextFrame) {
    EngineCore& engine = Start();
    engine.BroadcastMessage(Quorvane::eSysMessage_FocusGained, 1);
    // PostUpdate comes after the frame's messages were handed out, so a close queued there is too
    // late for this frame.
    static_cast<RecordingSystem*>(engine.GetSystemAt(2))->mpOnPostUpdate = [] {
        EngineCore::GetInstance()->BroadcastMessage(Quorvane::eSysMessage_Close, 0);
    };
    engine.RunFrame();
    EXPECT_FALSE(engine.GetQuitState());
    // The focus message is gone, and the one that waits is the close.
    EXPECT_EQ(engine.GetPendingMessageCount(), 1u);
    engine.RunFrame();
    EXPECT_TRUE(engine.GetQuitState());
}
