#include "content/charset_detection.h"

#include <array>
#include <string>

#include "content/text_search.h"
#include "platform/codepage/code_page.h"

namespace bw {
namespace {

struct CharsetEntry {
    std::string_view name;
    std::uint32_t codePage;
};

constexpr std::array<CharsetEntry, 11> CHARSETS = {{
    {"utf-8", CODE_PAGE_UTF8},
    {"utf-16", CODE_PAGE_UTF16},
    {"windows-1250", CODE_PAGE_WINDOWS_1250},
    {"windows-1251", CODE_PAGE_WINDOWS_1251},
    {"windows-1252", CODE_PAGE_WINDOWS_1252},
    {"windows-1253", CODE_PAGE_WINDOWS_1253},
    {"windows-1254", CODE_PAGE_WINDOWS_1254},
    {"windows-1255", CODE_PAGE_WINDOWS_1255},
    {"windows-1256", CODE_PAGE_WINDOWS_1256},
    {"windows-1257", CODE_PAGE_WINDOWS_1257},
    {"koi8-r", CODE_PAGE_KOI8_R},
}};

constexpr std::string_view BLANKS = " \t\r\n\f";

std::string_view Trim(std::string_view text, std::string_view characters) {
    const std::size_t first = text.find_first_not_of(characters);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

// Reads the value that a quote at page[quote] opens, up to the same quote.
bool DetectQuotedCharset(std::string_view page, std::size_t quote, std::uint32_t& codePage) {
    const std::size_t close = page.find(page[quote], quote + 1);
    if (close == std::string_view::npos) return false;
    const std::string_view name = Trim(page.substr(quote + 1, close - quote - 1), BLANKS);
    return name.size() <= MAX_CHARSET_NAME_BYTES && CodePageOfCharset(name, codePage);
}

}  // namespace

bool CodePageOfCharset(std::string_view name, std::uint32_t& codePage) {
    codePage = 0;
    std::string lower(name);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    }
    for (const CharsetEntry& entry : CHARSETS) {
        if (entry.name == lower) {
            codePage = entry.codePage;
            return true;
        }
    }
    return false;
}

bool DetectCharset(std::string_view page, std::uint32_t& codePage) {
    codePage = 0;
    std::size_t at = 0;
    if (!FindNoCase(page, "charset", at)) return false;
    std::string name;
    for (; at < page.size(); ++at) {
        const char c = page[at];
        if (c == '=') {
            name.clear();
        } else if ((c == '"' || c == '\'') && name.empty()) {
            return DetectQuotedCharset(page, at, codePage);
        } else if (c == '"' || c == '>') {
            return CodePageOfCharset(name, codePage);
        } else if (c != ' ' && c != '/') {
            name.push_back(c);
            if (name.size() > MAX_CHARSET_NAME_BYTES) return false;
        }
    }
    return false;
}

bool CharsetOfContentType(std::string_view contentType, std::uint32_t& codePage) {
    codePage = 0;
    std::size_t semicolon = contentType.find(';');
    while (semicolon != std::string_view::npos) {
        const std::size_t next = contentType.find(';', semicolon + 1);
        const std::string_view parameter = contentType.substr(
            semicolon + 1,
            next == std::string_view::npos ? std::string_view::npos : next - semicolon - 1);
        const std::size_t equals = parameter.find('=');
        const std::string_view key = Trim(parameter.substr(0, equals), BLANKS);
        if (equals != std::string_view::npos && key.size() == 7 &&
            StartsWithNoCase(key, "charset")) {
            const std::string_view value = Trim(Trim(parameter.substr(equals + 1), BLANKS), "\"'");
            return CodePageOfCharset(value, codePage);
        }
        semicolon = next;
    }
    return false;
}

}  // namespace bw
