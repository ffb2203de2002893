#include "settings/settings_file.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/files/scratch_folder.h"
#include "servers/scoped_environment.h"

namespace bw {
namespace {

using test::ScopedEnvironment;

TEST(SettingsTextTest, ReadsWhatItWritesAndKeepsEveryValueInItsRange) {
    const HttpCrawlSettings chosen{8, 250, false};
    EXPECT_EQ(ReadSettingsText(SettingsText(chosen)), chosen);
    struct Case {
        const char* what;
        std::string text;
        HttpCrawlSettings settings;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"spaces and CR LF", "  connections=2 \r\n\tverify_certificates =  no\r\n", {2, 0, false}},
        {"too many connections", "connections = 99\n", {16, 0, true}},
        {"no connection at all", "connections = 0\n", {1, 0, true}},
        {"a pause too long", "pause_ms = 3600000\n", {4, 60'000, true}},
        {"unreadable values keep their defaults",
         "connections = four\npause_ms = -5\nverify_certificates = maybe\n",
         {}},
        {"comments and unknown names",
         "# connections = 9\nproxy = x\npause_ms = 10\n",
         {4, 10, true}},
        {"the last of a name wins", "connections = 2\nconnections = 3\n", {3, 0, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadSettingsText(c.text), c.settings) << c.what;
    }
}

TEST(SettingsFileTest, LivesInTheUsersConfigurationFolder) {
    {
        const ScopedEnvironment config("XDG_CONFIG_HOME", "/somewhere/config");
        EXPECT_EQ(UserSettingsFile(), "/somewhere/config/brindlewick/settings.conf");
    }
    const ScopedEnvironment home("HOME", "/home/someone");
    {
        const ScopedEnvironment relative("XDG_CONFIG_HOME", "relative/config");
        EXPECT_EQ(UserSettingsFile(), "/home/someone/.config/brindlewick/settings.conf");
    }
    const ScopedEnvironment none("XDG_CONFIG_HOME", "");
    EXPECT_EQ(UserSettingsFile(), "/home/someone/.config/brindlewick/settings.conf");
}

TEST(SettingsFileTest, SavesIntoAFolderItMakesAndLoadsBack) {
    test::ScratchFolder scratch;
    const std::string file = scratch.Path() + "/config/brindlewick/settings.conf";
    EXPECT_EQ(LoadSettings(file), HttpCrawlSettings{});  // none yet
    const HttpCrawlSettings chosen{1, 500, true};
    ASSERT_TRUE(SaveSettings(file, chosen));
    EXPECT_EQ(LoadSettings(file), chosen);
    ASSERT_TRUE(SaveSettings(file, {16, 0, false}));
    EXPECT_EQ(LoadSettings(file), (HttpCrawlSettings{16, 0, false}));
    EXPECT_EQ(test::ReadFileBytes(file), SettingsText({16, 0, false}));

    // A folder that cannot be made, or a file that cannot be replaced, is a failure.
    test::WriteFileBytes(scratch.Path() + "/plain", "a file, not a folder");
    EXPECT_FALSE(SaveSettings(scratch.Path() + "/plain/brindlewick/settings.conf", chosen));
    ASSERT_TRUE(std::filesystem::create_directory(scratch.Path() + "/folder.conf"));
    EXPECT_FALSE(SaveSettings(scratch.Path() + "/folder.conf", chosen));
    EXPECT_FALSE(SaveSettings("", chosen));
}

}  // namespace
}  // namespace bw
