// A project saved and opened again is the project that was saved: its settings, every item
// of its tree with its record and the user's marks, and so the map it writes; a save
// replaces a project only whole, whatever stops it.

#include "project/project_file.h"

#include <random>
#include <string>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "platform/files/process_conditions.h"
#include "platform/files/scratch_folder.h"
#include "project_files.h"
#include "tree_records.h"

namespace bw {
namespace {

using test::Narrow;
using test::ReadFileBytes;
using test::RecordsOf;
using test::ScratchFolder;
using test::Wide;

std::string MakeFolder(const ScratchFolder& scratch, const std::string& name) {
    const std::string folder = scratch.File(name);
    EXPECT_EQ(::mkdir(folder.c_str(), 0755), 0);
    return folder;
}

TEST(ProjectFileTest, AnOpenedProjectIsTheSavedOneAndWritesTheSameMap) {
    const ProjectSource everything{SourceKind::HTTP,    u"www.example.test/index.html",
                                   u"/srv/site \u00e9", u"www.example.test",
                                   u"ftp.example.test", u"webmaster"};
    struct Case {
        const char* name;
        SourceKind kind;
        ProjectSource kept;  // what the file keeps of `everything` for this kind
        bool addLastModification;
    };
    const Case cases[] = {
        {"HTTP", SourceKind::HTTP, {.address = everything.address}, true},
        {"LOCAL",
         SourceKind::LOCAL,
         {.kind = SourceKind::LOCAL, .folder = everything.folder, .domain = everything.domain},
         false},
        {"FTP",
         SourceKind::FTP,
         {.kind = SourceKind::FTP,
          .domain = everything.domain,
          .server = everything.server,
          .userName = everything.userName},
         true},
    };
    // The crawl settings a staging site would be kept with.
    const HttpCrawlSettings http{.connections = 2, .pauseMs = 1500, .verifyCertificates = false};
    PageRuleSettings rules{
        .obeyRobotsTxt = false, .indexFileAsDirectory = true, .httpIndexFileByName = true};
    // More than nine rules, so that their order is not that of their rows' names.
    for (int n = 1; n <= 11; ++n) {
        const std::string pattern = "/private-" + std::to_string(n) + "/**";
        rules.exclusionRules.push_back({.pattern = Wide(pattern)});
    }
    rules.exclusionRules.push_back({.pattern = u"\\.pdf$ \u00e9",
                                    .syntax = ExclusionRule::Syntax::REGULAR_EXPRESSION,
                                    .action = ExclusionRule::Action::LEAVE_OUT_OF_MAP});
    unsigned seed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        std::mt19937 rng(++seed);
        SiteTree tree;
        test::FillVariedTree(rng, tree, 600);
        ProjectSettings settings{everything, c.addLastModification, http, rules};
        settings.source.kind = c.kind;
        const test::TreeRecords saved = RecordsOf(tree);
        const std::string path = scratch.File("site.bwproj");
        std::u16string problem;
        ASSERT_TRUE(SaveProject(Wide(path), settings, tree, problem)) << Narrow(problem);
        const std::string map = test::WrittenMap(tree, settings, MakeFolder(scratch, "before"));
        ASSERT_FALSE(map.empty());

        SiteTree opened;
        ProjectSettings openedSettings;
        ASSERT_TRUE(OpenProject(Wide(path), openedSettings, opened, problem)) << Narrow(problem);
        EXPECT_EQ(RecordsOf(opened), saved);
        EXPECT_EQ(openedSettings, (ProjectSettings{c.kept, c.addLastModification, http, rules}));
        EXPECT_EQ(test::WrittenMap(opened, openedSettings, MakeFolder(scratch, "after")), map);
    }
}

TEST(ProjectFileTest, SavingAgainReplacesTheFileWholeAndClearsOnlyItsOwnLeftovers) {
    ScratchFolder scratch;
    const std::string path = scratch.File("site.bwproj");
    std::mt19937 rng(7);
    SiteTree first;
    test::FillVariedTree(rng, first, 200);
    SiteTree second;
    test::FillVariedTree(rng, second, 300);
    std::u16string problem;
    ASSERT_TRUE(SaveProject(Wide(path), {}, first, problem)) << Narrow(problem);
    // What a killed save of a project and a killed map write left behind.
    const std::string projectLeftover = scratch.File(".bwproj.tmp-AbC123");
    const std::string mapLeftover = scratch.File(".sitemap.xml.tmp-AbC123");
    test::WriteFileBytes(projectLeftover, "half a project");
    test::WriteFileBytes(mapLeftover, "half a map");
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    ASSERT_TRUE(SaveProject(Wide(path), {}, second, problem)) << Narrow(problem);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);  // renamed into place, never rewritten in place
    EXPECT_FALSE(test::FileExists(projectLeftover));
    EXPECT_EQ(ReadFileBytes(mapLeftover), "half a map");

    SiteTree opened;
    ProjectSettings settings;
    ASSERT_TRUE(OpenProject(Wide(path), settings, opened, problem)) << Narrow(problem);
    EXPECT_EQ(RecordsOf(opened), RecordsOf(second));
}

TEST(ProjectFileTest, ASaveStoppedByTheFileSizeLimitKeepsThePreviousProject) {
    ScratchFolder scratch;
    const std::string path = scratch.File("site.bwproj");
    std::mt19937 rng(11);
    SiteTree previous;
    test::FillVariedTree(rng, previous, 100);
    std::u16string problem;
    ASSERT_TRUE(SaveProject(Wide(path), {}, previous, problem)) << Narrow(problem);
    const std::string bytes = ReadFileBytes(path);
    ASSERT_LT(bytes.size(), 64u * 1024);

    // The saving process keeps the system's way with the limit: a write across it raises
    // SIGXFSZ, which ends a process that does not hold it back.
    SiteTree larger;
    test::FillVariedTree(rng, larger, 20000);
    test::ForkedWork saver;
    ASSERT_TRUE(saver.Start([&] {
        const rlimit noCore{0, 0};
        const rlimit size{64 * 1024, RLIM_INFINITY};
        std::u16string refusal;
        return ::setrlimit(RLIMIT_CORE, &noCore) == 0 && ::setrlimit(RLIMIT_FSIZE, &size) == 0 &&
               !SaveProject(Wide(path), {}, larger, refusal) &&
               refusal == u"Cannot save the project " + Wide(path) +
                              u": File too large. An earlier file of that name is kept.";
    }));
    const int status = saver.Wait();
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_TRUE(test::ForkedWork::Succeeded(status));

    EXPECT_EQ(ReadFileBytes(path), bytes);
    EXPECT_EQ(test::FolderNames(scratch.Path()), std::vector<std::string>{"site.bwproj"});
    SiteTree opened;
    ProjectSettings settings;
    ASSERT_TRUE(OpenProject(Wide(path), settings, opened, problem)) << Narrow(problem);
    EXPECT_EQ(RecordsOf(opened), RecordsOf(previous));
}

}  // namespace
}  // namespace bw
