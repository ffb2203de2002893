#include "platform/files/format_system_error.h"

#include "platform/codepage/utf8.h"
#include "platform/files/file_operations.h"

namespace bw {
namespace {

constexpr std::size_t MIN_CODE_DIGITS = 8;

std::u16string HexDigits(std::uint32_t value) {
    std::u16string digits;
    do {
        digits.insert(digits.begin(), u"0123456789abcdef"[value % 16]);
        value /= 16;
    } while (value > 0);
    if (digits.size() < MIN_CODE_DIGITS) digits.insert(0, MIN_CODE_DIGITS - digits.size(), u'0');
    return digits;
}

}  // namespace

void FormatSystemError(int code, std::u16string& destination) {
    std::u16string message;
    AppendUtf8AsUtf16(SystemErrorText(code), message);
    FormatErrorText(static_cast<std::uint32_t>(code), message, destination);
}

void FormatErrorText(std::uint32_t code, std::u16string_view message, std::u16string& destination) {
    destination = HexDigits(code);
    destination += u' ';
    destination += message.substr(0, MAX_SYSTEM_MESSAGE_LENGTH);
}

}  // namespace bw
