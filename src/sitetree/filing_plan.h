#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "sitetree/address_reader.h"

namespace bw {

// An address read for filing (SiteTree::PlanFiling), with the lookup hash of each of its
// levels, so that filing it reads its text and hashes its names only once however often the
// filing looks ahead. Its views point into the address, which must stay unchanged while the
// plan is used; a plan holds for the tree it was made by until that tree is Reset.
struct FilingPlan {
    enum class Reading : std::uint8_t {
        REFUSED,    // AddAddress refuses it without filing anything
        HOST_ONLY,  // nothing after the host: NOTHING_TO_ADD
        READ,       // the site's host and a path: to be filed
    };
    // Levels whose hashes the plan holds; a deeper address has its hashes made as it is filed.
    static constexpr std::size_t HASHED_LEVELS = 8;

    Reading reading = Reading::REFUSED;
    bool isPage = false;        // the last segment names a page (its extension is html, htm or php)
    bool hashed = false;        // hashes holds every level: the folders', then the page's
    std::uint32_t folders = 0;  // non-empty folder segments; valid when hashed
    ReadAddressParts parts;     // READ only
    std::array<std::uint32_t, HASHED_LEVELS> hashes{};
};

}  // namespace bw
