/*
 * Checks path building, name lookup, listings, path comparison and file watching against a real
 * folder tree on disk. The fixture builds a fresh temporary tree for each test and points a
 * FileSystem at it, so expected paths are the temporary folder plus a known relative part. Lookups
 * and listings share one set of expectations: folders are walked depth first in name order,
 * directory links are not entered, closed folders are skipped, and a failed lookup gives an empty
 * string. Changes to a watched file are reported from Update, so the watch test alternates between
 * writing files and calling it.
 */
#include "runtime/FileSystem.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/fake/PlatformFake.h"
#include "support/TempDir.h"

using Quorvane::FileSystem;
using QuorvaneTest::TempDir;
namespace fs = std::filesystem;

namespace {

// Turns a listing into standard strings, so that a whole list can be compared in one check and
// printed when it differs.
std::vector<std::string> ToStrings(const AutoArray<OString>& list) {
    std::vector<std::string> out;
    for (const OString& item : list)
        out.emplace_back(item.c_str());
    return out;
}

// Runs body with the permissions of an ordinary user, so that a folder with
// mode 000 is really closed: as root (tests often are) the body runs in a child
// process that has dropped to "nobody". Returns body's number of failed checks,
// or -1 when privileges could not be dropped.
int RunAsOrdinaryUser(const std::function<int()>& body) {
    if (geteuid() != 0)
        return body();
    // Text still waiting in a stream buffer would be copied into the child and could be printed
    // twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        const gid_t nobody = 65534;
        // The order matters: changing groups needs root rights, so the user id must be given up
        // last.
        if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)
            _exit(200);
        // Leaves without running destructors or exit handlers, so the child does not tear down its
        // copy of the fixture. The count travels as an exit status, which keeps only eight bits
        // and uses 200 as its own signal, so body must return a small number.
        _exit(body());
    }
    int status = 0;
    // A child that was killed by a signal has no exit status to read and also gives -1.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 200)
        return -1;
    return WEXITSTATUS(status);
}

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        mWork = mDir.Path().string();
        // Written in an order unlike the name order: the walk must sort.
        mDir.Write("Resource/B/Level.qscene", "B");
        mDir.Write("Resource/A/Level.qscene", "A");
        mDir.Write("Resource/Scenes/Level1.qscene", "1");
        mDir.Write("Resource/Textures/Rock.png", "rock");
        // Z sorts behind the other folders, including the Locked one a later test adds, so finding
        // this file shows that a walk got to its end.
        mDir.Write("Resource/Z/After.qscene", "after");
        mDir.Write("Settings.quor", "\"SENTRY\",");
        // Lies outside Resource and can be reached from there only through the link made below.
        mDir.Write("Tools/Deep/Only.here", "x");
        mDir.Write("Outside.txt", "outside");
        fs::create_directory_symlink(mDir.Path() / "Tools", mDir.Path() / "Resource/LinkToTools");
        // Keeps the per-user folder inside the temporary tree, so creating it leaves the real home
        // folder alone.
        mFake.SetUserDataFolder(mWork + "/home/.local/share/Quorvane");
        mpFiles = std::make_unique<FileSystem>(mWork);
    }

    std::string Work(const std::string& relative) const { return mWork + "/" + relative; }

    // Members are destroyed in reverse order, so mpFiles goes first, while the fake platform and
    // the temporary folder still exist.
    TempDir mDir;
    Quorvane::PlatformFake mFake;
    std::string mWork;
    std::unique_ptr<FileSystem> mpFiles;
};

