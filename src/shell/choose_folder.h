#pragma once
// The folder choice: the desktop's save-file dialog, of whose answer only the folder counts.

#include <optional>
#include <string>
#include <string_view>

namespace bw {

// Longest initial folder handed to the dialog, in UTF-16 units (a longer one is left out,
// so the dialog starts in the desktop's own choice).
inline constexpr std::size_t CHOOSE_FOLDER_CAPACITY = 259;

// Opens the dialog in the folder slot holds (none: the desktop's choice) with "*" as the
// file name. True when the user accepted: slot then holds the folder of the accepted path,
// without a trailing separator (a root keeps its "/"). False when cancelled: slot unchanged.
[[nodiscard]] bool ChooseFolder(std::optional<std::u16string>& slot, std::u16string_view title);

}  // namespace bw
