#include "shell/address_validation.h"

#include <string>

#include "platform/window/window_api.h"

namespace bw {

bool IsPlausibleAddress(std::u16string_view text) {
    std::size_t length = text.size();
    if (length < MIN_TYPED_ADDRESS_LENGTH || length > MAX_TYPED_ADDRESS_LENGTH) return false;
    // Positions count from 1, as the rule is stated.
    std::size_t lastDotIndex = text.rfind(u'.');
    if (lastDotIndex == std::u16string_view::npos || lastDotIndex == 0) return false;
    std::size_t d = lastDotIndex + 1;
    std::size_t slashIndex = text.find(u'/');
    if (slashIndex != std::u16string_view::npos) {
        std::size_t s = slashIndex + 1;
        if (d < s && s <= d + 2) return false;
    } else {
        std::size_t after = length - d;
        if (after < 2 || after > 4) return false;
    }
    std::size_t earlierDotIndex = text.substr(0, lastDotIndex).rfind(u'.');
    if (earlierDotIndex != std::u16string_view::npos) {
        std::size_t p = earlierDotIndex + 1;
        if (d - p <= 2 || p == 1) return false;
    }
    return true;
}

bool ValidateAddressText(WindowHandle edit) {
    int length = GetWindowTextLength(edit);
    if (length < static_cast<int>(MIN_TYPED_ADDRESS_LENGTH) ||
        length > static_cast<int>(MAX_TYPED_ADDRESS_LENGTH)) {
        return false;
    }
    std::u16string text = GetWindowTextString(edit);
    return !text.empty() && IsPlausibleAddress(text);
}

}  // namespace bw
