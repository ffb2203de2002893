#include "shell/string_table.h"

#include <map>
#include <string>

#include "reporting/stage_texts.h"
#include "shell/program_identity.h"
#include "sitemap/map_texts.h"

namespace bw {

namespace {

// Entries owned by the shell; stage and map-writer texts come from their modules.
struct ShellString {
    std::uint16_t id;
    const char16_t* text;
};

constexpr ShellString SHELL_STRINGS[] = {
    {STRING_SOURCE_TITLE, u"Source of Web Site to Parsing"},
    {STRING_ADDRESS_TITLE, u"Address of Web Site to Parsing"},
    {STRING_PARSE_BUTTON, u"Parse Web Site"},
    {STRING_SITE_MAP_TITLE, u"Web Site Map"},
    {STRING_ABOUT_TEXT,
     u"Brindlewick is a powerful web site map generating and processing tool that fully "
     u"simplifies processes of crawling a web site, processing the web site map and generating "
     u"the web site map in form of the xml file format."},
    {STRING_WINDOW_TITLE, PROGRAM_TITLE},
    {STRING_PRODUCT_BANNER, PROGRAM_BANNER},
};

const std::map<std::uint16_t, std::u16string>& Table() {
    static const std::map<std::uint16_t, std::u16string> table = [] {
        std::map<std::uint16_t, std::u16string> entries;
        for (const ShellString& entry : SHELL_STRINGS) entries.emplace(entry.id, entry.text);
        for (const StageEntry& stage : StageTable()) {
            entries.emplace(stage.stringId, std::u16string(stage.text));
        }
        for (const MapText& text : {MAP_STARTING_TEXT, MAP_GENERATED_TEXT, MAP_FOLDER_TITLE_TEXT}) {
            entries.emplace(text.stringId, std::u16string(text.text));
        }
        return entries;
    }();
    return table;
}

}  // namespace

bool FindStringResource(InstanceHandle, std::uint16_t id, const char16_t*& text) {
    auto found = Table().find(id);
    if (found == Table().end()) return false;
    text = found->second.c_str();
    return true;
}

}  // namespace bw
