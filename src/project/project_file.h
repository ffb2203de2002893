#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "project/project_settings.h"

namespace bw {

class SiteTree;

// A project file (".bwproj"): an SQLite database that keeps a site's source, the settings of
// its crawl and map, and its tree with every item's record, the map settings and which of
// them the user chose (see project_schema.h). SQLite only ever works on the file's bytes in
// memory: the program reads and writes the file itself, and the database never reaches
// another file.
inline constexpr std::u16string_view PROJECT_FILE_EXTENSION = u".bwproj";
// A project is saved under a temporary name that starts so (see StagedFile).
inline constexpr std::u16string_view PROJECT_TEMPORARY_PREFIX = u".bwproj.tmp-";
// Neither saved nor opened beyond this size.
inline constexpr std::uint64_t MAX_PROJECT_BYTES = std::uint64_t{1} << 30;

// Writes the settings and the tree (which must have its SITE item) into the project file at
// path (UTF-16; relative to the current folder when it names no folder) in one transaction
// and one file: the database is made in memory, written under a temporary name beside path,
// synced and renamed over path, so any earlier file there stays whole until it is replaced.
// A write past the process's file-size limit fails like a full disk. Failure: false, problem
// says why in a sentence for the user, and nothing at path has changed.
[[nodiscard]] bool SaveProject(std::u16string_view path, const ProjectSettings& settings,
                               const SiteTree& tree, std::u16string& problem);

// Reads the project file at path into settings and tree (unmirrored; the tree is reset),
// never changing the file. Refused, false with problem in a sentence for the user and the
// tree emptied: a file that cannot be read (missing, a link, not a regular file, beyond
// MAX_PROJECT_BYTES), one that is no project, one of a newer format, and a damaged one.
[[nodiscard]] bool OpenProject(std::u16string_view path, ProjectSettings& settings, SiteTree& tree,
                               std::u16string& problem);

// OpenProject on the bytes of a file already read: reason says why it was refused, without
// the sentence around it.
[[nodiscard]] bool ReadProjectImage(std::span<const std::uint8_t> image, ProjectSettings& settings,
                                    SiteTree& tree, std::u16string& reason);

}  // namespace bw
