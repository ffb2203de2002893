#include "shell/assign_string.h"

namespace bw {

bool AssignString(std::u16string_view text, std::optional<std::u16string>& slot) {
    slot.reset();
    if (text.empty()) return false;
    slot.emplace(text);
    return true;
}

}  // namespace bw
