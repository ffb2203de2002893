#pragma once

// Helpers shared by the fuzz targets: turning the fuzzer's bytes into the texts the readers
// take, and failing loudly when an invariant breaks.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage/utf8.h"

namespace bw::fuzz {

// Stops the run with the broken invariant named; libFuzzer keeps the input that did it.
#define BW_FUZZ_CHECK(condition)                                                                   \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

inline std::string_view AsBytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Input that begins with the byte 0xFF is raw UTF-16 (little-endian units after that byte),
// so unpaired surrogates and every other unit reach the reader; any other input is UTF-8,
// which keeps the seed files readable.
inline std::u16string WideText(std::string_view bytes) {
    std::u16string text;
    if (bytes.empty() || static_cast<unsigned char>(bytes[0]) != 0xFF) {
        AppendUtf8AsUtf16(bytes, text);
        return text;
    }
    for (std::size_t i = 1; i + 1 < bytes.size(); i += 2) {
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    return text;
}

// The parts of bytes between line feeds (the last one may be empty).
inline std::vector<std::string_view> SplitLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    for (;;) {
        const std::size_t end = bytes.find('\n');
        lines.push_back(bytes.substr(0, end));
        if (end == std::string_view::npos) return lines;
        bytes.remove_prefix(end + 1);
    }
}

// True when every surrogate of text is part of a high-low pair.
inline bool SurrogatesPaired(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xDC00 && c <= 0xDFFF) return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
            ++i;
        }
    }
    return true;
}

}  // namespace bw::fuzz
