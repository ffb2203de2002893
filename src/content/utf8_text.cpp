#include "content/utf8_text.h"

#include "platform/codepage/utf8.h"

namespace bw {

std::u16string Utf8ToWide(std::string_view text) {
    std::u16string wide;
    AppendUtf8AsUtf16(text, wide);
    return wide;
}

std::string WideToUtf8(std::u16string_view text) {
    std::string bytes;
    AppendUtf16AsUtf8(text, bytes);
    return bytes;
}

}  // namespace bw
