#include "ftpcrawl/dos_list_line.h"

#include <utility>

#include "ftpcrawl/listing_fields.h"

namespace bw {
namespace {

// Fields before the name: date, time, and "<DIR>" or the size.
constexpr std::size_t FIELDS_BEFORE_NAME = 3;
// Two-digit years from this one on are 19xx.
constexpr int FIRST_TWENTIETH_CENTURY_YEAR = 70;

bool ReadNumber(std::string_view text, int& value) {
    std::uint64_t read = 0;
    if (text.size() > 4 || !ReadDecimal(text, read)) return false;
    value = static_cast<int>(read);
    return true;
}

// "MM-DD-YY" or "MM-DD-YYYY"
bool ReadDate(std::string_view field, FtpDateTime& time) {
    if ((field.size() != 8 && field.size() != 10) || field[2] != '-' || field[5] != '-') {
        return false;
    }
    if (!ReadNumber(field.substr(0, 2), time.month) || !ReadNumber(field.substr(3, 2), time.day) ||
        !ReadNumber(field.substr(6), time.year)) {
        return false;
    }
    if (field.size() == 8) {
        time.year += time.year >= FIRST_TWENTIETH_CENTURY_YEAR ? 1900 : 2000;
    }
    return true;
}

// "HH:MM" followed by "AM", "PM" or nothing.
bool ReadTime(std::string_view field, FtpDateTime& time) {
    std::string_view suffix;
    if (field.size() == 7) {
        suffix = field.substr(5);
        field = field.substr(0, 5);
    }
    if (field.size() != 5 || field[2] != ':' || !ReadNumber(field.substr(0, 2), time.hour) ||
        !ReadNumber(field.substr(3, 2), time.minute)) {
        return false;
    }
    if (suffix.empty()) return true;
    const bool pm = EqualsIgnoringCase(suffix, "PM");
    if (!pm && !EqualsIgnoringCase(suffix, "AM")) return false;
    if (time.hour < 1 || time.hour > 12) return false;
    time.hour = time.hour % 12 + (pm ? 12 : 0);
    return true;
}

// The name: what follows the field after the spaces that separate them.
std::string_view NameAfter(std::string_view line, std::string_view field) {
    std::size_t start = static_cast<std::size_t>(field.data() - line.data()) + field.size();
    while (start < line.size() && line[start] == ' ') ++start;
    return line.substr(start);
}

}  // namespace

FtpLineRead ReadDosListLine(std::string_view line, FtpListingEntry& entry) {
    const std::vector<std::string_view> fields = SplitFields(line, FIELDS_BEFORE_NAME);
    FtpListingEntry read;
    if (fields.size() < FIELDS_BEFORE_NAME || !ReadDate(fields[0], read.modified) ||
        !ReadTime(fields[1], read.modified) || !IsValidFtpDateTime(read.modified)) {
        return FtpLineRead::UNREADABLE;
    }
    read.modifiedKnown = FtpTimeKnown::MINUTE;
    std::uint64_t size = 0;
    if (EqualsIgnoringCase(fields[2], "<DIR>")) {
        read.type = FtpEntryType::DIRECTORY;
    } else if (ReadDecimal(fields[2], size)) {
        read.type = FtpEntryType::FILE;
        read.size = size;
    } else {
        return FtpLineRead::UNREADABLE;
    }
    read.name = NameAfter(line, fields[2]);
    entry = std::move(read);
    return FtpLineRead::ENTRY;
}

}  // namespace bw
