// The order-preserving name keys against CompareNames, on every unit and on random names
// that share prefixes.

#include "sitetree/name_key.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sitetree/compare_names.h"

namespace bw {
namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(NameKey, UnitRanksFollowCompareNamesOverEveryUnit) {
    std::vector<char16_t> units(0x10000);
    std::iota(units.begin(), units.end(), char16_t{0});
    std::stable_sort(units.begin(), units.end(),
                     [](char16_t a, char16_t b) { return UnitRank(a) < UnitRank(b); });
    for (std::size_t i = 1; i < units.size(); ++i) {
        const std::u16string a(1, units[i - 1]);
        const std::u16string b(1, units[i]);
        const int expected = UnitRank(units[i - 1]) == UnitRank(units[i]) ? 0 : -1;
        ASSERT_EQ(Sign(CompareNames(a, b)), expected) << int(units[i - 1]) << " " << int(units[i]);
    }
}

TEST(NameKey, KeysNeverContradictCompareNames) {
    // Letters of both cases, '@' and '`' (which fold onto each other), digits, '-' and '_',
    // a unit above 0xFF, so that prefixes are shared in many ways.
    const std::u16string alphabet = u"aAbB@`09-_.\u0141\u0161z";
    std::mt19937 rng(7);
    const auto randomName = [&](std::size_t length) {
        std::u16string name;
        for (std::size_t i = 0; i < length; ++i)
            name +=
                alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(rng)];
        return name;
    };
    for (int round = 0; round < 20000; ++round) {
        const std::u16string stem = randomName(std::uniform_int_distribution<int>(0, 6)(rng));
        const std::u16string a = stem + randomName(std::uniform_int_distribution<int>(0, 6)(rng));
        const std::u16string b = stem + randomName(std::uniform_int_distribution<int>(0, 6)(rng));
        const std::size_t shared = SharedPrefix(a, b);
        ASSERT_GE(shared, stem.size());
        ASSERT_EQ(CompareNames(a.substr(0, shared), b.substr(0, shared)), 0);
        if (shared < std::min(a.size(), b.size())) {
            ASSERT_NE(UnitRank(a[shared]), UnitRank(b[shared]));
        }
        const std::size_t skip = std::uniform_int_distribution<std::size_t>(0, shared)(rng);
        const int order = Sign(CompareNames(a, b));
        for (const bool isPage : {false, true}) {
            const std::uint64_t ka = NameKey(isPage, a, skip);
            const std::uint64_t kb = NameKey(isPage, b, skip);
            if (ka != kb) {
                ASSERT_EQ(ka < kb ? -1 : 1, order) << "skip " << skip;
            }
            ASSERT_LE(MinNameKey(isPage), ka);
            ASSERT_GE(MaxNameKey(isPage), ka);
            // Every branch sorts before every page.
            ASSERT_LT(NameKey(false, a, skip), NameKey(true, b, skip));
        }
        ASSERT_LT(MaxNameKey(false), MinNameKey(true));
    }
}

}  // namespace
}  // namespace bw
