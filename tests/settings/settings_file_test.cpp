#include "settings/settings_file.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/files/scratch_folder.h"
#include "servers/scoped_environment.h"

namespace bw {
namespace {

using test::ScopedEnvironment;

CrawlOptions Http(HttpCrawlSettings http) { return {.http = http}; }

TEST(SettingsTextTest, ReadsWhatItWritesAndKeepsEveryValueInItsRange) {
    const CrawlOptions chosen{{8, 250, false}};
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
        EXPECT_EQ(ReadSettingsText(c.text), Http(c.settings)) << c.what;
    }
}

TEST(SettingsTextTest, ThePageRulesAndTheExclusionRulesInTheirOrderComeBack) {
    using Action = ExclusionRule::Action;
    using Syntax = ExclusionRule::Syntax;
    const CrawlOptions chosen{
        .http = {2, 0, true},
        .pageRules = {
            .obeyRobotsTxt = false,
            .indexFileAsDirectory = true,
            .exclusionRules = {
                {u"/private/**", Syntax::PATH_PATTERN, Action::DO_NOT_CRAWL},
                {u"^/drafts/ (old|new)$", Syntax::REGULAR_EXPRESSION, Action::LEAVE_OUT_OF_MAP},
                {u"/caf\u00e9 menu/*", Syntax::PATH_PATTERN, Action::LEAVE_OUT_OF_MAP},
                {u"=# not a comment", Syntax::REGULAR_EXPRESSION, Action::DO_NOT_CRAWL},
            }}};
    const std::string text = SettingsText(chosen);
    EXPECT_NE(text.find("\nobey_robots_txt = no\nindex_file_as_directory = yes\n"
                        "exclusion_rule = do-not-crawl pattern /private/**\n"
                        "exclusion_rule = leave-out-of-map regex ^/drafts/ (old|new)$\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(ReadSettingsText(text), chosen);

    // A pattern no rule can use would break the file's lines: it is not written.
    CrawlOptions broken;
    broken.pageRules.exclusionRules = {{u"/a\nconnections = 9"}, {u""}, {u"/kept"}};
    EXPECT_EQ(ReadSettingsText(SettingsText(broken)).pageRules.exclusionRules,
              std::vector<ExclusionRule>{{u"/kept"}});

    struct Case {
        const char* what;
        std::string text;
        PageRuleSettings pageRules;
    };
    const Case cases[] = {
        {"the defaults", "", {}},
        {"unreadable values keep their defaults",
         "obey_robots_txt = perhaps\nindex_file_as_directory = 1\n",
         {}},
        {"rules that do not read as one are skipped",
         "exclusion_rule = do-not-crawl\nexclusion_rule = skip pattern /a\n"
         "exclusion_rule = do-not-crawl glob /a\nexclusion_rule = do-not-crawl pattern\n"
         "exclusion_rule = leave-out-of-map pattern /b\n",
         {.exclusionRules = {{u"/b", ExclusionRule::Syntax::PATH_PATTERN,
                              ExclusionRule::Action::LEAVE_OUT_OF_MAP}}}},
        {"a pattern with a control character, which no rule can use",
         "exclusion_rule = do-not-crawl pattern /a\x01b\n",
         {}},
        // Whether a pattern can be used is for the crawl to tell.
        {"a pattern is taken as written",
         "exclusion_rule = do-not-crawl regex (a\r\n",
         {.exclusionRules = {{u"(a", ExclusionRule::Syntax::REGULAR_EXPRESSION}}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadSettingsText(c.text).pageRules, c.pageRules) << c.what;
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
    EXPECT_EQ(LoadSettings(file), CrawlOptions{});  // none yet
    const CrawlOptions chosen{{1, 500, true}, {.exclusionRules = {{u"/tmp/*"}}}};
    ASSERT_TRUE(SaveSettings(file, chosen));
    EXPECT_EQ(LoadSettings(file), chosen);
    ASSERT_TRUE(SaveSettings(file, Http({16, 0, false})));
    EXPECT_EQ(LoadSettings(file), Http({16, 0, false}));
    EXPECT_EQ(test::ReadFileBytes(file), SettingsText(Http({16, 0, false})));

    // A file past the part that is read loses no rule to a cut line: the rules read whole are
    // kept, the one cut is not read as a shorter one.
    CrawlOptions many;
    const std::u16string longPattern = u"/" + std::u16string(999, u'x');
    // Some 1,040 bytes a line: past the mebibyte read.
    many.pageRules.exclusionRules.assign(1020, {longPattern});
    ASSERT_GT(SettingsText(many).size(), 1u << 20);
    many.pageRules.exclusionRules.back().pattern = u"/" + std::u16string(999, u'y');
    ASSERT_TRUE(SaveSettings(file, many));
    const std::vector<ExclusionRule> read = LoadSettings(file).pageRules.exclusionRules;
    ASSERT_FALSE(read.empty());
    EXPECT_LT(read.size(), many.pageRules.exclusionRules.size());
    for (const ExclusionRule& rule : read) EXPECT_EQ(rule.pattern, longPattern);

    // A folder that cannot be made, or a file that cannot be replaced, is a failure.
    test::WriteFileBytes(scratch.Path() + "/plain", "a file, not a folder");
    EXPECT_FALSE(SaveSettings(scratch.Path() + "/plain/brindlewick/settings.conf", chosen));
    ASSERT_TRUE(std::filesystem::create_directory(scratch.Path() + "/folder.conf"));
    EXPECT_FALSE(SaveSettings(scratch.Path() + "/folder.conf", chosen));
    EXPECT_FALSE(SaveSettings("", chosen));
}

}  // namespace
}  // namespace bw
