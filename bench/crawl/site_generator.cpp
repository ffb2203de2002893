#include "site_generator.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace bw::bench {
namespace {

// A small linear congruential sequence: the same seed gives the same site everywhere.
class Sequence {
  public:
    explicit Sequence(std::uint32_t seed) : state(seed * 2654435761u + 1) {}
    std::uint32_t Next(std::uint32_t bound) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % bound;
    }

  private:
    std::uint32_t state;
};

struct PagePlace {
    std::uint32_t section;
    std::uint32_t subsection;
};

PagePlace PlaceOf(const SiteShape& shape, std::uint32_t page) {
    const std::uint32_t folders = shape.sectionCount * shape.subsectionCount;
    const std::uint32_t folder = page % folders;
    return {folder / shape.subsectionCount, folder % shape.subsectionCount};
}

std::string Number(const char* format, std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string FolderOf(const PagePlace& place) {
    // Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) on "/" + std::string.
    std::string folder = "/";
    folder += Number("d%02u", place.section);
    folder += '/';
    folder += Number("s%u", place.subsection);
    return folder;
}

std::string FileOf(std::uint32_t page) { return Number("p%05u", page) + ".html"; }

std::string PathOf(const SiteShape& shape, std::uint32_t page) {
    return FolderOf(PlaceOf(shape, page)) + "/" + FileOf(page);
}

// The href from page `from` to page `to`, in the form chosen by `form`.
std::string Href(const SiteShape& shape, std::uint32_t from, std::uint32_t to, std::uint32_t form) {
    const PagePlace a = PlaceOf(shape, from);
    const PagePlace b = PlaceOf(shape, to);
    switch (form % 4) {
        case 0:
            return PathOf(shape, to);
        case 1:
            if (a.section == b.section && a.subsection == b.subsection) return FileOf(to);
            if (a.section == b.section)
                return "../" + Number("s%u", b.subsection) + "/" + FileOf(to);
            return "../.." + PathOf(shape, to);
        case 2:
            return PathOf(shape, to) + "#part";
        default:
            return "../.." + PathOf(shape, to);
    }
}

// Rules for this program and for everyone that match many paths in part and none whole.
constexpr const char* ROBOTS_TXT =
    "User-agent: *\n"
    "Disallow: /\n"
    "\n"
    "User-agent: Brindlewick\n"
    "Disallow: /admin/\n"
    "Disallow: /*.pdf$\n"
    "Disallow: /d*/s*/p*.html?print=*\n"
    "Disallow: /*/private/\n"
    "Disallow: /tmp\n"
    "Allow: /d*/s*/p*.html$\n"
    "Disallow: /d0*/s9/\n"
    "Disallow: /search*\n"
    "Sitemap: http://www.example.test/sitemap.xml\n";

std::string CrawlerDirectives(const SiteShape& shape, std::uint32_t page) {
    std::string head = "<meta name=\"robots\" content=\"";
    head += page % 10 == 9 ? "noindex, follow" : "index, follow";
    head += "\"><link rel=\"canonical\" href=\"";
    head += PathOf(shape, page % 7 == 6 ? (page + 1) % shape.pageCount : page);
    head += "\">";
    return head;
}

std::string PageText(const SiteShape& shape, std::uint32_t page, Sequence& sequence) {
    std::string html;
    html.reserve(4096);
    html += "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">";
    if (shape.crawlerDirectives) html += CrawlerDirectives(shape, page);
    html += "<title>Page ";
    html += std::to_string(page);
    html += "</title></head>\n<body>\n<h1>Page " + std::to_string(page) + "</h1>\n";
    html +=
        "<p>Generated page for crawl measurements. It carries some running text between its "
        "links, as real pages do, so that reading it costs what reading a page costs.</p>\n"
        "<ul>\n";
    const std::uint32_t next = (page + 1) % shape.pageCount;
    html += "<li><a href=\"" + Href(shape, page, next, 0) + "\">next</a></li>\n";
    for (std::uint32_t i = 1; i < shape.linksPerPage; ++i) {
        const std::uint32_t target = sequence.Next(shape.pageCount);
        html += "<li><a href=\"" + Href(shape, page, target, sequence.Next(4)) + "\">page " +
                std::to_string(target) + "</a> with a short description of what it holds</li>\n";
    }
    html += "</ul>\n<p><a href=\"http://www.elsewhere.test/\">elsewhere</a></p>\n</body></html>\n";
    return html;
}

bool WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

bool GenerateSite(const std::string& folder, const SiteShape& shape,
                  std::vector<std::string>& pagePaths) {
    if (shape.pageCount == 0 || shape.sectionCount == 0 || shape.subsectionCount == 0) return false;
    const std::filesystem::path root(folder);
    std::error_code error;
    for (std::uint32_t section = 0; section < shape.sectionCount; ++section) {
        for (std::uint32_t subsection = 0; subsection < shape.subsectionCount; ++subsection) {
            std::filesystem::create_directories(root / FolderOf({section, subsection}).substr(1),
                                                error);
            if (error) return false;
        }
    }
    pagePaths.clear();
    pagePaths.reserve(shape.pageCount + 1);
    std::string index =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Home</title>"
        "</head>\n<body>\n<h1>Home</h1>\n";
    const std::uint32_t listed = std::min(shape.pageCount, shape.linksPerPage);
    for (std::uint32_t page = 0; page < listed; ++page) {
        index += "<p><a href=\"" + PathOf(shape, page).substr(1) + "\">page " +
                 std::to_string(page) + "</a></p>\n";
    }
    index += "</body></html>\n";
    if (!WriteFile(root / "index.html", index)) return false;
    if (shape.crawlerDirectives && !WriteFile(root / "robots.txt", ROBOTS_TXT)) return false;
    pagePaths.push_back("/index.html");

    Sequence sequence(shape.seed);
    for (std::uint32_t page = 0; page < shape.pageCount; ++page) {
        const std::string path = PathOf(shape, page);
        if (!WriteFile(root / path.substr(1), PageText(shape, page, sequence))) return false;
        pagePaths.push_back(path);
    }
    return true;
}

}  // namespace bw::bench
