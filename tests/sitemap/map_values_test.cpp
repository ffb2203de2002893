#include "sitemap/map_values.h"

#include <string>

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(MapValuesTest, Priorities) {
    const std::pair<float, std::string_view> cases[] = {
        {1.0f, "1.00"}, {0.57f, "0.57"},  {0.05f, "0.05"},  {0.5f, "0.50"},
        {0.0f, "0.00"}, {0.999f, "1.00"}, {0.994f, "0.99"},
    };
    for (const auto& [priority, text] : cases) {
        std::string out;
        AppendPriority(out, priority);
        EXPECT_EQ(out, text) << priority;
    }
}

TEST(MapValuesTest, ChangeFrequencyWords) {
    EXPECT_EQ(ChangeFrequencyWord(ChangeFrequency::ALWAYS), "always");
    EXPECT_EQ(ChangeFrequencyWord(ChangeFrequency::WEEKLY), "weekly");
    EXPECT_EQ(ChangeFrequencyWord(ChangeFrequency::NEVER), "never");
    EXPECT_EQ(ChangeFrequencyWord(ChangeFrequency::NOT_SET), "");
    EXPECT_EQ(ChangeFrequencyWord(static_cast<ChangeFrequency>(8)), "");
}

TEST(MapValuesTest, DatesArePadded) {
    std::string out;
    AppendDate(out, 2014, 3, 9);
    EXPECT_EQ(out, "2014-03-09");
}

TEST(MapValuesTest, EntitiesAndUtf8) {
    std::string out;
    AppendEscaped(out, u"a&b'c\"d>e<f\u00C4");
    EXPECT_EQ(out, "a&amp;b&apos;c&quot;d&gt;e&lt;f\xC3\x84");
}

}  // namespace
}  // namespace bw
