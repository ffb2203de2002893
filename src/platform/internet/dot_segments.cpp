#include "platform/internet/dot_segments.h"

namespace bw {
namespace {

// The position of the first "." or ".." segment of path, or npos when it has none.
std::size_t FirstDotSegment(std::u16string_view path) {
    for (std::size_t i = path.find(u'.'); i != std::u16string_view::npos;
         i = path.find(u'.', i + 1)) {
        const bool startsSegment = i == 0 || path[i - 1] == u'/';
        std::size_t end = i + 1;
        if (end < path.size() && path[end] == u'.') ++end;
        if (startsSegment && (end == path.size() || path[end] == u'/')) return i;
    }
    return std::u16string_view::npos;
}

}  // namespace

std::u16string RemoveDotSegments(std::u16string_view input) {
    std::u16string output(input);
    RemoveDotSegmentsAt(output, 0);
    return output;
}

void RemoveDotSegmentsAt(std::u16string& text, std::size_t start) {
    // Most paths have no dot segment: left as they are. The segments before the first one
    // would be moved to the output unchanged, so the work starts at the '/' before it.
    const std::size_t first = FirstDotSegment(std::u16string_view(text).substr(start));
    if (first == std::u16string_view::npos) return;
    // The output grows at `written` and never passes `read`, where the input goes on; the
    // output is text[start, written).
    std::size_t read = first == 0 ? start : start + first - 1;
    std::size_t written = read;
    const auto dropLastSegment = [&] {
        const std::size_t slash = std::u16string_view(text).substr(0, written).rfind(u'/');
        written = slash == std::u16string_view::npos || slash < start ? start : slash;
    };
    while (read < text.size()) {
        const std::u16string_view input = std::u16string_view(text).substr(read);
        if (input.starts_with(u"../")) {
            read += 3;
        } else if (input.starts_with(u"./") || input.starts_with(u"/./")) {
            read += 2;
        } else if (input == u"/.") {
            text[++read] = u'/';  // the input becomes "/"
        } else if (input.starts_with(u"/../")) {
            read += 3;
            dropLastSegment();
        } else if (input == u"/..") {
            read += 2;
            text[read] = u'/';
            dropLastSegment();
        } else if (input == u"." || input == u"..") {
            read = text.size();
        } else {
            const std::size_t end = input.find(u'/', 1);
            const std::size_t length = end == std::u16string_view::npos ? input.size() : end;
            if (written != read) {
                std::char_traits<char16_t>::move(text.data() + written, text.data() + read, length);
            }
            written += length;
            read += length;
        }
    }
    text.resize(written);
}

}  // namespace bw
