#include "ftpcrawl/ftp_name_check.h"

#include "platform/codepage/utf8.h"

namespace bw {

std::optional<FtpNameFault> FtpNameFaultOf(std::string_view name) {
    if (name.empty()) return FtpNameFault::EMPTY;
    if (name == "." || name == "..") return FtpNameFault::DOT_NAME;
    if (name.find('/') != std::string_view::npos) return FtpNameFault::SLASH;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return FtpNameFault::CONTROL_CHARACTER;
    }
    if (!IsValidUtf8(name)) return FtpNameFault::NOT_UTF8;
    if (name.size() > MAX_FTP_NAME_BYTES) return FtpNameFault::TOO_LONG;
    return std::nullopt;
}

}  // namespace bw
