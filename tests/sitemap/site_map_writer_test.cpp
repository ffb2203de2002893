#include "sitemap/site_map_writer.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "map_job.h"
#include "platform/files/process_conditions.h"
#include "platform/files/scratch_folder.h"
#include "reporting/processing_log.h"
#include "sitemap/map_texts.h"
#include "sitetree/site_tree.h"
#include "tree_builder.h"
#include "xml_validation.h"

namespace bw {
namespace {

using test::FolderNames;
using test::ReadFileBytes;
using test::ScratchFolder;
using test::ValidatesAgainst;

constexpr std::string_view HEAD =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<urlset\r\n"
    "  xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\"\r\n"
    "  xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
    "  xsi:schemaLocation=\"http://www.sitemaps.org/schemas/sitemap/0.9 "
    "http://www.sitemaps.org/schemas/sitemap/0.9/sitemap.xsd\">\r\n"
    "\r\n";
constexpr std::string_view SITE_ENTRY =
    "<url>\r\n"
    "  <loc>http://www.example.test/</loc>\r\n"
    "  <changefreq>weekly</changefreq>\r\n"
    "  <priority>1.00</priority>\r\n"
    "</url>\r\n";

std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

class SiteMapWriterTest : public ::testing::Test {
  protected:
    SiteMapWriterTest() : context{tree, log} {
        context.startDirectory = u"/start/here";
        context.chooseFolder = [this](std::u16string& folder, std::u16string_view title) {
            ++folderRequests;
            startFolder = folder;
            chooserTitle = title;
            if (cancel) {
                return false;
            }
            folder = Wide(chosenFolder);
            return true;
        };
        context.showPageCounter = [this](std::uint32_t written, std::uint32_t total) {
            counter.emplace_back(written, total);
        };
    }

    std::string MapBytes() const { return ReadFileBytes(scratch.File("sitemap.xml")); }

