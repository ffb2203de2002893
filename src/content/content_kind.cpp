#include "content/content_kind.h"

#include <string>

namespace bw {
namespace {

std::string MediaTypeOf(std::string_view contentType) {
    std::string_view type = contentType.substr(0, contentType.find(';'));
    while (!type.empty() && (type.front() == ' ' || type.front() == '\t')) type.remove_prefix(1);
    while (!type.empty() && (type.back() == ' ' || type.back() == '\t')) type.remove_suffix(1);
    std::string lower(type);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    }
    return lower;
}

}  // namespace

ContentKind ContentKindOf(std::string_view contentType) {
    const std::string type = MediaTypeOf(contentType);
    if (type.empty()) return ContentKind::UNKNOWN;
    if (type == "text/html") return ContentKind::HTML;
    if (type == "application/xhtml+xml") return ContentKind::XHTML;
    return ContentKind::OTHER;
}

}  // namespace bw
