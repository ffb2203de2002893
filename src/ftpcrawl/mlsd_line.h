#pragma once

#include <string_view>

#include "ftpcrawl/ftp_listing_entry.h"

namespace bw {

// Reads one line of an MLSD listing (RFC 3659), without its line end: facts "name=value;"
// (names in any letter case), one space, and the entry's name exactly as the rest of the line.
// Facts read: "type" (file, dir, OS.unix=symlink or OS.unix=slink:target; cdir and pdir are
// IGNORED; any other type, or none, is OTHER), "size" and "modify" (YYYYMMDDHHMMSS with
// optional fraction, UTC). A size or time that cannot be read stays unknown. UNREADABLE: no
// space, or a fact without "=".
[[nodiscard]] FtpLineRead ReadMlsdLine(std::string_view line, FtpListingEntry& entry);

}  // namespace bw