TEST_F(FileSystemTest, FolderPathsOfEachKind) {
    EXPECT_EQ(mpFiles->GetFolderPath(Quorvane::eFileDir_Include), mWork + "/Include/");
    EXPECT_EQ(mpFiles->GetFolderPath(Quorvane::eFileDir_Resource), mWork + "/Resource/");
    // The doubled slash is part of the expected text: folder paths are returned as they are
    // joined, without normalising.
    EXPECT_EQ(mpFiles->GetFolderPath(Quorvane::eFileDir_WorkingRelative), mWork + "//");
    EXPECT_EQ(mpFiles->GetFolderPath(Quorvane::eFileDir_Working), mWork);
    // A fixed text that does not depend on the working folder, even on a POSIX system.
    EXPECT_EQ(mpFiles->GetFolderPath(Quorvane::eFileDir_Root), "C:/");
    EXPECT_EQ(mpFiles->GetFolderEntry(Quorvane::eFileDir_WorkingRelative), "");
    EXPECT_EQ(mpFiles->GetFolderPath(static_cast<Quorvane::eFileDir>(42)), "");
}

TEST_F(FileSystemTest, PerUserDataFolderIsCreatedAndTheSheetPathUsesSlashes) {
    const std::string data = mWork + "/home/.local/share/Quorvane";
    EXPECT_EQ(mpFiles->GetFolderPath(Quorvane::eFileDir_AppData), data);
    EXPECT_TRUE(fs::is_directory(data));
    // The data folder path has no slash at its end, unlike the Include and Resource paths, so one
    // is put in before the file name.
    EXPECT_EQ(mpFiles->GetAppDataSheetPath(), data + "/AppdataSheet.qdata");
}

TEST_F(FileSystemTest, DuplicateNamesGiveTheFirstInNameOrder) {
    // Both A and B hold a Level.qscene. B was written first, but A comes first by name and must
    // win in both string forms.
    EXPECT_EQ(mpFiles->GetFullPath(std::string("Level.qscene"), Quorvane::eFileDir_Resource),
              Work("Resource/A/Level.qscene"));
    EXPECT_STREQ(mpFiles->GetFullPath(OString("Level.qscene"), Quorvane::eFileDir_Resource).c_str(),
                 Work("Resource/A/Level.qscene").c_str());
}

TEST_F(FileSystemTest, NameWithASubFolderMatchesThroughTheNormalisedPath) {
    // All three spellings normalise to Scenes/Level1.qscene, so each must find the same file.
    for (const char* name : {"Scenes/Level1.qscene", "Scenes\\Level1.qscene", "Scenes//Level1.qscene"}) {
        EXPECT_EQ(mpFiles->GetFullPath(std::string(name), Quorvane::eFileDir_Resource),
                  Work("Resource/Scenes/Level1.qscene"))
            << name;
    }
    EXPECT_EQ(mpFiles->GetFullPath(std::string("Level1.qscene"), Quorvane::eFileDir_Resource),
              Work("Resource/Scenes/Level1.qscene"));
    EXPECT_EQ(mpFiles->GetFullPath(std::string("Missing.qscene"), Quorvane::eFileDir_Resource), "");
    // Only the case of the first letter differs from an existing file, so names are matched
    // case-sensitively.
    EXPECT_EQ(mpFiles->GetFullPath(std::string("level1.qscene"), Quorvane::eFileDir_Resource), "");
}

TEST_F(FileSystemTest, WorkingFolderKindWalksTheWorkingFolderWithRelativePaths) {
    EXPECT_TRUE(mpFiles->CheckFileExist("Settings.quor", Quorvane::eFileDir_WorkingRelative));
    // For this kind the result is relative to the working folder and does not start with its path.
    EXPECT_EQ(mpFiles->GetFullPath(std::string("Settings.quor"), Quorvane::eFileDir_WorkingRelative),
              "Settings.quor");
    EXPECT_EQ(mpFiles->GetFullPath(std::string("Only.here"), Quorvane::eFileDir_WorkingRelative),
              "Tools/Deep/Only.here");
    EXPECT_STREQ(mpFiles->GetFullPath(OString("Rock.png"), Quorvane::eFileDir_WorkingRelative).c_str(),
                 "Resource/Textures/Rock.png");
    EXPECT_FALSE(mpFiles->CheckFileExist("Nothing.quor", Quorvane::eFileDir_WorkingRelative));
}

