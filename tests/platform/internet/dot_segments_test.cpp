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

TEST(RemoveDotSegmentsTest, Rfc3986Examples) {
    EXPECT_EQ(RemoveDotSegments(u"/a/b/c/./../../g"), u"/a/g");
    EXPECT_EQ(RemoveDotSegments(u"mid/content=5/../6"), u"mid/6");
    EXPECT_EQ(RemoveDotSegments(u"/../../up.html"), u"/up.html");
    EXPECT_EQ(RemoveDotSegments(u"./a/../b/"), u"/b/");
    EXPECT_EQ(RemoveDotSegments(u".."), u"");
}

}  // namespace
}  // namespace bw
