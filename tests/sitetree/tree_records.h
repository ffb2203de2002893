#pragma once

// Every item of a tree as one comparable record, depth first in sibling order, so that two
// trees can be compared whatever their indexes; and trees with varied records to compare.

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "sitetree/site_tree.h"

namespace bw::test {

struct RecordedItem {
    std::uint32_t depth = 0;
    std::u16string name;
    ItemKind kind = ItemKind::PAGE;
    PageState state = PageState::NONE;
    ItemImage image = ItemImage::IMAGE_SITE;
    std::uint8_t inMap = 0;
    std::uint8_t visited = 0;
    std::int32_t innerLinks = 0;
    std::int32_t innerNofollowLinks = 0;
    std::int32_t outerLinks = 0;
    std::int32_t outerNofollowLinks = 0;
    std::uint8_t hasDate = 0;
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint16_t year = 0;
    std::uint8_t isNew = 0;
    ChangeFrequency changeFrequency = ChangeFrequency::NOT_SET;
    std::uint8_t userChoices = 0;
    float priority = 0.0f;
    std::uint64_t fileTime = 0;
    std::uint32_t fileSize = 0;
    std::uint16_t statusCode = 0;
    std::uint8_t flags = 0;
    MapExclusion exclusion = MapExclusion::NONE;
    std::u16string blockingRule;
    std::u16string canonicalAddress;
    std::u16string redirectTarget;

    bool operator==(const RecordedItem&) const = default;
};
void PrintTo(const RecordedItem& item, std::ostream* out);

struct TreeRecords {
    std::u16string siteName;
    SiteScheme siteScheme = SiteScheme::HTTP;
    ChangeFrequency siteChangeFrequency = ChangeFrequency::NOT_SET;
    std::uint32_t pageCount = 0;
    std::vector<RecordedItem> items;

    bool operator==(const TreeRecords&) const = default;
};
void PrintTo(const TreeRecords& records, std::ostream* out);

TreeRecords RecordsOf(const SiteTree& tree);

// Fills an empty tree with a site of `pages` random addresses and listing entries (equal
// names, mixed case, unsorted lists among them, gone pages), then gives its items varied
// records: states, link counts, dates, file times and sizes, statuses, robots flags and
// notes, redirects with their targets, visited and new marks, and map settings, some set as
// the user's edits (ApplyToBranch), some as a crawl sets them. The site's scheme and change
// frequency vary too.
void FillVariedTree(std::mt19937& rng, SiteTree& tree, int pages);

}  // namespace bw::test