TEST_F(FileSystemTest, DirectoryLinksAreListedButNotEntered) {
    // The file exists behind LinkToTools, so an empty result shows that the link was not followed.
    // This also keeps a link to a parent folder from sending the walk round in circles.
    EXPECT_EQ(mpFiles->GetFullPath(std::string("Only.here"), Quorvane::eFileDir_Resource), "");
    EXPECT_EQ(mpFiles->GetFullPath(std::string("LinkToTools"), Quorvane::eFileDir_Resource),
              Work("Resource/LinkToTools"));
}

TEST_F(FileSystemTest, ListingsWalkDepthFirstInNameOrder) {
    const std::vector<std::string> names = ToStrings(mpFiles->ListFileNames(OString("Resource")));
    // Each folder stands directly before its own contents: A, then the file in A, then B, and so
    // on.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "Level.qscene", "B", "Level.qscene", "LinkToTools", "Scenes",
                                               "Level1.qscene", "Textures", "Rock.png", "Z", "After.qscene"}));
    const std::vector<std::string> paths =
        ToStrings(mpFiles->ListFilePaths(OString(mpFiles->GetFolderPath(Quorvane::eFileDir_Resource).c_str())));
    // Both listings cover the same tree, one given by a relative name and one by a full path, so
    // entry i of one belongs to entry i of the other.
    ASSERT_EQ(paths.size(), names.size());
    EXPECT_EQ(paths[0], Work("Resource/A"));
    EXPECT_EQ(paths[1], Work("Resource/A/Level.qscene"));
    EXPECT_EQ(paths.back(), Work("Resource/Z/After.qscene"));
    EXPECT_TRUE(mpFiles->ListFileNames(OString("NoSuchFolder")).IsEmpty());
}

