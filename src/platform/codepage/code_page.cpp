#include "platform/codepage/code_page.h"

#include <bit>
#include <cerrno>

#include <iconv.h>

#include "platform/codepage/utf8.h"

namespace bw {
namespace {

// The iconv name of a single-byte code page, or nullptr.
const char* IconvNameOf(std::uint32_t codePage) {
    switch (codePage) {
        case CODE_PAGE_WINDOWS_1250:
            return "CP1250";
        case CODE_PAGE_WINDOWS_1251:
            return "CP1251";
        case CODE_PAGE_WINDOWS_1252:
            return "CP1252";
        case CODE_PAGE_WINDOWS_1253:
            return "CP1253";
        case CODE_PAGE_WINDOWS_1254:
            return "CP1254";
        case CODE_PAGE_WINDOWS_1255:
            return "CP1255";
        case CODE_PAGE_WINDOWS_1256:
            return "CP1256";
        case CODE_PAGE_WINDOWS_1257:
            return "CP1257";
        case CODE_PAGE_KOI8_R:
            return "KOI8-R";
        default:
            return nullptr;
    }
}

constexpr const char* NATIVE_UTF16 =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

class IconvConverter {
  public:
    explicit IconvConverter(const char* from) : handle(iconv_open(NATIVE_UTF16, from)) {}
    ~IconvConverter() {
        if (IsOpen()) iconv_close(handle);
    }
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    bool IsOpen() const { return handle != reinterpret_cast<iconv_t>(-1); }

    // Converts all of bytes; an unconvertible byte becomes U+FFFD and is skipped.
    void Convert(std::string_view bytes, std::u16string& text) {
        // Single-byte pages give at most one unit per byte; the margin covers
        // converters that hold a character back until the flush.
        text.resize(bytes.size() + 2);
        char* in = const_cast<char*>(bytes.data());
        std::size_t inLeft = bytes.size();
        std::size_t produced = 0;
        bool flushed = false;
        while (!flushed) {
            // With no input left, a call without input flushes what is held back.
            const bool flushing = inLeft == 0;
            char* out = reinterpret_cast<char*>(text.data() + produced);
            std::size_t outLeft = (text.size() - produced) * sizeof(char16_t);
            const std::size_t result = flushing ? iconv(handle, nullptr, nullptr, &out, &outLeft)
                                                : iconv(handle, &in, &inLeft, &out, &outLeft);
            const int error = errno;
            produced = text.size() - outLeft / sizeof(char16_t);
            if (result != static_cast<std::size_t>(-1)) {
                flushed = flushing;
            } else if (error == E2BIG) {
                text.resize(text.size() * 2 + 16);
            } else if (flushing) {
                break;
            } else {  // EILSEQ or EINVAL: a byte that does not convert
                if (produced == text.size()) text.resize(text.size() + 16);
                text[produced++] = u'\uFFFD';
                ++in;
                --inLeft;
            }
        }
        text.resize(produced);
    }

  private:
    iconv_t handle;
};

}  // namespace

bool ConvertFromCodePage(std::uint32_t codePage, std::string_view bytes, std::u16string& text) {
    text.clear();
    if (codePage == CODE_PAGE_UTF8) {
        AppendUtf8AsUtf16(bytes, text);
        return true;
    }
    const char* name = IconvNameOf(codePage);
    if (name == nullptr) return false;
    IconvConverter converter(name);
    if (!converter.IsOpen()) return false;
    converter.Convert(bytes, text);
    return true;
}

}  // namespace bw
