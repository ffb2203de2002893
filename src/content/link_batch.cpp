#include "content/link_batch.h"

namespace bw {

void LinkBatch::AddInnerLink(std::u16string_view address, bool nofollow) {
    outcomes.push_back({Kind::INNER_LINK, nofollow, static_cast<std::uint32_t>(starts.size())});
    starts.push_back(texts.size());
    texts.append(address);
}

std::span<const std::u16string_view> LinkBatch::InnerAddresses() {
    // Made only now: appending may have moved the texts.
    views.clear();
    const std::u16string_view all = texts;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : texts.size();
        views.push_back(all.substr(starts[i], end - starts[i]));
    }
    return views;
}

std::span<FilingPlan> LinkBatch::Plans() {
    if (plans.size() < starts.size()) plans.resize(starts.size());
    return std::span<FilingPlan>(plans).first(starts.size());
}

void LinkBatch::Clear() {
    outcomes.clear();
    texts.clear();
    starts.clear();
    views.clear();
}

}  // namespace bw
