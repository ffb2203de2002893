#include "sitemap/map_xml.h"

#include "sitemap/map_values.h"

namespace bw {
namespace {

constexpr std::string_view XML_DECLARATION = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
constexpr std::string_view NAMESPACES =
    "  xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\"\r\n"
    "  xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
    "  xsi:schemaLocation=\"http://www.sitemaps.org/schemas/sitemap/0.9 "
    "http://www.sitemaps.org/schemas/sitemap/0.9/";

void AppendHead(std::string& out, std::string_view root, std::string_view schemaFile) {
    out += XML_DECLARATION;
    out += '<';
    out += root;
    out += "\r\n";
    out += NAMESPACES;
    out += schemaFile;
    out += "\">\r\n\r\n";
}

}  // namespace

void AppendUrlSetHead(std::string& out) { AppendHead(out, "urlset", "sitemap.xsd"); }

void AppendUrlEntry(std::string& out, const UrlEntry& entry) {
    out += "<url>\r\n  <loc>";
    AppendEscaped(out, entry.location);
    out += "</loc>\r\n";
    if (entry.hasDate) {
        out += "  <lastmod>";
        AppendDate(out, entry.year, entry.month, entry.day);
        out += "</lastmod>\r\n";
    }
    // A frequency outside the scale has no word, and an empty element would make the
    // whole file invalid, so the element is left out.
    if (const std::string_view word = ChangeFrequencyWord(entry.changeFrequency); !word.empty()) {
        out += "  <changefreq>";
        out += word;
        out += "</changefreq>\r\n";
    }
    out += "  <priority>";
    AppendPriority(out, entry.priority);
    out += "</priority>\r\n</url>\r\n";
}

void AppendIndexHead(std::string& out) { AppendHead(out, "sitemapindex", "siteindex.xsd"); }

void AppendIndexEntry(std::string& out, std::u16string_view location) {
    out += "<sitemap>\r\n  <loc>";
    AppendEscaped(out, location);
    out += "</loc>\r\n</sitemap>\r\n";
}

}  // namespace bw
