#include "content/markup_scan.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

namespace bw {
namespace {

std::size_t LiteralFind(std::u16string_view text, std::size_t from, std::size_t to,
                        std::u16string_view wanted) {
    for (std::size_t i = from; i < to; ++i) {
        if (wanted.find(text[i]) != std::u16string_view::npos) return i;
    }
    return to;
}

// Texts of markup, letters and units that share a byte with a stop character (U+3C3C, U+203C,
// U+3C00, U+0920), searched from every start to every end: the scans must agree with a plain
// reading wherever the hit falls in or across their blocks, for a set of one character and for
// one of many.
TEST(MarkupScanTest, AgreesWithAPlainReading) {
    using OneStop = StopSet<u'<'>;
    using ManyStops = StopSet<u'\t', u'\n', u'\f', u'\r', u' ', u'/', u'>', u'='>;
    constexpr std::u16string_view MANY = u"\t\n\f\r />=";
    constexpr std::u16string_view UNITS =
        u"<\t\n\f\r />=\"'-\vab.\u3C3C\u203C\u3C00\u0920\u2022\uFF1C";
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::u16string text(random() % 40, u'a');
        const unsigned density = 1 + random() % 12;  // how rarely a unit is not a letter
        for (char16_t& unit : text) {
            if (random() % density == 0) unit = UNITS[random() % UNITS.size()];
        }
        for (std::size_t from = 0; from <= text.size(); ++from) {
            for (std::size_t to = from; to <= text.size(); ++to) {
                ASSERT_EQ(FindStop<OneStop>(text, from, to), LiteralFind(text, from, to, u"<"))
                    << "round " << round << " from " << from << " to " << to;
                ASSERT_EQ(FindStop<ManyStops>(text, from, to), LiteralFind(text, from, to, MANY))
                    << "round " << round << " from " << from << " to " << to;
            }
        }
    }
}

}  // namespace
}  // namespace bw
