#include "content/page_decoding.h"

#include "content/charset_detection.h"
#include "platform/codepage/code_page.h"
#include "platform/codepage/utf8.h"

namespace bw {

bool DecodePage(std::string_view page, std::uint32_t codePage, std::u16string& text) {
    text.clear();
    if (codePage == CODE_PAGE_UTF16) return false;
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
