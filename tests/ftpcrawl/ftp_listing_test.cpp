#include "ftpcrawl/ftp_listing.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace bw {
namespace {

using Type = FtpEntryType;
using Known = FtpTimeKnown;

const FtpDateTime NOW{2024, 3, 15, 12, 0, 0};

// One line and the one entry expected from it (name empty: no entry).
struct LineCase {
    LineCase(std::string line, std::string name, Type type = Type::OTHER,
             std::optional<std::uint64_t> size = std::nullopt, FtpDateTime modified = {},
             Known known = Known::NONE)
        : line(std::move(line)),
          name(std::move(name)),
          type(type),
          size(size),
          modified(modified),
          known(known) {}

    std::string line;
    std::string name;
    Type type;
    std::optional<std::uint64_t> size;
    FtpDateTime modified;
    Known known;
};

void ExpectEntries(const std::vector<LineCase>& cases, FtpListingFormat format) {
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        const FtpListing listing = ParseFtpListing(c.line + "\r\n", format, NOW);
        if (c.name.empty()) {
            EXPECT_TRUE(listing.entries.empty());
            continue;
        }
        ASSERT_EQ(listing.entries.size(), 1u) << "unreadable: " << listing.unreadableLines;
        const FtpListingEntry& entry = listing.entries[0];
        EXPECT_EQ(entry.name, c.name);
        EXPECT_EQ(entry.type, c.type);
        EXPECT_EQ(entry.size, c.size);
        EXPECT_EQ(entry.modifiedKnown, c.known);
        if (c.known != Known::NONE) {
            EXPECT_EQ(entry.modified, c.modified);
        }
    }
}

TEST(FtpListingTest, ReadsMlsdFacts) {
    ExpectEntries(
        {
            {"type=file;size=1234;modify=20210304050607; index.html",
             "index.html",
             Type::FILE,
             1234,
             {2021, 3, 4, 5, 6, 7},
             Known::SECOND},
            {"Type=DIR;Modify=20210304050607.123;UNIX.mode=0755; docs",
             "docs",
             Type::DIRECTORY,
             std::nullopt,
             {2021, 3, 4, 5, 6, 7},
             Known::SECOND},
            {"type=OS.unix=symlink;size=7; latest", "latest", Type::SYMBOLIC_LINK, 7},
            {"type=OS.unix=slink:/srv/a;; link", "link", Type::SYMBOLIC_LINK},
            {"type=OS.unix=chr-4/1; tty", "tty", Type::OTHER},
            {"size=3; no type", "no type", Type::OTHER, 3},
            {" facts left out", "facts left out", Type::OTHER},
            {"type=file;  leading space", " leading space", Type::FILE},
            {"type=file; a;b=c d", "a;b=c d", Type::FILE},
            {"type=file;size=12x;modify=20211304050607; bad facts", "bad facts", Type::FILE},
            {"type=file;modify=2021030405; short time", "short time", Type::FILE},
            {"type=file;size=99999999999999999999; huge", "huge", Type::FILE},
            {"type=cdir; .", ""},
            {"type=pdir; ..", ""},
        },
        FtpListingFormat::MLSD);
}

TEST(FtpListingTest, ReadsUnixListLines) {
    ExpectEntries(
        {
            {"-rw-r--r--   1 owner group      1234 Mar  4 05:06 index.html",
             "index.html",
             Type::FILE,
             1234,
             {2024, 3, 4, 5, 6, 0},
             Known::MINUTE},
            {"drwxr-xr-x   2 owner     4096 Jan 31  2019 docs",
             "docs",
             Type::DIRECTORY,
             4096,
             {2019, 1, 31, 0, 0, 0},
             Known::DAY},
            {"-rw-r--r--+  1 owner group 5 mar 15 12:00 now",
             "now",
             Type::FILE,
             5,
             {2024, 3, 15, 12, 0, 0},
             Known::MINUTE},
            {"-rw-r--r--   1 owner group 5 Mar 15 12:01 a minute ahead",
             "a minute ahead",
             Type::FILE,
             5,
             {2023, 3, 15, 12, 1, 0},
             Known::MINUTE},
            {"-rw-r--r--   1 owner group 5 Dec 31 23:59 last year",
             "last year",
             Type::FILE,
             5,
             {2023, 12, 31, 23, 59, 0},
             Known::MINUTE},
            {"-rw-r--r--   1 owner group 5 Feb 29 10:00 leap day",
             "leap day",
             Type::FILE,
             5,
             {2024, 2, 29, 10, 0, 0},
             Known::MINUTE},
            {"-rw-r--r--   1 owner group 9 Mar  1 00:00  two  spaces ",
             " two  spaces ",
             Type::FILE,
             9,
             {2024, 3, 1, 0, 0, 0},
             Known::MINUTE},
            {"lrwxrwxrwx   1 owner group 11 Mar  1  2020 latest -> docs/a.html",
             "latest",
             Type::SYMBOLIC_LINK,
             11,
             {2020, 3, 1, 0, 0, 0},
             Known::DAY},
            {"-rw-r--r--   1 owner group 3 Mar  1  2020 a -> b",
             "a -> b",
             Type::FILE,
             3,
             {2020, 3, 1, 0, 0, 0},
             Known::DAY},
            {"crw-rw-rw-   1 root  root  1,   3 Mar  1  2020 null",
             "null",
             Type::OTHER,
             3,
             {2020, 3, 1, 0, 0, 0},
             Known::DAY},
            {"-rw-r--r--   1 Jan   Feb   7 Mar  1  2020 month owners",
             "month owners",
             Type::FILE,
             7,
             {2020, 3, 1, 0, 0, 0},
             Known::DAY},
            {"total 42", ""},
        },
        FtpListingFormat::LIST);
}

