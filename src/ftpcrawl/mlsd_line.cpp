#include "ftpcrawl/mlsd_line.h"

#include <utility>

#include "ftpcrawl/listing_fields.h"

namespace bw {
namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && EqualsIgnoringCase(text.substr(0, start.size()), start);
}

// The value of the digits text[start, start + count), or -1 when they are not all digits.
int DigitsAt(std::string_view text, std::size_t start, std::size_t count) {
    std::uint64_t value = 0;
    return ReadDecimal(text.substr(start, count), value) ? static_cast<int>(value) : -1;
}

// "YYYYMMDDHHMMSS", then optionally "." and digits.
bool ReadModify(std::string_view value, FtpDateTime& modified) {
    constexpr std::size_t DIGITS = 14;
    if (value.size() < DIGITS) return false;
    const std::string_view fraction = value.substr(DIGITS);
    std::uint64_t ignored = 0;
    if (!fraction.empty() && (fraction[0] != '.' || !ReadDecimal(fraction.substr(1), ignored))) {
        return false;
    }
    const FtpDateTime time{DigitsAt(value, 0, 4), DigitsAt(value, 4, 2),  DigitsAt(value, 6, 2),
                           DigitsAt(value, 8, 2), DigitsAt(value, 10, 2), DigitsAt(value, 12, 2)};
    if (!IsValidFtpDateTime(time)) return false;
    modified = time;
    return true;
}

// Reads the "type" fact; false for the directory itself and its parent.
bool ReadType(std::string_view value, FtpEntryType& type) {
    if (EqualsIgnoringCase(value, "cdir") || EqualsIgnoringCase(value, "pdir")) return false;
    if (EqualsIgnoringCase(value, "file")) {
        type = FtpEntryType::FILE;
    } else if (EqualsIgnoringCase(value, "dir")) {
        type = FtpEntryType::DIRECTORY;
    } else if (EqualsIgnoringCase(value, "OS.unix=symlink") ||
               StartsWithIgnoringCase(value, "OS.unix=slink:")) {
        type = FtpEntryType::SYMBOLIC_LINK;
    } else {
        type = FtpEntryType::OTHER;
    }
    return true;
}

}  // namespace

FtpLineRead ReadMlsdLine(std::string_view line, FtpListingEntry& entry) {
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return FtpLineRead::UNREADABLE;
    FtpListingEntry read;
    std::string_view facts = line.substr(0, space);
    while (!facts.empty()) {
        const std::size_t semicolon = facts.find(';');
        const std::string_view fact = facts.substr(0, semicolon);
        facts =
            semicolon == std::string_view::npos ? std::string_view() : facts.substr(semicolon + 1);
        if (fact.empty()) continue;
        const std::size_t equals = fact.find('=');
        if (equals == std::string_view::npos || equals == 0) return FtpLineRead::UNREADABLE;
        const std::string_view name = fact.substr(0, equals);
        const std::string_view value = fact.substr(equals + 1);
        if (EqualsIgnoringCase(name, "type")) {
            if (!ReadType(value, read.type)) return FtpLineRead::IGNORED;
        } else if (EqualsIgnoringCase(name, "size")) {
            std::uint64_t size = 0;
            if (ReadDecimal(value, size)) read.size = size;
        } else if (EqualsIgnoringCase(name, "modify") && ReadModify(value, read.modified)) {
            read.modifiedKnown = FtpTimeKnown::SECOND;
        }
    }
    read.name = line.substr(space + 1);
    entry = std::move(read);
    return FtpLineRead::ENTRY;
}

}  // namespace bw
