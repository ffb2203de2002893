// The user's exclusion rules: path patterns and regular expressions against the paths the
// tree holds, the rules that cannot be used, and the page rules a crawl's log opens with.
#include "content/exclusion_rules.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/page_rules_start.h"
#include "content/utf8_text.h"
#include "reporting/processing_log.h"

namespace bw {
namespace {

using Action = ExclusionRule::Action;
using Syntax = ExclusionRule::Syntax;

constexpr Syntax PATTERN = Syntax::PATH_PATTERN;
constexpr Syntax REGEX = Syntax::REGULAR_EXPRESSION;

bool Matches(std::u16string_view pattern, Syntax syntax, std::u16string_view path) {
    ExclusionRules rules;
    const std::u16string problem = rules.Add({std::u16string(pattern), syntax});
    EXPECT_TRUE(problem.empty()) << WideToUtf8(pattern) << ": " << WideToUtf8(problem);
    return rules.Match(path, Action::DO_NOT_CRAWL) != nullptr;
}

TEST(ExclusionRules, PatternsAndExpressionsMatchThePathsTheyName) {
    struct Case {
        std::u16string pattern;
        Syntax syntax;
        std::u16string path;
        bool matches;
    };
    const std::u16string longPath = u"/" + std::u16string(1998, u'a') + u"c";
    const Case cases[] = {
        // '*' stays within its segment, and may be empty.
        {u"/private/*", PATTERN, u"/private/a.html", true},
        {u"/private/*", PATTERN, u"/private/", true},
        {u"/private/*", PATTERN, u"/private/x/a.html", false},
        {u"/private/*", PATTERN, u"/privateer/a.html", false},
        {u"*.pdf", PATTERN, u"/a.pdf", true},
        {u"*.pdf", PATTERN, u"/docs/a.pdf", false},
        // "**" crosses segments; as a whole segment it may stand for none.
        {u"/private/**", PATTERN, u"/private/x/y/a.html", true},
        {u"/private/**", PATTERN, u"/private/", true},
        {u"/private/**", PATTERN, u"/private", false},
        {u"/docs/**/a.html", PATTERN, u"/docs/a.html", true},
        {u"/docs/**/a.html", PATTERN, u"/docs/x/y/a.html", true},
        {u"/docs/**/a.html", PATTERN, u"/docs/xa.html", false},
        {u"**/*.pdf", PATTERN, u"/a.pdf", true},
        {u"**/*.pdf", PATTERN, u"/x/y/a.pdf", true},
        {u"**/*.pdf", PATTERN, u"/x/a.pdf.html", false},
        {u"/a**b.html", PATTERN, u"/a/x/b.html", true},
        {u"/a***b.html", PATTERN, u"/a/x/b.html", true},
        // The whole path, from the site's top; a first '/' may be left out.
        {u"/docs", PATTERN, u"/docs/a.html", false},
        {u"/docs/a.html", PATTERN, u"/x/docs/a.html", false},
        {u"docs/a.html", PATTERN, u"/docs/a.html", true},
        // Every other character stands for itself.
        {u"/a.html", PATTERN, u"/aXhtml", false},
        {u"/(x)+[y]{2}$^|\\.html", PATTERN, u"/(x)+[y]{2}$^|\\.html", true},
        {u"/a?b", PATTERN, u"/a?b", true},
        {u"/a?b", PATTERN, u"/ab", false},
        // Letters compare without regard to case, as the tree files names.
        {u"/Docs/*.HTML", PATTERN, u"/docs/a.html", true},
        {u"^/docs/", REGEX, u"/DOCS/a.html", true},
        // Escapes decode as a link's do; those of '%' and '/' stay.
        {u"/caf%C3%A9/*", PATTERN, u"/caf\u00e9/menu.html", true},
        {u"/caf\u00e9/*", PATTERN, u"/caf\u00e9/menu.html", true},
        {u"/a%20b.html", PATTERN, u"/a b.html", true},
        {u"/100%25/*", PATTERN, u"/100%25/a.html", true},
        {u"/a%2Fb.html", PATTERN, u"/a/b.html", false},
        // A regular expression is found anywhere in the path, unless anchored.
        {u"drafts", REGEX, u"/x/drafts/a.html", true},
        {u"^/drafts/", REGEX, u"/x/drafts/a.html", false},
        {u"\\.pdf$", REGEX, u"/a.pdf", true},
        {u"\\.pdf$", REGEX, u"/a.pdf.html", false},
        {u"^/(en|de)/print-[0-9]+\\.html$", REGEX, u"/de/print-12.html", true},
        {u"caf\u00e9", REGEX, u"/caf\u00e9/menu.html", true},
        // Patterns that backtracking would take exponential time over, on a long path.
        {u"^/(a*)*b", REGEX, longPath, false},
        {u"^/(a|aa)+$", REGEX, longPath, false},
        {u"/*a*a*a*a*a*a*a*a*a*a*b", PATTERN, longPath, false},
        {u"/**a**a**a**a**a**a**c", PATTERN, longPath, true},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(Matches(one.pattern, one.syntax, one.path), one.matches)
            << WideToUtf8(one.pattern) << " on " << WideToUtf8(one.path.substr(0, 60));
    }
}

TEST(ExclusionRules, ARuleThatCannotBeUsedIsRefusedWithTheReason) {
    struct Case {
        ExclusionRule rule;
        std::u16string reason;
    };
    const Case cases[] = {
        {{u"", PATTERN}, u"the pattern is empty"},
        {{u"", REGEX}, u"the pattern is empty"},
        {{u"/a\tb", PATTERN}, u"the pattern holds a control character"},
        {{u"x\ny", REGEX}, u"the pattern holds a control character"},
        {{std::u16string(1001, u'a'), PATTERN}, u"the pattern is longer than 1000 characters"},
        {{u"(a", REGEX}, u"not a regular expression: missing ): (a"},
        {{u"a**", REGEX}, u"not a regular expression: bad repetition operator: **"},
        {{u"(?<name", REGEX}, u"not a regular expression: invalid perl operator: (?<"},
        // Larger than a rule may grow, one way or another.
        {{u"((((((a{100}){100}){100}){100}){100}){100})", REGEX},
         u"not a regular expression: invalid repetition size: {100}"},
        {{u"\\pL{1000}", REGEX}, u"not a regular expression: pattern too large - compile failed"},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(WideToUtf8(ExclusionRuleProblem(one.rule)), WideToUtf8(one.reason))
            << WideToUtf8(one.rule.pattern.substr(0, 40));
        ExclusionRules rules;
        EXPECT_EQ(rules.Add(one.rule), one.reason);
        EXPECT_TRUE(rules.empty());
    }
    // Nesting that a recursive reader would need a deep stack for.
    const std::u16string nested = std::u16string(499, u'(') + u"a" + std::u16string(499, u')');
    EXPECT_EQ(ExclusionRuleProblem({nested, REGEX}), u"");
    EXPECT_TRUE(Matches(nested, REGEX, u"/a.html"));
    EXPECT_EQ(ExclusionRuleProblem({u"/**/[a-z]{1000}", PATTERN}), u"");
}

TEST(ExclusionRules, TheFirstRuleOfTheActionAskedForDecides) {
    ExclusionRules rules;
    ASSERT_EQ(rules.Add({u"/docs/**", PATTERN, Action::LEAVE_OUT_OF_MAP}), u"");
    ASSERT_EQ(rules.Add({u"^/docs/old", REGEX, Action::DO_NOT_CRAWL}), u"");
    ASSERT_EQ(rules.Add({u"/docs/*", PATTERN, Action::DO_NOT_CRAWL}), u"");
    const ExclusionRule* crawl = rules.Match(u"/docs/old.html", Action::DO_NOT_CRAWL);
    ASSERT_NE(crawl, nullptr);
    EXPECT_EQ(ExclusionRuleText(*crawl), u"re:^/docs/old");
    const ExclusionRule* map = rules.Match(u"/docs/old.html", Action::LEAVE_OUT_OF_MAP);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(ExclusionRuleText(*map), u"/docs/**");
    EXPECT_EQ(rules.Match(u"/index.html", Action::DO_NOT_CRAWL), nullptr);
    EXPECT_EQ(ExclusionRules().Match(u"/docs/old.html", Action::DO_NOT_CRAWL), nullptr);

    // Rules that each fit but together are too large to be read as one set are matched one by
    // one, with the same answers.
    ExclusionRules large;
    for (int rule = 0; rule < 8; ++rule) {
        ASSERT_EQ(large.Add({u"^/[a-z]{1000}[a-z]{1000}[a-z]{1000}", REGEX}), u"");
    }
    ASSERT_EQ(large.Add({u"/docs/*", PATTERN}), u"");
    const ExclusionRule* matched = large.Match(u"/docs/a.html", Action::DO_NOT_CRAWL);
    ASSERT_NE(matched, nullptr);
    EXPECT_EQ(matched->pattern, u"/docs/*");
    EXPECT_EQ(large.Match(u"/docs/a/b.html", Action::DO_NOT_CRAWL), nullptr);
}

TEST(PageRulesStart, TheLogOpensWithThePageRulesAndNamesTheRulesLeftOut) {
    const PageRuleSettings chosen{
        .obeyRobotsTxt = false,
        .indexFileAsDirectory = true,
        .exclusionRules = {{u"/private/**", PATTERN, Action::DO_NOT_CRAWL},
                           {u"(a", REGEX, Action::DO_NOT_CRAWL},
                           {u"^/drafts/", REGEX, Action::LEAVE_OUT_OF_MAP},
                           {u"/a\tb", PATTERN, Action::LEAVE_OUT_OF_MAP}}};
    struct Case {
        PageRuleSettings settings;
        SourceKind source;
        std::u16string log;
    };
    const Case cases[] = {
        {{},
         SourceKind::LOCAL,
         u"Page rules: robots.txt obeyed, a folder's index file named by its own name, no "
         u"exclusion rules"},
        {{}, SourceKind::HTTP, u"Page rules: robots.txt obeyed, no exclusion rules"},
        {chosen, SourceKind::FTP,
         u"Page rules: a folder's index file named by the folder's address, exclusion rules: do "
         u"not crawl /private/**; leave out of the map re:^/drafts/\r\nExclusion rules left out: "
         u"do not crawl re:(a (not a regular expression: missing ): (a); leave out of the map "
         u"/a?b (the pattern holds a control character)"},
        {chosen, SourceKind::HTTP,
         u"Page rules: robots.txt NOT obeyed, exclusion rules: do not crawl /private/**; leave "
         u"out of the map re:^/drafts/\r\nExclusion rules left out: do not crawl re:(a (not a "
         u"regular expression: missing ): (a); leave out of the map /a?b (the pattern holds a "
         u"control character)"},
    };
    for (const Case& one : cases) {
        ProcessingLog log;
        const ExclusionRules rules = StartPageRules(log, one.settings, one.source);
        EXPECT_EQ(WideToUtf8(log.Text()), WideToUtf8(one.log));
        EXPECT_EQ(rules.empty(), one.settings.exclusionRules.empty());
        EXPECT_EQ(rules.Match(u"/private/a.html", Action::DO_NOT_CRAWL) != nullptr,
                  !one.settings.exclusionRules.empty());
    }
}

}  // namespace
}  // namespace bw
