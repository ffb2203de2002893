#include "ftp_crawl_fixture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "content/utf8_text.h"

namespace bw::test {

FtpCrawlTest::FtpCrawlTest() { harness.tree.SetMirror(nullptr); }

void FtpCrawlTest::Start(const FtpScript& script) {
    ftpHost.reset();
    server.emplace();
    std::string error;
    ASSERT_TRUE(server->Start(script, error)) << error;
    ftpHost.emplace("ftp.example.test", server->Port());
}

bool FtpCrawlTest::Crawl(std::u16string serverField, std::u16string password) {
    const FtpCrawlRequest request{std::move(serverField), SITE_DOMAIN, u"crawler",
                                  std::move(password), pageRules};
    return CrawlFtpSite(request, harness.Environment(), limits);
}

std::vector<std::u16string> FtpCrawlTest::EntriesAfterLogin() const {
    const std::vector<std::u16string> entries = Entries();
    const auto first = std::find_if(entries.begin(), entries.end(), [](const std::u16string& e) {
        return e.find(u" FTP The Directory Crawling ") != std::u16string::npos;
    });
    return {first, entries.end()};
}

std::size_t FtpCrawlTest::CountCommands(std::string_view start) const {
    const std::vector<std::string> commands = server->Commands();
    return static_cast<std::size_t>(
        std::count_if(commands.begin(), commands.end(),
                      [&](const std::string& c) { return c.starts_with(start); }));
}

std::string FtpCrawlTest::LogText() const { return WideToUtf8(harness.log.Text()); }

std::int64_t UtcSeconds(int year, int month, int day, int hour, int minute) {
    using namespace std::chrono;
    const sys_days date{std::chrono::year(year) / month / day};
    return date.time_since_epoch().count() * 86'400 + hour * 3'600 + minute * 60;
}

std::string DateOf(const SiteTree& tree, std::uint32_t page) {
    const PageInfo& info = tree.page(page);
    if (info.hasDate == 0) return "none";
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", info.year, info.month, info.day);
    return text;
}

std::string UtcDateText(std::int64_t seconds) {
    using namespace std::chrono;
    const year_month_day date{floor<days>(sys_seconds(std::chrono::seconds(seconds)))};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

}  // namespace bw::test
