#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "ftpcrawl/ftp_date_time.h"
#include "ftpcrawl/ftp_listing_entry.h"
#include "ftpcrawl/ftp_name_check.h"

namespace bw {

// Most bytes of one listing read. A crawl asks the FTP session for one byte more, so that a
// longer listing shows as such here.
inline constexpr std::size_t MAX_LISTING_BYTES = 16 * 1024 * 1024;
// Most entries taken from one listing.
inline constexpr std::size_t MAX_LISTING_ENTRIES = 100'000;

// The command whose listing is read: MLSD's facts, or LIST's Unix or DOS lines.
enum class FtpListingFormat { MLSD, LIST };

// What a listing holds and what was left out of it, and why.
struct FtpListing {
    std::vector<FtpListingEntry> entries;  // in listing order, names unique and usable
    std::size_t unreadableLines = 0;
    std::array<std::size_t, FTP_NAME_FAULT_COUNT> refusedNames{};  // by FtpNameFault
    std::size_t duplicateNames = 0;  // entries whose name an earlier entry had
    bool bytesCapReached = false;    // longer than MAX_LISTING_BYTES: the rest was not read
    bool entriesCapReached = false;  // more than MAX_LISTING_ENTRIES entries: the rest left out

    [[nodiscard]] std::size_t Refused(FtpNameFault fault) const {
        return refusedNames[static_cast<std::size_t>(fault)];
    }
};

// Reads a whole listing in format, line by line (each ended by LF or CR LF; the last may lack
// it). Lines in no known form are counted as unreadable, entries whose name FtpNameFaultOf
// refuses are counted by fault, a name seen before in the listing is kept once (the first
// entry). A listing longer than MAX_LISTING_BYTES is read up to its last line end within
// them. now (UTC) dates LIST times that have no year.
[[nodiscard]] FtpListing ParseFtpListing(std::string_view bytes, FtpListingFormat format,
                                         const FtpDateTime& now);

}  // namespace bw
