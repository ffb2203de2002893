#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bw {

// The texts that say why a project could not be opened or saved. Each message is a
// sentence: what failed, the file, and why.

// Why: the file is no project, or is damaged (each followed by a detail in parentheses).
inline constexpr std::u16string_view NOT_PROJECT_TEXT = u"it is not a Brindlewick project";
inline constexpr std::u16string_view DAMAGED_TEXT = u"it is damaged";
// The details of a damaged file besides SQLite's own words.
inline constexpr std::u16string_view NO_SITE_TEXT = u"it holds no site";
inline constexpr std::u16string_view UNFIT_SETTING_TEXT =
    u"a setting holds a value of the wrong kind";

// "Cannot open the project " path ": " reason "."
std::u16string OpenFailedText(std::u16string_view path, std::u16string_view reason);
// "Cannot save the project " path ": " reason ". An earlier file of that name is kept."
std::u16string SaveFailedText(std::u16string_view path, std::u16string_view reason);
// reason + " (" + detail + ")", or reason alone for an empty detail.
std::u16string WithDetail(std::u16string_view reason, std::u16string_view detail);
// "it was saved by a newer Brindlewick (project format N; this one reads format M)".
std::u16string NewerFormatText(std::int32_t format, std::int32_t known);
// "its item N cannot be in a site tree".
std::u16string UnfitItemText(std::int64_t id);
// The system's message for an error code (errno), as UTF-16.
std::u16string SystemReasonText(int errorCode);

}  // namespace bw
