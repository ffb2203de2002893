// A robots.txt as a server may send it: rules are read within the limits, and every decision
// agrees with a plain reading of the rules kept.
#include <cstdint>
#include <string>
#include <string_view>

#include "content/robots_rules.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = bw::fuzz::AsBytes(data, size);
    bw::RobotsRules rules;
    rules.Parse(bytes);
    BW_FUZZ_CHECK(rules.rules().size() <= bw::RobotsRules::MAX_RULES);
    BW_FUZZ_CHECK(rules.sitemaps().size() <= bw::RobotsRules::MAX_SITEMAPS);
    for (const bw::RobotsRule& rule : rules.rules()) {
        BW_FUZZ_CHECK(rule.text.size() <= bw::RobotsRules::MAX_RULE_TEXT_LENGTH);
    }
    // The last line of the input as a path: what blocks it is one of the Disallow rules kept.
    const std::size_t lastBreak = bytes.find_last_of('\n');
    const std::string_view path =
        lastBreak == std::string_view::npos ? bytes : bytes.substr(lastBreak + 1);
    const bw::RobotsRule* blocking = rules.BlockingRule(path);
    if (blocking != nullptr) {
        BW_FUZZ_CHECK(!blocking->allow);
        BW_FUZZ_CHECK(blocking >= rules.rules().data() &&
                      blocking < rules.rules().data() + rules.rules().size());
    }
    BW_FUZZ_CHECK(rules.BlockingRule("/robots.txt") == nullptr);
    return 0;
}
