#include "cli/password_text.h"

#include "platform/codepage/utf8.h"

namespace bw {

std::string_view FirstLine(std::string_view bytes) {
    std::string_view line = bytes.substr(0, bytes.find('\n'));
    if (line.size() < bytes.size() && line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

bool TakePassword(std::string_view line, std::u16string& password) {
    if (!IsValidUtf8(line)) return false;
    // One allocation of the final size, so no freed buffer keeps a part of it.
    password.reserve(password.size() + line.size());
    AppendUtf8AsUtf16(line, password);
    return true;
}

}  // namespace bw
