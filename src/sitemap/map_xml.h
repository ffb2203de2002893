#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sitetree/tree_types.h"

// The lines of a site-map file and of a site-map index, appended as UTF-8. Every line ends
// with CR LF except the closing tag, which ends the file.
namespace bw {

// One <url> entry of a map.
struct UrlEntry {
    std::u16string_view location;  // the canonical address, not yet escaped
    bool hasDate = false;
    std::uint16_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    ChangeFrequency changeFrequency = ChangeFrequency::NOT_SET;  // NOT_SET: no element
    float priority = 0.0f;
};

void AppendUrlSetHead(std::string& out);
void AppendUrlEntry(std::string& out, const UrlEntry& entry);
inline constexpr std::string_view URL_SET_END = "</urlset>";

void AppendIndexHead(std::string& out);
// One <sitemap> entry of an index naming the map at location (not yet escaped).
void AppendIndexEntry(std::string& out, std::u16string_view location);
inline constexpr std::string_view INDEX_END = "</sitemapindex>";

}  // namespace bw
