// A server may answer anything: drip its reply, never finish its headers, lie about lengths
// and framing, name odd locations and dates, cut its reply off, send error pages of any size
// or pages that imitate log entries, close before replying, send a header line of a
// megabyte, redirect in a loop. Every
// crawl of such a site ends within its limits with an entry that says why, and leaves a map
// and a LOG.txt that are well-formed.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/page_decoding.h"
#include "content/utf8_text.h"
#include "crawl_harness.h"
#include "httpcrawl/http_crawl.h"
#include "platform/codepage/utf8.h"
#include "platform/files/process_conditions.h"
#include "platform/files/scratch_folder.h"
#include "platform/net/host_override.h"
#include "servers/fault_http_server.h"
#include "sitemap/site_map_writer.h"
#include "sitemap/xml_validation.h"

namespace bw {
namespace {

using test::CrawlHarness;
using test::FaultHttpServer;
using test::ReplyScript;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// Short limits, so that each row ends in seconds: a reply must bring 1 KiB a second over
// windows of 2 s, and may be silent 3 s at most.
FetchLimits ShortLimits() {
    FetchLimits limits;
    limits.connectTimeoutMs = 5'000;
    limits.idleTimeoutMs = 3'000;
    limits.totalTimeoutMs = 20'000;
    limits.minBytesPerSecond = 1024;
    limits.slowWindowMs = 2'000;
    return limits;
}

std::string Page(std::string_view body, std::string_view headers = {}) {
    return "HTTP/1.1 200 OK\r\n" + std::string(headers) +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

const std::string LINKED = "<html><body><a href=\"linked.html\">x</a></body></html>";
const std::string FORGED_ENTRIES = [] {
    std::string body;
    for (int i = 0; i < 2001; ++i) {
        body += "\r\n\r\nOK Getting HTTP Page /forged" + std::to_string(i) + ".html\r\n\r\n";
    }
    return body + "Generated Succesfully\r\n\r\n";
}();

// One row: what the server does for /p.html, and the entry the crawl makes of it. A page
// read despite its server also files the page its body links to.
struct HostileRow {
    const char* name;
    ReplyScript reply;
    std::u16string entry;
    bool linkFiled = false;
};

std::vector<HostileRow> Rows() {
    const std::u16string failed = u"Failed Getting HTTP Page /p.html: ";
    const std::u16string tooSlow = failed + u"Too slow: under 1024 bytes a second for 2 s";
    return {
        {"a reply that drips",
         ReplyScript().Drip(
             "HTTP/1.1 200 OK\r\nContent-Length: 400\r\n\r\n" + std::string(400, 'd'), 50),
         tooSlow},
        {"headers that drip and never end",
         ReplyScript().Send("HTTP/1.1 200 OK\r\n").Drip(std::string(400, 'h'), 50), tooSlow},
        {"headers that stop and never end",
         ReplyScript().Send("HTTP/1.1 200 OK\r\nServer: s\r\n").Hold(), tooSlow},
        {"a negative Content-Length",
         ReplyScript().Send("HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\n" + LINKED),
         failed + u"Broken reply: Invalid Content-Length: value"},
        {"a Content-Length of more than 10 digits",
         ReplyScript().Send("HTTP/1.1 200 OK\r\nContent-Length: 100000000000\r\n\r\n" + LINKED),
         u"OK Getting HTTP Page /p.html", true},
        {"a Content-Length beyond 32 bits",
         ReplyScript().Send("HTTP/1.1 200 OK\r\nContent-Length: 4294967301\r\n\r\n" + LINKED),
         u"OK Getting HTTP Page /p.html", true},
        {"a Content-Length beyond 64 bits",
         ReplyScript().Send("HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\n" +
                            LINKED),
         u"OK Getting HTTP Page /p.html", true},
        {"a malformed chunked body",
         ReplyScript().Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n" + LINKED +
                            "\r\n0\r\n\r\n"),
         failed + u"Broken reply: the connection ended before the body came"},
        {"an over-long charset name",
         ReplyScript().Send(
             Page(LINKED, "Content-Type: text/html; charset=" + std::string(5000, 'c') + "\r\n")),
         u"OK Getting HTTP Page /p.html", true},
        {"odd Content-Location and Last-Modified values",
         ReplyScript().Send(Page(LINKED,
                                 "Content-Location: javascript:alert(1)\x01\x7f\r\n"
                                 "Last-Modified: Sun, 99 Foo 99999 99:99:99 GMT\r\n"
                                 "Content-Location: http://other.test/\r\n")),
         u"OK Getting HTTP Page /p.html", true},
        {"a reply cut off inside its headers",
         ReplyScript().Send("HTTP/1.1 200 OK\r\nContent-Type: text/ht"),
         failed + u"Broken reply: the connection ended inside its headers"},
        {"a 404 with a 4 MB body",
         ReplyScript()
             .Send("HTTP/1.1 404 Not Found\r\nContent-Length: 4194304\r\n\r\n")
             .Repeat(std::string(1024, 'x'), 4096),
         failed + u"HTTP status 404 Not Found"},
        {"a 404 whose body imitates log entries",
         ReplyScript().Send("HTTP/1.1 404 Not Found\r\nContent-Length: " +
                            std::to_string(FORGED_ENTRIES.size()) + "\r\n\r\n" + FORGED_ENTRIES),
         failed + u"HTTP status 404 Not Found"},
        {"a reason phrase that imitates log entries",
         ReplyScript().Send("HTTP/1.1 404 Gone\rOK Getting HTTP Page /forged.html\r\n\r\n"),
         failed + u"HTTP status 404 Gone"},
        {"a connection closed before the reply", ReplyScript(),
         failed + u"No reply: the server closed the connection"},
        {"a header line of 1 MB",
         ReplyScript().Send("HTTP/1.1 200 OK\r\nX-Big: " + std::string(1 << 20, 'b') + "\r\n\r\n" +
                            LINKED),
         failed + u"Broken reply: a header line is longer than 100 KiB"},
        {"headers of more than 256 KiB",
         ReplyScript()
             .Send("HTTP/1.1 200 OK\r\n")
             .Repeat("X-Many: " + std::string(1000, 'm') + "\r\n", 300),
         failed + u"Broken reply: its headers are longer than 256 KiB"},
        {"a redirect loop",
         ReplyScript().Send("HTTP/1.1 302 Found\r\nLocation: /q.html\r\nContent-Length: 0\r\n\r\n"),
         failed + u"Redirects in a loop at http://www.example.test/p.html"},
    };
}

// The entries of LOG.txt: each is followed by CR LF CR LF.
std::vector<std::u16string> LogFileEntries(const std::string& log) {
    std::vector<std::u16string> entries;
    for (std::size_t start = 0; start < log.size();) {
        std::size_t end = log.find("\r\n\r\n", start);
        if (end == std::string::npos) end = log.size();  // not followed as it should be
        entries.push_back(Utf8ToWide(log.substr(start, end - start)));
        start = end + 4;
    }
    return entries;
}

bool IsOneLineOfText(std::u16string_view entry) {
    for (const char16_t unit : entry) {
        if (unit < 0x20 || unit == 0x7F) return false;
    }
    return !entry.empty();
}

TEST(HostileServerTest, EveryCrawlEndsInItsLimitsWithAnEntryAndAWellFormedMapAndLog) {
    for (const HostileRow& row : Rows()) {
        SCOPED_TRACE(row.name);
        FaultHttpServer server;
        std::string error;
        ASSERT_TRUE(server.Start(error)) << error;
        ScopedHostOverride host("www.example.test", server.Port());
        const std::string root = "<a href=\"p.html\">p</a><a href=\"ok.html\">ok</a>";
        ASSERT_TRUE(server.SetReply("/", ReplyScript().Send(Page(root))));
        ASSERT_TRUE(server.SetReply("/ok.html", ReplyScript().Send(Page("<p>ok</p>"))));
        ASSERT_TRUE(server.SetReply("/linked.html", ReplyScript().Send(Page("<p>linked</p>"))));
        ASSERT_TRUE(server.SetReply("/p.html", row.reply));
        ASSERT_TRUE(server.SetReply(
            "/q.html",
            ReplyScript().Send(
                "HTTP/1.1 302 Found\r\nLocation: /p.html\r\nContent-Length: 0\r\n\r\n")));
        test::ScratchFolder output;
        const std::u16string folder = Utf8ToWide(output.Path());
        CrawlHarness harness;
        ASSERT_TRUE(harness.log.OpenLogFile(folder));
        HttpCrawlRequest request{u"www.example.test", {}, {}};
        request.settings.connections = 1;
        const FetchLimits limits = ShortLimits();

        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(CrawlHttpSite(request, harness.Environment(), limits));
        EXPECT_LT(std::chrono::steady_clock::now() - start,
                  std::chrono::milliseconds(limits.totalTimeoutMs));

        const std::vector<std::u16string> entries = harness.Entries();
        EXPECT_THAT(entries, Contains(row.entry));
        const std::uint32_t page = harness.PageAt(u"http://www.example.test/p.html");
        ASSERT_NE(page, 0u);
        EXPECT_EQ(harness.tree.page(page).state(),
                  row.entry.starts_with(u"OK ") ? PageState::REACHED : PageState::UNREACHED);
        EXPECT_EQ(harness.PageAt(u"http://www.example.test/linked.html") != 0, row.linkFiled);

        SiteMapContext map(harness.tree, harness.log);
        map.chooseFolder = [&](std::u16string& chosen, std::u16string_view) {
            chosen = folder;
            return true;
        };
        EXPECT_TRUE(GenerateSiteMap(map));
        EXPECT_TRUE(test::ValidatesAgainst(output.File("sitemap.xml"), "sitemap.xsd"));

        // LOG.txt holds the panel's entries and no more, each on a line of its own.
        const std::string log = test::ReadFileBytes(output.File("LOG.txt"));
        EXPECT_TRUE(IsValidUtf8(log));
        std::u16string joined;
        for (const std::u16string& entry : LogFileEntries(log)) {
            EXPECT_TRUE(IsOneLineOfText(entry)) << WideToUtf8(entry).substr(0, 200);
            if (!joined.empty()) joined += u"\r\n";
            joined += entry;
        }
        EXPECT_EQ(joined, harness.log.Text());
        EXPECT_EQ(test::CountOccurrences(log, "Generated Succesfully"), 1u);  // the map's own
        EXPECT_THAT(log, Not(HasSubstr("forged")));
    }
}

// The most memory a crawl may hold at once while it reads one page of MAX_PAGE_BYTES, the test
// process's own included: the body, and its text at two bytes a unit, are held whole at once
// (about 200 MiB). AddressSanitizer holds freed memory back for a while.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::uint64_t PEAK_RESIDENT_LIMIT = 7ull * MAX_PAGE_BYTES;
#else
constexpr std::uint64_t PEAK_RESIDENT_LIMIT = 7ull * MAX_PAGE_BYTES / 2;
#endif

// A page that never ends is read up to MAX_PAGE_BYTES and its links are filed, in bounded
// memory (the crawl runs in a child process, whose peak is its own).
TEST(HostileServerTest, AnEndlessPageIsReadUpToTheCapInBoundedMemory) {
    FaultHttpServer server;
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    ScopedHostOverride host("www.example.test", server.Port());
    const std::string block = "<a href=\"linked.html\">x</a>" + std::string(1024 - 26, ' ');
    ASSERT_TRUE(server.SetReply("/", ReplyScript().Send(Page("<a href=\"endless.html\">e</a>"))));
    ASSERT_TRUE(server.SetReply(
        "/endless.html", ReplyScript().Send("HTTP/1.1 200 OK\r\n\r\n").Repeat(block, 100 * 1024)));
    test::ForkedWork crawler;
    ASSERT_TRUE(crawler.Start([] {
        CrawlHarness harness;
        HttpCrawlRequest request{u"www.example.test", {}, {}};
        return CrawlHttpSite(request, harness.Environment()) &&
               harness.tree.page(harness.PageAt(u"http://www.example.test/endless.html")).state() ==
                   PageState::REACHED &&
               harness.PageAt(u"http://www.example.test/linked.html") != 0;
    }));
    const int status = crawler.Wait();
    ASSERT_TRUE(test::ForkedWork::Succeeded(status)) << "wait status " << status;
    EXPECT_LT(crawler.PeakResidentKilobytes(), PEAK_RESIDENT_LIMIT / 1024);
}

}  // namespace
}  // namespace bw
