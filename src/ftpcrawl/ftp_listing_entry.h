#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ftpcrawl/ftp_date_time.h"

namespace bw {

enum class FtpEntryType { FILE, DIRECTORY, SYMBOLIC_LINK, OTHER };

// How much of an entry's modification time its listing line gave.
enum class FtpTimeKnown {
    NONE,
    DAY,     // LIST: the date only, in the server's own time zone
    MINUTE,  // LIST: date, hour and minute, in the server's own time zone
    SECOND,  // MLSD "modify": to the second, in UTC
};

// One entry of a directory listing.
struct FtpListingEntry {
    std::string name;  // as the server wrote it (bytes); ParseFtpListing hands out UTF-8 only
    FtpEntryType type = FtpEntryType::OTHER;
    std::optional<std::uint64_t> size;
    // The time as written; LIST gives no time zone, so its times are taken as UTC.
    FtpDateTime modified;
    FtpTimeKnown modifiedKnown = FtpTimeKnown::NONE;
};

// What one line of a listing is.
enum class FtpLineRead {
    ENTRY,       // an entry, read into the entry given
    IGNORED,     // no entry, by design: "total N", the directory itself or its parent
    UNREADABLE,  // in no form the reader knows
};

}  // namespace bw
