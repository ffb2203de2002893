#include "platform/internet/dot_segments.h"

namespace bw {
namespace {

// Whether some '.' in path begins a segment, tested without a branch per character: most
// paths fail it, their only dots standing inside names ("page.html").
bool MayHoldDotSegment(std::u16string_view path) {
    if (path.empty()) return false;
    unsigned found = path[0] == u'.';
    for (std::size_t i = 1; i < path.size(); ++i) {
        found |=
            static_cast<unsigned>(path[i] == u'.') & static_cast<unsigned>(path[i - 1] == u'/');
    }
    return found != 0;
}

// The position of the first "." or ".." segment of path, or npos when it has none.
std::size_t FirstDotSegment(std::u16string_view path) {
    if (!MayHoldDotSegment(path)) return std::u16string_view::npos;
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
    // Moves the first segment of the input, with its leading '/', to the output.
    const auto moveSegment = [&](std::u16string_view input) {
        const std::size_t end = input.find(u'/', 1);
        const std::size_t length = end == std::u16string_view::npos ? input.size() : end;
        if (written != read) {
            std::char_traits<char16_t>::move(text.data() + written, text.data() + read, length);
        }
        written += length;
        read += length;
    };
    while (read < text.size()) {
        const std::u16string_view input = std::u16string_view(text).substr(read);
        // Every rule but the plain segment's begins with "." or "/.".
        if (input[0] != u'.' && (input.size() == 1 || input[0] != u'/' || input[1] != u'.')) {
            moveSegment(input);
        } else if (input.starts_with(u"../")) {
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
            moveSegment(input);
        }
    }
    text.resize(written);
}

bool JoinWithoutDotSegments(std::u16string_view head, std::u16string_view tail,
                            std::size_t& headLength, std::size_t& tailStart) {
    if (!head.empty() && (head.front() != u'/' || head.back() != u'/')) return false;
    if (FirstDotSegment(head) != std::u16string_view::npos) return false;
    // Each leading "../" drops the last segment of what the head has kept so far, which
    // always ends with '/'; the root '/' stays.
    std::size_t kept = head.size();
    std::size_t skipped = 0;
    while (tail.substr(skipped).starts_with(u"../")) {
        skipped += 3;
        if (kept > 1) kept = head.rfind(u'/', kept - 2) + 1;
    }
    if (FirstDotSegment(tail.substr(skipped)) != std::u16string_view::npos) return false;
    headLength = kept;
    tailStart = skipped;
    return true;
}

}  // namespace bw
