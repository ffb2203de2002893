#include "ftpcrawl/ftp_listing.h"

#include <string>
#include <unordered_set>
#include <utility>

#include "ftpcrawl/dos_list_line.h"
#include "ftpcrawl/mlsd_line.h"
#include "ftpcrawl/unix_list_line.h"

namespace bw {
namespace {

FtpLineRead ReadLine(std::string_view line, FtpListingFormat format, const FtpDateTime& now,
                     FtpListingEntry& entry) {
    if (format == FtpListingFormat::MLSD) return ReadMlsdLine(line, entry);
    const FtpLineRead unixRead = ReadUnixListLine(line, now, entry);
    return unixRead == FtpLineRead::UNREADABLE ? ReadDosListLine(line, entry) : unixRead;
}

// The part of bytes that is read: all of it, or up to the last line end within the cap.
std::string_view ReadablePart(std::string_view bytes, bool& capReached) {
    capReached = bytes.size() > MAX_LISTING_BYTES;
    if (!capReached) return bytes;
    const std::string_view capped = bytes.substr(0, MAX_LISTING_BYTES);
    const std::size_t lastLineEnd = capped.rfind('\n');
    return lastLineEnd == std::string_view::npos ? std::string_view()
                                                 : capped.substr(0, lastLineEnd + 1);
}

}  // namespace

FtpListing ParseFtpListing(std::string_view bytes, FtpListingFormat format,
                           const FtpDateTime& now) {
    FtpListing listing;
    std::string_view rest = ReadablePart(bytes, listing.bytesCapReached);
    std::unordered_set<std::string> names;
    while (!rest.empty()) {
        const std::size_t lineFeed = rest.find('\n');
        std::string_view line = rest.substr(0, lineFeed);
        rest = lineFeed == std::string_view::npos ? std::string_view() : rest.substr(lineFeed + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;

        FtpListingEntry entry;
        const FtpLineRead read = ReadLine(line, format, now, entry);
        if (read == FtpLineRead::UNREADABLE) ++listing.unreadableLines;
        if (read != FtpLineRead::ENTRY) continue;
        if (const auto fault = FtpNameFaultOf(entry.name)) {
            ++listing.refusedNames[static_cast<std::size_t>(*fault)];
            continue;
        }
        if (names.contains(entry.name)) {
            ++listing.duplicateNames;
            continue;
        }
        if (listing.entries.size() == MAX_LISTING_ENTRIES) {
            listing.entriesCapReached = true;
            break;
        }
        names.insert(entry.name);
        listing.entries.push_back(std::move(entry));
    }
    return listing;
}

}  // namespace bw
