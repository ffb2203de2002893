#include "sitetree/address_reader.h"

#include <string>

#include <gtest/gtest.h>

namespace bw {
namespace {

using End = ReadAddressParts::End;

struct ReadCase {
    std::u16string_view address;
    bool answer;
    End end;
    std::u16string_view host;
    std::u16string_view directories;  // the non-empty folder segments, each with a '/' after
    std::u16string_view last;
    std::u16string_view extension;
    std::u16string_view path;  // the accepted text, empty segments left out
};

// Limits of 13 for the path, 5 for a segment and 3 for an extension, so that each check
// is met on both sides; the path counts without its empty segments.
TEST(ReadAddressTest, TakesAddressesApartWithinTheirLimits) {
    const ReadCase cases[] = {
        {u"h.t", true, End::HOST, u"", u"", u"", u"", u"h.t"},
        {u"h.t/", true, End::SEGMENT, u"h.t", u"", u"", u"", u"h.t/"},
        {u"http://a//h.t/c/", true, End::SEGMENT, u"h.t", u"c/", u"", u"", u"h.t/c/"},
        {u"/h.t/a", true, End::SEGMENT, u"", u"h.t/", u"a", u"", u"/h.t/a"},
        {u"h.t/a.b/c", true, End::SEGMENT, u"h.t", u"a.b/", u"c", u"", u"h.t/a.b/c"},
        {u"h.t/a/b.", true, End::EXTENSION, u"h.t", u"a/", u"b.", u"", u"h.t/a/b."},
        {u"h.t/a//", true, End::SEGMENT, u"h.t", u"a/", u"", u"", u"h.t/a/"},
        {u"h.t/abcde/g", true, End::SEGMENT, u"h.t", u"abcde/", u"g", u"", u"h.t/abcde/g"},
        {u"h.t/abcdef/g", false, End::HOST, u"", u"", u"", u"", u""},
        {u"h.t/a.abc", true, End::EXTENSION, u"h.t", u"", u"a.abc", u"abc", u"h.t/a.abc"},
        {u"h.t/a.abcd", false, End::HOST, u"", u"", u"", u"", u""},
        {u"abcdef//h.t/a", false, End::HOST, u"", u"", u"", u"", u""},
        {u"h.t//a//b///c.d.ht", false, End::HOST, u"", u"", u"", u"", u""},
        {u"h.t/a/b/c/d/e", true, End::SEGMENT, u"h.t", u"a/b/c/d/", u"e", u"", u"h.t/a/b/c/d/e"},
        {u"h.t/a/b/c/d/ef", false, End::HOST, u"", u"", u"", u"", u""},
        {u"h.t/a//b//c//d//e", true, End::SEGMENT, u"h.t", u"a/b/c/d/", u"e", u"",
         u"h.t/a/b/c/d/e"},
    };
    for (const ReadCase& c : cases) {
        const std::string name(c.address.begin(), c.address.end());
        ReadAddressParts parts;
        ASSERT_EQ(ReadAddress(c.address, {13, 5, 3}, parts), c.answer) << name;
        if (!c.answer) continue;
        std::u16string directories;
        EXPECT_TRUE(ForEachFolder(parts.folders, [&](std::u16string_view directory) {
            directories.append(directory) += u'/';
            return true;
        }));
        std::u16string path;
        AppendWithoutEmptySegments(parts.accepted, path);
        EXPECT_EQ(parts.end, c.end) << name;
        EXPECT_EQ(parts.host, c.host) << name;
        EXPECT_EQ(directories, c.directories) << name;
        EXPECT_EQ(parts.last, c.last) << name;
        EXPECT_EQ(parts.extension, c.extension) << name;
        EXPECT_EQ(path, c.path) << name;
    }
}

// Every run after a '.' (up to the next '.', '/' or the end) is held to the extension limit,
// in folder segments too, with room enough in the segment and path limits.
TEST(ReadAddressTest, HoldsEveryRunAfterADotToTheExtensionLimit) {
    const struct {
        std::u16string_view address;
        bool answer;
    } cases[] = {
        {u"h.t/.abc", true},      {u"h.t/.abcd", false},      {u"h.t/a.abc.b", true},
        {u"h.t/a.abcd.b", false}, {u"h.t/a..abc", true},      {u"h.t/x.abc/y", true},
        {u"h.t/x.abcd/y", false}, {u"h.t/x.abcd.e/y", false}, {u"h.t/x/y.ab.abcd", false},
    };
    for (const auto& c : cases) {
        ReadAddressParts parts;
        EXPECT_EQ(ReadAddress(c.address, {40, 20, 3}, parts), c.answer)
            << std::string(c.address.begin(), c.address.end());
    }
}

}  // namespace
}  // namespace bw
