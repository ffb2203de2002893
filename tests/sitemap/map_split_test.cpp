#include <string>

#include <gtest/gtest.h>

#include "platform/files/process_conditions.h"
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

std::u16string PageName(int number) {
    const std::string digits = std::to_string(number);
    return u"page" + std::u16string(digits.begin(), digits.end()) + u".html";
}

class MapSplitTest : public ::testing::Test {
  protected:
    MapSplitTest() : context{tree, log} {
        context.chooseFolder = [this](std::u16string& folder, std::u16string_view) {
            folder.assign(scratch.Path().begin(), scratch.Path().end());
            return true;
        };
    }

    void AddPages(int count) {
        test::TreeBuilder build(tree);
        for (int number = 1; number <= count; ++number) {
            build.Page(build.Site(), PageName(number));
        }
    }
    std::string Bytes(const std::string& name) const { return ReadFileBytes(scratch.File(name)); }

    ScratchFolder scratch;
    SiteTree tree;
    ProcessingLog log;
    SiteMapContext context;
};

TEST_F(MapSplitTest, MoreThan50000AddressesBecomeAnIndexOfParts) {
    AddPages(50001);  // with the site entry: 50,002 addresses
    test::WriteFileBytes(scratch.File("sitemap-3.xml"), "from an earlier, larger run");
    ASSERT_TRUE(GenerateSiteMap(context));

    const std::string index = Bytes("sitemap.xml");
    EXPECT_EQ(index,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<sitemapindex\r\n"
              "  xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\"\r\n"
              "  xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
              "  xsi:schemaLocation=\"http://www.sitemaps.org/schemas/sitemap/0.9 "
              "http://www.sitemaps.org/schemas/sitemap/0.9/siteindex.xsd\">\r\n"
              "\r\n"
              "<sitemap>\r\n"
              "  <loc>http://www.example.test/sitemap-1.xml</loc>\r\n"
              "</sitemap>\r\n"
              "<sitemap>\r\n"
              "  <loc>http://www.example.test/sitemap-2.xml</loc>\r\n"
              "</sitemap>\r\n"
              "</sitemapindex>");
    EXPECT_TRUE(ValidatesAgainst(scratch.File("sitemap.xml"), "siteindex.xsd"));

    const std::string first = Bytes("sitemap-1.xml");
    const std::string second = Bytes("sitemap-2.xml");
    EXPECT_EQ(CountOccurrences(first, "<url>"), 50000u);
    EXPECT_NE(first.find("<loc>http://www.example.test/</loc>"), std::string::npos);
    EXPECT_NE(first.find("/page49999.html<"), std::string::npos);
    EXPECT_EQ(CountOccurrences(second, "<url>"), 2u);
    EXPECT_NE(second.find("/page50000.html<"), std::string::npos);
    EXPECT_NE(second.find("/page50001.html<"), std::string::npos);
    EXPECT_TRUE(ValidatesAgainst(scratch.File("sitemap-1.xml"), "sitemap.xsd"));
    EXPECT_TRUE(ValidatesAgainst(scratch.File("sitemap-2.xml"), "sitemap.xsd"));
    // The part of an earlier, longer map goes once the new index is in place.
    EXPECT_FALSE(test::FileExists(scratch.File("sitemap-3.xml")));
    const std::u16string folder(scratch.Path().begin(), scratch.Path().end());
    EXPECT_EQ(log.Text(),
              u"Starting of Site Map Generating...\r\n"
              u"The Site Map was Generated Succesfully\r\n"
              u"Written to " +
                  folder +
                  u"/sitemap.xml: an index of 2 parts, sitemap-1.xml to "
                  u"sitemap-2.xml, 50002 addresses");
}

TEST_F(MapSplitTest, AtTheLimitTheMapStaysOneFile) {
    AddPages(49999);
    ASSERT_TRUE(GenerateSiteMap(context));
    EXPECT_EQ(CountOccurrences(Bytes("sitemap.xml"), "<url>"), 50000u);
    EXPECT_FALSE(test::FileExists(scratch.File("sitemap-1.xml")));
}

TEST_F(MapSplitTest, PartsStayWithinTheByteLimitInOrder) {
    AddPages(40);
    context.limits.maxBytes = 1500;
    ASSERT_TRUE(GenerateSiteMap(context));
    const std::string index = Bytes("sitemap.xml");
    const std::size_t parts = CountOccurrences(index, "<sitemap>");
    ASSERT_GT(parts, 2u);
    std::string all;
    for (std::size_t number = 1; number <= parts; ++number) {
        const std::string name = "sitemap-" + std::to_string(number) + ".xml";
        const std::string part = Bytes(name);
        EXPECT_LE(part.size(), 1500u) << name;
        EXPECT_TRUE(ValidatesAgainst(scratch.File(name), "sitemap.xsd")) << name;
        all += part;
    }
    EXPECT_EQ(CountOccurrences(all, "<url>"), 41u);
    std::size_t previous = 0;
    for (int number = 1; number <= 40; ++number) {
        const std::size_t at = all.find("/page" + std::to_string(number) + ".html<");
        ASSERT_NE(at, std::string::npos) << number;
        EXPECT_GT(at, previous) << number;
        previous = at;
    }
}

// Every part is complete before any file is renamed, and the index goes last.
TEST_F(MapSplitTest, FailedIndexLeavesTheOldFiles) {
    AddPages(300);
    context.limits.maxBytes = 1200;  // parts of under 1,200 bytes, an index of about 3,500
    test::WriteFileBytes(scratch.File("sitemap.xml"), "old index");
    test::WriteFileBytes(scratch.File("sitemap-1.xml"), "old part");
    {
        test::ScopedFileSizeLimit limit(2000);
        EXPECT_FALSE(GenerateSiteMap(context));
    }
    EXPECT_EQ(Bytes("sitemap.xml"), "old index");
    EXPECT_EQ(Bytes("sitemap-1.xml"), "old part");
    EXPECT_FALSE(test::FileExists(scratch.File("sitemap-2.xml")));
    EXPECT_EQ(log.Text().find(u"The Site Map was Generated Succesfully"), std::u16string::npos);
}

}  // namespace
}  // namespace bw
