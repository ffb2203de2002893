#include "httpcrawl/page_decoding.h"

#include "httpcrawl/charset_detection.h"
#include "platform/codepage/code_page.h"
#include "platform/codepage/utf8.h"

namespace bw {
namespace {

// Widens page into text when every byte is ASCII, which UTF-8 leaves as it is: one pass
// that the compiler vectorises. False, text unspecified, for any other byte.
bool WidenAscii(std::string_view page, std::u16string& text) {
    text.resize(page.size());
    char16_t* out = text.data();
    unsigned char seen = 0;
    for (std::size_t i = 0; i < page.size(); ++i) {
        const auto byte = static_cast<unsigned char>(page[i]);
        seen |= byte;
        out[i] = byte;
    }
    return seen < 0x80;
}

}  // namespace

bool DecodePage(std::string_view page, std::uint32_t codePage, std::u16string& text) {
    text.clear();
    if (codePage == CODE_PAGE_UTF16) return false;
    if (codePage == CODE_PAGE_UTF8 && WidenAscii(page, text)) return !text.empty();
    if (!ConvertFromCodePage(codePage, page, text)) return false;
    return !text.empty();
}

bool DecodeUndeclared(std::string_view page, std::u16string& text) {
    return DecodePage(page, IsValidUtf8(page) ? CODE_PAGE_UTF8 : CODE_PAGE_WINDOWS_1252, text);
}

bool DecodePageText(std::string_view page, std::string_view contentType, std::u16string& text) {
    std::uint32_t codePage = 0;
    if (DetectCharset(page, codePage) && DecodePage(page, codePage, text)) return true;
    if (CharsetOfContentType(contentType, codePage) && DecodePage(page, codePage, text)) {
        return true;
    }
    return DecodeUndeclared(page, text);
}

}  // namespace bw