    ScratchFolder scratch;
    SiteTree tree;
    ProcessingLog log;
    SiteMapContext context;
    std::string chosenFolder = scratch.Path();
    bool cancel = false;
    int folderRequests = 0;
    std::u16string startFolder;
    std::u16string chooserTitle;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> counter;
};

TEST_F(SiteMapWriterTest, WritesTheSiteAndEveryPageInTheMap) {
    test::TreeBuilder build(tree);
    // Under each parent the branches come before the pages, as the filing keeps them.
    const std::uint32_t docs = build.Branch(build.Site(), u"docs");
    const std::uint32_t deep = build.Branch(docs, u"deep");
    build.Page(deep, u"c#d.html", true, ChangeFrequency::NEVER, 0.05f);
    build.Page(docs, u"p.html", true, ChangeFrequency::MONTHLY, 0.5f);
    const std::uint32_t index = build.Page(build.Site(), u"index.html");
    tree.page(index).hasDate = 1;
    tree.page(index).year = 2014;
    tree.page(index).month = 3;
    tree.page(index).day = 9;
    build.Page(build.Site(), u"a b.html", true, ChangeFrequency::DAILY, 1.0f);
    build.Page(build.Site(), u"hidden.html", false);
    build.Page(build.Site(), u"x&y'z.html", true, ChangeFrequency::NOT_SET, 0.57f);
    context.addLastModification = true;

    ASSERT_TRUE(GenerateSiteMap(context));

    const std::string expected = std::string(HEAD) + std::string(SITE_ENTRY) +
                                 "<url>\r\n"
                                 "  <loc>http://www.example.test/index.html</loc>\r\n"
                                 "  <lastmod>2014-03-09</lastmod>\r\n"
                                 "  <changefreq>weekly</changefreq>\r\n"
                                 "  <priority>0.50</priority>\r\n"
                                 "</url>\r\n"
                                 "<url>\r\n"
                                 "  <loc>http://www.example.test/a%20b.html</loc>\r\n"
                                 "  <changefreq>daily</changefreq>\r\n"
                                 "  <priority>1.00</priority>\r\n"
                                 "</url>\r\n"
                                 "<url>\r\n"
                                 "  <loc>http://www.example.test/x&amp;y&apos;z.html</loc>\r\n"
                                 "  <priority>0.57</priority>\r\n"
                                 "</url>\r\n"
                                 "<url>\r\n"
                                 "  <loc>http://www.example.test/docs/p.html</loc>\r\n"
                                 "  <changefreq>monthly</changefreq>\r\n"
                                 "  <priority>0.50</priority>\r\n"
                                 "</url>\r\n"
                                 "<url>\r\n"
                                 "  <loc>http://www.example.test/docs/deep/c%23d.html</loc>\r\n"
                                 "  <changefreq>never</changefreq>\r\n"
                                 "  <priority>0.05</priority>\r\n"
                                 "</url>\r\n"
                                 "</urlset>";
    EXPECT_EQ(MapBytes(), expected);
    EXPECT_TRUE(ValidatesAgainst(scratch.File("sitemap.xml"), "sitemap.xsd"));
    EXPECT_EQ(FolderNames(scratch.Path()), std::vector<std::string>{"sitemap.xml"});

    EXPECT_EQ(startFolder, u"/start/here");
    EXPECT_EQ(chooserTitle, MAP_FOLDER_TITLE_TEXT.text);
    const std::u16string folder(scratch.Path().begin(), scratch.Path().end());
    EXPECT_EQ(log.Text(),
              u"Starting of Site Map Generating...\r\n"
              u"The Site Map was Generated Succesfully\r\n"
              u"Written to " +
                  folder + u"/sitemap.xml: one file, 6 addresses");
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> counted = {
        {1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}};
    EXPECT_EQ(counter, counted);
}

TEST_F(SiteMapWriterTest, DatesOnlyWithTheOptionAndOnlyWhereKnown) {
    test::TreeBuilder build(tree);
    const std::uint32_t dated = build.Page(build.Site(), u"dated.html");
    tree.page(dated).hasDate = 1;
    tree.page(dated).year = 987;
    tree.page(dated).month = 12;
    tree.page(dated).day = 1;
    build.Page(build.Site(), u"undated.html");
    for (bool option : {false, true}) {
        context.addLastModification = option;
        ASSERT_TRUE(GenerateSiteMap(context));
        const std::string map = MapBytes();
        EXPECT_EQ(test::CountOccurrences(map, "<lastmod>"), option ? 1u : 0u);
        EXPECT_EQ(test::CountOccurrences(map, "<lastmod>0987-12-01</lastmod>"), option ? 1u : 0u);
        EXPECT_TRUE(ValidatesAgainst(scratch.File("sitemap.xml"), "sitemap.xsd"));
    }
}

TEST_F(SiteMapWriterTest, NoPageInTheMapGivesTheSiteEntryAlone) {
    test::TreeBuilder build(tree);
    build.Page(build.Site(), u"out.html", false);
    ASSERT_TRUE(GenerateSiteMap(context));
    EXPECT_EQ(MapBytes(), std::string(HEAD) + std::string(SITE_ENTRY) + "</urlset>");
    EXPECT_TRUE(counter.empty());
}

TEST_F(SiteMapWriterTest, OnlyReadPagesAreWrittenAndIndexFilesMayStandForTheirDirectory) {
    test::TreeBuilder build(tree);
    const std::uint32_t docs = build.Branch(build.Site(), u"docs");
    const std::uint32_t docsIndex = build.Page(docs, u"index.html");
    tree.page(docsIndex).flags = page_flag::DIRECTORY_ADDRESS;
    build.Page(docs, u"guide.html");
    const std::uint32_t siteIndex = build.Page(build.Site(), u"index.html");
    tree.page(siteIndex).flags = page_flag::DIRECTORY_ADDRESS;
    // Pages a crawl never read, could not read or was kept from, under a checked directory.
    for (const std::u16string_view address :
         {u"http://www.example.test/docs/missing.html", u"http://www.example.test/docs/x.html"}) {
        const FilingResult filing = tree.AddAddress(address, AddressOrigin::FROM_LINK);
        ASSERT_EQ(filing.kind, AddressResult::NEW_PAGE);
        if (address.ends_with(u"x.html")) {
            ASSERT_TRUE(tree.BlockPage(filing.page));
        }
    }
    ASSERT_TRUE(tree.ApplyToBranch(docs, EditKind::CHECK, 1));

    ASSERT_TRUE(GenerateSiteMap(context));

    const std::string map = MapBytes();
    EXPECT_EQ(test::CountOccurrences(map, "<loc>"), 3u) << map;
    EXPECT_EQ(test::CountOccurrences(map, "<loc>http://www.example.test/</loc>"), 1u);
    EXPECT_EQ(test::CountOccurrences(map, "<loc>http://www.example.test/docs/</loc>"), 1u);
    EXPECT_EQ(test::CountOccurrences(map, "<loc>http://www.example.test/docs/guide.html</loc>"),
              1u);
    EXPECT_TRUE(ValidatesAgainst(scratch.File("sitemap.xml"), "sitemap.xsd"));
}

TEST_F(SiteMapWriterTest, NothingHappensWithoutPagesOrWhenCancelled) {
    test::TreeBuilder build(tree);
    EXPECT_FALSE(GenerateSiteMap(context));  // pageCount 0: no folder is asked for
    EXPECT_EQ(folderRequests, 0);

    build.Page(build.Site(), u"index.html");
    cancel = true;
    EXPECT_FALSE(GenerateSiteMap(context));
    EXPECT_EQ(folderRequests, 1);
    EXPECT_EQ(log.Text(), u"");
    EXPECT_TRUE(FolderNames(scratch.Path()).empty());
}

TEST_F(SiteMapWriterTest, ReplacesALongerMapCompletely) {
    test::TreeBuilder build(tree);
    build.Page(build.Site(), u"index.html");
    test::WriteFileBytes(scratch.File("sitemap.xml"), std::string(10000, 'o'));
    ASSERT_TRUE(GenerateSiteMap(context));
    const std::string map = MapBytes();
    EXPECT_EQ(map.substr(0, 5), "<?xml");
    EXPECT_EQ(map.substr(map.size() - 9), "</urlset>");
    EXPECT_EQ(map.find('o' + std::string(20, 'o')), std::string::npos);
    EXPECT_EQ(FolderNames(scratch.Path()), std::vector<std::string>{"sitemap.xml"});
}

TEST_F(SiteMapWriterTest, FailedWriteLeavesTheOldMap) {
    test::TreeBuilder build(tree);
    for (int page = 0; page < 200; ++page) {
        build.Page(build.Site(), u"page" + Wide(std::to_string(page)) + u".html");
    }
    const std::string oldMap = "the old map";
    test::WriteFileBytes(scratch.File("sitemap.xml"), oldMap);
    {
        test::ScopedFileSizeLimit diskFull(4096);
        EXPECT_FALSE(GenerateSiteMap(context));
    }
    EXPECT_EQ(MapBytes(), oldMap);
    EXPECT_EQ(FolderNames(scratch.Path()), std::vector<std::string>{"sitemap.xml"});
    EXPECT_EQ(log.Text(),
              u"Starting of Site Map Generating...\r\n"
              u"Failed Writing the Site Map File " +
                  Wide(scratch.File("sitemap.xml")) + u" File too large");
}

TEST_F(SiteMapWriterTest, FolderThatCannotTakeTheFile) {
    test::TreeBuilder build(tree);
    build.Page(build.Site(), u"index.html");
    const std::string tooLong = scratch.MakeFolderOfLength(MAX_MAP_FOLDER_BYTES + 1);
    const std::string longest = scratch.MakeFolderOfLength(MAX_MAP_FOLDER_BYTES);
    for (const auto& [folder, accepted] : {std::pair{scratch.File("missing"), false},
                                           std::pair{tooLong, false}, std::pair{longest, true}}) {
        chosenFolder = folder;
        EXPECT_EQ(GenerateSiteMap(context), accepted) << folder.size();
        EXPECT_EQ(test::FileExists(folder + "/sitemap.xml"), accepted);
    }
}

TEST_F(SiteMapWriterTest, PageWithoutCanonicalAddressIsLeftOut) {
    test::TreeBuilder build(tree);
    // 700 spaces fit an address but their escapes (2,100 characters) do not fit a map.
    const std::u16string spaces = std::u16string(700, u' ') + u".html";
    build.Page(build.Site(), spaces);
    build.Page(build.Site(), u"kept.html");
    ASSERT_TRUE(GenerateSiteMap(context));
    const std::string map = MapBytes();
    EXPECT_EQ(test::CountOccurrences(map, "<url>"), 2u);
    EXPECT_NE(map.find("<loc>http://www.example.test/kept.html</loc>"), std::string::npos);
    EXPECT_TRUE(ValidatesAgainst(scratch.File("sitemap.xml"), "sitemap.xsd"));
    const std::u16string folder(scratch.Path().begin(), scratch.Path().end());
    EXPECT_EQ(log.Text(),
              u"Starting of Site Map Generating...\r\n"
              u"Failed Making the Canonical Address http://www.example.test/" +
                  spaces +
                  u" the canonical address is longer than 2048 characters\r\n"
                  u"The Site Map was Generated Succesfully (Addresses Left Out: 1)\r\n"
                  u"Written to " +
                  folder + u"/sitemap.xml: one file, 2 addresses");
    EXPECT_EQ(counter.back(), (std::pair<std::uint32_t, std::uint32_t>{1, 2}));
}

}  // namespace
}  // namespace bw
