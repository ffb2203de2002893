// Whatever the file at a project's path is, opening it never changes it, and what is no whole
// project of this program's format is refused with a sentence that says why, the tree and
// settings handed in left empty.

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/scratch_folder.h"
#include "project/project_file.h"
#include "project_files.h"
#include "tree_records.h"

namespace bw {
namespace {

using test::EditDatabase;
using test::Narrow;
using test::ReadFileBytes;
using test::ScratchFolder;
using test::Wide;
using test::WriteFileBytes;

// A project of a few hundred items, saved once for all cases.
const std::string& GoodProject() {
    static const std::string bytes = [] {
        ScratchFolder scratch;
        std::mt19937 rng(3);
        SiteTree tree;
        test::FillVariedTree(rng, tree, 400);
        std::u16string problem;
        const ProjectSettings settings{{.address = u"www.example.test"}, true};
        EXPECT_TRUE(SaveProject(Wide(scratch.File("good.bwproj")), settings, tree, problem));
        return ReadFileBytes(scratch.File("good.bwproj"));
    }();
    return bytes;
}

// The good project at path, then sql run on it.
bool EditedProject(const std::string& path, const std::string& sql) {
    WriteFileBytes(path, GoodProject());
    return EditDatabase(path, sql);
}

struct Refusal {
    const char* name;
    std::function<bool(const std::string& path)> make;  // what is at the path
    std::u16string reason;  // the message says "Cannot open the project PATH: " reason "."
};

TEST(ProjectRefusalTest, WhatIsNoWholeProjectIsRefusedWithItsReasonAndLeftAsItIs) {
    const std::u16string damaged = u"it is damaged (its item 3 cannot be in a site tree)";
    const std::vector<Refusal> cases = {
        {"nothing there", [](const std::string&) { return true; }, u"No such file or directory"},
        {"a folder", [](const std::string& path) { return ::mkdir(path.c_str(), 0755) == 0; },
         u"Invalid argument"},
        {"a link to a project",
         [](const std::string& path) {
             WriteFileBytes(path + ".real", GoodProject());
             return ::symlink((path + ".real").c_str(), path.c_str()) == 0;
         },
         u"Too many levels of symbolic links"},
        {"an empty file",
         [](const std::string& path) {
             WriteFileBytes(path, "");
             return true;
         },
         u"it is not a Brindlewick project"},
        {"a text file",
         [](const std::string& path) {
             WriteFileBytes(path, "<html>not a project</html>\n");
             return true;
         },
         u"it is not a Brindlewick project (file is not a database)"},
        {"another program's database",
         [](const std::string& path) {
             WriteFileBytes(path, "");
             return EditDatabase(path, "CREATE TABLE item(x)");
         },
         u"it is not a Brindlewick project"},
        {"a newer format",
         [](const std::string& path) { return EditedProject(path, "PRAGMA user_version = 3"); },
         u"it was saved by a newer Brindlewick (project format 3; this one reads format 2)"},
        {"an earlier format's mark on the current tables",
         [](const std::string& path) { return EditedProject(path, "PRAGMA user_version = 1"); },
         u"it is damaged"},
        {"cut short",
         [](const std::string& path) {
             WriteFileBytes(path, GoodProject().substr(0, GoodProject().size() / 2));
             return true;
         },
         u"it is damaged (database disk image is malformed)"},
        {"a page overwritten",
         [](const std::string& path) {
             std::string bytes = GoodProject();
             bytes.replace(bytes.size() - 8192, 4096, 4096, '\xff');
             WriteFileBytes(path, bytes);
             return true;
         },
         u"it is damaged (database disk image is malformed)"},
        {"a column added",
         [](const std::string& path) {
             return EditedProject(path, "ALTER TABLE item ADD COLUMN note TEXT");
         },
         u"it is damaged"},
        {"the items a view",
         [](const std::string& path) {
             return EditedProject(path,
                                  "ALTER TABLE item RENAME TO old; CREATE VIEW item AS SELECT * "
                                  "FROM old");
         },
         u"it is damaged"},
        {"an item two levels below the one before",
         [](const std::string& path) {
             return EditedProject(path,
                                  "UPDATE item SET depth = (SELECT depth FROM item WHERE id = 2) "
                                  "+ 2 WHERE id = 3");
         },
         damaged},
        {"a second site",
         [](const std::string& path) {
             return EditedProject(path,
                                  "UPDATE item SET depth = 0, facts = facts & ~3 | 1 WHERE id = 3");
         },
         damaged},
        {"an item of no kind",
         [](const std::string& path) {
             return EditedProject(path, "UPDATE item SET facts = facts & ~3 WHERE id = 3");
         },
         damaged},
        {"a name with a separator",
         [](const std::string& path) {
             return EditedProject(path, "UPDATE item SET name = '../../etc' WHERE id = 3");
         },
         damaged},
        {"an empty name",
         [](const std::string& path) {
             return EditedProject(path, "UPDATE item SET name = '' WHERE id = 3");
         },
         damaged},
        {"a name that is no text",
         [](const std::string& path) {
             return EditedProject(path, "UPDATE item SET name = x'41' WHERE id = 3");
         },
         damaged},
        {"a link count beyond 32 bits",
         [](const std::string& path) {
             return EditedProject(path, "UPDATE item SET inner_links = 4294967296 WHERE id = 3");
         },
         damaged},
        {"a priority above one",
         [](const std::string& path) {
             return EditedProject(path, "UPDATE item SET map = map | 2032 WHERE id = 3");
         },
         damaged},
        {"no items",
         [](const std::string& path) { return EditedProject(path, "DELETE FROM item"); },
         u"it is damaged (it holds no site)"},
        {"a setting of the wrong kind",
         [](const std::string& path) {
             return EditedProject(path,
                                  "UPDATE setting SET value = 'http' WHERE name = 'source.kind'");
         },
         u"it is damaged (a setting holds a value of the wrong kind)"},
        {"more connections than a crawl may open",
         [](const std::string& path) {
             return EditedProject(path,
                                  "UPDATE setting SET value = 17 WHERE name = 'http.connections'");
         },
         u"it is damaged (a setting holds a value of the wrong kind)"},
        {"an exclusion rule of no action",
         [](const std::string& path) {
             return EditedProject(path,
                                  "INSERT INTO setting VALUES('rules.exclusion.1', '7 0 /x')");
         },
         u"it is damaged (a setting holds a value of the wrong kind)"},
        {"an exclusion rule without its number",
         [](const std::string& path) {
             return EditedProject(path, "INSERT INTO setting VALUES('rules.exclusion.', '0 0 /x')");
         },
         u"it is damaged (a setting holds a value of the wrong kind)"},
        {"a scheme of no site",
         [](const std::string& path) {
             return EditedProject(path, "UPDATE setting SET value = 2 WHERE name = 'site.scheme'");
         },
         u"it is damaged (a setting holds a value of the wrong kind)"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        const std::string path = scratch.File("site.bwproj");
        ASSERT_TRUE(c.make(path));
        const auto content = [&path] {
            return std::filesystem::is_directory(path) ? "a folder" : ReadFileBytes(path);
        };
        const std::string before = content();
        SiteTree tree;
        ASSERT_TRUE(tree.CreateSite(u"www.other.test", false));
        ProjectSettings settings{{.address = u"www.other.test"}, true};
        std::u16string problem;
        EXPECT_FALSE(OpenProject(Wide(path), settings, tree, problem));
        EXPECT_EQ(Narrow(problem),
                  Narrow(u"Cannot open the project " + Wide(path) + u": " + c.reason + u"."));
        EXPECT_EQ(tree.count(), 0u);
        EXPECT_EQ(settings, ProjectSettings{});
        EXPECT_EQ(content(), before);
    }
}

}  // namespace
}  // namespace bw
