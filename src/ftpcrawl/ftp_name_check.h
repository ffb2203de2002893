#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace bw {

// Longest entry name taken from a listing, in bytes (the common file-system limit).
inline constexpr std::size_t MAX_FTP_NAME_BYTES = 255;

// Why a name from a listing is refused: it could not be one entry of its directory, or could
// change what a path or a log line says.
enum class FtpNameFault {
    EMPTY,
    DOT_NAME,           // "." or ".."
    SLASH,              // holds "/"
    CONTROL_CHARACTER,  // holds a byte below 0x20 (CR, LF, NUL...) or 0x7F
    NOT_UTF8,           // not well-formed UTF-8
    TOO_LONG,           // more than MAX_FTP_NAME_BYTES bytes
};
inline constexpr std::size_t FTP_NAME_FAULT_COUNT = 6;

// The first of the faults above that name has, in their order; none for a usable name.
[[nodiscard]] std::optional<FtpNameFault> FtpNameFaultOf(std::string_view name);

}  // namespace bw
