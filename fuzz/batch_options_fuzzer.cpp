// A command line of the batch program as a script may build it from outside text: the
// arguments are the input's parts between zero bytes (at most 32). Reading it never throws;
// a line it accepts keeps every value in its range, and one it refuses or answers says why.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch_options.h"
#include "fuzz_support.h"

namespace bw {
namespace {

constexpr std::size_t MAX_ARGUMENTS = 32;

// The value given to the one --priority of the arguments, as a number; 0 without exactly one.
double PriorityGiven(const std::vector<std::string>& arguments) {
    const auto named = std::count(arguments.begin(), arguments.end(), "--priority");
    const auto at = std::find(arguments.begin(), arguments.end(), "--priority");
    if (named != 1 || at + 1 == arguments.end()) return 0;
    return std::strtod((at + 1)->c_str(), nullptr);
}

void CheckAccepted(const BatchOptions& options, const std::vector<std::string>& arguments) {
    // A priority that is no number is refused, not taken as some value in range.
    BW_FUZZ_CHECK(!options.priorityPercent || !std::isnan(PriorityGiven(arguments)));
    BW_FUZZ_CHECK(options.http == options.http.Clamped());
    BW_FUZZ_CHECK(!options.priorityPercent || *options.priorityPercent <= 100);
    BW_FUZZ_CHECK(!options.pageLimit || *options.pageLimit > 0);
    BW_FUZZ_CHECK(!options.saveProject || !options.projectFile.empty());
    BW_FUZZ_CHECK(options.projectFile.empty() ||
                  (!options.pageLimit && !options.priorityPercent && !options.changeFrequency));
}

}  // namespace
}  // namespace bw

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments{"brindlewick-cli"};
    std::string_view input = bw::fuzz::AsBytes(data, size);
    while (!input.empty() && arguments.size() <= bw::MAX_ARGUMENTS) {
        const std::size_t end = input.find('\0');
        arguments.emplace_back(input.substr(0, end));
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    }
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    bw::BatchOptions options;
    std::string text;
    const bw::ArgumentsOutcome outcome =
        bw::ReadBatchArguments(static_cast<int>(argv.size()), argv.data(), options, text);
    if (outcome == bw::ArgumentsOutcome::RUN) {
        bw::CheckAccepted(options, arguments);
    } else {
        BW_FUZZ_CHECK(!text.empty());
    }
    return 0;
}
