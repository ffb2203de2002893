#include "sitetree/name_pool.h"

#include <algorithm>

namespace bw {

std::u16string_view NamePool::Store(std::u16string_view name) {
    if (blocks_.empty() || size_ - used_ < name.size()) {
        size_ = std::max(BLOCK_UNITS, name.size());
        blocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(size_));
        used_ = 0;
    }
    char16_t* start = blocks_.back().get() + used_;
    std::copy(name.begin(), name.end(), start);
    used_ += name.size();
    return {start, name.size()};
}

void NamePool::Clear() {
    blocks_.clear();
    blocks_.shrink_to_fit();
    used_ = 0;
    size_ = 0;
}

}  // namespace bw
