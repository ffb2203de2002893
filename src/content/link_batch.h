#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sitetree/filing_plan.h"

namespace bw {

// What a page scan found, in the order it was found: scan positions to report, links to the
// site to file, and links elsewhere and to the page itself to count. The scanner hands a batch
// on whole, so that the tree can fetch the memory that filing all of its links reads at once.
class LinkBatch {
  public:
    enum class Kind : std::uint8_t { POSITION, INNER_LINK, OUTER_LINK, PAGE_ITSELF };
    struct Outcome {
        Kind kind;
        bool nofollow;        // the link's
        std::uint32_t value;  // POSITION: the position; INNER_LINK: its number among them
    };
    // Inner links a batch holds before it must be handed on.
    static constexpr std::size_t INNER_LINKS_PER_BATCH = 32;

    // Defined here: a page's scan adds about a hundred positions.
    void AddPosition(std::uint32_t position) {
        outcomes.push_back({Kind::POSITION, false, position});
    }
    void AddInnerLink(std::u16string_view address, bool nofollow);
    void AddOuterLink(bool nofollow) { outcomes.push_back({Kind::OUTER_LINK, nofollow, 0}); }
    void AddLinkToPageItself(bool nofollow) {
        outcomes.push_back({Kind::PAGE_ITSELF, nofollow, 0});
    }
    bool Full() const { return starts.size() >= INNER_LINKS_PER_BATCH; }

    const std::vector<Outcome>& Outcomes() const { return outcomes; }
    // The addresses of the inner links in order, numbered from 0; valid until the batch
    // changes.
    std::span<const std::u16string_view> InnerAddresses();
    // Room for a filing plan of each inner link, numbered as InnerAddresses.
    std::span<FilingPlan> Plans();
    // Empties the batch, keeping its storage.
    void Clear();

  private:
    std::vector<Outcome> outcomes;
    std::u16string texts;             // every inner address, one after another
    std::vector<std::size_t> starts;  // where each begins in texts
    std::vector<std::u16string_view> views;
    std::vector<FilingPlan> plans;
};

}  // namespace bw
