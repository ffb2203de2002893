// Whatever a name in the tree holds (what a link or a file name can carry), the map is
// well-formed and valid against the schemas, or the address is left out with a log line that
// says why.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/codepage/utf8.h"
#include "platform/files/scratch_folder.h"
#include "reporting/processing_log.h"
#include "sitemap/site_map_writer.h"
#include "sitetree/site_tree.h"
#include "tree_builder.h"
#include "xml_validation.h"

namespace bw {
namespace {

using test::CountOccurrences;
using test::ReadFileBytes;
using test::ScratchFolder;
using test::ValidatesAgainst;

class MapAddressesTest : public ::testing::Test {
  protected:
    MapAddressesTest() : context{tree, log} {
        context.chooseFolder = [this](std::u16string& folder, std::u16string_view) {
            folder.assign(scratch.Path().begin(), scratch.Path().end());
            return true;
        };
    }

    std::string Bytes(const std::string& name) const { return ReadFileBytes(scratch.File(name)); }

    ScratchFolder scratch;
    SiteTree tree;
    ProcessingLog log;
    SiteMapContext context;
};

struct AddressCase {
    const char* name;
    std::u16string page;   // the page's name under the site
    std::string location;  // its <loc> text after the site's; empty: left out, logged so
    std::u16string logLine = {};
};

constexpr std::u16string_view LEFT_OUT = u"Failed Making the Canonical Address ";

TEST_F(MapAddressesTest, EveryNameGivesAValidLocationOrALoggedLeftOut) {
    const std::u16string unpaired = std::u16string(u"x") + static_cast<char16_t>(0xD800) + u".html";
    const std::vector<AddressCase> cases = {
        {"markup characters", u"a&b<c>d\"e'f.html", "a&amp;b%3Cc%3Ed%22e&apos;f.html"},
        {"controls",
         u"t\tr\rn\nz\x01"
         u"d\x7F"
         u"c\u0085.html",
         "t%09r%0Dn%0Az%01d%7Fc%C2%85.html"},
        {"non-ASCII", u"caf\u00E9-\u4E2D-\U0001F600.html", "caf%C3%A9-%E4%B8%AD-%F0%9F%98%80.html"},
        {"unpaired surrogate", unpaired, "x%EF%BF%BD.html"},
        {"non-characters", u"\uFFFE\uFFFF.html", "%EF%BF%BE%EF%BF%BF.html"},
        {"a percent sign that is no escape", u"100%.html", "100%25.html"},
        {"an escape", u"%41%e9.html", "%41%e9.html"},
        {"reserved characters", u"q?h#s[b]\\.html", "q%3Fh%23s%5Bb%5D%5C.html"},
        {"long, within the protocol's limit", std::u16string(600, u' ') + u".html",
         [] {
             std::string escapes;
             for (int i = 0; i < 600; ++i) escapes += "%20";
             return escapes + ".html";
         }()},
        {"longer than the protocol allows", std::u16string(700, u' ') + u".html", "",
         std::u16string(LEFT_OUT) + u"http://www.example.test/" + std::u16string(700, u' ') +
             u".html the canonical address is longer than 2048 characters"},
        // Its address cannot be built: the line names the page alone.
        {"longer than the tree builds", std::u16string(1030, u'n') + u".html", "",
         std::u16string(LEFT_OUT) + std::u16string(1030, u'n') +
             u".html the address is longer than 1049 characters"},
    };
    test::TreeBuilder build(tree);
    for (const AddressCase& c : cases) build.Page(build.Site(), c.page);

    ASSERT_TRUE(GenerateSiteMap(context));

    const std::string map = Bytes("sitemap.xml");
    EXPECT_TRUE(ValidatesAgainst(scratch.File("sitemap.xml"), "sitemap.xsd"));
    std::size_t leftOut = 0;
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.location.empty()) {
            EXPECT_EQ(
                CountOccurrences(map, "<loc>http://www.example.test/" + c.location + "</loc>"), 1u);
            continue;
        }
        ++leftOut;
        EXPECT_NE(log.Text().find(c.logLine + u"\r\n"), std::u16string::npos);
    }
    EXPECT_EQ(CountOccurrences(map, "<url>"), 1 + cases.size() - leftOut);
    EXPECT_NE(log.Text().find(u"The Site Map was Generated Succesfully (Addresses Left Out: 2)\r\n"
                              u"Written to "),
              std::u16string::npos);
}

TEST_F(MapAddressesTest, IndexOfASiteWithAnOddNameIsValid) {
    test::TreeBuilder build(tree, u"www.a&b<c>\"\x01\u00E9.test");
    for (const char16_t* page : {u"a.html", u"b.html", u"c.html"}) build.Page(build.Site(), page);
    context.limits.maxUrls = 2;

    ASSERT_TRUE(GenerateSiteMap(context));

    const std::string site = "http://www.a&amp;b%3Cc%3E%22%01%C3%A9.test/";
    const std::string index = Bytes("sitemap.xml");
    EXPECT_TRUE(ValidatesAgainst(scratch.File("sitemap.xml"), "siteindex.xsd"));
    EXPECT_EQ(CountOccurrences(index, "<loc>" + site + "sitemap-1.xml</loc>"), 1u);
    EXPECT_EQ(CountOccurrences(index, "<loc>" + site + "sitemap-2.xml</loc>"), 1u);
    for (const char* part : {"sitemap-1.xml", "sitemap-2.xml"}) {
        SCOPED_TRACE(part);
        EXPECT_TRUE(ValidatesAgainst(scratch.File(part), "sitemap.xsd"));
        EXPECT_EQ(CountOccurrences(Bytes(part), "<loc>" + site), 2u);
    }
}

}  // namespace
}  // namespace bw
