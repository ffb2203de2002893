#pragma once
// The project files opened or saved last, newest first, which the File menu lists and the
// program keeps between runs in the user's settings (one path a line).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

inline constexpr std::u16string_view RECENT_PROJECTS_SETTING = u"projects/recent";

class RecentProjects {
  public:
    static constexpr std::size_t MAX_ENTRIES = 8;

    // The list as the settings keep it; empty lines and repeats are passed over, lines after
    // MAX_ENTRIES too.
    void Load();
    // Puts path first, where an equal entry goes, keeps MAX_ENTRIES, and keeps the list in
    // the settings.
    void Add(std::u16string_view path);

    const std::vector<std::u16string>& entries() const { return entries_; }

  private:
    std::vector<std::u16string> entries_;
};

}  // namespace bw
