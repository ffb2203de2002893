#pragma once

#include <string_view>

#include "ftpcrawl/ftp_listing_entry.h"

namespace bw {

// Reads one line of a LIST listing in the DOS form, without its line end:
//   03-04-21  05:06PM       <DIR>          docs
//   03-04-21  05:06PM                 1234 index.html
// The date is MM-DD-YY (years 70..99 are 19xx, the others 20xx) or MM-DD-YYYY, the time
// HH:MM with AM or PM, or in 24 hours (MINUTE). The name is the rest of the line after the
// spaces that follow "<DIR>" or the size. UNREADABLE: any line not in this form.
[[nodiscard]] FtpLineRead ReadDosListLine(std::string_view line, FtpListingEntry& entry);

}  // namespace bw
