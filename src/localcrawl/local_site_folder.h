#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/file_status.h"
#include "platform/files/unique_fd.h"

namespace bw {

class FileAccess;

// The platform's path separator, shown in the log and used to join paths.
inline constexpr char16_t LOCAL_PATH_SEPARATOR = u'/';

// Why a page or a link that leads out of the site folder is not read.
inline constexpr std::u16string_view OUTSIDE_SITE_FOLDER_TEXT = u"Outside the site folder";

// The folder that holds a site image: as the user named it, and as the file system resolves
// it. Nothing outside realPath is ever opened.
struct LocalSiteFolder {
    std::u16string text;   // as typed or chosen; the start of every path shown
    std::string path;      // its UTF-8 form; the start of every path listed or opened
    std::string realPath;  // absolute, every link resolved
    UniqueFd descriptor;   // the folder itself; every page file is opened beneath it
};

// Fills folder for the folder text. Failure (an empty text, a folder that is missing or is
// not a folder): false, errorCode the system's code.
[[nodiscard]] bool ResolveSiteFolder(std::u16string_view text, LocalSiteFolder& folder,
                                     int& errorCode);

// folder + separator + name; no second separator when folder already ends with one.
std::u16string JoinLocalPath(std::u16string_view folder, std::u16string_view name);
// The same in place: path := path + separator + name.
void AppendLocalName(std::u16string& path, std::u16string_view name);
std::string JoinLocalPath(std::string_view folder, std::string_view name);

// Opens and reads (FileAccess::OpenMappedBeneath) at most MAX_PAGE_BYTES of the page file
// folderPart + "/" + ownName of the site (folderPart as BuildLocalPath gives it: "" or
// "/docs/sub"; each name a tree name, read back to the file's bytes by AppendFileName),
// following symbolic links only while they stay within the site folder. Success: true (the
// file's last write time is file.LastWriteTime(), its length file.WholeSize()).
// Failure: false and detail says why: OUTSIDE_SITE_FOLDER_TEXT (also for any "." or ".."
// name), what the entry is when it is not a regular file, or the FormatSystemError text of
// the failure (an empty file: ENODATA; a name whose bytes hold '/' or NUL: EINVAL).
[[nodiscard]] bool OpenPageFile(const LocalSiteFolder& site, std::u16string_view folderPart,
                                std::u16string_view ownName, FileAccess& file,
                                std::u16string& detail);

}  // namespace bw
