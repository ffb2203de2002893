#include "content/file_names.h"

#include <cstdint>

#include "platform/codepage/utf8.h"

namespace bw {
namespace {

// A byte that stands for itself in a tree name when nothing follows it that makes it part
// of a longer sequence: printable ASCII but '%'.
bool IsPlainAscii(std::uint8_t byte) { return byte >= 0x20 && byte < 0x7F && byte != '%'; }

void AppendEscape(std::uint8_t byte, std::u16string& name) {
    static constexpr char16_t HEX[] = u"0123456789ABCDEF";
    name += u'%';
    name += HEX[byte >> 4];
    name += HEX[byte & 0x0F];
}

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

}  // namespace

void AppendTreeName(std::string_view bytes, std::u16string& name) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Most names are plain ASCII throughout: one run, widened at once.
        std::size_t end = at;
        while (end < bytes.size() && IsPlainAscii(static_cast<std::uint8_t>(bytes[end]))) ++end;
        AppendUtf8AsUtf16(bytes.substr(at, end - at), name);
        if (end == bytes.size()) return;
        const auto byte = static_cast<std::uint8_t>(bytes[end]);
        const std::size_t length = byte >= 0x80 ? Utf8SequenceLength(bytes, end) : 0;
        if (length > 0) {
            AppendUtf8AsUtf16(bytes.substr(end, length), name);
            at = end + length;
        } else {
            AppendEscape(byte, name);
            at = end + 1;
        }
    }
}

bool AppendFileName(std::u16string_view name, std::string& bytes) {
    const std::size_t start = bytes.size();
    std::size_t at = 0;
    while (at < name.size()) {
        std::size_t escape = name.find(u'%', at);
        if (escape == std::u16string_view::npos) escape = name.size();
        AppendUtf16AsUtf8(name.substr(at, escape - at), bytes);
        if (escape == name.size()) break;
        const int high = escape + 2 < name.size() ? HexValue(name[escape + 1]) : -1;
        const int low = high >= 0 ? HexValue(name[escape + 2]) : -1;
        if (low < 0) {
            bytes += '%';
            at = escape + 1;
        } else {
            bytes += static_cast<char>(high * 16 + low);
            at = escape + 3;
        }
    }
    return std::string_view(bytes).substr(start).find_first_of(std::string_view("/\0", 2)) ==
           std::string_view::npos;
}

}  // namespace bw
