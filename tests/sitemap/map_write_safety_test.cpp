// Whatever stops a write (a folder the writer may not change, a file-size limit, a kill in
// the middle), the map in place stays whole and valid, and the next write removes what a
// killed one left behind; the renames follow their documented order.
#include <csignal>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "map_job.h"
#include "platform/files/file_access.h"
#include "platform/files/folder_events.h"
#include "platform/files/process_conditions.h"
#include "platform/files/scratch_folder.h"
#include "xml_validation.h"

namespace bw {
namespace {

using test::FolderFiles;
using test::FolderNames;
using test::ForkedWork;
using test::MapJob;
using test::ReadFileBytes;
using test::ScratchFolder;
using test::ValidatesAgainst;
using ::testing::ElementsAre;

const std::string TEMPORARY_PREFIX(MapFileSet::TEMPORARY_PREFIX.begin(),
                                   MapFileSet::TEMPORARY_PREFIX.end());

std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Every map file of folder validates: "sitemap.xml" as a map or an index, its parts as maps.
bool MapFilesValidate(const std::string& folder) {
    bool valid = true;
    for (const auto& [name, bytes] : FolderFiles(folder)) {
        const bool index = bytes.find("<sitemapindex") != std::string::npos;
        valid =
            valid && ValidatesAgainst(folder + "/" + name, index ? "siteindex.xsd" : "sitemap.xsd");
    }
    return valid;
}

std::string MakeFolder(const ScratchFolder& scratch, const std::string& name) {
    const std::string folder = scratch.File(name);
    if (::mkdir(folder.c_str(), 0755) != 0) return {};
    return folder;
}

std::string FailureLine(const std::string& folder, const std::string& reason) {
    return "Failed Writing the Site Map File " + folder + "/sitemap.xml " + reason;
}

TEST(MapWriteSafetyTest, FolderTheWriterMayNotChangeKeepsThePreviousMap) {
    if (!test::CanDropPrivileges()) {
        GTEST_SKIP() << "the tests run as root and no child process can give up root here, "
                        "so a folder's permissions would not stop the writer";
    }
    ScratchFolder scratch;
    const std::string maps = MakeFolder(scratch, "maps");
    MapJob previous(maps, 3, 2);  // an index and two parts
    ASSERT_TRUE(previous.Write());
    const auto before = FolderFiles(maps);
    ASSERT_EQ(before.size(), 3u);
    ASSERT_EQ(::chmod(maps.c_str(), 0555), 0);

    MapJob next(maps, 10);
    ForkedWork writer;
    ASSERT_TRUE(writer.Start([&] {
        return test::DropPrivileges() && next.log.OpenLogFile(Wide(scratch.Path())) &&
               !next.Write();
    }));
    EXPECT_TRUE(ForkedWork::Succeeded(writer.Wait()));

    EXPECT_EQ(FolderFiles(maps), before);
    EXPECT_TRUE(MapFilesValidate(maps));
    EXPECT_EQ(ReadFileBytes(scratch.File("LOG.txt")), "Starting of Site Map Generating...\r\n\r\n" +
                                                          FailureLine(maps, "Permission denied") +
                                                          "\r\n\r\n");
}

TEST(MapWriteSafetyTest, FileSizeLimitFailsTheWriteAndKeepsThePreviousMap) {
    ScratchFolder scratch;
    const std::string maps = MakeFolder(scratch, "maps");
    MapJob previous(maps, 3);
    ASSERT_TRUE(previous.Write());
    const auto before = FolderFiles(maps);

    // The writer's process keeps the system's way with the limit: a write across it raises
    // SIGXFSZ, which ends a process that does not hold it back.
    MapJob next(maps, 2000);
    ForkedWork writer;
    ASSERT_TRUE(writer.Start([&] {
        const rlimit noCore{0, 0};
        const rlimit size{64 * 1024, RLIM_INFINITY};
        return ::setrlimit(RLIMIT_CORE, &noCore) == 0 && ::setrlimit(RLIMIT_FSIZE, &size) == 0 &&
               next.log.OpenLogFile(Wide(scratch.Path())) && !next.Write();
    }));
    const int status = writer.Wait();
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_TRUE(ForkedWork::Succeeded(status));

    EXPECT_EQ(FolderFiles(maps), before);
    EXPECT_TRUE(MapFilesValidate(maps));
    EXPECT_EQ(ReadFileBytes(scratch.File("LOG.txt")), "Starting of Site Map Generating...\r\n\r\n" +
                                                          FailureLine(maps, "File too large") +
                                                          "\r\n\r\n");
}

TEST(MapWriteSafetyTest, KilledWriteKeepsThePreviousMapAndTheNextWriteClearsItsFiles) {
    ScratchFolder scratch;
    const std::string maps = scratch.Path();
    MapJob previous(maps, 3);
    ASSERT_TRUE(previous.Write());
    const auto before = FolderFiles(maps);

    MapJob large(maps, 100'000);  // two parts and an index, about 15 MB
    test::FolderEvents events(maps, IN_MODIFY);
    ForkedWork writer;
    ASSERT_TRUE(writer.Start([&] { return large.Write(); }));
    // The kill comes as soon as the writer has written into one of its files.
    ASSERT_TRUE(events.WaitFor(TEMPORARY_PREFIX, IN_MODIFY, writer.Pid()));
    const int status = writer.Kill(SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto after = FolderFiles(maps);
    std::size_t leftBehind = 0;
    for (auto file = after.begin(); file != after.end();) {
        const bool temporary = file->first.starts_with(TEMPORARY_PREFIX);
        leftBehind += temporary ? 1 : 0;
        file = temporary ? after.erase(file) : std::next(file);
    }
    EXPECT_GE(leftBehind, 1u);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(ValidatesAgainst(maps + "/sitemap.xml", "sitemap.xsd"));

    MapJob next(maps, 5);
    ASSERT_TRUE(next.Write());
    EXPECT_THAT(FolderNames(maps), ElementsAre("sitemap.xml"));
}

TEST(MapWriteSafetyTest, OnlyTheLeftoversOfKilledWritesAreRemoved) {
    ScratchFolder scratch;
    const std::string folder = scratch.Path();
    test::WriteFileBytes(scratch.File(TEMPORARY_PREFIX + "AbC123"), "<?xml half a map");
    // Named nearly like a temporary file, or not at all.
    const std::vector<std::string> lookAlikes = {TEMPORARY_PREFIX + "AbC12",
                                                 TEMPORARY_PREFIX + "AbC1234",
                                                 TEMPORARY_PREFIX + "Ab_123",
                                                 TEMPORARY_PREFIX + "AbC123.bak",
                                                 TEMPORARY_PREFIX.substr(1) + "AbC123",
                                                 "notes.txt"};
    for (const std::string& name : lookAlikes) test::WriteFileBytes(scratch.File(name), name);
    // Named like one, but held by a write in progress, a link, a folder.
    FileAccess held;
    ASSERT_TRUE(held.CreateForWrite(Wide(folder), Wide(TEMPORARY_PREFIX + "HeLd42")));
    ASSERT_EQ(::symlink("notes.txt", scratch.File(TEMPORARY_PREFIX + "LiNk42").c_str()), 0);
    ASSERT_EQ(::mkdir(scratch.File(TEMPORARY_PREFIX + "FoLd42").c_str(), 0755), 0);

    MapJob job(folder, 2);
    ASSERT_TRUE(job.Write());

    std::set<std::string> expected(lookAlikes.begin(), lookAlikes.end());
    expected.insert({TEMPORARY_PREFIX + "HeLd42", TEMPORARY_PREFIX + "LiNk42",
                     TEMPORARY_PREFIX + "FoLd42", "sitemap.xml"});
    const std::vector<std::string> names = FolderNames(folder);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
    EXPECT_EQ(ReadFileBytes(scratch.File("notes.txt")), "notes.txt");
}

struct RenameCase {
    const char* name;
    int previousPages;
    int nextPages;
    std::vector<std::string> events;  // what happens to the map's own names, in order
};

TEST(MapWriteSafetyTest, PartsAreRenamedFirstTheMapLastThenTheOldPartsGo) {
    constexpr std::uint32_t URLS_PER_FILE = 4;  // 11 addresses make 3 parts, 7 make 2
    const std::vector<RenameCase> cases = {
        {"one file, then three parts",
         2,
         10,
         {"moved sitemap-1.xml", "moved sitemap-2.xml", "moved sitemap-3.xml",
          "moved sitemap.xml"}},
        {"three parts, then two",
         10,
         6,
         {"moved sitemap-1.xml", "moved sitemap-2.xml", "moved sitemap.xml",
          "removed sitemap-3.xml"}},
        {"three parts, then one file",
         10,
         2,
         {"moved sitemap.xml", "removed sitemap-1.xml", "removed sitemap-2.xml",
          "removed sitemap-3.xml"}},
    };
    for (const RenameCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        MapJob previous(scratch.Path(), c.previousPages, URLS_PER_FILE);
        ASSERT_TRUE(previous.Write());
        test::FolderEvents events(scratch.Path(), IN_CREATE | IN_MODIFY | IN_MOVED_TO | IN_DELETE);

        MapJob next(scratch.Path(), c.nextPages, URLS_PER_FILE);
        ASSERT_TRUE(next.Write());

        // Nothing but the temporary files is ever written in place.
        std::vector<std::string> seen;
        for (const test::FolderEvents::Event& event : events.Take()) {
            if (event.name.starts_with(TEMPORARY_PREFIX)) continue;
            const char* what = (event.mask & IN_MOVED_TO) ? "moved "
                               : (event.mask & IN_DELETE) ? "removed "
                                                          : "written ";
            seen.push_back(what + event.name);
        }
        EXPECT_EQ(seen, c.events);
        EXPECT_TRUE(MapFilesValidate(scratch.Path()));
    }
}

}  // namespace
}  // namespace bw
