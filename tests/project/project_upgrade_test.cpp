// A project saved by the first format, made here with that format's own SQL, opens upgraded:
// its tree, choices and settings as they were saved, a gone page still gone though the state
// numbers moved, the crawl settings it never had at their defaults; the file stays as it was
// until it is saved, and is then in the current format.

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/files/scratch_folder.h"
#include "project/project_file.h"
#include "project_files.h"
#include "sitetree/site_tree.h"
#include "tree_records.h"

namespace bw {
namespace {

using test::Narrow;
using test::ReadFileBytes;
using test::Wide;
using ::testing::HasSubstr;
using ::testing::Not;

// The first format's tables and a site of three pages. facts: kind | state << 2 | image << 5
// | visited << 8; map: inMap | change frequency << 1 | priority percent << 4 | the user's
// marks << 11; date: year << 16 | month << 8 | day (SQL's | and << bind alike, hence the
// parentheses). State 5 was GONE.
constexpr char FIRST_FORMAT_PROJECT[] = R"sql(
PRAGMA application_id = 1113026674;
PRAGMA user_version = 1;
CREATE TABLE setting(name TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;
CREATE TABLE item(id INTEGER PRIMARY KEY, depth INTEGER NOT NULL, name TEXT NOT NULL, facts INTEGER NOT NULL, map INTEGER NOT NULL, date INTEGER, inner_links INTEGER NOT NULL, inner_nofollow_links INTEGER NOT NULL, outer_links INTEGER NOT NULL, outer_nofollow_links INTEGER NOT NULL, file_time INTEGER NOT NULL, file_size INTEGER NOT NULL, status INTEGER NOT NULL, blocking_rule TEXT, canonical_address TEXT);
INSERT INTO setting VALUES('source.kind', 3), ('source.folder', '/srv/site'),
    ('source.domain', 'www.example.test'), ('map.last_modification', 1),
    ('site.change_frequency', 5);
INSERT INTO item(depth, name, facts, map, date, inner_links, inner_nofollow_links, outer_links,
                 outer_nofollow_links, file_time, file_size, status, blocking_rule,
                 canonical_address) VALUES
    (0, 'www.example.test', 1 | (2 << 2) | (0 << 5), 1, NULL, 0, 0, 0, 0, 0, 0, 0, NULL, NULL),
    (1, 'docs', 2 | (2 << 2) | (1 << 5), 1, NULL, 0, 0, 0, 0, 0, 0, 0, NULL, NULL),
    (2, 'guide.html', 3 | (2 << 2) | (2 << 5) | (1 << 8), 1 | (5 << 1) | (50 << 4) | (2 << 11),
     (2024 << 16) | (3 << 8) | 15, 4, 0, 1, 0, 0, 0, 200, NULL, NULL),
    (1, 'index.html', 3 | (2 << 2) | (2 << 5) | (1 << 8), 1 | (4 << 1) | (90 << 4) | (4 << 11),
     (2024 << 16) | (4 << 8) | 1, 2, 0, 0, 0, 0, 0, 200, NULL, NULL),
    (1, 'old.html', 3 | (5 << 2) | (3 << 5) | (1 << 8), 0 | (4 << 1) | (20 << 4) | (4 << 11), NULL,
     0, 0, 0, 0, 0, 0, 200, NULL, NULL);
)sql";

// The format a project file's header names (SQLite keeps user_version at byte 60, big-endian).
int FormatInHeader(const std::string& bytes) {
    int format = 0;
    for (std::size_t at = 60; at < 64 && at < bytes.size(); ++at)
        format = format << 8 | static_cast<unsigned char>(bytes[at]);
    return format;
}

TEST(ProjectUpgradeTest, AFirstFormatProjectOpensUpgradedAndIsSavedInTheCurrentFormat) {
    test::ScratchFolder scratch;
    const std::string path = scratch.File("site.bwproj");
    test::WriteFileBytes(path, "");
    ASSERT_TRUE(test::EditDatabase(path, FIRST_FORMAT_PROJECT));
    const std::string saved = ReadFileBytes(path);
    ASSERT_EQ(FormatInHeader(saved), 1);

    SiteTree tree;
    ProjectSettings settings;
    std::u16string problem;
    ASSERT_TRUE(OpenProject(Wide(path), settings, tree, problem)) << Narrow(problem);
    EXPECT_EQ(ReadFileBytes(path), saved) << "opening changes nothing";
    EXPECT_EQ(settings, (ProjectSettings{.source = {.kind = SourceKind::LOCAL,
                                                    .folder = u"/srv/site",
                                                    .domain = u"www.example.test"},
                                         .addLastModification = true}));
    EXPECT_EQ(tree.siteScheme(), SiteScheme::HTTP);
    EXPECT_EQ(tree.siteChangeFrequency(), ChangeFrequency::MONTHLY);
    const std::uint32_t docs = tree.ChildNamed(tree.root(), ItemKind::BRANCH, u"docs");
    const std::uint32_t guide = tree.ChildNamed(docs, ItemKind::PAGE, u"guide.html");
    const std::uint32_t index = tree.ChildNamed(tree.root(), ItemKind::PAGE, u"index.html");
    const std::uint32_t old = tree.ChildNamed(tree.root(), ItemKind::PAGE, u"old.html");
    ASSERT_NE(guide, 0u);
    ASSERT_NE(index, 0u);
    ASSERT_NE(old, 0u);
    EXPECT_EQ(tree.page(guide).changeFrequency, ChangeFrequency::MONTHLY);
    EXPECT_EQ(tree.page(guide).userChoices, CHOSE_CHANGE_FREQUENCY);
    EXPECT_EQ(tree.page(guide).year, 2024);
    EXPECT_FLOAT_EQ(tree.page(index).priority, 0.9f);
    EXPECT_EQ(tree.page(old).state(), PageState::GONE);
    EXPECT_EQ(tree.item(old).image, ItemImage::IMAGE_PAGE_UNREACHED);
    EXPECT_TRUE(tree.RedirectTarget(old).empty());

    const std::string map = test::WrittenMap(tree, settings, scratch.Path());
    EXPECT_THAT(map, HasSubstr("<loc>http://www.example.test/docs/guide.html</loc>"));
    EXPECT_THAT(map, HasSubstr("<priority>0.90</priority>"));
    EXPECT_THAT(map, Not(HasSubstr("old.html")));

    // Saved, it is a project of the current format that gives back the same.
    ASSERT_TRUE(SaveProject(Wide(path), settings, tree, problem)) << Narrow(problem);
    EXPECT_EQ(FormatInHeader(ReadFileBytes(path)), 2);
    SiteTree reopened;
    ProjectSettings reopenedSettings;
    ASSERT_TRUE(OpenProject(Wide(path), reopenedSettings, reopened, problem)) << Narrow(problem);
    EXPECT_EQ(test::RecordsOf(reopened), test::RecordsOf(tree));
    EXPECT_EQ(reopenedSettings, settings);
}

}  // namespace
}  // namespace bw