TEST(FtpListingTest, InfersTheYearOfALeapDayFromTheLastLeapYear) {
    const FtpListing listing = ParseFtpListing("-rw-r--r-- 1 o g 5 Feb 29 10:00 x\n",
                                               FtpListingFormat::LIST, {2025, 3, 1, 0, 0, 0});
    ASSERT_EQ(listing.entries.size(), 1u);
    EXPECT_EQ(listing.entries[0].modified, (FtpDateTime{2024, 2, 29, 10, 0, 0}));
}

TEST(FtpListingTest, ReadsDosListLines) {
    ExpectEntries(
        {
            {"03-04-21  05:06PM       <DIR>          docs",
             "docs",
             Type::DIRECTORY,
             std::nullopt,
             {2021, 3, 4, 17, 6, 0},
             Known::MINUTE},
            {"12-31-99  12:15AM                 1234 old page.htm",
             "old page.htm",
             Type::FILE,
             1234,
             {1999, 12, 31, 0, 15, 0},
             Known::MINUTE},
            {"01-02-2023  12:00PM                  0 noon.html",
             "noon.html",
             Type::FILE,
             0,
             {2023, 1, 2, 12, 0, 0},
             Known::MINUTE},
            {"07-08-70  23:59                     5 evening",
             "evening",
             Type::FILE,
             5,
             {1970, 7, 8, 23, 59, 0},
             Known::MINUTE},
        },
        FtpListingFormat::LIST);
}

TEST(FtpListingTest, CountsLinesInNoKnownForm) {
    const std::vector<std::string> unreadable = {
        "garbage",
        "-rw-r--r-- 1 owner group 5 Mar",
        "-rw-r--r-- 1 owner group five Mar  1 12:00 x",
        "-rw-r--r-- 1 owner group 5 Mar 32 12:00 x",
        "-rw-r--r-- 1 owner group 5 Feb 30  2020 x",
        "-rw-r--r-- 1 owner group 5 Mar  1 25:00 x",
        "xrw-r--r-- 1 owner group 5 Mar  1 12:00 x",
        "13-01-21  05:06PM  <DIR> x",
        "03-04-21  13:06PM  <DIR> x",
        "03-04-21  05:06XM  <DIR> x",
        "03-04-21  05:06PM  -1 x",
    };
    std::string bytes;
    for (const std::string& line : unreadable) bytes += line + "\r\n";
    const FtpListing list = ParseFtpListing(bytes, FtpListingFormat::LIST, NOW);
    EXPECT_TRUE(list.entries.empty());
    EXPECT_EQ(list.unreadableLines, unreadable.size());

    const FtpListing mlsd =
        ParseFtpListing("no-space\nsize=1;novalue; x\n=1; x\n\n", FtpListingFormat::MLSD, NOW);
    EXPECT_TRUE(mlsd.entries.empty());
    EXPECT_EQ(mlsd.unreadableLines, 3u);  // the empty line is no line
}

