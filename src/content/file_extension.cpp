#include "content/file_extension.h"

#include <array>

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

}  // namespace bw
