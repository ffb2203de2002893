#include "content/file_extension.h"

#include <array>

#include "content/ascii_text.h"

namespace bw {
namespace {

constexpr std::size_t MAX_PAGE_EXTENSION_LENGTH = 4;
constexpr std::array<std::u16string_view, 3> PAGE_EXTENSIONS = {u"html", u"htm", u"php"};

}  // namespace

bool FileExtension(std::u16string_view name, std::u16string& extension) {
    const std::size_t dot = name.rfind(u'.');
    if (dot == std::u16string_view::npos) return false;
    extension.assign(name.substr(dot + 1));
    return true;
}

bool IsPageFileName(std::u16string_view name) {
    std::u16string extension;
    if (!FileExtension(name, extension) || extension.empty() ||
        extension.size() > MAX_PAGE_EXTENSION_LENGTH) {
        return false;
    }
    for (char16_t& c : extension) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    for (const std::u16string_view known : PAGE_EXTENSIONS) {
        if (extension == known) return true;
    }
    return false;
}

bool IsIndexFileName(std::u16string_view name) {
    constexpr std::u16string_view STEM = u"index.";
    if (name.size() <= STEM.size() || name.find(u'.', STEM.size()) != std::u16string_view::npos ||
        !IsPageFileName(name)) {
        return false;
    }
    for (std::size_t i = 0; i < STEM.size(); ++i) {
        if (LowerAscii(name[i]) != STEM[i]) return false;
    }
    return true;
}

}  // namespace bw
