#include "basic_site_image.h"

#include <ctime>

namespace bw::test {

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
    std::tm newest{};
    newest.tm_year = 2024 - 1900;
    newest.tm_mon = 3 - 1;
    newest.tm_mday = 15;
    newest.tm_hour = 10;
    std::time_t time = timegm(&newest);
    for (const char* page : pages) {
        site.SetWriteTime(page, time);
        time -= 86'400 * 40;
    }
}

}  // namespace bw::test
