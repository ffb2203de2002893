// A file name as a folder listing gives it (any bytes but '/' and NUL), through what the
// local crawl and the map writer make of it: its tree name reads back to the same bytes and
// holds no control character, and the map entry of a page so named is well-formed XML
// whose address holds only address characters.
#include <cstdint>
#include <string>
#include <string_view>

#include "content/file_names.h"
#include "fuzz_support.h"
#include "platform/internet/canonical_url.h"
#include "sitemap/map_xml.h"
#include "sitemap/site_map_writer.h"

namespace bw {
namespace {

bool HasControlCharacter(std::u16string_view text) {
    for (const char16_t c : text) {
        if (c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

// The text of the entry's <loc> element: printable ASCII, the markup characters only as
// the entities the writer uses.
bool IsWellFormedLocation(std::string_view entry) {
    constexpr std::string_view OPEN = "<loc>";
    constexpr std::string_view CLOSE = "</loc>";
    const std::size_t start = entry.find(OPEN);
    const std::size_t end = entry.find(CLOSE);
    if (start == std::string_view::npos || end == std::string_view::npos || end < start) {
        return false;
    }
    const std::string_view location = entry.substr(start + OPEN.size(), end - start - OPEN.size());
    for (std::size_t i = 0; i < location.size(); ++i) {
        const char c = location[i];
        if (c < 0x21 || c > 0x7E || c == '<' || c == '>' || c == '"' || c == '\'') return false;
        if (c == '&' && !location.substr(i).starts_with("&amp;") &&
            !location.substr(i).starts_with("&apos;")) {
            return false;
        }
    }
    return entry.find(OPEN, start + 1) == std::string_view::npos;
}

}  // namespace
}  // namespace bw

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = bw::fuzz::AsBytes(data, size);
    if (bytes.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) return 0;

    std::u16string name;
    bw::AppendTreeName(bytes, name);
    BW_FUZZ_CHECK(!bw::HasControlCharacter(name));
    BW_FUZZ_CHECK(name.size() <= 3 * bytes.size());
    std::string back;
    BW_FUZZ_CHECK(bw::AppendFileName(name, back));
    BW_FUZZ_CHECK(back == bytes);

    std::u16string canonical;
    if (!bw::InternetCanonicalizeUrl(u"http://www.example.test/" + name,
                                     bw::MAX_MAP_ADDRESS_LENGTH + 1, canonical)) {
        return 0;
    }
    std::string entry;
    bw::UrlEntry url;
    url.location = canonical;
    bw::AppendUrlEntry(entry, url);
    BW_FUZZ_CHECK(bw::IsWellFormedLocation(entry));
    return 0;
}
