#include "platform/internet/dot_segments.h"

#include <string>

#include <gtest/gtest.h>

namespace bw {
namespace {

// Dot segments removed in place behind a prefix: the prefix stays whole, even when a ".."
// would climb above the path's root, and the path comes out as the copying form gives it.
TEST(RemoveDotSegmentsAtTest, RewritesOnlyThePartAfterStart) {
    const std::u16string_view prefix = u"http://host/x/";
    const std::u16string_view paths[] = {
        u"/a/b/c/./../../g",  // RFC 3986 section 5.2.4
        u"mid/content=5/../6",
        u"/../../up.html",
        u"..",
        u"/a/..",
        u"/a/.",
        u"./a/../b/",
        u"/a/b/../../../c.html",
        u"/a/..b/.c/...",
        u"/plain/path.html",
        u"",
    };
    for (const std::u16string_view path : paths) {
        std::u16string text(prefix);
        text += path;
        RemoveDotSegmentsAt(text, prefix.size());
        EXPECT_EQ(text, std::u16string(prefix) + RemoveDotSegments(path))
            << std::string(path.begin(), path.end());
    }
}

// The join found without writing must be the path the general procedure gives, whenever it
// answers; and it must answer for the forms links mostly take.
TEST(JoinWithoutDotSegmentsTest, AgreesWithRemovingThemFromTheWrittenPath) {
    const std::u16string_view heads[] = {u"",         u"/",      u"//",    u"/a/",
                                         u"/a/b/c/",  u"/a//b/", u"/a/./", u"/a/../",
                                         u"/.a/..b/", u"a/b/",   u"/a"};
    const std::u16string_view tails[] = {u"",
                                         u"x.html",
                                         u"../x.html",
                                         u"../../x.html",
                                         u"../../../../x",
                                         u"../",
                                         u"../..",
                                         u"..",
                                         u".",
                                         u"./x",
                                         u"../x/../y",
                                         u"../.x/y",
                                         u"/abs/x.htm",
                                         u"/../x",
                                         u"x/./y",
                                         u"..x/y",
                                         u"...",
                                         u"../../",
                                         u"../a//b",
                                         u"..%2Fx",
                                         u"%2E%2E/x",
                                         u"/",
                                         u"//x"};
    for (const std::u16string_view head : heads) {
        for (const std::u16string_view tail : tails) {
            const std::u16string joined = std::u16string(head) + std::u16string(tail);
            std::size_t headLength = 99;
            std::size_t tailStart = 99;
            if (!JoinWithoutDotSegments(head, tail, headLength, tailStart)) {
                EXPECT_EQ(headLength, 99U);
                EXPECT_EQ(tailStart, 99U);
                continue;
            }
            EXPECT_EQ(
                std::u16string(head.substr(0, headLength)) + std::u16string(tail.substr(tailStart)),
                RemoveDotSegments(joined))
                << std::string(joined.begin(), joined.end());
        }
    }
    struct Common {
        std::u16string_view head;
        std::u16string_view tail;
    };
    const Common common[] = {{u"/d01/s2/", u"p00001.html"},
                             {u"/d01/s2/", u"../s3/p00002.html"},
                             {u"/d01/s2/", u"../../d04/s1/p00003.html"},
                             {u"", u"/d04/s1/p00003.html"},
                             {u"/", u"../../x.html"}};
    for (const Common& c : common) {
        std::size_t headLength = 0;
        std::size_t tailStart = 0;
        EXPECT_TRUE(JoinWithoutDotSegments(c.head, c.tail, headLength, tailStart))
            << std::string(c.tail.begin(), c.tail.end());
    }
}

TEST(RemoveDotSegmentsTest, Rfc3986Examples) {
    EXPECT_EQ(RemoveDotSegments(u"/a/b/c/./../../g"), u"/a/g");
    EXPECT_EQ(RemoveDotSegments(u"mid/content=5/../6"), u"mid/6");
    EXPECT_EQ(RemoveDotSegments(u"/../../up.html"), u"/up.html");
    EXPECT_EQ(RemoveDotSegments(u"./a/../b/"), u"/b/");
    EXPECT_EQ(RemoveDotSegments(u".."), u"");
}

}  // namespace
}  // namespace bw
