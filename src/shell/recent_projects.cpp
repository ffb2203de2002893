#include "shell/recent_projects.h"

#include <algorithm>

#include "platform/window/window_services.h"

namespace bw {

void RecentProjects::Load() {
    entries_.clear();
    const std::u16string text = ReadSetting(RECENT_PROJECTS_SETTING);
    for (std::size_t start = 0; start < text.size() && entries_.size() < MAX_ENTRIES;) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) end = text.size();
        const std::u16string_view line = std::u16string_view(text).substr(start, end - start);
        start = end + 1;
        if (!line.empty() && std::find(entries_.begin(), entries_.end(), line) == entries_.end())
            entries_.emplace_back(line);
    }
}

void RecentProjects::Add(std::u16string_view path) {
    std::erase(entries_, path);
    entries_.insert(entries_.begin(), std::u16string(path));
    if (entries_.size() > MAX_ENTRIES) entries_.resize(MAX_ENTRIES);
    std::u16string text;
    for (const std::u16string& entry : entries_) text += entry + u"\n";
    WriteSetting(RECENT_PROJECTS_SETTING, text);
}

}  // namespace bw
