#pragma once

#include <string_view>

#include "ftpcrawl/ftp_date_time.h"
#include "ftpcrawl/ftp_listing_entry.h"

namespace bw {

// Reads one line of a LIST listing in the Unix "ls -l" form, without its line end:
//   drwxr-xr-x  2 owner group  4096 Mar  1 12:34 name
// with or without the group column. The type comes from the first letter of the permissions
// (d directory, - file, l symbolic link, any other OTHER), the size from the number before the
// month, the time from "Mon DD HH:MM" (MINUTE; in the latest year that does not put it after
// now) or "Mon DD YYYY" (DAY). The name is the rest of the line after one space, spaces kept;
// a symbolic link's name ends before " -> ". "total N" lines are IGNORED; UNREADABLE: any other
// line that lacks these fields.
[[nodiscard]] FtpLineRead ReadUnixListLine(std::string_view line, const FtpDateTime& now,
                                           FtpListingEntry& entry);

}  // namespace bw
