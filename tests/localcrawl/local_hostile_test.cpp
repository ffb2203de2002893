// A site folder may hold anything: names that are no UTF-8, names of every length and
// character, pages larger than memory, links the tree cannot take, links that loop or lead
// out, pipes, devices, what the user may not read, deep folders. Every crawl of one ends, in
// bounded memory, with an entry that says why for what could not be read, and leaves a map
// and a LOG.txt that are well-formed.
#include <cstdint>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "content/page_decoding.h"
#include "local_crawl_harness.h"
#include "platform/codepage/utf8.h"
#include "platform/files/process_conditions.h"
#include "platform/files/scratch_folder.h"
#include "site_image.h"
#include "sitemap/site_map_writer.h"
#include "sitemap/xml_validation.h"

namespace bw {
namespace {

using test::LocalCrawlHarness;
using test::SiteImage;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

constexpr char16_t DOMAIN[] = u"www.example.test";
const std::string PAGE = "<html><head><meta charset=\"utf-8\"></head><body>hi</body></html>";

std::u16string Wide(std::string_view bytes) {
    std::u16string wide;
    AppendUtf8AsUtf16(bytes, wide);
    return wide;
}

std::string Link(const std::string& href) { return "<a href=\"" + href + "\">x</a>"; }

// The most memory a crawl may hold at once while it reads a page of MAX_PAGE_BYTES and more,
// the test process's own included; AddressSanitizer holds freed memory back for a while.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::uint64_t PEAK_RESIDENT_LIMIT = 6ull * MAX_PAGE_BYTES;
#else
constexpr std::uint64_t PEAK_RESIDENT_LIMIT = 3ull * MAX_PAGE_BYTES;
#endif

// The file names of the table as the tree names them.
TEST(LocalHostileTest, FileNamesAreReadByTheirBytes) {
    SiteImage site;
    const std::string longest = std::string(250, 'n') + ".html";  // 255 bytes
    site.Write("caf\xE9.html", PAGE);
    site.Write(longest, PAGE);
    site.Write("%41.html", PAGE);
    site.Write("A.html", PAGE);
    site.Write("new\nline.html", PAGE);
    site.Write("d\xFF/in.html", PAGE);
    // Links name the same files by the escapes of their bytes.
    site.Write("index.html", Link("caf%E9.html") + Link("%2541.html") + Link("d%FF/in.html") +
                                 Link("new%0Aline.html"));
    LocalCrawlHarness crawl;

    ASSERT_TRUE(crawl.Crawl(DOMAIN, site.RootText()));

    const std::u16string root = site.RootText();
    const std::vector<std::pair<std::string, std::string>> pages = {
        {"caf%E9.html", "http://www.example.test/caf%E9.html"},
        {longest, "http://www.example.test/" + longest},
        {"%2541.html", "http://www.example.test/%2541.html"},
        {"A.html", "http://www.example.test/A.html"},
        {"new%0Aline.html", "http://www.example.test/new%0Aline.html"},
        {"d%FF/in.html", "http://www.example.test/d%FF/in.html"},
    };
    for (const auto& [treePath, address] : pages) {
        SCOPED_TRACE(treePath);
        const std::uint32_t page = crawl.Find(treePath);
        ASSERT_NE(page, 0u);
        EXPECT_EQ(crawl.tree.page(page).state(), PageState::REACHED);
        EXPECT_THAT(crawl.Entries(), Contains(u"OK File Parsing " + root + u"/" + Wide(treePath)));
        std::u16string url;
        ASSERT_TRUE(crawl.tree.BuildUrl(page, url));
        EXPECT_EQ(url, Wide(address));
    }
    // Every link reached a listed page: none was filed beside it.
    EXPECT_EQ(crawl.tree.pageCount(), pages.size() + 1);
}

TEST(LocalHostileTest, PageLargerThanTheLimitIsReadUpToIt) {
    SiteImage site;
    site.SparseFile("big.html", MAX_PAGE_BYTES + (16 << 20),
                    {{0, Link("inside.html")}, {MAX_PAGE_BYTES + 1024, Link("beyond.html")}});
    LocalCrawlHarness crawl;

    ASSERT_TRUE(crawl.Crawl(DOMAIN, site.RootText()));

    EXPECT_THAT(crawl.Entries(), Contains(u"OK File Parsing " + site.RootText() +
                                          u"/big.html only its first 67108864 of 83886080 "
                                          u"bytes read"));
    EXPECT_NE(crawl.Find("inside.html"), 0u);
    EXPECT_EQ(crawl.Find("beyond.html"), 0u);
    // The text handed to link extraction: the limit's bytes, one unit each.
    EXPECT_EQ(crawl.progress.PageTotal(), MAX_PAGE_BYTES);
}

TEST(LocalHostileTest, LinksTheTreeRefusesAreCountedOnTheirPage) {
    SiteImage site;
    const std::string longSegment = std::string(600, 's') + ".html";
    const std::string longPath =
        std::string(350, 'a') + "/" + std::string(350, 'b') + "/" + std::string(330, 'c') + ".html";
    site.Write("links.html", Link("kept.html") + Link(longSegment) + Link(longPath));
    site.Write("plain.html", Link("kept.html"));
    LocalCrawlHarness crawl;

    ASSERT_TRUE(crawl.Crawl(DOMAIN, site.RootText()));

    const std::u16string root = site.RootText();
    EXPECT_THAT(crawl.Entries(),
                Contains(u"OK File Parsing " + root + u"/links.html 2 links left out as too long"));
    EXPECT_THAT(crawl.Entries(), Contains(u"OK File Parsing " + root + u"/plain.html"));
    EXPECT_NE(crawl.Find("kept.html"), 0u);
}

// One row of the hostile folder: what it is made of, and the entry that says what became
// of it. A row whose `unprivileged` is set holds what only a user without privileges is
// refused.
struct HostileRow {
    const char* name;
    std::string entry;
    bool unprivileged = false;
};

// The entries of LOG.txt: each is followed by CR LF CR LF.
std::vector<std::string> LogEntries(const std::string& log) {
    std::vector<std::string> entries;
    for (std::size_t start = 0; start < log.size();) {
        const std::size_t end = log.find("\r\n\r\n", start);
        if (end == std::string::npos) {
            entries.push_back(log.substr(start));  // not followed as it should be
            break;
        }
        entries.push_back(log.substr(start, end - start));
        start = end + 4;
    }
    return entries;
}

// An entry of LOG.txt is UTF-8 text on one line.
bool IsOneLineOfText(const std::string& entry) {
    if (entry.empty() || !IsValidUtf8(entry)) return false;
    for (const char c : entry) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    }
    return true;
}

TEST(LocalHostileTest, HostileFolderIsCrawledToItsEndAndLeavesAWellFormedMapAndLog) {
    SiteImage site;
    const std::string root = site.Root();
    const std::string deep = [] {
        std::string path;
        for (int level = 0; level < 1000; ++level) path += "d/";
        return path;
    }();
    std::string manyLinks;
    for (int link = 1; link <= 100'000; ++link)
        manyLinks += Link("l" + std::to_string(link) + ".html");
    const std::string spaces(250, ' ');

    site.Write("index.html", PAGE);
    site.Link("loop-a.html", "loop-b.html");
    site.Link("loop-b.html", "loop-a.html");
    site.Link("again", ".");
    site.Fifo("pipe.html");
    const bool device = site.NullDevice("device.html");
    if (!device) site.Link("device.html", "/dev/null");
    site.SparseFile("huge.html", (5ull << 30) + 1, {{0, Link("inside.html")}});
    site.Write("caf\xE9.html", PAGE);
    site.Write(std::string(250, 'n') + ".html", PAGE);
    site.Write("%41.html", PAGE);
    site.Write("new\nline\x01.html", PAGE);
    site.Write("a&b<c>\"'.html", PAGE);
    site.Write(deep + "deep.html", PAGE);
    site.Write("many.html", manyLinks);
    site.Write("long-link.html", Link(std::string(600, 's') + ".html"));
    site.Write(spaces + "/" + spaces + "/" + spaces + "/" + spaces + ".html", PAGE);
    site.Write("secret.html", PAGE);
    site.Permissions("secret.html", 0);
    site.Write("closed/inner.html", PAGE);
    site.Permissions("closed", 0);
    site.OpenToEveryone();

    const std::vector<HostileRow> rows = {
        {"symbolic link loop", "Failed Local Site Image Crawling " + root +
                                   "/loop-a.html: Too many levels of symbolic links"},
        {"FIFO",
         "Failed File Parsing " + root + "/pipe.html: A named pipe (FIFO), not a regular file"},
        {"device", device ? "Failed File Parsing " + root +
                                "/device.html: A character device, not a regular file"
                          : "Failed Local Site Image Crawling " + root +
                                "/device.html: Outside the site folder"},
        {"huge sparse file",
         "OK File Parsing " + root + "/huge.html only its first 67108864 of 5368709121 bytes read"},
        {"its link within the limit",
         "Failed File Parsing " + root + "/inside.html: No such file or directory"},
        {"not UTF-8", "OK File Parsing " + root + "/caf%E9.html"},
        {"255 bytes", "OK File Parsing " + root + "/" + std::string(250, 'n') + ".html"},
        {"percent sign", "OK File Parsing " + root + "/%2541.html"},
        {"control characters", "OK File Parsing " + root + "/new%0Aline%01.html"},
        {"markup characters", "OK File Parsing " + root + "/a&b<c>\"'.html"},
        {"1,000 nested folders", "Failed File Parsing deep.html: File name too long"},
        {"100,000 links", "OK File Parsing " + root + "/many.html"},
        {"the last of them",
         "Failed File Parsing " + root + "/l99999.html: No such file or directory"},
        {"a link too long",
         "OK File Parsing " + root + "/long-link.html 1 links left out as too long"},
        {"an address too long for the map",
         "Failed Making the Canonical Address http://www.example.test/" + spaces + "/" + spaces +
             "/" + spaces + "/" + spaces +
             ".html the canonical address is longer than 2048 characters"},
        {"unreadable file", "Failed File Parsing " + root + "/secret.html: Permission denied",
         true},
        {"unreadable folder",
         "Failed Local Site Image Crawling " + root + "/closed: Permission denied", true},
    };

    test::ScratchFolder output;
    const bool unprivileged = ::geteuid() != 0 || test::CanDropPrivileges();
    test::ForkedWork crawler;
    ASSERT_TRUE(crawler.Start([&] {
        if (unprivileged && !test::DropPrivileges()) return false;
        rlimit descriptors{};
        ::getrlimit(RLIMIT_NOFILE, &descriptors);
        descriptors.rlim_cur = descriptors.rlim_max;  // one per open folder of the deep path
        ::setrlimit(RLIMIT_NOFILE, &descriptors);
        LocalCrawlHarness crawl;
        const std::u16string outputFolder = Wide(output.Path());
        if (!crawl.log.OpenLogFile(outputFolder) || !crawl.Crawl(DOMAIN, site.RootText())) {
            return false;
        }
        SiteMapContext context(crawl.tree, crawl.log);
        context.chooseFolder = [&](std::u16string& folder, std::u16string_view) {
            folder = outputFolder;
            return true;
        };
        return GenerateSiteMap(context);
    }));
    const int status = crawler.Wait();
    ASSERT_TRUE(test::ForkedWork::Succeeded(status)) << "wait status " << status;
    // Reading the 5 GiB page whole would take some 15 GB; its first MAX_PAGE_BYTES and their
    // text (two bytes a unit) are not held whole at once.
    EXPECT_LT(crawler.PeakResidentKilobytes(), PEAK_RESIDENT_LIMIT / 1024);

    const std::vector<std::string> entries =
        LogEntries(test::ReadFileBytes(output.File("LOG.txt")));
    for (const std::string& entry : entries) {
        EXPECT_TRUE(IsOneLineOfText(entry)) << entry.substr(0, 200);
    }
    EXPECT_TRUE(test::ValidatesAgainst(output.File("sitemap.xml"), "sitemap.xsd"));
    const std::string map = test::ReadFileBytes(output.File("sitemap.xml"));
    for (const char* location : {"/caf%E9.html", "/%2541.html", "/new%0Aline%01.html",
                                 "/a&amp;b%3Cc%3E%22&apos;.html", "/huge.html", "/many.html"}) {
        EXPECT_NE(map.find("<loc>http://www.example.test" + std::string(location) + "</loc>"),
                  std::string::npos)
            << location;
    }
    bool skipped = false;
    for (const HostileRow& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.unprivileged && !unprivileged) {
            skipped = true;
            continue;
        }
        EXPECT_THAT(entries, Contains(row.entry));
    }
    EXPECT_THAT(entries, Not(Contains(::testing::HasSubstr("beyond"))));
    if (skipped) {
        GTEST_SKIP() << "the unreadable file and folder were not checked: the tests run as root "
                        "and no child process can give up root here";
    }
}

}  // namespace
}  // namespace bw
