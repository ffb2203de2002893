#include "content/page_decoding.h"

#include <algorithm>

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
    return DecodePage(page, PageCodePage(page, contentType), text);
}

std::uint32_t PageCodePage(std::string_view page, std::string_view contentType) {
    const auto decodable = [](std::uint32_t codePage) {
        return codePage != CODE_PAGE_UTF16 && CanConvertFromCodePage(codePage);
    };
    std::uint32_t codePage = 0;
    if (DetectCharset(page, codePage) && decodable(codePage)) return codePage;
    if (CharsetOfContentType(contentType, codePage) && decodable(codePage)) return codePage;
    return IsValidUtf8(page) ? CODE_PAGE_UTF8 : CODE_PAGE_WINDOWS_1252;
}

bool DecodePageTextInSlices(std::string_view page, std::string_view contentType,
                            std::size_t sliceBytes, std::u16string& text,
                            const std::function<void(std::size_t done)>& release) {
    text.clear();
    const std::uint32_t codePage = PageCodePage(page, contentType);
    // At most one unit per byte: the text never moves while it grows.
    text.reserve(page.size());
    std::size_t done = 0;
    while (done < page.size()) {
        std::size_t end = std::min(page.size(), done + sliceBytes);
        if (codePage == CODE_PAGE_UTF8) end = Utf8SliceEnd(page, end);
        if (!AppendFromCodePage(codePage, page.substr(done, end - done), text)) {
            text.clear();
            return false;
        }
        done = end;
        release(done);
    }
    return !text.empty();
}

}  // namespace bw
