#include "sitemap/map_file_set.h"

#include "platform/codepage/utf8.h"
#include "platform/files/file_operations.h"
#include "sitemap/map_xml.h"

namespace bw {

MapFileSet::MapFileSet(std::u16string_view folder, std::u16string_view siteAddress,
                       MapLimits limits, bool compress)
    : folder(folder), siteAddress(siteAddress), limits(limits), compress(compress) {}

std::u16string MapFileSet::MapName() const {
    std::u16string name(MAP_FILE_NAME);
    if (compress) name += COMPRESSED_SUFFIX;
    return name;
}

std::u16string MapFileSet::PartName(std::size_t number) const {
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + number % 10));
        number /= 10;
    } while (number > 0);
    std::u16string name = u"sitemap-" + digits + u".xml";
    if (compress) name += COMPRESSED_SUFFIX;
    return name;
}

std::vector<std::u16string> MapFileSet::FileNames() const {
    std::vector<std::u16string> names{MapName()};
    for (std::size_t number = 1; parts.size() > 1 && number <= parts.size(); ++number) {
        names.push_back(PartName(number));
    }
    return names;
}

bool MapFileSet::Fail(const StagedFile& file) {
    failed = true;
    errorCode = file.ErrorCode();
    return false;
}

bool MapFileSet::StartPart() {
    StagedFile& part = parts.emplace_back();
    if (!part.Create(folder, TEMPORARY_PREFIX, compress)) {
        return Fail(part);
    }
    std::string head;
    AppendUrlSetHead(head);
    partUrls = 0;
    partBytes = head.size();
    return part.Append(head) || Fail(part);
}

bool MapFileSet::EndPart() {
    StagedFile& part = parts.back();
    return (part.Append(URL_SET_END) && part.Finish()) || Fail(part);
}

bool MapFileSet::AddEntry(std::string_view entry) {
    if (failed) {
        return false;
    }
    if (parts.empty() && !StartPart()) {
        return false;
    }
    const bool full = partUrls + 1 > limits.maxUrls ||
                      partBytes + entry.size() + URL_SET_END.size() > limits.maxBytes;
    if (full && partUrls > 0 && !(EndPart() && StartPart())) {
        return false;
    }
    ++partUrls;
    partBytes += entry.size();
    return parts.back().Append(entry) || Fail(parts.back());
}

bool MapFileSet::WriteIndex(StagedFile& index) {
    if (!index.Create(folder, TEMPORARY_PREFIX, compress)) {
        return Fail(index);
    }
    std::string text;
    AppendIndexHead(text);
    for (std::size_t number = 1; number <= parts.size(); ++number) {
        AppendIndexEntry(text, siteAddress + PartName(number));
    }
    text += INDEX_END;
    return (index.Append(text) && index.Finish()) || Fail(index);
}

bool MapFileSet::Commit() {
    if (failed || (parts.empty() && !StartPart()) || !EndPart()) {
        return false;
    }
    if (parts.size() == 1) {
        if (!parts.front().Commit(MapName())) return Fail(parts.front());
        RemovePartsFrom(1);
        return true;
    }
    StagedFile index;
    if (!WriteIndex(index)) {
        return false;
    }
    for (std::size_t number = 1; number <= parts.size(); ++number) {
        StagedFile& part = parts[number - 1];
        if (!part.Commit(PartName(number))) {
            return Fail(part);
        }
    }
    if (!index.Commit(MapName())) return Fail(index);
    RemovePartsFrom(parts.size() + 1);
    return true;
}

void MapFileSet::RemovePartsFrom(std::size_t first) const {
    std::string path;
    for (std::size_t number = first;; ++number) {
        path.clear();
        AppendUtf16AsUtf8(folder, path);
        path += '/';
        AppendUtf16AsUtf8(PartName(number), path);
        if (!RemoveFile(path)) return;
    }
}

}  // namespace bw
