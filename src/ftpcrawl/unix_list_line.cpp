#include "ftpcrawl/unix_list_line.h"

#include <utility>

#include "ftpcrawl/listing_fields.h"

namespace bw {
namespace {

// Fields before the name: permissions, links, owner, group, size (for a device: major and
// minor number), month, day, time or year.
constexpr std::size_t MAX_FIELDS_BEFORE_NAME = 9;
// The years looked back for a "Mon DD HH:MM" date that exists (29 February).
constexpr int MAX_YEARS_BACK = 8;

// "drwxr-xr-x", optionally followed by an access-list mark (+, @ or .).
bool IsPermissions(std::string_view field, FtpEntryType& type) {
    constexpr std::string_view TYPES = "-dlbcpsDn";
    constexpr std::string_view MODES = "rwxsStTlL-";
    if (field.size() != 10 &&
        !(field.size() == 11 && (field[10] == '+' || field[10] == '@' || field[10] == '.'))) {
        return false;
    }
    if (TYPES.find(field[0]) == std::string_view::npos) return false;
    for (std::size_t i = 1; i < 10; ++i) {
        if (MODES.find(field[i]) == std::string_view::npos) return false;
    }
    type = field[0] == 'd'   ? FtpEntryType::DIRECTORY
           : field[0] == '-' ? FtpEntryType::FILE
           : field[0] == 'l' ? FtpEntryType::SYMBOLIC_LINK
                             : FtpEntryType::OTHER;
    return true;
}

bool ReadSmallNumber(std::string_view field, std::size_t maxDigits, int& value) {
    std::uint64_t read = 0;
    if (field.size() > maxDigits || !ReadDecimal(field, read)) return false;
    value = static_cast<int>(read);
    return true;
}

// "HH:MM"
bool ReadTimeOfDay(std::string_view field, FtpDateTime& time) {
    return field.size() == 5 && field[2] == ':' &&
           ReadSmallNumber(field.substr(0, 2), 2, time.hour) &&
           ReadSmallNumber(field.substr(3, 2), 2, time.minute);
}

// The time of "Mon DD HH:MM": the latest year, from now's on back, in which the date exists
// and is not after now.
bool InferYear(FtpDateTime& time, const FtpDateTime& now) {
    for (int year = now.year; year > now.year - MAX_YEARS_BACK; --year) {
        time.year = year;
        if (IsValidFtpDateTime(time) && time <= now) return true;
    }
    return false;
}

// Reads "Mon DD HH:MM" or "Mon DD YYYY".
bool ReadDate(std::string_view month, std::string_view day, std::string_view timeOrYear,
              const FtpDateTime& now, FtpListingEntry& entry) {
    FtpDateTime time;
    time.month = MonthOfName(month);
    if (time.month == 0 || !ReadSmallNumber(day, 2, time.day)) return false;
    if (ReadTimeOfDay(timeOrYear, time)) {
        if (!InferYear(time, now)) return false;
        entry.modifiedKnown = FtpTimeKnown::MINUTE;
    } else if (ReadSmallNumber(timeOrYear, 4, time.year) && timeOrYear.size() == 4 &&
               IsValidFtpDateTime(time)) {
        entry.modifiedKnown = FtpTimeKnown::DAY;
    } else {
        return false;
    }
    entry.modified = time;
    return true;
}

}  // namespace

FtpLineRead ReadUnixListLine(std::string_view line, const FtpDateTime& now,
                             FtpListingEntry& entry) {
    const std::vector<std::string_view> fields = SplitFields(line, MAX_FIELDS_BEFORE_NAME);
    std::uint64_t total = 0;
    if (fields.size() == 2 && fields[0] == "total" && ReadDecimal(fields[1], total)) {
        return FtpLineRead::IGNORED;
    }
    FtpListingEntry read;
    if (fields.size() < 6 || !IsPermissions(fields[0], read.type)) return FtpLineRead::UNREADABLE;
    // The size is the number right before the month; the owner and group before it may be
    // anything, so the date is searched from the left.
    for (std::size_t month = 2; month + 2 < fields.size(); ++month) {
        std::uint64_t size = 0;
        if (!ReadDecimal(fields[month - 1], size) ||
            !ReadDate(fields[month], fields[month + 1], fields[month + 2], now, read)) {
            continue;
        }
        read.size = size;
        std::string_view name = RestAfterField(line, fields[month + 2]);
        if (read.type == FtpEntryType::SYMBOLIC_LINK) name = name.substr(0, name.find(" -> "));
        read.name = name;
        entry = std::move(read);
        return FtpLineRead::ENTRY;
    }
    return FtpLineRead::UNREADABLE;
}

}  // namespace bw
