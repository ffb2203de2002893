// robots.txt groups, patterns and normalisation, from the examples of RFC 9309 and the faults
// a hostile file can hold.
#include "content/robots_rules.h"

#include <string>

#include <gtest/gtest.h>

namespace bw {
namespace {

struct PathCase {
    const char* file;
    const char* agent;
    const char* path;
    bool allowed;
};

// The RFC's example file (groups for everyone, for one crawler, for two at once, and an
// empty one) and its longest-match example.
constexpr const char* EXAMPLE_FILE =
    "User-Agent: *\n"
    "Disallow: *.gif$\n"
    "Disallow: /example/\n"
    "Allow: /publications/\n"
    "\n"
    "User-Agent: foobot\n"
    "Disallow:/\n"
    "Allow:/example/page.html\n"
    "Allow:/example/allowed.gif\n"
    "\n"
    "User-Agent: barbot\n"
    "User-Agent: bazbot\n"
    "Disallow: /example/page.html\n"
    "\n"
    "User-Agent: quxbot\n";
constexpr const char* LONGEST_MATCH_FILE =
    "User-Agent: foobot\n"
    "Allow: /example/page/\n"
    "Disallow: /example/page/disallowed.gif\n";
constexpr const char* SPECIAL_CHARACTERS_FILE =
    "user-agent: *\n"
    "disallow: /this/path/exactly$ # a comment\n"
    "disallow: /this/*/exactly\n"
    "disallow: /path/file-with-a-%2A.html\n"
    "disallow: /path/foo-%24\n";
constexpr const char* ENCODING_FILE =
    "User-agent: *\n"
    "Disallow: /foo/bar?baz=quz\n"
    "Disallow: /foo/bar/\xE3\x83\x84\n"
    "Disallow: /foo/bar/%62%61%7A\n"
    "Disallow: /foo/%e2%82%ac\n";

TEST(RobotsRulesTest, DecidesThePathsOfTheRfcExamples) {
    const PathCase cases[] = {
        // Everyone else follows "*": '$' and '*', a plain prefix, an Allow.
        {EXAMPLE_FILE, "otherbot", "/images/logo.gif", false},
        {EXAMPLE_FILE, "otherbot", "/images/logo.gif?size=2", true},
        {EXAMPLE_FILE, "otherbot", "/example/page.html", false},
        {EXAMPLE_FILE, "otherbot", "/publications/list.html", true},
        {EXAMPLE_FILE, "otherbot", "/about.html", true},
        // A group of its own replaces "*", the token read up to its version, in any case.
        {EXAMPLE_FILE, "foobot", "/about.html", false},
        {EXAMPLE_FILE, "FooBot", "/example/page.html", true},
        {EXAMPLE_FILE, "foobot", "/example/allowed.gif", true},
        {EXAMPLE_FILE, "foobot", "/robots.txt", true},
        // Two agents share one group.
        {EXAMPLE_FILE, "barbot", "/example/page.html", false},
        {EXAMPLE_FILE, "bazbot", "/example/page.html", false},
        {EXAMPLE_FILE, "bazbot", "/example/other.gif", true},
        // An empty group allows everything.
        {EXAMPLE_FILE, "quxbot", "/example/page.html", true},
        // The longest match decides.
        {LONGEST_MATCH_FILE, "foobot", "/example/page/", true},
        {LONGEST_MATCH_FILE, "foobot", "/example/page/disallowed.gif", false},
        {SPECIAL_CHARACTERS_FILE, "x", "/this/path/exactly", false},
        {SPECIAL_CHARACTERS_FILE, "x", "/this/path/exact", true},
        {SPECIAL_CHARACTERS_FILE, "x", "/this/any/thing/exactly", false},
        {SPECIAL_CHARACTERS_FILE, "x", "/this/exactly", true},
        {SPECIAL_CHARACTERS_FILE, "x", "/path/file-with-a-*.html", false},
        {SPECIAL_CHARACTERS_FILE, "x", "/path/file-with-a-b.html", true},
        {SPECIAL_CHARACTERS_FILE, "x", "/path/foo-$", false},
        {SPECIAL_CHARACTERS_FILE, "x", "/path/foo-", true},
        // Paths and patterns compare percent-encoded, escapes of unreserved octets decoded.
        {ENCODING_FILE, "x", "/foo/bar?baz=quz", false},
        {ENCODING_FILE, "x", "/foo/bar/%E3%83%84", false},
        {ENCODING_FILE, "x", "/foo/bar/%e3%83%84", false},
        {ENCODING_FILE, "x", "/foo/bar/baz", false},
        {ENCODING_FILE, "x", "/foo/bar/%62az", false},
        {ENCODING_FILE, "x", "/foo/%E2%82%AC", false},
        {ENCODING_FILE, "x", "/foo/bar", true},
    };
    for (const PathCase& test : cases) {
        RobotsRules rules;
        rules.Parse(test.file, test.agent);
        EXPECT_EQ(rules.BlockingRule(test.path) == nullptr, test.allowed)
            << test.agent << " " << test.path << " in\n"
            << test.file;
    }
}

TEST(RobotsRulesTest, JoinsTheGroupsOfOneCrawlerAndNamesTheRuleThatBlocks) {
    RobotsRules rules;
    rules.Parse(
        "\xEF\xBB\xBFuser-agent: Brindlewick/2.0\r\n"
        "disallow: /foo\r"
        "disallow: /bar\n"
        "Sitemap: https://www.example.test/sitemap.xml\n"
        "user-agent: *\n"
        "disallow: /\n"
        "user-agent: brindlewick\n"
        "DISALLOW : /baz\n"
        "allow: /foo/open\n"
        "disallow:\n"
        "sitemap:   https://www.example.test/more.xml  \n");
    ASSERT_NE(rules.BlockingRule("/baz/x"), nullptr);
    EXPECT_EQ(rules.BlockingRule("/baz/x")->text, "Disallow: /baz");
    EXPECT_EQ(rules.BlockingRule("/bar")->text, "Disallow: /bar");
    EXPECT_NE(rules.BlockingRule("/foo/closed"), nullptr);
    EXPECT_EQ(rules.BlockingRule("/foo/open/page"), nullptr);
    EXPECT_EQ(rules.BlockingRule("/other"), nullptr);  // "*" does not count for it
    EXPECT_EQ(rules.sitemaps(), (std::vector<std::string>{"https://www.example.test/sitemap.xml",
                                                          "https://www.example.test/more.xml"}));
}

TEST(RobotsRulesTest, AnAllowWinsATieAndRulesOutsideAGroupCountForNoOne) {
    RobotsRules rules;
    rules.Parse(
        "Disallow: /everything\n"
        "User-agent: *\n"
        "Disallow: /page\n"
        "Allow: /page\n"
        "Disallow: /p*e\n");
    EXPECT_EQ(rules.BlockingRule("/page"), nullptr);
    EXPECT_EQ(rules.BlockingRule("/everything"), nullptr);
    ASSERT_NE(rules.BlockingRule("/prose"), nullptr);
    EXPECT_EQ(rules.BlockingRule("/prose")->text, "Disallow: /p*e");
}

TEST(RobotsRulesTest, DecodedTreePathsAreEncodedBeforeTheyCompare) {
    RobotsRules rules;
    rules.Parse(
        "User-agent: *\n"
        "Disallow: /release%20notes.html\n"
        "Disallow: /100%25.html\n"
        "Disallow: /caf\xC3\xA9/\n");
    EXPECT_NE(rules.BlockingRuleForDecodedPath(u"/release notes.html"), nullptr);
    EXPECT_NE(rules.BlockingRuleForDecodedPath(u"/100%25.html"), nullptr);
    EXPECT_NE(rules.BlockingRuleForDecodedPath(u"/caf\u00e9/menu.html"), nullptr);
    // The tree keeps a '%' as "%25": "/%2541" names the characters "%41", not 'A'.
    rules.Parse("User-agent: *\nDisallow: /A\n");
    EXPECT_EQ(rules.BlockingRuleForDecodedPath(u"/%2541"), nullptr);
    EXPECT_NE(rules.BlockingRuleForDecodedPath(u"/A.html"), nullptr);
}

TEST(RobotsRulesTest, AFailedFileDisallowsAllButItself) {
    const RobotsRules rules = RobotsRules::DisallowAll("robots.txt: 503 Service Unavailable");
    ASSERT_NE(rules.BlockingRule("/index.html"), nullptr);
    EXPECT_EQ(rules.BlockingRule("/")->text, "robots.txt: 503 Service Unavailable");
    EXPECT_EQ(rules.BlockingRule("/robots.txt"), nullptr);
}

TEST(RobotsRulesTest, AHostileFileCostsBoundedTimeAndMemory) {
    // Rules past the size limit are not read, the line the limit cuts neither.
    std::string big = "User-agent: *\n";
    while (big.size() < RobotsRules::MAX_FILE_BYTES - 20) big += "Allow: /keep\n";
    big += "Disallow: /cut-by-the-limit\n";
    big += std::string(RobotsRules::MAX_FILE_BYTES, ' ') + "\nDisallow: /\n";
    RobotsRules rules;
    rules.Parse(big);
    EXPECT_EQ(rules.BlockingRule("/cut-by-the-limit"), nullptr);
    EXPECT_EQ(rules.BlockingRule("/anything"), nullptr);
    EXPECT_LE(rules.rules().size(), RobotsRules::MAX_RULES);

    // Many stars against a long path that nearly matches: pieces are placed, not tried.
    std::string stars = "User-agent: *\nDisallow: /";
    for (int i = 0; i < 50'000; ++i) stars += "a*";
    stars += "b\n";
    rules.Parse(stars);
    EXPECT_EQ(rules.BlockingRule("/" + std::string(2000, 'a')), nullptr);
    EXPECT_NE(rules.BlockingRule("/" + std::string(50'000, 'a') + "b"), nullptr);

    // A long rule is shown cut.
    rules.Parse("User-agent: *\nDisallow: /" + std::string(1000, 'x') + "\n");
    ASSERT_EQ(rules.rules().size(), 1u);
    EXPECT_EQ(rules.rules()[0].text.size(), RobotsRules::MAX_RULE_TEXT_LENGTH);
}

}  // namespace
}  // namespace bw
