/*
 * Checks where the per-user data folder ends up and that it exists once it has been asked for.
 * ResolveUserDataFolder only works out the path from two strings, so it is tested with a table and
 * no disk. The SDL back end and FindAndCreateUserDataFolder read the environment and make the
 * folder, so those tests point XDG_DATA_HOME or HOME at a temporary one. The fake back end
 * supplies its own folder, which GetUserDataFolder returns while that fake is installed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/fake/PlatformFake.h"
#include "platform/PlatformPaths.h"
#include "platform/sdl/PlatformSdl.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

using namespace Quorvane;
using QuorvaneTest::ScopedEnv;

TEST(PlatformPaths, ResolvesTheXdgDataFolder) {
    struct Case {
        const char* mpXdg;
        const char* mpHome;
        const char* mpExpected;
    };
    // An absolute XDG path wins over the home folder. Trailing slashes are dropped before the name
    // is joined on, but a bare "/" still has to give "/Quorvane" and not "//Quorvane". A home
    // folder that is not absolute is no use either.
    const Case cases[] = {
        {"/data/user", "/home/ann", "/data/user/Quorvane"},
        {"/data/user/", "/home/ann", "/data/user/Quorvane"},
        {nullptr, "/home/ann", "/home/ann/.local/share/Quorvane"},
        {"", "/home/ann", "/home/ann/.local/share/Quorvane"},
        {"relative/path", "/home/ann", "/home/ann/.local/share/Quorvane"}, // relative: ignored
        {nullptr, "/home/ann//", "/home/ann/.local/share/Quorvane"},
        {"/", "/home/ann", "/Quorvane"},
        {nullptr, "/", "/.local/share/Quorvane"},
        {nullptr, nullptr, ""},
        {nullptr, "not/absolute", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlatformPaths::ResolveUserDataFolder(c.mpXdg, c.mpHome), c.mpExpected)
            << (c.mpXdg ? c.mpXdg : "(null)") << " / " << (c.mpHome ? c.mpHome : "(null)");
    }
}

TEST(PlatformPaths, SdlBackendCreatesTheFolderUnderXdgDataHome) {
    QuorvaneTest::TempDir temp;
    // Neither "xdg" nor "nested" exists yet, so the back end has to create the missing parents
    // too.
    const std::string base = (temp.Path() / "xdg" / "nested").string();
    ScopedEnv xdg("XDG_DATA_HOME", base.c_str());
    PlatformSdl sdl;
    const std::string folder = sdl.GetUserDataFolder();
    EXPECT_EQ(folder, base + "/Quorvane");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // Asking again finds it in place.
    EXPECT_EQ(sdl.GetUserDataFolder(), folder);
}

TEST(PlatformPaths, FallsBackToHomeWhenXdgDataHomeIsUnset) {
    QuorvaneTest::TempDir temp;
    // Unset for this test, because a value from the machine's own environment would win over HOME.
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", temp.Path().c_str());
    const std::string folder = PlatformPaths::FindAndCreateUserDataFolder();
    EXPECT_EQ(folder, temp.Path().string() + "/.local/share/Quorvane");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(PlatformPaths, ReportsFailureWhenTheFolderCannotBeMade) {
    QuorvaneTest::TempDir temp;
    // A file where the folder's parent should be.
    const std::string blocker = temp.Write("file", "x").string();
    // The base path is an ordinary file, so no folder can be made below it. The failure shows in
    // the returned string and not as an exception.
    ScopedEnv xdg("XDG_DATA_HOME", blocker.c_str());
    EXPECT_EQ(PlatformPaths::FindAndCreateUserDataFolder(), "");
    EXPECT_FALSE(PlatformPaths::EnsureFolder(""));
}

TEST(PlatformPaths, FakeBackendNeverUsesTheRealFolder) {
    PlatformFake fake;
    const std::string folder = PlatformPaths::GetUserDataFolder();
    ASSERT_FALSE(folder.empty());
    const char* home = std::getenv("HOME");
    if (home && *home) {
        // rfind with position 0 looks for a match at the very start only, so this says that the
        // path does not begin with the home folder.
        EXPECT_NE(folder.rfind(home, 0), 0u) << folder;
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(std::filesystem::path(folder).filename(), "Quorvane");

    QuorvaneTest::TempDir temp;
    // The slash at the end is dropped from the path handed back, and the missing "AppData" parent
    // is created as well.
    fake.SetUserDataFolder((temp.Path() / "AppData" / "Quorvane").string() + "/");
    EXPECT_EQ(PlatformPaths::GetUserDataFolder(), (temp.Path() / "AppData" / "Quorvane").string());
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "AppData" / "Quorvane"));
    fake.SetUserDataFolder("");
    EXPECT_EQ(PlatformPaths::GetUserDataFolder(), "");
}

TEST(PlatformPaths, FakeDefaultFolderGoesWithTheFake) {
    std::string outerFolder;
    std::string innerFolder;
    {
        PlatformFake outer;
        outerFolder = PlatformPaths::GetUserDataFolder();
        {
            PlatformFake inner;
            innerFolder = PlatformPaths::GetUserDataFolder();
            // Each fake gets a default folder of its own, so two alive at once can't see each
            // other's files.
            EXPECT_NE(innerFolder, outerFolder);
        }
        // The names were copied out so that they can be checked after their fakes are gone.
        // Destroying the inner fake removes its own folder and must leave the outer one's in
        // place.
        EXPECT_FALSE(std::filesystem::exists(innerFolder));
        EXPECT_TRUE(std::filesystem::is_directory(outerFolder));
    }
    EXPECT_FALSE(std::filesystem::exists(outerFolder));
}