TEST(FtpListingTest, RefusesHostileNamesByReason) {
    struct Case {
        std::string name;
        FtpNameFault fault;
    };
    const Case cases[] = {
        {"", FtpNameFault::EMPTY},
        {".", FtpNameFault::DOT_NAME},
        {"..", FtpNameFault::DOT_NAME},
        {"../etc", FtpNameFault::SLASH},
        {"a/b", FtpNameFault::SLASH},
        {"a\rb", FtpNameFault::CONTROL_CHARACTER},
        {std::string("a\0b", 3), FtpNameFault::CONTROL_CHARACTER},
        {"a\x1b[31mb", FtpNameFault::CONTROL_CHARACTER},
        {"a\tb", FtpNameFault::CONTROL_CHARACTER},
        {"a\x7f", FtpNameFault::CONTROL_CHARACTER},
        {"caf\xE9", FtpNameFault::NOT_UTF8},
        {"\xC0\xAE\xC0\xAE", FtpNameFault::NOT_UTF8},
        {"\xED\xA0\x80", FtpNameFault::NOT_UTF8},
        {std::string(MAX_FTP_NAME_BYTES + 1, 'n'), FtpNameFault::TOO_LONG},
    };
    for (const FtpListingFormat format : {FtpListingFormat::MLSD, FtpListingFormat::LIST}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::string line = format == FtpListingFormat::MLSD
                                         ? "type=file;size=1; " + c.name
                                         : "-rw-r--r-- 1 o g 1 Mar  1  2020 " + c.name;
            const FtpListing listing = ParseFtpListing(line + "\n", format, NOW);
            EXPECT_TRUE(listing.entries.empty());
            EXPECT_EQ(listing.Refused(c.fault), 1u);
            EXPECT_EQ(listing.unreadableLines, 0u);
        }
    }
    EXPECT_EQ(FtpNameFaultOf(std::string(MAX_FTP_NAME_BYTES, 'n')), std::nullopt);
    EXPECT_EQ(FtpNameFaultOf("caf\xC3\xA9 \xF0\x9F\x98\x80.html"), std::nullopt);
}

TEST(FtpListingTest, KeepsTheFirstOfTwoEntriesWithOneName) {
    const FtpListing listing = ParseFtpListing(
        "type=file;size=1; a\ntype=dir; b\ntype=dir; a\ntype=file;size=2; b\n"
        "type=file;size=3; A\n",
        FtpListingFormat::MLSD, NOW);
    ASSERT_EQ(listing.entries.size(), 3u);
    EXPECT_EQ(listing.entries[0].type, Type::FILE);
    EXPECT_EQ(listing.entries[0].size, 1u);
    EXPECT_EQ(listing.entries[1].type, Type::DIRECTORY);
    EXPECT_EQ(listing.entries[2].name, "A");
    EXPECT_EQ(listing.duplicateNames, 2u);
}

TEST(FtpListingTest, LineEndsOfEitherKindAndNoneAtTheEnd) {
    const FtpListing listing =
        ParseFtpListing("type=file; a\r\ntype=file; b\ntype=file; c", FtpListingFormat::MLSD, NOW);
    ASSERT_EQ(listing.entries.size(), 3u);
    EXPECT_EQ(listing.entries[0].name, "a");
    EXPECT_EQ(listing.entries[1].name, "b");
    EXPECT_EQ(listing.entries[2].name, "c");
}

TEST(FtpListingTest, StopsAtTheEntryCap) {
    std::string bytes;
    for (std::size_t i = 0; i <= MAX_LISTING_ENTRIES; ++i) {
        bytes += "type=file; f" + std::to_string(i) + "\n";
    }
    const FtpListing over = ParseFtpListing(bytes, FtpListingFormat::MLSD, NOW);
    EXPECT_EQ(over.entries.size(), MAX_LISTING_ENTRIES);
    EXPECT_TRUE(over.entriesCapReached);
    EXPECT_EQ(over.entries.back().name, "f" + std::to_string(MAX_LISTING_ENTRIES - 1));

    bytes.resize(bytes.rfind("type=file;"));  // exactly the cap
    const FtpListing at = ParseFtpListing(bytes, FtpListingFormat::MLSD, NOW);
    EXPECT_EQ(at.entries.size(), MAX_LISTING_ENTRIES);
    EXPECT_FALSE(at.entriesCapReached);
}

TEST(FtpListingTest, ReadsALongerListingUpToItsLastLineEndWithinTheByteCap) {
    // Refused names make lines that count toward the byte cap but not the entry cap.
    const std::string filler = "type=file; " + std::string(MAX_FTP_NAME_BYTES + 1, 'n') + "\n";
    std::string bytes;
    while (bytes.size() + filler.size() <= MAX_LISTING_BYTES - 20) bytes += filler;
    bytes += "type=file; last\n";
    const std::size_t keptFillers = (bytes.size() - 16) / filler.size();
    const std::string atCap = bytes + std::string(MAX_LISTING_BYTES - bytes.size(), 'x');
    ASSERT_EQ(atCap.size(), MAX_LISTING_BYTES);

    const FtpListing exact = ParseFtpListing(atCap, FtpListingFormat::MLSD, NOW);
    EXPECT_FALSE(exact.bytesCapReached);
    EXPECT_EQ(exact.unreadableLines, 1u);  // the x... line, read as a whole line

    const FtpListing over = ParseFtpListing(atCap + "; cut-name\n", FtpListingFormat::MLSD, NOW);
    EXPECT_TRUE(over.bytesCapReached);
    ASSERT_EQ(over.entries.size(), 1u);
    EXPECT_EQ(over.entries[0].name, "last");
    EXPECT_EQ(over.unreadableLines, 0u);  // the cut line is not read
    EXPECT_EQ(over.Refused(FtpNameFault::TOO_LONG), keptFillers);
}

}  // namespace
}  // namespace bw
