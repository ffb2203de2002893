// What an HTTP reply's X-Robots-Tag and Link headers ask of crawlers.
#include "content/reply_directives.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(ReplyDirectivesTest, RobotsTagsForEveryCrawlerOrForThisProgramCount) {
    struct Case {
        const char* value;
        bool noindex;
        bool nofollow;
    };
    const Case cases[] = {
        {"noindex", true, false},
        {"NoFollow", false, true},
        {"none", true, true},
        {"noindex, nofollow", true, true},
        {"all", false, false},
        {"Brindlewick: noindex", true, false},
        {"brindlewick:nofollow", false, true},
        {"otherbot: noindex", false, false},
        {"other bot: noindex", true, false},  // a name holds no space: a list of directives
        {"max-snippet: 20, noindex", true, false},
        {"unavailable_after: 25 Jun 2010 15:00:00 PST", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ReplyDirectives directives;
        ReadRobotsTag(c.value, directives);
        EXPECT_EQ(directives.noindex, c.noindex);
        EXPECT_EQ(directives.nofollow, c.nofollow);
    }
}

TEST(ReplyDirectivesTest, CanonicalLinksAreFoundAmongAHeadersLinks) {
    struct Case {
        const char* value;
        std::vector<std::u16string> canonical;
    };
    const Case cases[] = {
        {"<https://a.test/x.html>; rel=\"canonical\"", {u"https://a.test/x.html"}},
        {"</x.html>; rel=canonical", {u"/x.html"}},
        {"</x.html>;REL=\"alternate Canonical\"", {u"/x.html"}},
        {"</s.css>; rel=preload; as=style, </x.html>; rel=\"canonical\"", {u"/x.html"}},
        // A quoted parameter may hold the separators.
        {"</a.html>; title=\"a, b; rel=canonical\", </b.html>; rel=next", {}},
        {"</a.html>; rel=\"canonical\", </b.html>; rel=canonical", {u"/a.html", u"/b.html"}},
        {"</x.html>; rel=\"canonicalize\"", {}},
        {"</x.html>", {}},
        {"<>; rel=canonical", {}},
        {"</unclosed.html; rel=canonical", {}},
        {"garbage", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ReplyDirectives directives;
        ReadLinkHeader(c.value, directives);
        EXPECT_EQ(directives.canonicalHrefs, c.canonical);
    }
}

TEST(ReplyDirectivesTest, EveryHeaderValueOfTheReplyIsRead) {
    HttpResponse response;
    response.robotsTags = {"otherbot: nofollow", "noindex"};
    response.links = {"</a.html>; rel=next", "</b.html>; rel=canonical"};
    const ReplyDirectives directives = ReadReplyDirectives(response);
    EXPECT_TRUE(directives.noindex);
    EXPECT_FALSE(directives.nofollow);
    EXPECT_EQ(directives.canonicalHrefs, std::vector<std::u16string>{u"/b.html"});
}

}  // namespace
}  // namespace bw
