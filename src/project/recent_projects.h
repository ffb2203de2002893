#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

// The project files opened or saved last, newest first, kept from one run to the next in a
// small file of their paths (UTF-8, one a line).
class RecentProjects {
  public:
    static constexpr std::size_t MAX_ENTRIES = 8;
    // A longer line of the file is passed over.
    static constexpr std::size_t MAX_PATH_BYTES = 4096;

    // The list the file holds: none when it is missing or cannot be read. Empty lines, lines
    // beyond MAX_PATH_BYTES or holding a NUL, repeats, and lines after MAX_ENTRIES are passed
    // over, as is the part of a file beyond MAX_ENTRIES lines of the longest kind.
    void Load(std::u16string_view file);
    // Puts path first, where an equal entry goes, and keeps MAX_ENTRIES.
    void Add(std::u16string_view path);
    // Writes the list into file, staged (an earlier list stays whole when this fails), making
    // its folder first when it is missing. Failure: false.
    [[nodiscard]] bool Save(std::u16string_view file) const;

    const std::vector<std::u16string>& entries() const { return entries_; }

  private:
    std::vector<std::u16string> entries_;
};

// Where the list is kept: $XDG_CONFIG_HOME/brindlewick/recent-projects, or without it
// $HOME/.config/brindlewick/recent-projects; empty when neither names an absolute folder.
std::u16string RecentProjectsFile();

}  // namespace bw
