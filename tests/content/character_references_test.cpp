#include "content/character_references.h"

#include <string>

#include <gtest/gtest.h>

#include "link_test_site.h"

namespace bw {
namespace {

TEST(CharacterReferencesTest, DecodesAsBrowsersDoInAttributeValues) {
    struct Case {
        const char* what;
        std::u16string_view value;
        std::u16string_view decoded;
    };
    const Case cases[] = {
        {"nothing to decode", u"/a/b.html?x=1", u"/a/b.html?x=1"},
        {"named with ';'", u"a&amp;b&lt;c&gt;d&quot;e&apos;f", u"a&b<c>d\"e'f"},
        {"named in capitals", u"&AMP;&LT;&GT;&QUOT;", u"&<>\""},
        {"legacy names without ';'", u"?a=1&amp b&lt", u"?a=1& b<"},
        {"no legacy reading before a letter, digit or '='", u"&ampx &amp1 &amp=2 &ltb",
         u"&ampx &amp1 &amp=2 &ltb"},
        {"apos needs its ';'", u"&apos &apos;", u"&apos '"},
        {"names are case-sensitive", u"&Amp; &aMP;", u"&Amp; &aMP;"},
        {"other names stay", u"&nbsp;&copy;&conditions", u"&nbsp;&copy;&conditions"},
        {"decimal", u"&#38;&#47;&#x2F;&#X2f;", u"&//\u002F"},
        {"';' optional after digits", u"&#38x&#x26y", u"&x&y"},
        {"leading zeros", u"&#00065;&#x0041;", u"AA"},
        {"no digits is no reference", u"&#;&#x;&#xg;&#", u"&#;&#x;&#xg;&#"},
        {"beyond the basic plane", u"&#x1F600;", u"\U0001F600"},
        {"invalid numbers", u"&#0;&#xD800;&#x110000;&#99999999999999;",
         u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"0x80 to 0x9F as windows-1252", u"&#128;&#x9F;&#x81;", u"\u20AC\u0178\u0081"},
        {"a lone '&' and one at the end", u"a & b&", u"a & b&"},
        {"a reference does not decode twice", u"&amp;amp;", u"&amp;"},
    };
    for (const Case& c : cases) {
        std::u16string out = u">";
        AppendDecodedAttributeValue(c.value, out);
        EXPECT_EQ(out, u">" + std::u16string(c.decoded)) << c.what;
    }
}

}  // namespace
}  // namespace bw
