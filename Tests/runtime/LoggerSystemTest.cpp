/*
 * Checks how a logger filters, formats and delivers messages, and which logger the static calls
 * reach. Each test builds its own LoggerSystem, sends messages through it and inspects what
 * arrived on standard error or in a capturing function. Those functions are plain pointers without
 * a context argument, so they append to vectors shared by the tests, which a test must clear
 * before it counts lines.
 */
#include "runtime/LoggerSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using Quorvane::LoggerSystem;

namespace {

std::vector<std::string> gLines;

void Capture(const std::string& text) {
    gLines.push_back(text);
}

TEST(LoggerSystem, StartsWithAllKindsEnabledAndWritesToStandardError) {
    LoggerSystem logger;
    EXPECT_EQ(logger.GetFlags(), 15u);
    EXPECT_EQ(logger.GetOutput(), &LoggerSystem::WriteToStandardError);
    testing::internal::CaptureStderr();
    logger.LogMessage(Quorvane::eLogKind_Error, "Loader: %s is broken\n", "a.qscene");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Loader: a.qscene is broken\n");
}

TEST(LoggerSystem, StandardErrorShowsOnlyErrorsAndWarningsWhileAnInstalledOutputGetsEveryKind) {
    LoggerSystem logger;
    testing::internal::CaptureStderr();
    logger.LogMessage(Quorvane::eLogKind_Debug, "debug\n");
    logger.LogMessage(Quorvane::eLogKind_System, "system\n");
    logger.LogMessage(Quorvane::eLogKind_Warning, "warning\n");
    // The flags are unchanged, so debug and system are held back by the standard error output
    // itself; the same two kinds reach Capture below.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "warning\n");

    logger.SetOutput(&Capture);
    gLines.clear();
    logger.LogMessage(Quorvane::eLogKind_Debug, "debug\n");
    logger.LogMessage(Quorvane::eLogKind_System, "system\n");
    EXPECT_EQ(gLines.size(), 2u);
}

TEST(LoggerSystem, KindsOutsideTheFlagWordAreDropped) {
    LoggerSystem logger;
    logger.SetOutput(&Capture);
    gLines.clear();
    logger.SetFlags(Quorvane::eLogKind_Error | Quorvane::eLogKind_Warning);
    logger.LogMessage(Quorvane::eLogKind_Debug, "debug\n");
    logger.LogMessage(Quorvane::eLogKind_System, "system\n");
    logger.LogMessage(Quorvane::eLogKind_Warning, "warning %d\n", 2);
    ASSERT_EQ(gLines.size(), 1u);
    EXPECT_EQ(gLines[0], "warning 2\n");
}

TEST(LoggerSystem, GetInstanceIsTheFirstLiveLoggerElseAFallback) {
    // Asked for while no logger of this test is alive, so this is the fallback; the pointer is
    // kept for the comparison at the end.
    LoggerSystem* fallback = LoggerSystem::GetInstance();
    ASSERT_NE(fallback, nullptr);
    {
        LoggerSystem engineLogger;
        // Shows that a later logger does not take over while the first one lives.
        LoggerSystem second;
        EXPECT_EQ(LoggerSystem::GetInstance(), &engineLogger);
        engineLogger.SetOutput(&Capture);
        gLines.clear();
        LoggerSystem::Log(Quorvane::eLogKind_Error, "to the engine's logger\n");
        EXPECT_EQ(gLines.size(), 1u);
    }
    EXPECT_EQ(LoggerSystem::GetInstance(), fallback);
}

TEST(LoggerSystem, LongMessagesAreTruncatedTo2047Characters) {
    LoggerSystem logger;
    logger.SetOutput(&Capture);
    gLines.clear();
    const std::string text(5000, 'x');
    logger.LogMessage(Quorvane::eLogKind_Error, "%s", text.c_str());
    // The message is cut, not split: 5000 characters give one line of 2047 and the other 2953 are
    // lost.
    ASSERT_EQ(gLines.size(), 1u);
    EXPECT_EQ(gLines[0].size(), 2047u);
}

TEST(LoggerSystem, ClearedLoggerPrintsNothing) {
    LoggerSystem logger;
    logger.Clear();
    EXPECT_EQ(logger.GetFlags(), 0u);
    EXPECT_EQ(logger.GetOutput(), nullptr);
    testing::internal::CaptureStderr();
    // With the flags at 0 and a null output, the call must return without printing or calling
    // through the null pointer.
    logger.LogMessage(Quorvane::eLogKind_Error, "nothing\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

std::vector<std::pair<uint32_t, std::string>> gKindLines;

void CaptureWithKind(uint32_t kind, const std::string& text) {
    gKindLines.emplace_back(kind, text);
}

TEST(LoggerSystem, AKindOutputTakesEveryEnabledMessageWithItsKindUntilRemovedOrCleared) {
    LoggerSystem logger;
    logger.SetOutput(&Capture);
    gLines.clear();
    gKindLines.clear();
    EXPECT_EQ(logger.SetKindOutput(&CaptureWithKind), nullptr);
    logger.SetFlags(Quorvane::eLogKind_Error | Quorvane::eLogKind_Warning);
    logger.LogMessage(Quorvane::eLogKind_Error, "error %d\n", 1);
    logger.LogMessage(Quorvane::eLogKind_Warning, "warning\n");
    logger.LogMessage(Quorvane::eLogKind_Debug, "debug\n");
    ASSERT_EQ(gKindLines.size(), 2u);
    EXPECT_EQ(gKindLines[0], std::make_pair(uint32_t(Quorvane::eLogKind_Error), std::string("error 1\n")));
    EXPECT_EQ(gKindLines[1], std::make_pair(uint32_t(Quorvane::eLogKind_Warning), std::string("warning\n")));
    // A kind output replaces the plain one instead of adding to it, though Capture is still
    // installed.
    EXPECT_TRUE(gLines.empty());

    // The setter returns the output it replaces. After the removal, messages go to Capture again
    // without another SetOutput.
    EXPECT_EQ(logger.SetKindOutput(nullptr), &CaptureWithKind);
    logger.LogMessage(Quorvane::eLogKind_Error, "plain\n");
    EXPECT_EQ(gLines.size(), 1u);

    logger.SetKindOutput(&CaptureWithKind);
    logger.Clear();
    // The null return shows that Clear removed the kind output too.
    EXPECT_EQ(logger.SetKindOutput(nullptr), nullptr);
}

} // namespace
