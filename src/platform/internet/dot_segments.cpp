#include "platform/internet/dot_segments.h"

namespace bw {
namespace {

// True when a segment of path is "." or "..".
bool HasDotSegment(std::u16string_view path) {
    for (std::size_t i = path.find(u'.'); i != std::u16string_view::npos;
         i = path.find(u'.', i + 1)) {
        const bool startsSegment = i == 0 || path[i - 1] == u'/';
        std::size_t end = i + 1;
        if (end < path.size() && path[end] == u'.') ++end;
        if (startsSegment && (end == path.size() || path[end] == u'/')) return true;
    }
    return false;
}

// Drops the last segment of output and the '/' before it.
void RemoveLastSegment(std::u16string& output) {
    const std::size_t slash = output.rfind(u'/');
    output.erase(slash == std::u16string::npos ? 0 : slash);
}

}  // namespace

std::u16string RemoveDotSegments(std::u16string_view input) {
    // Most paths have no dot segment: copied as they are.
    if (!HasDotSegment(input)) return std::u16string(input);
    std::u16string output;
    output.reserve(input.size());
    while (!input.empty()) {
        if (input.starts_with(u"../")) {
            input.remove_prefix(3);
        } else if (input.starts_with(u"./")) {
            input.remove_prefix(2);
        } else if (input.starts_with(u"/./")) {
            input.remove_prefix(2);
        } else if (input == u"/.") {
            input = u"/";
        } else if (input.starts_with(u"/../")) {
            input.remove_prefix(3);
            RemoveLastSegment(output);
        } else if (input == u"/..") {
            input = u"/";
            RemoveLastSegment(output);
        } else if (input == u"." || input == u"..") {
            input = {};
        } else {
            const std::size_t end = input.find(u'/', 1);
            const std::size_t length = end == std::u16string_view::npos ? input.size() : end;
            output.append(input.substr(0, length));
            input.remove_prefix(length);
        }
    }
    return output;
}

}  // namespace bw
