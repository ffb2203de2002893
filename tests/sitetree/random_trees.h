#pragma once

// Seeded random inputs for the oracle comparisons: addresses for filing and directory
// listings for AddItem, drawn from small name sets so that mixed case and equal names meet.

#include <cstdint>
#include <random>
#include <string>

#include "sitetree/site_tree.h"

namespace bw::test {

inline constexpr char16_t RANDOM_HOST[] = u"www.example.test";

struct RandomShape {
    int maxDepth = 3;       // directories above the last segment
    int namesPerLevel = 6;  // distinct names drawn from per segment
    // When above 0: names are instead a prefix in mixed case and a number below this, so
    // that long sibling lists share long prefixes and still meet equal names.
    int numberedNames = 0;
};

// An address below RANDOM_HOST: directories, then a page, a file, a bare name or '/'.
std::u16string RandomAddress(std::mt19937& rng, const RandomShape& shape);

// Fills a tree made by CreateSite (unmirrored) as a listing crawl does: each directory's
// entries appended in listing order, names possibly equal under CompareNames.
void FillRandomListing(std::mt19937& rng, SiteTree& tree, int entries, const RandomShape& shape);

}  // namespace bw::test
