#pragma once

#include <string>
#include <string_view>

namespace bw {

// The absolute path of what `path` names (UTF-8), with every symbolic link, "." and ".."
// resolved. Failure (a part missing, a link loop, too long): false, errno set, resolved
// untouched.
[[nodiscard]] bool ResolveRealPath(const std::string& path, std::string& resolved);

// True when the resolved path `path` is the resolved folder `folder` or lies beneath it.
[[nodiscard]] bool IsWithinFolder(std::string_view folder, std::string_view path);

}  // namespace bw
