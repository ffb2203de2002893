#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/staged_file.h"

namespace bw {

// How much one site-map file may hold.
struct MapLimits {
    std::uint32_t maxUrls = 50000;
    std::uint64_t maxBytes = 50ull * 1024 * 1024;
};

// The files of one map: entries go into "sitemap.xml" while they fit its limits; beyond
// them into parts "sitemap-1.xml", "sitemap-2.xml", ... and "sitemap.xml" becomes the index
// of the parts. Compressed, every file is gzip-compressed and its name ends in ".gz"
// ("sitemap.xml.gz", "sitemap-1.xml.gz"); the byte limit counts the uncompressed bytes.
// Every file is staged (see StagedFile); on failure or when the object goes without Commit,
// every temporary file is removed and the folder is as it was.
//
// Commit renames in this order, once every file is complete and on the medium: the parts
// (1, 2, ...), then "sitemap.xml", then it removes the parts of an earlier, longer map that
// the new one does not have (numbered after its last part, or every part after a map of one
// file). So whoever opens "sitemap.xml" finds each file whole and an index that names no
// missing part; it reads the earlier map until "sitemap.xml" is replaced and the new one
// after. Only when an earlier index is replaced by a new one can it lead, during the renames
// of the parts (or after a kill among them), to a new part beside earlier ones of its own.
class MapFileSet {
  public:
    static constexpr std::u16string_view MAP_FILE_NAME = u"sitemap.xml";
    static constexpr std::u16string_view COMPRESSED_SUFFIX = u".gz";
    // Every file of the map is staged under this prefix (see StagedFile).
    static constexpr std::u16string_view TEMPORARY_PREFIX = u".sitemap.xml.tmp-";
    // The longest name the map writer creates in its folder: that of a temporary file.
    static constexpr std::size_t TEMPORARY_NAME_BYTES =
        TEMPORARY_PREFIX.size() + StagedFile::TEMPORARY_SUFFIX_LENGTH;

    // siteAddress: the canonical address of the site's root ("http://host/"), before which
    // the index names its parts.
    MapFileSet(std::u16string_view folder, std::u16string_view siteAddress, MapLimits limits,
               bool compress = false);

    // The name of the map's own file: MAP_FILE_NAME, with COMPRESSED_SUFFIX when compressed.
    std::u16string MapName() const;
    // The names of the files Commit puts in place: MapName(), then the parts' if any.
    std::vector<std::u16string> FileNames() const;

    // Adds one complete <url> entry, starting a new part when the current one is full.
    [[nodiscard]] bool AddEntry(std::string_view entry);
    // Ends the last part, writes the index when there are several parts, and renames every
    // file into place in the order above. Failure: false, and "sitemap.xml" is the old one.
    [[nodiscard]] bool Commit();

    std::size_t PartCount() const { return parts.size(); }
    // The system's error code of the failure.
    int ErrorCode() const { return errorCode; }

  private:
    [[nodiscard]] bool StartPart();
    [[nodiscard]] bool EndPart();
    [[nodiscard]] bool WriteIndex(StagedFile& index);
    [[nodiscard]] bool Fail(const StagedFile& file);
    // "sitemap-N.xml", with COMPRESSED_SUFFIX when compressed.
    std::u16string PartName(std::size_t number) const;
    // Removes the parts (PartName) from `first` on, up to the first that is not there.
    void RemovePartsFrom(std::size_t first) const;

    std::u16string folder;
    std::u16string siteAddress;
    MapLimits limits;
    bool compress;
    std::deque<StagedFile> parts;
    std::uint32_t partUrls = 0;
    std::uint64_t partBytes = 0;
    bool failed = false;
    int errorCode = 0;
};

}  // namespace bw
