#include "scenario_site_images.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace bw::test {
namespace {

std::time_t UtcTime(int year, int month, int day, int hour) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    return timegm(&fields);
}

}  // namespace

void BuildBasicSiteImage(const SiteImage& site) {
    site.Write("index.html",
               "<html><head><meta charset=\"utf-8\"><title>Home</title></head><body>"
               "<a href=\"docs/guide.html\">Guide</a> <a href=\"about.html\">About</a> "
               "<a href=\"http://elsewhere.example.org/\">Elsewhere</a> "
               "<a href=\"docs/missing.html\">Missing</a></body></html>");
    site.Write("about.html", "<p>No declaration here. <a href=\"/index.html\">Home</a></p>");
    site.Write("docs/guide.html",
               "<meta charset=\"windows-1252\"><a href=\"../index.html\">Home</a> "
               "<a href=\"ref/API.HTM\" rel=\"nofollow\">API</a>");
    site.Write("docs/ref/API.HTM", "<meta charset=\"utf-8\"><p>Reference</p>");
    site.Write("docs/empty.html", "");
    site.Write("style.css", "body { margin: 0 }");
    site.Write("img/logo.png", "\x89PNG");
    const char* pages[] = {"index.html", "about.html", "docs/guide.html", "docs/ref/API.HTM"};
    std::time_t time = UtcTime(2024, 3, 15, 10);
    for (const char* page : pages) {
        site.SetWriteTime(page, time);
        time -= 86'400 * 40;
    }
}

void CopyPageRulesSiteImage(const SiteImage& site) {
    const std::filesystem::path fixture = BW_TEST_SOURCE_DIR "/fixtures/page_rules";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fixture)) {
        if (!entry.is_regular_file() || entry.path().filename() == ".gitattributes") continue;
        const std::string relative = std::filesystem::relative(entry.path(), fixture).string();
        std::ifstream in(entry.path(), std::ios::binary);
        site.Write(relative, std::string(std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()));
        site.SetWriteTime(relative, UtcTime(2024, 5, 1, 12));
    }
}

}  // namespace bw::test
