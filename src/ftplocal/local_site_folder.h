#pragma once

#include <string>
#include <string_view>

#include "platform/files/file_status.h"

namespace bw {

// The platform's path separator, shown in the log and used to join paths.
inline constexpr char16_t LOCAL_PATH_SEPARATOR = u'/';

// The folder that holds a site image: as the user named it, and as the file system resolves
// it. Nothing outside realPath is ever opened.
struct LocalSiteFolder {
    std::u16string text;   // as typed or chosen; the start of every path shown
    std::string path;      // its UTF-8 form; the start of every path listed or opened
    std::string realPath;  // absolute, every link resolved
};

// Fills folder for the folder text. Failure (an empty text, a folder that is missing or is
// not a folder): false, errorCode the system's code.
[[nodiscard]] bool ResolveSiteFolder(std::u16string_view text, LocalSiteFolder& folder,
                                     int& errorCode);

// folder + separator + name; no second separator when folder already ends with one.
std::u16string JoinLocalPath(std::u16string_view folder, std::u16string_view name);
std::string JoinLocalPath(std::string_view folder, std::string_view name);

// Where a page file of the site lies once its links are followed.
struct PageFileLocation {
    std::u16string folder;  // the resolved folder holding the file
    std::u16string name;    // the file's own name in it
    FileStatus status;
};

// Locates the page file folderPart + "/" + ownName below the site folder (folderPart as
// BuildLocalPath gives it: "" or "/docs/sub"). Success: true, location filled; the file is a
// regular file within the site folder. Failure: false and detail says why: "outside the site
// folder" (also for any "." or ".." name), what the entry is when it is not a regular file,
// or the FormatSystemError text of the failing system call.
[[nodiscard]] bool LocatePageFile(const LocalSiteFolder& site, std::u16string_view folderPart,
                                  std::u16string_view ownName, PageFileLocation& location,
                                  std::u16string& detail);

}  // namespace bw
