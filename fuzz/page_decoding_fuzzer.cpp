// Page bytes in any character set, as a server or a file may hold them. The first line is
// taken as the reply's Content-Type value, the rest as the page.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/charset_detection.h"
#include "content/page_decoding.h"
#include "content/utf8_text.h"
#include "fuzz_support.h"
#include "platform/codepage/code_page.h"

namespace bw {
namespace {

// The code pages of the table, and one outside it.
constexpr std::array<std::uint32_t, 12> CODE_PAGES = {
    CODE_PAGE_UTF8,         CODE_PAGE_UTF16,        CODE_PAGE_WINDOWS_1250, CODE_PAGE_WINDOWS_1251,
    CODE_PAGE_WINDOWS_1252, CODE_PAGE_WINDOWS_1253, CODE_PAGE_WINDOWS_1254, CODE_PAGE_WINDOWS_1255,
    CODE_PAGE_WINDOWS_1256, CODE_PAGE_WINDOWS_1257, CODE_PAGE_KOI8_R,       437};

void CheckDecoded(bool decoded, std::string_view page, const std::u16string& text) {
    BW_FUZZ_CHECK(decoded == !text.empty());
    BW_FUZZ_CHECK(text.size() <= page.size());
    BW_FUZZ_CHECK(fuzz::SurrogatesPaired(text));
}

void CheckCharsetNames(std::string_view contentType, std::string_view page) {
    std::uint32_t codePage = 1;
    if (DetectCharset(page, codePage)) {
        BW_FUZZ_CHECK(codePage != 0);
    } else {
        BW_FUZZ_CHECK(codePage == 0);
    }
    codePage = 1;
    if (CharsetOfContentType(contentType, codePage)) {
        BW_FUZZ_CHECK(codePage != 0);
    } else {
        BW_FUZZ_CHECK(codePage == 0);
    }
}

void CheckDecoders(std::string_view contentType, std::string_view page) {
    const std::uint32_t codePage = CODE_PAGES[contentType.size() % CODE_PAGES.size()];
    std::u16string text;
    const bool decoded = DecodePage(page, codePage, text);
    CheckDecoded(decoded, page, text);
    if (codePage == CODE_PAGE_UTF16 || codePage == 437) BW_FUZZ_CHECK(!decoded);

    text.clear();
    const bool undeclared = DecodeUndeclared(page, text);
    CheckDecoded(undeclared, page, text);
    BW_FUZZ_CHECK(undeclared == !page.empty());

    text.clear();
    const bool pageText = DecodePageText(page, contentType, text);
    CheckDecoded(pageText, page, text);
    BW_FUZZ_CHECK(pageText == !page.empty());

    // Slice by slice, with slices cut anywhere: the same text, every byte let go once.
    const std::size_t sliceBytes = 4 + contentType.size() % 13;
    std::u16string sliced;
    std::size_t released = 0;
    const bool slicedText =
        DecodePageTextInSlices(page, contentType, sliceBytes, sliced, [&](std::size_t done) {
            BW_FUZZ_CHECK(done > released && done - released <= sliceBytes);
            released = done;
        });
    BW_FUZZ_CHECK(slicedText == pageText);
    BW_FUZZ_CHECK(sliced == text);
    BW_FUZZ_CHECK(released == page.size());
}

void CheckUtf8(std::string_view page) {
    const std::u16string wide = Utf8ToWide(page);
    BW_FUZZ_CHECK(wide.size() <= page.size());
    BW_FUZZ_CHECK(fuzz::SurrogatesPaired(wide));
    const std::string narrow = WideToUtf8(wide);
    BW_FUZZ_CHECK(Utf8ToWide(narrow) == wide);
    // Raw units, unpaired surrogates among them, come back paired.
    const std::u16string units = fuzz::WideText(page);
    BW_FUZZ_CHECK(fuzz::SurrogatesPaired(Utf8ToWide(WideToUtf8(units))));
}

}  // namespace
}  // namespace bw

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = bw::fuzz::AsBytes(data, size);
    const std::size_t lineEnd = input.find('\n');
    const std::string_view contentType = input.substr(0, lineEnd);
    const std::string_view page =
        lineEnd == std::string_view::npos ? std::string_view{} : input.substr(lineEnd + 1);
    bw::CheckCharsetNames(contentType, page);
    bw::CheckDecoders(contentType, page);
    bw::CheckUtf8(input);
    return 0;
}
