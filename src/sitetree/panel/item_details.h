#pragma once
// The texts the site-map panel shows for one item: type, state, link counts, last
// modification, priority and the page's map note. Pure functions of the item's record (and,
// for the note, of its notes in the tree).

#include <cstdint>
#include <string>
#include <string_view>

#include "crawl/source_kind.h"
#include "sitetree/tree_types.h"

namespace bw {

// "SITE", "BRANCH" or "PAGE".
std::u16string ItemTypeText(ItemKind kind);
// A page's state as the selected source names it: HTTP shows UNREACHED as "INACCESSIBLE",
// REACHED as "ACCESSIBLE" and REDIRECTED as "REDIRECTED"; FTP and LOCAL show LISTED as
// "UNLINKED" and REACHED as "LINKED"; every source shows BLOCKED as "BLOCKED" and GONE as
// "GONE". A new page (isNew) adds " (NEW)", or is "NEW" alone. Empty for every other state and
// for SITE and BRANCH items.
std::u16string ItemStateText(ItemKind kind, PageState state, bool isNew, SourceKind source);
// What decides a page's place in the map, in one line of parts joined by "; ": its HTTP
// status ("HTTP 404"), its content type ("text/html", "application/xhtml+xml", "other
// content"), the target it redirects to ("redirected to: /new.html"), that robots.txt blocks
// it and by which rule (or that the user's rule keeps it from the crawl: "not crawled by the
// rule /private/**"), its robots directives ("noindex", "nofollow"), the canonical address it
// names, and what keeps it out of the map:
// never read ("never written to the map"), or read but left out by default ("left out of the
// map: noindex", "left out of the map: not canonical" or "left out of the map by the rule
// re:^/drafts/"). Empty for SITE and BRANCH items and for a page with none of these.
std::u16string MapNoteText(const PageInfo& page, std::u16string_view blockingRule,
                           std::u16string_view canonicalAddress,
                           std::u16string_view redirectTarget = {});
// A link count in decimal, with a minus sign when negative.
std::u16string LinkCountText(std::int32_t count);
// year-month-day with at least 4, 2 and 2 digits (1999-03-09, 0987-01-02); empty when the
// record has no date.
std::u16string ModificationDateText(const PageInfo& page);
// The priority as a whole percentage, rounded to the nearest (0.57f gives 57), within 0..100.
int PriorityPercent(float priority);
// "1.00" for 100, otherwise "0." and at least two digits (5 gives "0.05").
std::u16string PriorityText(int percent);

}  // namespace bw