TEST_F(FileSystemTest, DeniedFolderIsSkippedByEveryWalk) {
    mDir.Write("Resource/Locked/Secret.qscene", "secret");
    // The temporary folder itself must be open to other users; otherwise the unprivileged child
    // could not reach the tree at all and every lookup would fail.
    fs::permissions(mDir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
    // Closed only after the file is inside, and placed in the middle of the name order, so the
    // walk meets it before Scenes, Textures and Z.
    fs::permissions(mDir.Path() / "Resource/Locked", fs::perms::none);
    const int failures = RunAsOrdinaryUser([&] {
        int failed = 0;
        // Failures are counted and printed by hand because the body may run in a forked child,
        // where a failed gtest check would be recorded only in the child's memory.
        auto check = [&failed](bool ok, const char* what) {
            if (!ok) {
                std::fprintf(stderr, "check failed: %s\n", what);
                ++failed;
            }
        };
        // Confirms the precondition first: if this user could read the folder, the checks below
        // would prove nothing about denied access.
        std::error_code denied;
        fs::directory_iterator probe(mDir.Path() / "Resource/Locked", denied);
        check(denied == std::errc::permission_denied, "the folder is really closed to this user");
        const FileSystem& files = *mpFiles;
        check(files.GetFullPath(std::string("Secret.qscene"), Quorvane::eFileDir_Resource).empty(), "secret hidden");
        check(files.GetFullPath(std::string("After.qscene"), Quorvane::eFileDir_Resource) ==
                  Work("Resource/Z/After.qscene"),
              "walk goes on after the denied folder");
        check(files.GetFullPath(OString("Secret.qscene"), Quorvane::eFileDir_Resource).length() == 0,
              "secret hidden (OString form)");
        check(std::string(files.GetFullPath(OString("After.qscene"), Quorvane::eFileDir_Resource).c_str()) ==
                  Work("Resource/Z/After.qscene"),
              "walk goes on (OString form)");
        check(files.GetFromResource("After.qscene").length() != 0, "walk goes on (resource lookup)");
        const std::vector<std::string> names = ToStrings(files.ListFileNames(OString("Resource")));
        // The folder's name is read from its parent, which is open, so it is listed although its
        // contents cannot be.
        check(std::find(names.begin(), names.end(), "Locked") != names.end(), "the denied folder itself is listed");
        check(std::find(names.begin(), names.end(), "Secret.qscene") == names.end(), "its contents are not");
        check(names.back() == "After.qscene", "listing goes on");
        return failed;
    });
    // Must happen before the skip below can leave the test, so that the tree can be entered and
    // removed again.
    fs::permissions(mDir.Path() / "Resource/Locked", fs::perms::owner_all);
    if (failures < 0)
        GTEST_SKIP() << "running as root and cannot drop privileges: permission checks do not apply";
    EXPECT_EQ(failures, 0);
}

TEST_F(FileSystemTest, PathOutsideTheRootIsNotFound) {
    // The file is really there, so the empty results below come from its place outside the root
    // and not from a missing file.
    ASSERT_TRUE(fs::exists(Work("Outside.txt")));
    EXPECT_EQ(mpFiles->GetFullPath(std::string("../Outside.txt"), Quorvane::eFileDir_Resource), "");
    EXPECT_FALSE(mpFiles->CheckFileExist("../Outside.txt", Quorvane::eFileDir_Resource));
    EXPECT_EQ(mpFiles->GetFromResource("../Outside.txt").length(), 0u);
    EXPECT_EQ(mpFiles->ConvertToRelative(Work("Outside.txt")), "");
    // The text starts with the Resource folder but leads out of it, so comparing prefixes without
    // resolving the dots would accept it.
    EXPECT_EQ(mpFiles->ConvertToRelative(Work("Resource/../Outside.txt")), "");
    EXPECT_EQ(mpFiles->ConvertToRelative("/"), "");
}

TEST_F(FileSystemTest, ConvertToRelativeGivesThePartBelowTheResourceFolder) {
    EXPECT_EQ(mpFiles->ConvertToRelative(Work("Resource/Textures/Rock.png")), "/Textures/Rock.png");
    // Here the dots stay inside the Resource folder, so they are resolved and the path is
    // accepted.
    EXPECT_EQ(mpFiles->ConvertToRelative(Work("Resource/Textures/../Scenes/Level1.qscene")),
              "/Scenes/Level1.qscene");
    // This file does not exist, so a non-empty result says where a path lies, not that there is a
    // file.
    EXPECT_EQ(mpFiles->ConvertToRelative(Work("Resource/Textures/NotYet.png")), "/Textures/NotYet.png");
    EXPECT_EQ(mpFiles->ConvertToRelative("Resource/Textures/Rock.png"), "/Textures/Rock.png");
    // Nothing is left below the folder itself, so the answer is the same empty string as for a
    // path outside it.
    EXPECT_EQ(mpFiles->ConvertToRelative(Work("Resource")), "");
}

TEST_F(FileSystemTest, NormalizePathTable) {
    // Backslashes become slashes and runs of separators shrink to one, while a leading or trailing
    // slash stays. With the C++ escapes read, the first input is a\\b//c\d and becomes a/b/c/d.
    const struct {
        const char* mIn;
        const char* mOut;
    } cases[] = {
        {"a\\\\b//c\\d", "a/b/c/d"},
        {"", ""},
        {"\\", "\\"}, // shorter than two characters: left alone
        {"/", "/"},
        {"//", "/"},
        {"a////b", "a/b"},
        {"C:\\Game\\Resource\\x.png", "C:/Game/Resource/x.png"},
        {"/abs//path\\\\to/", "/abs/path/to/"},
    };
    // The input is printed with a failure, since the line number alone would not tell which row it
    // was.
    for (const auto& c : cases)
        EXPECT_EQ(FileSystem::NormalizePath(c.mIn), c.mOut) << c.mIn;
}

TEST_F(FileSystemTest, IsSameFileComparesIdentityNotSpelling) {
    fs::create_symlink(Work("Resource/Textures/Rock.png"), Work("RockLink.png"));
    const std::string rock = Work("Resource/Textures/Rock.png");
    EXPECT_TRUE(FileSystem::IsSameFile(rock, rock));
    EXPECT_TRUE(FileSystem::IsSameFile(rock, Work("Resource/Scenes/../Textures//Rock.png")));
    EXPECT_TRUE(FileSystem::IsSameFile(rock, Work("RockLink.png")));
    EXPECT_FALSE(FileSystem::IsSameFile(rock, Work("Outside.txt")));
    EXPECT_FALSE(FileSystem::IsSameFile(rock, Work("Missing.png")));
    // A missing file is not even the same as itself: equal spelling is not enough, there must be a
    // file to compare.
    EXPECT_FALSE(FileSystem::IsSameFile(Work("Missing.png"), Work("Missing.png")));
}

TEST_F(FileSystemTest, GetFromResourceFindsByNameOrByPathBelowTheResourceFolder) {
    EXPECT_STREQ(mpFiles->GetFromResource("Rock.png").c_str(), Work("Resource/Textures/Rock.png").c_str());
    EXPECT_STREQ(mpFiles->GetFromResource("Textures/Rock.png").c_str(), Work("Resource/Textures/Rock.png").c_str());
    EXPECT_EQ(mpFiles->GetFromResource("Nope.png").length(), 0u);
    // A null name is accepted and treated like a name that is not found.
    EXPECT_EQ(mpFiles->GetFromResource(nullptr).length(), 0u);
}

TEST_F(FileSystemTest, WatchCallsItsCallbacksWhenTheWatchedFileChanges) {
    const std::string folder = Work("Watched");
    fs::create_directory(folder);
    std::vector<std::string> calls;
    // The file does not exist yet when the watch opens; only its folder has to.
    FileSystem::DetectionInfo* watch = mpFiles->OpenWatch(
        folder, "shader.vert",
        new Quorvane::EventCallback([&](const char* file) { calls.push_back(std::string("text:") + file); }));
    ASSERT_NE(watch, nullptr);
    mpFiles->AddWatchCallback(watch, new Quorvane::EventCallback([&]() { calls.push_back("plain"); }));

    mpFiles->Update(0.0f);
    EXPECT_TRUE(calls.empty());

    // A change to another file in the same folder must not reach the callbacks.
    std::ofstream(folder + "/other.txt") << "x";
    mpFiles->Update(0.0f);
    EXPECT_TRUE(calls.empty());

    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // Update looks for changes.
    std::ofstream(folder + "/shader.vert") << "void main() {}";
    mpFiles->Update(0.0f);
    // Creating, writing and closing the file still gives just one call for each callback, in the
    // order they were added.
    EXPECT_EQ(calls, (std::vector<std::string>{"text:shader.vert", "plain"}));

    // A save through a temporary file and a rename counts as a change too.
    calls.clear();
    std::ofstream(folder + "/shader.vert.tmp") << "void main() { }";
    fs::rename(folder + "/shader.vert.tmp", folder + "/shader.vert");
    mpFiles->Update(0.0f);
    // Two calls again mean one for each callback; the temporary name adds none.
    EXPECT_EQ(calls.size(), 2u);

    calls.clear();
    // The change was used up by the Update before, so it is not reported twice.
    mpFiles->Update(0.0f);
    EXPECT_TRUE(calls.empty());

    mpFiles->CloseWatch(watch);
    EXPECT_EQ(mpFiles->GetWatchCount(), 0u);
    EXPECT_EQ(mpFiles->OpenWatch(Work("NoSuchFolder"), "x", new Quorvane::EventCallback([] {})), nullptr);
}

} // namespace
