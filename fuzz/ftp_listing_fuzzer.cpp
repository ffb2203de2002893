// A directory listing as an FTP server may send it: the first byte picks the command (even:
// MLSD, odd: LIST), the rest is the listing.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "ftpcrawl/ftp_listing.h"
#include "fuzz_support.h"

namespace bw {
namespace {

const FtpDateTime NOW{2024, 2, 29, 23, 59, 59};

std::string Number(unsigned value, std::size_t width) {
    std::string text = std::to_string(value);
    return std::string(width > text.size() ? width - text.size() : 0, '0') + text;
}

// An entry written the way servers write it, with fields the first bytes of the input give,
// reads back field by field in both forms.
void CheckFormattedEntry(std::string_view bytes) {
    if (bytes.size() < 8) return;
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    FtpDateTime time{1970 + at(0) % 54, 1 + at(1) % 12, 1, at(3) % 24, at(4) % 60, at(5) % 60};
    time.day = 1 + at(2) % DaysInMonth(time.year, time.month);
    const std::uint64_t size = static_cast<std::uint64_t>(at(6)) << 24 | at(7);
    const std::string name = "n " + Number(at(0), 3) + ".html";
    constexpr const char* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

    const std::string mlsd = "type=file;size=" + std::to_string(size) +
                             ";modify=" + Number(time.year, 4) + Number(time.month, 2) +
                             Number(time.day, 2) + Number(time.hour, 2) + Number(time.minute, 2) +
                             Number(time.second, 2) + "; " + name + "\r\n";
    const FtpListing machine = ParseFtpListing(mlsd, FtpListingFormat::MLSD, NOW);
    BW_FUZZ_CHECK(machine.entries.size() == 1);
    BW_FUZZ_CHECK(machine.entries[0].name == name && machine.entries[0].size == size);
    BW_FUZZ_CHECK(machine.entries[0].modified == time);

    const std::string list = "-rw-r--r-- 1 owner group " + std::to_string(size) + " " +
                             MONTHS[time.month - 1] + " " + std::to_string(time.day) + "  " +
                             std::to_string(time.year) + " " + name + "\n";
    const FtpListing unixForm = ParseFtpListing(list, FtpListingFormat::LIST, NOW);
    BW_FUZZ_CHECK(unixForm.entries.size() == 1);
    BW_FUZZ_CHECK(unixForm.entries[0].name == name && unixForm.entries[0].size == size);
    BW_FUZZ_CHECK(unixForm.entries[0].modifiedKnown == FtpTimeKnown::DAY);
    const FtpDateTime& day = unixForm.entries[0].modified;
    BW_FUZZ_CHECK(day.year == time.year && day.month == time.month && day.day == time.day);
}

}  // namespace
}  // namespace bw

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view input = bw::fuzz::AsBytes(data, size);
    const std::string_view bytes = input.substr(1);
    bw::CheckFormattedEntry(bytes);
    const bool list = (data[0] & 1) != 0;
    const bw::FtpListing listing = bw::ParseFtpListing(
        bytes, list ? bw::FtpListingFormat::LIST : bw::FtpListingFormat::MLSD, bw::NOW);

    BW_FUZZ_CHECK(listing.entries.size() <= bw::MAX_LISTING_ENTRIES);
    std::set<std::string> names;
    for (const bw::FtpListingEntry& entry : listing.entries) {
        BW_FUZZ_CHECK(!bw::FtpNameFaultOf(entry.name).has_value());
        BW_FUZZ_CHECK(names.insert(entry.name).second);
        BW_FUZZ_CHECK(bytes.find(entry.name) != std::string_view::npos);
        if (entry.modifiedKnown != bw::FtpTimeKnown::NONE) {
            BW_FUZZ_CHECK(bw::IsValidFtpDateTime(entry.modified));
        }
    }
    // Every line counts once at most: as an entry, a refused name, a duplicate or unreadable.
    std::size_t counted = listing.entries.size() + listing.duplicateNames + listing.unreadableLines;
    for (const std::size_t refused : listing.refusedNames) counted += refused;
    BW_FUZZ_CHECK(counted <= bw::fuzz::SplitLines(bytes).size());
    return 0;
}
