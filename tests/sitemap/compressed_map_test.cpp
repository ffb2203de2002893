// Compressed maps: every file gzip-compressed under its ".gz" name, decompressing to the very
// bytes the uncompressed map has, with the index naming the compressed parts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gunzip.h"
#include "platform/files/scratch_folder.h"
#include "reporting/processing_log.h"
#include "sitemap/site_map_writer.h"
#include "sitetree/site_tree.h"
#include "tree_builder.h"
#include "xml_validation.h"

namespace bw {
namespace {

using test::ReadFileBytes;
using test::ScratchFolder;

// text with every from replaced by to.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// One map written twice, plain and compressed, into folders of their own.
class CompressedMapTest : public ::testing::Test {
  protected:
    void AddPages(int count) {
        test::TreeBuilder build(tree);
        const std::uint32_t docs = build.Branch(build.Site(), u"docs & notes");
        for (int number = 1; number <= count; ++number) {
            const std::string digits = std::to_string(number);
            build.Page(number % 2 == 0 ? docs : build.Site(),
                       u"page" + std::u16string(digits.begin(), digits.end()) + u".html");
        }
    }
    // Writes the map into folder; the names written.
    std::vector<std::u16string> Write(const ScratchFolder& folder, bool compress,
                                      MapLimits limits = {}) {
        SiteMapContext context(tree, log);
        context.compress = compress;
        context.limits = limits;
        context.chooseFolder = [&folder](std::u16string& chosen, std::u16string_view) {
            chosen.assign(folder.Path().begin(), folder.Path().end());
            return true;
        };
        EXPECT_TRUE(GenerateSiteMap(context));
        return context.writtenFiles;
    }

    SiteTree tree;
    ProcessingLog log;
    ScratchFolder plain;
    ScratchFolder compressed;
};

TEST_F(CompressedMapTest, OneFileDecompressesToThePlainMap) {
    AddPages(300);
    EXPECT_EQ(Write(plain, false), std::vector<std::u16string>{u"sitemap.xml"});
    EXPECT_EQ(Write(compressed, true), std::vector<std::u16string>{u"sitemap.xml.gz"});

    const std::string gzip = ReadFileBytes(compressed.File("sitemap.xml.gz"));
    ASSERT_GE(gzip.size(), 10u);
    EXPECT_EQ(gzip.substr(0, 2), "\x1f\x8b");
    const std::string expected = ReadFileBytes(plain.File("sitemap.xml"));
    EXPECT_LT(gzip.size(), expected.size() / 4);
    EXPECT_EQ(test::Gunzip(gzip), expected);
    // xmllint reads gzip files as they are.
    EXPECT_TRUE(test::ValidatesAgainst(compressed.File("sitemap.xml.gz"), "sitemap.xsd"));
    EXPECT_FALSE(test::FileExists(compressed.File("sitemap.xml")));
}

TEST_F(CompressedMapTest, PartsAndIndexAreCompressedAndTheLimitsCountUncompressedBytes) {
    AddPages(40);
    // 41 addresses of about 120 bytes: the byte limit, not the address limit, splits them,
    // although each compressed part would stay far below it.
    const MapLimits limits{50000, 2000};
    const std::vector<std::u16string> plainNames = Write(plain, false, limits);
    const std::vector<std::u16string> names = Write(compressed, true, limits);
    ASSERT_GT(plainNames.size(), 3u);
    ASSERT_EQ(names.size(), plainNames.size());
    for (std::size_t at = 0; at < names.size(); ++at) {
        ASSERT_EQ(names[at], plainNames[at] + u".gz");
        const std::string name(names[at].begin(), names[at].end());
        const std::string plainName(plainNames[at].begin(), plainNames[at].end());
        const std::string decompressed = test::Gunzip(ReadFileBytes(compressed.File(name)));
        if (at == 0) {
            // The index names the compressed parts, and is otherwise the plain one.
            EXPECT_NE(decompressed.find("<loc>http://www.example.test/sitemap-1.xml.gz</loc>"),
                      std::string::npos);
            EXPECT_EQ(Replaced(decompressed, ".xml.gz<", ".xml<"),
                      ReadFileBytes(plain.File(plainName)));
            EXPECT_TRUE(test::ValidatesAgainst(compressed.File(name), "siteindex.xsd"));
        } else {
            EXPECT_LE(decompressed.size(), limits.maxBytes);
            EXPECT_EQ(decompressed, ReadFileBytes(plain.File(plainName))) << name;
            EXPECT_TRUE(test::ValidatesAgainst(compressed.File(name), "sitemap.xsd")) << name;
        }
    }
}

}  // namespace
}  // namespace bw
