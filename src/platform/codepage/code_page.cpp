#include "platform/codepage/code_page.h"

#include <array>
#include <bit>
#include <map>
#include <mutex>

#include <iconv.h>

#include "platform/codepage/utf8.h"

namespace bw {
namespace {

constexpr char16_t REPLACEMENT_CHARACTER = u'\uFFFD';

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

// The character of every byte of a single-byte code page.
using ByteTable = std::array<char16_t, 256>;

class IconvHandle {
  public:
    explicit IconvHandle(const char* from) : handle(iconv_open(NATIVE_UTF16, from)) {}
    ~IconvHandle() {
        if (IsOpen()) iconv_close(handle);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    bool IsOpen() const { return handle != reinterpret_cast<iconv_t>(-1); }

    // The single UTF-16 unit that byte converts to, or U+FFFD when it is
    // unmapped or gives anything else.
    char16_t ConvertByte(char byte) {
        iconv(handle, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        char16_t units[4] = {};
        char* in = &byte;
        std::size_t inLeft = 1;
        char* out = reinterpret_cast<char*>(units);
        std::size_t outLeft = sizeof(units);
        if (iconv(handle, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) ||
            iconv(handle, nullptr, nullptr, &out, &outLeft) == static_cast<std::size_t>(-1) ||
            sizeof(units) - outLeft != sizeof(char16_t)) {
            return REPLACEMENT_CHARACTER;
        }
        return units[0];
    }

  private:
    iconv_t handle;
};

// Builds the table of a code page once and keeps it for the run. Converting
// byte by byte keeps the mapping one to one, so converters that would merge a
// letter with the mark after it still give one unit per byte.
const ByteTable* TableOf(std::uint32_t codePage) {
    static std::mutex mutex;
    static std::map<std::uint32_t, ByteTable> tables;
    const std::lock_guard lock(mutex);
    if (const auto found = tables.find(codePage); found != tables.end()) return &found->second;
    const char* name = IconvNameOf(codePage);
    if (name == nullptr) return nullptr;
    IconvHandle converter(name);
    if (!converter.IsOpen()) return nullptr;
    ByteTable table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte) {
        table[byte] = converter.ConvertByte(static_cast<char>(byte));
    }
    return &tables.emplace(codePage, table).first->second;
}

}  // namespace

bool ConvertFromCodePage(std::uint32_t codePage, std::string_view bytes, std::u16string& text) {
    text.clear();
    return AppendFromCodePage(codePage, bytes, text);
}

bool AppendFromCodePage(std::uint32_t codePage, std::string_view bytes, std::u16string& text) {
    if (codePage == CODE_PAGE_UTF8) {
        AppendUtf8AsUtf16(bytes, text);
        return true;
    }
    const ByteTable* table = TableOf(codePage);
    if (table == nullptr) return false;
    const std::size_t start = text.size();
    text.resize(start + bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text[start + i] = (*table)[static_cast<unsigned char>(bytes[i])];
    }
    return true;
}

bool CanConvertFromCodePage(std::uint32_t codePage) {
    return codePage == CODE_PAGE_UTF8 || TableOf(codePage) != nullptr;
}

}  // namespace bw
