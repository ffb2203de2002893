#include "ftpcrawl/listing_fields.h"

#include <charconv>

namespace bw {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char LowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerCase(a[i]) != LowerCase(b[i])) return false;
    }
    return true;
}

bool ReadDecimal(std::string_view text, std::uint64_t& value) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    std::uint64_t read = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    value = read;
    return true;
}

std::vector<std::string_view> SplitFields(std::string_view line, std::size_t maxFields) {
    std::vector<std::string_view> fields;
    std::size_t position = 0;
    while (fields.size() < maxFields) {
        while (position < line.size() && IsBlank(line[position])) ++position;
        if (position == line.size()) break;
        const std::size_t start = position;
        while (position < line.size() && !IsBlank(line[position])) ++position;
        fields.push_back(line.substr(start, position - start));
    }
    return fields;
}

std::string_view RestAfterField(std::string_view line, std::string_view field) {
    const auto end = static_cast<std::size_t>(field.data() - line.data()) + field.size();
    if (end >= line.size() || line[end] != ' ') return {};
    return line.substr(end + 1);
}

}  // namespace bw
