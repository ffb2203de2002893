#pragma once

#include <string>
#include <string_view>

namespace bw {

// The text after the last '.' of a file name (empty when the name ends with '.'; ".htaccess"
// gives "htaccess"). False, extension untouched, when the name has no '.'.
[[nodiscard]] bool FileExtension(std::u16string_view name, std::u16string& extension);

// True for the names of page files: an extension of "html", "htm" or "php" in any letter case.
[[nodiscard]] bool IsPageFileName(std::u16string_view name);

// True for the names of a directory's index file: "index.html", "index.htm" or "index.php" in
// any letter case.
[[nodiscard]] bool IsIndexFileName(std::u16string_view name);

}  // namespace bw
