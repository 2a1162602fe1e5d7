/*
 * Exercises PlatformDirectoryWatch against real temporary folders. Each test opens a watch,
 * changes the disk through TempDir or std::filesystem, and then asks the watch what happened. Poll
 * hands over the individual changes, while HasChanged gives a yes or no; both use up what they
 * report, so the order of disk changes and queries matters. Describe and PollText turn changes
 * into short strings that can be compared as a list.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/PlatformDirectoryWatch.h"
#include "support/TempDir.h"

using namespace Quorvane;
using Change = PlatformDirectoryWatch::Change;

namespace {

// The text is the numeric action, a space and the name. As used below, 1 is added, 2 removed, 3
// modified, 4 the old name of a rename and 5 its new name.
std::vector<std::string> Describe(const std::vector<Change>& changes) {
    std::vector<std::string> text;
    for (const Change& change : changes) {
        text.push_back(std::to_string(change.meAction) + " " + change.mStrName);
    }
    return text;
}

// Suits an open watch only, since a Poll that returns false fails the test. The vector is new on
// each call, so the result holds just this poll's changes.
std::vector<std::string> PollText(PlatformDirectoryWatch& watch) {
    std::vector<Change> changes;
    EXPECT_TRUE(watch.Poll(changes));
    return Describe(changes);
}

using Texts = std::vector<std::string>;

} // namespace

TEST(PlatformDirectoryWatch, ReportsAddedModifiedRenamedAndRemovedFiles) {
    QuorvaneTest::TempDir temp;
    PlatformDirectoryWatch watch;
    ASSERT_TRUE(watch.Open(temp.Path().string()));
    EXPECT_TRUE(PollText(watch).empty());

    temp.Write("Sheet.qdata", "one");
    EXPECT_EQ(PollText(watch), (Texts{"1 Sheet.qdata", "3 Sheet.qdata"}));

    {
        // The inner scope closes the stream before the poll. Otherwise the text could still sit in
        // the stream's buffer and no modification would be seen.
        std::ofstream out(temp.Path() / "Sheet.qdata", std::ios::app);
        out << "two";
    }
    EXPECT_EQ(PollText(watch), (Texts{"3 Sheet.qdata"}));

    std::filesystem::rename(temp.Path() / "Sheet.qdata", temp.Path() / "Renamed.qdata");
    EXPECT_EQ(PollText(watch), (Texts{"4 Sheet.qdata", "5 Renamed.qdata"}));

    std::filesystem::remove(temp.Path() / "Renamed.qdata");
    EXPECT_EQ(PollText(watch), (Texts{"2 Renamed.qdata"}));
    EXPECT_TRUE(PollText(watch).empty());
}

TEST(PlatformDirectoryWatch, HasChangedDrainsWhatWasSeen) {
    QuorvaneTest::TempDir temp;
    PlatformDirectoryWatch watch;
    ASSERT_TRUE(watch.Open(temp.Path().string() + "/"));
    // The trailing slash given to Open is dropped from the stored folder.
    EXPECT_EQ(watch.GetFolder(), temp.Path().string());
    EXPECT_FALSE(watch.HasChanged());
    temp.Write("a.txt", "x");
    temp.Write("b.txt", "y");
    EXPECT_TRUE(watch.HasChanged());
    // One call consumed the events of both files, so nothing is left for a second.
    EXPECT_FALSE(watch.HasChanged());
}

TEST(PlatformDirectoryWatch, WithoutRecursionSubFoldersAreOnlyEntries) {
    QuorvaneTest::TempDir temp;
    std::filesystem::create_directories(temp.Path() / "Sub");
    PlatformDirectoryWatch watch;
    ASSERT_TRUE(watch.Open(temp.Path().string()));
    temp.Write("Sub/inner.txt", "x");
    EXPECT_TRUE(PollText(watch).empty());
    std::filesystem::create_directories(temp.Path() / "New");
    EXPECT_EQ(PollText(watch), (Texts{"1 New"}));
}

TEST(PlatformDirectoryWatch, RecursiveWatchSeesFoldersBelowIncludingNewOnes) {
    QuorvaneTest::TempDir temp;
    std::filesystem::create_directories(temp.Path() / "Sub" / "Deep");
    PlatformDirectoryWatch watch;
    ASSERT_TRUE(watch.Open(temp.Path().string(), true));
    temp.Write("Sub/Deep/inner.txt", "x");
    EXPECT_EQ(PollText(watch), (Texts{"1 Sub/Deep/inner.txt", "3 Sub/Deep/inner.txt"}));
    // Polling between creating the folder and writing into it separates the two steps: first the
    // folder appears as an entry, then the file inside it. Names are relative to the watched root
    // and joined with forward slashes.
    std::filesystem::create_directories(temp.Path() / "Later");
    EXPECT_EQ(PollText(watch), (Texts{"1 Later"}));
    temp.Write("Later/file", "y");
    EXPECT_EQ(PollText(watch), (Texts{"1 Later/file", "3 Later/file"}));
}

TEST(PlatformDirectoryWatch, MissingFolderCannotBeOpened) {
    QuorvaneTest::TempDir temp;
    PlatformDirectoryWatch watch;
    EXPECT_FALSE(watch.Open((temp.Path() / "missing").string()));
    // An existing path is not enough; a regular file is refused as well.
    EXPECT_FALSE(watch.Open(temp.Write("file", "x").string()));
    EXPECT_FALSE(watch.Open(""));
    EXPECT_FALSE(watch.IsOpen());
    std::vector<Change> changes;
    EXPECT_FALSE(watch.Poll(changes));
    EXPECT_FALSE(watch.HasChanged());
}

TEST(PlatformDirectoryWatch, RemovingTheWatchedFolderClosesTheWatch) {
    QuorvaneTest::TempDir temp;
    std::filesystem::create_directories(temp.Path() / "Watched");
    PlatformDirectoryWatch watch;
    ASSERT_TRUE(watch.Open((temp.Path() / "Watched").string()));
    std::filesystem::remove_all(temp.Path() / "Watched");
    std::vector<Change> changes;
    // The poll that discovers the loss still succeeds and delivers its changes. The last one has
    // an empty name, which stands for the watched folder itself, and only later polls return
    // false.
    EXPECT_TRUE(watch.Poll(changes));
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back().meAction, PlatformDirectoryWatch::eAction_Removed);
    EXPECT_EQ(changes.back().mStrName, "");
    EXPECT_FALSE(watch.IsOpen());
    EXPECT_FALSE(watch.Poll(changes));
}

TEST(PlatformDirectoryWatch, MovesWithItsOwner) {
    QuorvaneTest::TempDir temp;
    PlatformDirectoryWatch first;
    ASSERT_TRUE(first.Open(temp.Path().string()));
    PlatformDirectoryWatch second(std::move(first));
    EXPECT_FALSE(first.IsOpen());
    EXPECT_TRUE(second.IsOpen());
    temp.Write("x", "1");
    // This also drains the event for x, so the check on third below can succeed only through y,
    // written after the second move.
    EXPECT_TRUE(second.HasChanged());
    PlatformDirectoryWatch third;
    third = std::move(second);
    temp.Write("y", "1");
    EXPECT_TRUE(third.HasChanged());
    third.Close();
    EXPECT_FALSE(third.IsOpen());
}
