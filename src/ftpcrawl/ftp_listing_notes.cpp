#include "ftpcrawl/ftp_listing_notes.h"

#include <string_view>

namespace bw {
namespace {

// How a refused name is described, in the order of FtpNameFault.
constexpr std::u16string_view FAULT_TEXTS[FTP_NAME_FAULT_COUNT] = {
    u"empty",     u"\".\" or \"..\"",      u"holding \"/\"", u"holding control characters",
    u"not UTF-8", u"longer than 255 bytes"};
static_assert(MAX_FTP_NAME_BYTES == 255, "the text names the limit");

void AppendNumber(std::size_t number, std::u16string& text) {
    const std::string digits = std::to_string(number);
    text.append(digits.begin(), digits.end());
}

class NotesText {
  public:
    // Starts a note: "; " after an earlier one.
    std::u16string& Next() {
        if (!text.empty()) text += u"; ";
        return text;
    }
    // "<count> <what>" when count is not 0.
    void Count(std::size_t count, std::u16string_view what) {
        if (count == 0) return;
        AppendNumber(count, Next());
        text += u' ';
        text += what;
    }
    std::u16string text;
};

}  // namespace

std::u16string ListingNotes(const FtpListing& listing, const CrawlOmissions& omissions) {
    NotesText notes;
    notes.Count(listing.unreadableLines, listing.unreadableLines == 1
                                             ? u"unreadable line skipped"
                                             : u"unreadable lines skipped");
    std::size_t refused = 0;
    for (const std::size_t count : listing.refusedNames) refused += count;
    if (refused > 0) {
        notes.Count(refused, refused == 1 ? u"name refused:" : u"names refused:");
        bool first = true;
        for (std::size_t fault = 0; fault < FTP_NAME_FAULT_COUNT; ++fault) {
            if (listing.refusedNames[fault] == 0) continue;
            notes.text += first ? u" " : u", ";
            first = false;
            AppendNumber(listing.refusedNames[fault], notes.text);
            notes.text += u' ';
            notes.text += FAULT_TEXTS[fault];
        }
    }
    notes.Count(listing.duplicateNames, listing.duplicateNames == 1 ? u"repeated name filed once"
                                                                    : u"repeated names filed once");
    if (omissions.namesTooLong > 0) {
        notes.Count(omissions.namesTooLong, omissions.namesTooLong == 1
                                                ? u"name left out, its address longer than"
                                                : u"names left out, their addresses longer than");
        notes.text += u' ';
        AppendNumber(omissions.maxAddressLength, notes.text);
        notes.text += u" characters";
    }
    if (listing.bytesCapReached) {
        static_assert(MAX_LISTING_BYTES == 16 * 1024 * 1024, "the text names the cap");
        notes.Next() += u"listing cut at 16 MiB";
    }
    if (listing.entriesCapReached) {
        notes.Next() += u"listing cut at ";
        AppendNumber(MAX_LISTING_ENTRIES, notes.text);
        notes.text += u" entries";
    }
    if (omissions.itemCapReached) {
        notes.Next() += u"the crawl's cap of ";
        AppendNumber(omissions.itemCap, notes.text);
        notes.text += u" items is reached: nothing more is listed";
    }
    return notes.text;
}

}  // namespace bw
